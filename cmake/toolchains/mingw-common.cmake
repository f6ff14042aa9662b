# The part of the MinGW-w64 toolchain files that is the same for every
# target; the including file sets CMAKE_SYSTEM_PROCESSOR and
# VESSORA_MINGW_TRIPLET first.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER   ${VESSORA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VESSORA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER  ${VESSORA_MINGW_TRIPLET}-windres)

# Headers and libraries come from the MinGW tree only; programs (ninja,
# windres, wine) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${VESSORA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The GCC runtime (libgcc, libstdc++, winpthread) linked in, so that each
# .exe runs on its own without DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
