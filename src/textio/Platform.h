// What differs between the platforms the library is built for, behind plain
// functions: file sizes, 64-bit seeks and the text rules of the C runtime.
// Everything else in the library is written once for all of them.
#pragma once

#include <cstdint>
#include <cstdio>

namespace textio {

// The size of the regular file at `path`. False for anything else: a missing
// file, a folder, a device or a pipe (whose size says nothing of its content).
bool RegularFileSize(const char* path, std::uint64_t& size);

// Moves a stdio file to `offset`, beyond 2 GiB too (32-bit builds included).
bool SeekTo(std::FILE* file, std::uint64_t offset);

}  // namespace textio
