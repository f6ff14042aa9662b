# Cross-build for Windows with Debian's MinGW-w64 compilers (i686), in the
# posix thread model that std::thread and std::mutex need.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VESSORA_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
