# Settings of the web build (emscripten), read by the root list before any folder is added.
#
# Third-party headers come from folders that hold only them (emcc must never see /usr/include
# itself: its own libc headers would be shadowed), the code is optimised for size with the
# assertions kept, exceptions are caught (the stored records are parsed with try/catch), and
# the link step finds the node modules the optimiser needs.

set(KIV_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${KIV_WEB_INCLUDE})
foreach(lib nlohmann tweeny)
  if(NOT EXISTS ${KIV_WEB_INCLUDE}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${KIV_WEB_INCLUDE}/${lib} SYMBOLIC)
  endif()
endforeach()

# stb lives in a folder of its own already; the cross-compiling find_path would not look there.
set(KIV_STB_INCLUDE_DIR /usr/include/stb CACHE PATH "stb headers")

# nlohmann-json is header only: an imported target over the linked folder stands in for the
# package's own config (which points at /usr/include).
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${KIV_WEB_INCLUDE})
set(KIV_WEB_CONFIGS ${CMAKE_BINARY_DIR}/web-configs)
file(WRITE ${KIV_WEB_CONFIGS}/nlohmann_jsonConfig.cmake "# provided by the web build\n")
set(nlohmann_json_DIR ${KIV_WEB_CONFIGS} CACHE PATH "" FORCE)

# Size first; NDEBUG stays undefined, so assertions hold in the browser too.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz")
set(CMAKE_C_FLAGS_RELEASE "-Oz")
target_compile_options(kiv_options INTERFACE -fwasm-exceptions)
# Its libc++ has coroutines only under <experimental/coroutine> (platform/routine/coroutine.h
# picks it); clang flags every coroutine for that header's coming removal.
target_compile_options(kiv_options INTERFACE -Wno-deprecated-experimental-coroutine)
target_link_options(kiv_options INTERFACE -fwasm-exceptions)

# The optimiser's JavaScript passes need acorn, which Debian installs as a node module.
find_path(KIV_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${KIV_NODE_MODULES})
