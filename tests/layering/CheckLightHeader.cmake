# Lists what one header pulls in and fails when FORBIDDEN is among it: the engine's public header
# stays free of the JSON codec. Run with cmake -P.
file(WRITE ${PROBE_FILE} "#include \"${HEADER}\"\n")
set(flags)
foreach(root IN LISTS ROOTS)
  list(APPEND flags -I${root})
endforeach()
execute_process(COMMAND ${COMPILER} -std=c++20 -M ${flags} ${PROBE_FILE}
  RESULT_VARIABLE result OUTPUT_VARIABLE deps ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${HEADER} does not compile with ${ROOTS}:\n${errors}")
elseif(deps MATCHES "${FORBIDDEN}")
  message(FATAL_ERROR "${HEADER} pulls in ${FORBIDDEN}:\n${deps}")
endif()
