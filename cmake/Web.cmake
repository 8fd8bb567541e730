# The browser build: the platform core with the web backends beside the desktop ones, every layer
# above unchanged, and the page's program. Configured through ./tools/web build.

# The page's file system: assets and the shipped fonts are preloaded there.
set(TR_ASSETS_DIR "/assets")
set(TR_DESKTOP_FONT_DIR "${TR_FONT_DIR}")
set(TR_FONT_DIR "/fonts")

# The JSON library is header-only: only its own folder is put on the path, never the host's /usr/include.
find_path(TR_JSON_HEADER nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(TR_WEB_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${TR_WEB_INCLUDE})
file(CREATE_LINK ${TR_JSON_HEADER}/nlohmann ${TR_WEB_INCLUDE}/nlohmann SYMBOLIC)
add_library(tr_json INTERFACE)
target_include_directories(tr_json SYSTEM INTERFACE ${TR_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS tr_json)

# The desktop backends stay out of this build: those listed once for both builds, and, as a net for
# one not listed yet, every source that includes SDL, SQLite, curl, OpenSSL or FFmpeg, itself or
# through our own headers. The choice never rests on a header that happens to be missing (the
# toolchain has headers of its own under some of those names).
include(${CMAKE_SOURCE_DIR}/src/platform/DesktopSources.cmake)
# The games service stands on the leaderboard store, which the page keeps in its local storage.
list(REMOVE_ITEM TR_DESKTOP_BACKEND_SOURCES services/SqliteGamesService.cpp)
set(TR_DESKTOP_INCLUDE "<(SDL|SDL_[A-Za-z0-9_]+|sqlite3|curl/[^>]+|openssl/[^>]+|libav[a-z]*/[^>]+|libsw[a-z]*/[^>]+)(\\.h)?>")

# Sets `result` to TRUE when `file` or a header of ours it includes includes a desktop library.
function(tr_reaches_desktop_library file result)
  get_property(seen GLOBAL PROPERTY "tr_scan:${file}" SET)
  if(seen)
    get_property(found GLOBAL PROPERTY "tr_scan:${file}")
    set(${result} ${found} PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY "tr_scan:${file}" FALSE)  # an include cycle ends here
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
  set(found FALSE)
  foreach(line IN LISTS includes)
    if(line MATCHES "${TR_DESKTOP_INCLUDE}")
      set(found TRUE)
    elseif(line MATCHES "\"([^\"]+)\"" AND EXISTS ${CMAKE_SOURCE_DIR}/src/${CMAKE_MATCH_1})
      tr_reaches_desktop_library(${CMAKE_SOURCE_DIR}/src/${CMAKE_MATCH_1} found)
    endif()
    if(found)
      break()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY "tr_scan:${file}" ${found})
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# Bad data is reported through exceptions (the JSON reader, the cipher), so they are caught here too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions "SHELL:-s DISABLE_EXCEPTION_CATCHING=0")

set(TR_PLATFORM_DIR ${CMAKE_SOURCE_DIR}/src/platform)
file(GLOB_RECURSE TR_PLATFORM_SOURCES CONFIGURE_DEPENDS ${TR_PLATFORM_DIR}/*.cpp)
list(FILTER TR_PLATFORM_SOURCES EXCLUDE REGEX "/Web[^/]*\\.cpp$")
foreach(file IN LISTS TR_DESKTOP_BACKEND_SOURCES TR_DESKTOP_MODULE_SOURCES)
  list(REMOVE_ITEM TR_PLATFORM_SOURCES ${TR_PLATFORM_DIR}/${file})
endforeach()
set(TR_DESKTOP_SOURCES)
foreach(file IN LISTS TR_PLATFORM_SOURCES)
  tr_reaches_desktop_library(${file} desktop)
  if(desktop)
    list(APPEND TR_DESKTOP_SOURCES ${file})
  endif()
endforeach()
if(TR_DESKTOP_SOURCES)
  list(REMOVE_ITEM TR_PLATFORM_SOURCES ${TR_DESKTOP_SOURCES})
endif()
# The desktop's motorless vibration sits in its core; the page has its own.
list(REMOVE_ITEM TR_PLATFORM_SOURCES ${TR_PLATFORM_DIR}/services/Vibration.cpp)
# The web backends: every Web*.cpp beside its interface.
file(GLOB_RECURSE TR_WEB_SOURCES CONFIGURE_DEPENDS ${TR_PLATFORM_DIR}/Web*.cpp)
# Page-side scripts of the backends, if any, as libraries of the program.
file(GLOB_RECURSE TR_WEB_SCRIPTS CONFIGURE_DEPENDS ${TR_PLATFORM_DIR}/Web*.js)

add_library(tr_platform STATIC ${TR_PLATFORM_SOURCES} ${TR_WEB_SOURCES})
# Each target sees only its own layer and those it links, as on the desktop.
tr_include_root(tr_platform platform)
target_compile_definitions(tr_platform PUBLIC
  TR_ASSETS_DIR="${TR_ASSETS_DIR}" TR_FONT_DIR="${TR_FONT_DIR}" TR_WEB=1)
target_link_libraries(tr_platform PUBLIC nlohmann_json::nlohmann_json)
foreach(script IN LISTS TR_WEB_SCRIPTS)
  target_link_options(tr_platform INTERFACE "SHELL:--js-library ${script}")
endforeach()

add_subdirectory(src/foundation)
add_subdirectory(src/ui)
add_subdirectory(src/sdk)
add_subdirectory(src/game)

# The page's program: the app's shared parts (flags, scene dump, scripts) and its web root.
set(TR_APP_DIR ${CMAKE_SOURCE_DIR}/src/app)
file(GLOB TR_WEB_APP_SOURCES CONFIGURE_DEPENDS ${TR_APP_DIR}/*.cpp)
list(REMOVE_ITEM TR_WEB_APP_SOURCES ${TR_APP_DIR}/main.cpp
  ${TR_APP_DIR}/DesktopBackends.cpp)
add_executable(tap_race ${TR_WEB_APP_SOURCES})
target_link_libraries(tap_race PRIVATE tr_game)
tr_include_root(tap_race app)
set(TR_WEB_FONTS ${CMAKE_BINARY_DIR}/fonts)
target_link_options(tap_race PRIVATE
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s MIN_WEBGL_VERSION=1"
  "SHELL:-s MAX_WEBGL_VERSION=1"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString','FS']"
  "SHELL:--use-preload-plugins"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${TR_WEB_FONTS}@/fonts")
# The page: the program beside the page's own files in build-web/site, ready to be served.
set(TR_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set_target_properties(tap_race PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${TR_WEB_SITE})

# The shipped fonts, cut down to the scripts the game shows.
add_custom_command(OUTPUT ${TR_WEB_FONTS}/DejaVuSans.ttf ${TR_WEB_FONTS}/DejaVuSans-Bold.ttf
  COMMAND ${CMAKE_SOURCE_DIR}/tools/make-web-fonts ${TR_WEB_FONTS} ${TR_DESKTOP_FONT_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make-web-fonts
  COMMENT "Cutting the fonts down for the page")
add_custom_target(tr_web_fonts DEPENDS ${TR_WEB_FONTS}/DejaVuSans.ttf ${TR_WEB_FONTS}/DejaVuSans-Bold.ttf)
add_dependencies(tap_race tr_web_fonts)

# The page's own files are copied in; the offline copy's worker lists every file of this build and
# is renewed whenever the program is, so a new build replaces the old copy.
file(GLOB_RECURSE TR_WEB_PAGE_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/web ${CMAKE_SOURCE_DIR}/web/*)
set(TR_WEB_PAGE_OUTPUTS)
foreach(file IN LISTS TR_WEB_PAGE_FILES)
  if(file MATCHES "\\.in$")
    continue()
  endif()
  add_custom_command(OUTPUT ${TR_WEB_SITE}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${TR_WEB_SITE}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
  list(APPEND TR_WEB_PAGE_OUTPUTS ${TR_WEB_SITE}/${file})
endforeach()
add_custom_target(tr_web_page ALL DEPENDS ${TR_WEB_PAGE_OUTPUTS})
# The list goes with "|" between names: a ";" would end the command in the build's shell.
string(REPLACE ";" "|" TR_WEB_PAGE_LIST "${TR_WEB_PAGE_FILES}")
add_custom_command(TARGET tap_race POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSITE=${TR_WEB_SITE} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js.in
          -DPAGE_FILES=${TR_WEB_PAGE_LIST} -P ${CMAKE_SOURCE_DIR}/cmake/WebWorker.cmake
  COMMENT "Listing the page's files for its offline copy" VERBATIM)
add_dependencies(tap_race tr_web_page)

enable_testing()
include(${CMAKE_SOURCE_DIR}/tests/WebTests.cmake)
