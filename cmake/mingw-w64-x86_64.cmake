# Cross build for 64-bit Windows with Debian's mingw-w64 (win32 thread model).
# Use: cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GRIDWITCH_MINGW_PREFIX x86_64-w64-mingw32)
# The -win32 names pin the thread model whatever the system's alternatives say; the Windows
# layer calls CreateThread and critical sections itself.
find_program(GRIDWITCH_MINGW_GCC NAMES ${GRIDWITCH_MINGW_PREFIX}-gcc-win32 ${GRIDWITCH_MINGW_PREFIX}-gcc)
find_program(GRIDWITCH_MINGW_GXX NAMES ${GRIDWITCH_MINGW_PREFIX}-g++-win32 ${GRIDWITCH_MINGW_PREFIX}-g++)
set(CMAKE_C_COMPILER ${GRIDWITCH_MINGW_GCC})
set(CMAKE_CXX_COMPILER ${GRIDWITCH_MINGW_GXX})
set(CMAKE_RC_COMPILER ${GRIDWITCH_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${GRIDWITCH_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The saver must run from a bare system folder: no libgcc or libstdc++ DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
