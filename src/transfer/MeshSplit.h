// Where a large OBJ file is split between two readers: at the start of a
// line, where the two parts hold about the same work. Which parts are read,
// when and on which thread is the caller's choice (CreaseTransfer.cpp).
#pragma once

#include <cstdint>

#include "text/TextRules.h"

namespace transfer {

// The offset of the line that follows the one holding byte `at`; `size`
// (the file's) when there is none, or the file cannot be read.
std::uint64_t LineAfter(const char* path, std::uint64_t at, std::uint64_t size, text::TextRules rules);

// The offset of the first smoothing group line (obj::IsSmoothingLine) that
// starts after byte `at`; `size` when there is none, or the file cannot be
// read. A part read by smoothing groups starts there, knowing its smoothing.
std::uint64_t SmoothingLineAfter(const char* path, std::uint64_t at, std::uint64_t size, text::TextRules rules);

// Where the file's bytes [from, size) split into two parts of about the same
// work, estimated from samples: byte for byte, a face line costs about four
// times what the other lines (positions, coordinates, normals) cost. `size`
// when the samples find no work.
std::uint64_t MiddleOfWork(const char* path, std::uint64_t from, std::uint64_t size);

}  // namespace transfer
