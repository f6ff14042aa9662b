# Cross-build for Windows with Debian's MinGW-w64 compilers (x86_64), in the
# posix thread model that std::thread and std::mutex need.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VESSORA_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
