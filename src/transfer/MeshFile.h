// An OBJ file read into an GroupParser, whole or a stretch of it, and
// what a caller needs to split it between two readers. Which stretches are
// read, when and on which thread is the caller's choice (CreaseTransfer.cpp).
#pragma once

#include <cstdint>
#include <functional>

#include "obj/GroupParser.h"

namespace transfer {

enum class MeshEnd {
    Read,           // to the end of the stretch
    Failed,         // the file could not be opened or read
    TooManyGroups,  // a group line beyond kMaxGroups
    Relative,       // a later part met a relative reference (see GroupParser)
    Stopped,        // asked to stop
};

// Answers, before a run of lines [from, to) is read, how far it may be read:
// `to`, or less where another reader takes over.
using MeshLimit = std::function<std::uint64_t(std::uint64_t from, std::uint64_t to)>;

struct MeshStretch {
    MeshEnd end = MeshEnd::Failed;
    std::uint64_t stoppedAt = 0;  // Relative: the offset of the face line not read
};

// Reads the OBJ file at `path` from byte `from` to its end (a stretch read
// as a file of its own) into `parser`, a run of whole lines at a time. Stops
// where `limit` answers (when given), and before any run once `more` answers
// false (when given).
MeshStretch ReadMesh(const char* path, std::uint64_t from, obj::GroupParser& parser, const MeshLimit& limit = nullptr,
                     const std::function<bool()>& more = nullptr);

// The offset of the line that follows the one holding byte `at`; `size`
// (the file's) when there is none.
std::uint64_t LineAfter(const char* path, std::uint64_t at, std::uint64_t size);

// Where the file's bytes [from, size) split into two parts of about the same
// work, estimated from samples: byte for byte, a face line costs about four
// times what the other lines (positions, coordinates, normals) cost. `size`
// when the samples find no work.
std::uint64_t MiddleOfWork(const char* path, std::uint64_t from, std::uint64_t size);

}  // namespace transfer
