// The sizes from which the crease transfer puts a second thread to work.
// CMake reads the two file sizes below into build-facts.json, from which
// scripts/compare-libraries.py sizes its large cases: keep each a number or
// "N << M".
#pragma once

#include <cstdint>

namespace transfer {

// Meshes from this size on are read in two parts at once.
constexpr std::uint64_t kMeshSplitFrom = 8 << 20;
// Scenes from this size on are copied into their replacement ahead, while the mesh is read.
constexpr std::uint64_t kSceneCopyAheadFrom = 1 << 20;

// Scene edge lists announced to hold this many edges or more are read in two parts at once.
constexpr std::int64_t kEdgeListSplitFrom = 1 << 18;
// A second part of a scene this long or more is not read again by the scan (shorter: a read or two).
constexpr std::uint64_t kPassOverFrom = 4 << 20;

}  // namespace transfer
