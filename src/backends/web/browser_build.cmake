# The browser build: settings for Emscripten. It takes the header-only JSON library from the build
# machine, through a folder of its own: putting /usr/include itself on the
# path would let the machine's C library headers shadow Emscripten's.
find_path(SV_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(SV_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${SV_HOST_INCLUDE})
file(CREATE_LINK ${SV_JSON_INCLUDE}/nlohmann ${SV_HOST_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${SV_HOST_INCLUDE})

# Emscripten's JavaScript optimizer (at -O2) needs Debian's acorn.
if(EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()

# Emscripten's libc++ has coroutines only as <experimental/coroutine>
# (platform/coro.h picks it); clang 14 warns about that on every use.
add_compile_options(-Wno-deprecated-experimental-coroutine)
