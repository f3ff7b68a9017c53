// The crease transfer, and every choice of how it is spread over time and
// threads: whether the scene's replacement starts as a clone of it (where
// its file system can clone), or the scene is copied into it ahead, while
// the mesh is read; whether the mesh is read in two parts at once, and where
// it is split. The parsers (obj::GroupParser, maya::SceneScan) and the scene's
// rewrite (SceneRewrite) it calls make no such choice.
#pragma once

#include <cstdint>

#include "answers/Answers.h"
#include "transfer/CreaseReport.h"

namespace transfer {

struct CreaseSchedule {
    std::uint64_t copyAheadFrom;  // scenes from this size on are copied ahead
    std::uint64_t splitFrom;      // meshes from this size on are read in two parts
    // Where the second part begins: the line after this byte; 0 for the
    // line after the estimated middle of the work.
    std::uint64_t splitAt = 0;
    bool secondThread = true;  // false: the same parts one after the other, on the caller's thread
    // Scene edge lists announced to hold this many edges or more are read
    // in two parts at once (see EdgeListSide); the second part is looked
    // for this many bytes into the list (0: near its middle).
    std::int64_t edgeListSplitFrom = INT64_MAX;
    std::uint64_t edgeListSplitAt = 0;
    // A second part this many bytes long or more, once taken, is not read
    // again where nothing but the scan wants the scene's bytes.
    std::uint64_t passOverFrom = UINT64_MAX;
    // Where the scene's file system clones, its replacement starts as a
    // clone, written over only from the first change; false: copied, as
    // where it cannot (for comparing the two).
    bool clone = true;
};

// The choices the exports make, by the files' sizes.
CreaseSchedule DefaultSchedule();

// What a transfer answers: how it ended and, when it is done, the number of
// groups in the mesh (what GetCreasesOBJ counts).
struct CreaseAnswer {
    answers::Status status = answers::Status::Failed;
    int groups = 0;
    float exportResult() const { return answers::ExportResult(status, groups); }
};

// GetCreasesOBJ for `request`, filling `report` when it is not null.
// Answers what GetCreasesOBJ answers for the same files; a dry run, or a
// stop by the request's proceed, answers what writing would have answered
// but writes nothing (a dry run probes whether the scene could be written).
CreaseAnswer TransferCreases(const CreaseRequest& request, CreaseReport* report,
                             const CreaseSchedule& schedule = DefaultSchedule());

}  // namespace transfer
