# The platform-independent test suites, built for the browser build and run under Node, over the
# web backends (with a local storage that lives for the run); then the page itself in headless
# Chromium. Included by the browser build.

add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set(TR_TESTS_DIR ${CMAKE_SOURCE_DIR}/tests)
find_program(TR_NODE node REQUIRED)

# Tests of the desktop backends and of the desktop program (the framework's tests against a loopback
# server, which the page cannot open, the desktop's games store, or text measured or drawn by the
# desktop's renderer), and one that checks our number text against the desktop library's own float
# formatting, which the browser's library lacks.
set(TR_WEB_SKIPPED_TESTS
  app/ProgramTest.cpp
  game/CountPopTest.cpp
  platform/engine/NumberTextTest.cpp
  platform/engine/SharedModuleTest.cpp
  platform/assets/AssetsRootTest.cpp
  platform/audio/MixerAudioTest.cpp
  platform/crypto/CipherThroughModuleTest.cpp
  platform/input/SdlInputTest.cpp
  platform/net/CurlHttpTest.cpp
  platform/prefs/SqlitePrefsTest.cpp
  platform/render/KeptFrameTest.cpp
  platform/render/LabelCacheTest.cpp
  platform/render/PictureDecoderTest.cpp
  platform/render/RoundedFillTest.cpp
  platform/render/SdlRendererTest.cpp
  platform/render/TextTest.cpp
  platform/render/TextureCacheTest.cpp
  platform/render/WindowRendererTest.cpp
  platform/services/NativeServicesTest.cpp
  platform/services/SqliteGamesServiceTest.cpp
  platform/ui/UiRenderTest.cpp
  platform/video/DeferredVideoPlayerTest.cpp
  platform/video/FfmpegVideoPlayerTest.cpp
  sdk/console/CheatFrameworkCommandsTest.cpp
  sdk/console/CheatWindowLookTest.cpp
  sdk/popups/SuggestPopupTest.cpp
  sdk/services/SGameCenterTest.cpp
  sdk/services/SNativeMobileTest.cpp
  sdk/services/SSuggestAppTest.cpp)

# Single tests that cannot run under Node: they wait inside one call for other threads or for
# timers (the page's timers cannot fire until a call returns), count callbacks that came on another
# thread (the page has one), rely on file permissions (Node's
# in-memory files have none), measure text, which needs a page's fonts, or read the wall time of
# other time zones (the browser build's C library knows only UTC).
set(TR_WEB_UNFIT_platform_tests "DeferredHttpTest.*:FileSink.AFolderThatCannotBeMadeIsUnavailable:FileIo.PlainFilesGetTheUmasksMode*:SimAdNetworkTest.LoadsFillOrFail*:SimAdNetworkTest.HeadlessAnswersCome*:SimAdNetworkTest.NetworkARewardedVideo*:TextLayoutTest.*:TextLabel.*")
set(TR_WEB_UNFIT_foundation_tests "SLoggerTest.SubscribingOnOtherThreadsWhileLoggingLosesNoSubscriber")
set(TR_WEB_UNFIT_ui_tests "")
set(TR_WEB_UNFIT_sdk_tests "SManagerQueueTest.EntriesFromAnotherThread*:SManagerQueueTest.EnqueueAsync*:SManagerQueueTest.TheLockIsNotHeld*:SManagerQueueEarlyTest.*:StoredDate.ReadsTheUtcFormAndPlainLocalTicks")
set(TR_WEB_UNFIT_game_tests "AnalyticsRun.AnEventThatCannotBeWrittenIsLoggedAndLost")

# Built by ./tools/web test, not by a plain build of the page.
add_custom_target(web_tests)

function(tr_web_tests name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${TR_TESTS_DIR}/${dir}/*.cpp)
  foreach(skipped IN LISTS TR_WEB_SKIPPED_TESTS)
    list(REMOVE_ITEM sources ${TR_TESTS_DIR}/${skipped})
  endforeach()
  add_executable(web_${name} EXCLUDE_FROM_ALL ${sources})
  add_dependencies(web_tests web_${name})
  target_link_libraries(web_${name} PRIVATE ${ARGN} gtest gtest_main gmock)
  target_include_directories(web_${name} PRIVATE ${TR_TESTS_DIR})
  # The tests' own code compiles unoptimised, in half the time, its common headers once per program;
  # the code under test keeps the page's optimisation. The desktop build compiles every test file on
  # its own, so one that leaves out an include it needs still fails there.
  target_compile_options(web_${name} PRIVATE -O0)
  target_precompile_headers(web_${name} PRIVATE ${TR_TEST_COMMON_HEADERS})
  target_compile_definitions(web_${name} PRIVATE
    TR_TEST_DATA_DIR="/tests/data" TR_TESTS_SOURCE_DIR="/tests" TR_ASSETS_SOURCE_DIR="${TR_ASSETS_DIR}"
    TR_TAP_RACE_EXE="")
  target_link_options(web_${name} PRIVATE
    # Light link-time optimisation: quicker links, and readable stacks when a test fails.
    -O1 "SHELL:-s ENVIRONMENT=node" "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s EXIT_RUNTIME=1"
    "SHELL:--pre-js ${TR_TESTS_DIR}/web/LocalStorageShim.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@${TR_ASSETS_DIR}"
    "SHELL:--preload-file ${TR_TESTS_DIR}/data@/tests/data"
    "SHELL:--preload-file ${TR_TESTS_DIR}/ui/templates@/tests/ui/templates")
  set_target_properties(web_${name} PROPERTIES SUFFIX ".js")
  add_test(NAME Web.${name} COMMAND ${TR_NODE} --no-experimental-fetch $<TARGET_FILE:web_${name}>
    --gtest_filter=-${TR_WEB_UNFIT_${name}} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(Web.${name} PROPERTIES TIMEOUT 600)
endfunction()

# Each layer's target sees its own layer and those below it, and nothing above: a probe per layer
# that would not compile otherwise, built with the suites.
function(tr_web_layering target)
  set(probe ${CMAKE_BINARY_DIR}/layering/${target}.cpp)
  set(text "")
  foreach(header IN LISTS ARGN)
    set(refused "")
    if(header MATCHES "^!(.*)")
      set(refused "!")
      set(header ${CMAKE_MATCH_1})
    endif()
    set(wrong "sees")
    if(refused STREQUAL "")
      set(wrong "cannot see")
    endif()
    string(APPEND text "#if ${refused}__has_include(\"${header}\")\n#else\n#error \"${target} ${wrong} ${header}\"\n#endif\n")
  endforeach()
  file(GENERATE OUTPUT ${probe} CONTENT "${text}")
  add_library(web_layering_${target} OBJECT EXCLUDE_FROM_ALL ${probe})
  target_link_libraries(web_layering_${target} PRIVATE ${target})
  add_dependencies(web_tests web_layering_${target})
endfunction()
tr_web_layering(tr_platform platform/engine/Math.h !foundation/bus/Handler.h !sdk/core/CipherSettings.h)
tr_web_layering(tr_foundation foundation/bus/Handler.h platform/engine/Math.h !ui/ElementName.h
  !sdk/core/CipherSettings.h)
tr_web_layering(tr_ui ui/ElementName.h foundation/bus/Handler.h !game/GameState.h !sdk/core/CipherSettings.h)
tr_web_layering(inhouse_sdk sdk/core/CipherSettings.h foundation/bus/Handler.h !ui/ElementName.h
  !game/GameState.h)
tr_web_layering(tr_game game/GameState.h sdk/core/CipherSettings.h ui/ElementName.h !app/Flags.h)

tr_web_tests(platform_tests platform tr_platform)
tr_web_tests(foundation_tests foundation tr_foundation)
tr_web_tests(ui_tests ui tr_ui)
tr_web_tests(sdk_tests sdk inhouse_sdk)
tr_web_tests(game_tests game tr_game)

# The page end to end, one ctest entry per case. The browser tooling comes from ./tools/web test.
set(TR_WEB_NODE_MODULES "" CACHE PATH "node_modules with playwright-core, for the page tests")
set(TR_PAGE_CASES TwoPlayerMatchAndTheTutorialOnlyOnce FourPlayersWithFourFingersInOneEvent
  TheBoardIsDrawnInThePlayersColours TheSuggestPopupPlaysItsClip ATextFieldTapFocusesTheTextBoxInsideTheTouch
  ASecondVisitStartsOffline WithoutWebGlThePageSaysSo)
foreach(case IN LISTS TR_PAGE_CASES)
  add_test(NAME Page.${case}
    COMMAND ${TR_NODE} ${TR_TESTS_DIR}/web/PageTest.mjs ${case} --site ${CMAKE_BINARY_DIR}/site
      --modules ${TR_WEB_NODE_MODULES} --out ${CMAKE_BINARY_DIR})
  set_tests_properties(Page.${case} PROPERTIES TIMEOUT 180 RESOURCE_LOCK chromium)
endforeach()
