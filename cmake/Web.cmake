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

# The desktop backends, left out by name (their web counterparts are Web*.cpp beside them): an
# include of their libraries could otherwise find the toolchain's own headers of the same name and
# compile into something else. Backends named after their library are left out by that name too.
set(TR_DESKTOP_LIBRARY_PREFIXES Sdl Curl Ffmpeg Mixer)
include(${CMAKE_SOURCE_DIR}/src/platform/DesktopSources.cmake)
set(TR_DESKTOP_ONLY ${TR_DESKTOP_BACKEND_SOURCES})

# Bad data is reported through exceptions (the JSON reader, the cipher), so they are caught here too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions "SHELL:-s DISABLE_EXCEPTION_CATCHING=0")

set(TR_PLATFORM_DIR ${CMAKE_SOURCE_DIR}/src/platform)
file(GLOB_RECURSE TR_PLATFORM_SOURCES CONFIGURE_DEPENDS ${TR_PLATFORM_DIR}/*.cpp)
list(FILTER TR_PLATFORM_SOURCES EXCLUDE REGEX "/Web[^/]*\\.cpp$")
foreach(prefix IN LISTS TR_DESKTOP_LIBRARY_PREFIXES)
  list(FILTER TR_PLATFORM_SOURCES EXCLUDE REGEX "/${prefix}[^/]*\\.cpp$")
endforeach()
foreach(file IN LISTS TR_DESKTOP_ONLY)
  list(REMOVE_ITEM TR_PLATFORM_SOURCES ${TR_PLATFORM_DIR}/${file})
endforeach()
# The web backends: every Web*.cpp beside its interface.
file(GLOB_RECURSE TR_WEB_SOURCES CONFIGURE_DEPENDS ${TR_PLATFORM_DIR}/Web*.cpp)
# Page-side scripts of the backends, if any, as libraries of the program.
file(GLOB_RECURSE TR_WEB_SCRIPTS CONFIGURE_DEPENDS ${TR_PLATFORM_DIR}/Web*.js)

add_library(tr_platform STATIC ${TR_PLATFORM_SOURCES} ${TR_WEB_SOURCES})
target_include_directories(tr_platform PUBLIC ${CMAKE_SOURCE_DIR}/src)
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
list(REMOVE_ITEM TR_WEB_APP_SOURCES ${TR_APP_DIR}/main.cpp ${TR_APP_DIR}/App.cpp
  ${TR_APP_DIR}/DesktopBackends.cpp)
add_executable(tap_race ${TR_WEB_APP_SOURCES})
target_link_libraries(tap_race PRIVATE tr_game)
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
add_custom_command(TARGET tap_race POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSITE=${TR_WEB_SITE} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js.in
          -DPAGE_FILES="${TR_WEB_PAGE_FILES}" -P ${CMAKE_SOURCE_DIR}/cmake/WebWorker.cmake
  COMMENT "Listing the page's files for its offline copy")
add_dependencies(tap_race tr_web_page)
