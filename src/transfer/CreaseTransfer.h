// The crease transfer, and every choice of how it is spread over time and
// threads: whether the scene is copied into its replacement ahead, while the
// mesh is read; whether the mesh is read in two parts at once, and where it
// is split. The parsers (GroupParser, SceneScan) and the file layers
// (MeshFile, SceneRewrite) it calls make no such choice.
#pragma once

#include <cstdint>

#include "transfer/CreaseReport.h"
#include "obj/GroupParser.h"

namespace transfer {

struct CreaseSchedule {
    std::uint64_t copyAheadFrom;  // scenes from this size on are copied ahead
    std::uint64_t splitFrom;      // meshes from this size on are read in two parts
    // Where the second part begins: the line after this byte; 0 for where
    // the two parts have about the same work left once the second thread is
    // free to start it.
    std::uint64_t splitAt = 0;
    bool secondThread = true;     // false: the same parts one after the other, on the caller's thread
};

// The choices the exports make, by the files' sizes.
CreaseSchedule DefaultSchedule();

// GetCreasesOBJ for `request`, filling `report` when it is not null.
// Answers what GetCreasesOBJ answers for the same files; a dry run, or a
// stop by the request's proceed, answers what writing would have answered
// but writes nothing (a dry run cannot know whether the scene could be
// written).
float TransferCreases(const CreaseRequest& request, CreaseReport* report,
                      const CreaseSchedule& schedule = DefaultSchedule());

// The mesh alone, read by `schedule` (its scene choices aside): the groups'
// boundaries merged, or PELLANDO_FAILED / PELLANDO_TOO_MANY_GROUPS in
// `status`.
obj::GroupBoundaries ReadGroupBoundaries(const char* objPath, char groupChar,
                                    const CreaseSchedule& schedule = DefaultSchedule());

}  // namespace transfer
