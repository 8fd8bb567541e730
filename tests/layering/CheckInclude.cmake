# Compiles one include with only the include folders of one target: EXPECT is "compiles" or
# "refused" (the header is not found there). Run with cmake -P.
file(WRITE ${PROBE_FILE} "#include \"${HEADER}\"\n")
set(flags)
foreach(root IN LISTS ROOTS)
  list(APPEND flags -I${root})
endforeach()
execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} ${PROBE_FILE}
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(EXPECT STREQUAL "compiles" AND NOT result EQUAL 0)
  message(FATAL_ERROR "${HEADER} should compile with ${ROOTS}:\n${errors}")
elseif(EXPECT STREQUAL "refused")
  if(result EQUAL 0)
    message(FATAL_ERROR "${HEADER} compiled with ${ROOTS}, but that layer must not see it")
  # g++ and clang word a missing header differently.
  elseif(NOT errors MATCHES "No such file|file not found")
    message(FATAL_ERROR "${HEADER} failed for another reason than a missing folder:\n${errors}")
  endif()
endif()
