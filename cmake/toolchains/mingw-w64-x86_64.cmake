# Cross-builds min_max for 64-bit Windows with Debian's MinGW-w64 (package
# g++-mingw-w64-x86-64-posix: the posix thread model, so std::thread and
# std::mutex are there). Programs built here run on the build machine under
# wine64 through tools/wine/run-exe, which CMake uses as the emulator for
# tests and for build steps that run a built program.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MIN_MAX_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MIN_MAX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MIN_MAX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MIN_MAX_MINGW_TRIPLET}-windres)

# Headers and libraries of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${MIN_MAX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread go into each .exe, so that a program
# needs no DLL beyond those every Windows has.
#
# Each section starts on a page of the file, as it does in memory. Wine maps
# such an image and pages in what runs; with the linker's 512-byte default it
# must read the whole image into fresh memory before the first instruction,
# which for min_max's half-megabyte image is about a hundred page faults more
# than a bare window's. Windows maps either kind; the file grows by the padding.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--file-alignment,4096")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# The Wine prefix the built programs run in lives in the build tree.
get_filename_component(MIN_MAX_WINE_RUN_EXE ${CMAKE_CURRENT_LIST_DIR}/../../tools/wine/run-exe ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MIN_MAX_WINE_RUN_EXE} --build-dir ${CMAKE_BINARY_DIR})
