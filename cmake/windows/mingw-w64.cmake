# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (POSIX thread
# model, so std::thread and std::mutex work). Every program is linked
# statically: tidewell.exe needs no DLL beside it but the system's.
#   cmake -S . -B build-win -G Ninja --toolchain cmake/windows/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TIDEWELL_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TIDEWELL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TIDEWELL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TIDEWELL_MINGW}-windres)
set(CMAKE_AR ${TIDEWELL_MINGW}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${TIDEWELL_MINGW}-ranlib CACHE FILEPATH "")

# Libraries and headers come from the MinGW sysroot and from the prefix the
# third-party script fills (added to CMAKE_FIND_ROOT_PATH by the project);
# build tools from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TIDEWELL_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
