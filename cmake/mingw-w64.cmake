# SPDX-FileCopyrightText: 2026 The Tampel developers
# SPDX-License-Identifier: MIT

# Cross-builds Windows x64 executables with Debian's MinGW-w64 compilers
# (g++-mingw-w64-x86-64-posix), linked statically so that they run without the
# compiler's DLLs:
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake \
#         -DTAMPEL_GUI=OFF -DTAMPEL_BENCH=OFF
# When Wine is installed, ctest runs the tests under it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
# Debian's header-only nlohmann-json serves every target. It is found through
# a folder that holds nothing else: /usr/include itself would put the build
# machine's C library before MinGW's.
set(TAMPEL_SHARED_HEADERS ${CMAKE_BINARY_DIR}/target-independent)
file(MAKE_DIRECTORY ${TAMPEL_SHARED_HEADERS}/include ${TAMPEL_SHARED_HEADERS}/share/cmake)
file(CREATE_LINK /usr/include/nlohmann ${TAMPEL_SHARED_HEADERS}/include/nlohmann SYMBOLIC)
file(CREATE_LINK /usr/share/cmake/nlohmann_json
     ${TAMPEL_SHARED_HEADERS}/share/cmake/nlohmann_json SYMBOLIC)
list(APPEND CMAKE_FIND_ROOT_PATH ${TAMPEL_SHARED_HEADERS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A program without Qt links the C++ runtime in, and runs without the
# compiler's DLLs; Qt's DLLs and the programs that use them share the
# runtime's DLLs instead, so that a process has one C++ runtime.
option(TAMPEL_STATIC_RUNTIME "Link the C++ runtime into each program" ON)
if(TAMPEL_STATIC_RUNTIME)
    set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
endif()

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    # Debian's wine64 keeps its loader off PATH.
    find_program(TAMPEL_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
    if(TAMPEL_WINE)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${TAMPEL_WINE})
    endif()
endif()
