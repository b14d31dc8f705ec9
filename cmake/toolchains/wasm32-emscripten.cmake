# WebAssembly in the browser (and under Node.js for the tests) with Debian's emscripten.
# Programs and tests run under node.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# emcc runs its JavaScript optimiser under node, which finds Debian's acorn only through
# NODE_PATH; the launchers put it in the environment of every compile and link.
set(vessmarEmscriptenEnv ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER ${vessmarEmscriptenEnv})
set(CMAKE_CXX_LINKER_LAUNCHER ${vessmarEmscriptenEnv})

# The calculation throws (EConvertError, EOverflow): C++ exceptions, which emscripten
# leaves off by default, at compile and link time. Memory may grow: a field can hold a
# text of any length. Programs link with -O1 (the code is compiled at the build type's
# level either way): binaryen's -O3 at link time took 25-60 s per test program, -O1 3 s.
# The page's module sets its own level.
#
# The page's build (VESSMAR_WEB_MODULE, the preset "web") throws with WebAssembly's own
# exceptions instead, which every browser the page supports has (Chrome 95, Firefox 100,
# Safari 15.2) and node too: no JavaScript glue around each call that may throw. It
# compiles for link-time optimisation, which lets the module's link drop what its exports
# never reach, and for size (the preset's CMAKE_CXX_FLAGS_RELEASE, -Oz).
if(VESSMAR_WEB_MODULE)
    set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -flto")
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -flto -sALLOW_MEMORY_GROWTH=1 -O1")
else()
    set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1 -O1")
endif()

# Without global fetch the loader reads the .wasm beside the script from the file
# system (with it, node's fetch is handed a file path and fails).
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
