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
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1 -O1")

# Without global fetch the loader reads the .wasm beside the script from the file
# system (with it, node's fetch is handed a file path and fails).
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
