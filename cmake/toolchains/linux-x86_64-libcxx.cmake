# Native 64-bit Linux build with clang and LLVM's C++ library, libc++: the
# library of Apple's systems, so that code needing what an older libc++ lacks
# (floating-point from_chars and to_chars before LLVM 17; Debian 12 has
# LLVM 14) fails here first. No CMAKE_SYSTEM_NAME: the tests run natively,
# and GoogleTest is built from its sources with the same library.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-stdlib=libc++")
