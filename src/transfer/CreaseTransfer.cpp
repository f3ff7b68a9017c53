#include "transfer/CreaseTransfer.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

#include "transfer/MeshFile.h"
#include "obj/GroupParser.h"
#include "transfer/SceneRewrite.h"
#include "transfer/ScheduleSizes.h"
#include "transfer/SideWork.h"
#include "leanOBJ/leanOBJ.h"
#include "pellando.h"
#include "platform/Platform.h"

float GetCreasesOBJ(const char* objPath, const char* scenePath, char groupChar) {
    transfer::CreaseRequest request;
    request.meshPath = objPath;
    request.scenePath = scenePath;
    request.groupChar = groupChar;
    return transfer::TransferCreases(request, nullptr);
}

namespace transfer {

namespace {

// A mesh read in up to two parts at once: the head from the start on the
// caller's thread, the tail beside it. Where it is not split, the head is
// all of it.
class TwoPartMesh {
public:
    // `size` 0: not split. `splitAt` 0: the tail begins where the head,
    // from where it has got to, and the tail have about the same work left.
    TwoPartMesh(const char* objPath, char groupChar, std::uint64_t size, std::uint64_t splitAt)
        : path_(objPath), size_(size), headParser_(groupChar, true), tailParser_(groupChar, false) {
        if (size_ && splitAt) splitAt_ = LineAfter(objPath, splitAt, size_);
        tail_.end = MeshEnd::Stopped;  // until it is read
    }

    // The tail, beside the head.
    void readTail(const std::function<bool()>& more) {
        if (!size_) return;
        if (!splitAt_) {
            std::uint64_t from;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                from = headClaimed_;
            }
            const std::uint64_t at = LineAfter(path_.c_str(), MiddleOfWork(path_.c_str(), from, size_), size_);
            std::lock_guard<std::mutex> lock(mutex_);
            if (at >= size_ || at <= headClaimed_) return;  // the head is there first
            splitAt_ = at;
        }
        tail_ = ReadMesh(path_.c_str(), splitAt_, tailParser_, nullptr, more);
    }

    // The head (all of the file when it is not split).
    void readHead() {
        if (!size_) {
            head_ = ReadMesh(path_.c_str(), 0, headParser_);
            return;
        }
        head_ = ReadMesh(path_.c_str(), 0, headParser_, [this](std::uint64_t from, std::uint64_t to) {
            // Each run of lines is claimed before it is read: the tail may
            // not begin inside a run the head has taken.
            std::lock_guard<std::mutex> lock(mutex_);
            if (splitAt_ && to > splitAt_) return std::max(from, splitAt_);
            headClaimed_ = to;
            return to;
        });
    }

    bool headFailed() const { return head_.end != MeshEnd::Read; }

    // Once both are read: the tail folded into the head, what the tail left
    // (from a relative reference on) read here, and the groups' edges merged.
    obj::GroupBoundaries finish() {
        if (head_.end != MeshEnd::Read) return Failure(head_.end, &headParser_);
        if (splitAt_) {
            std::uint64_t resumeAt = 0;
            switch (tail_.end) {
            case MeshEnd::Read: break;
            case MeshEnd::Relative: resumeAt = tail_.stoppedAt; break;
            case MeshEnd::Stopped: resumeAt = splitAt_; break;  // never read
            default:
                // A failure in the tail counts unless the groups before it
                // already go beyond the limit.
                if (headParser_.absorb(tailParser_) == obj::GroupParser::End::TooManyGroups)
                    return Failure(MeshEnd::TooManyGroups, nullptr);
                return Failure(tail_.end, &headParser_);
            }
            if (tail_.end != MeshEnd::Stopped && headParser_.absorb(tailParser_) != obj::GroupParser::End::Read)
                return Failure(MeshEnd::TooManyGroups, nullptr);
            if (resumeAt) {
                const MeshStretch rest = ReadMesh(path_.c_str(), resumeAt, headParser_);
                if (rest.end != MeshEnd::Read) return Failure(rest.end, &headParser_);
            }
        }
        return headParser_.merge();
    }

private:
    // A failure, with what was read before it: the groups (at the limit,
    // all it allows) and, after a failed read, the vertex lines.
    static obj::GroupBoundaries Failure(MeshEnd end, const obj::GroupParser* read) {
        obj::GroupBoundaries result;
        result.status = end == MeshEnd::TooManyGroups ? PELLANDO_TOO_MANY_GROUPS : PELLANDO_FAILED;
        if (end == MeshEnd::TooManyGroups) {
            result.groupCount = obj::kMaxGroups;
        } else if (read) {
            result.groupCount = read->groups();
            result.vertexLines = read->vertexLines();
        }
        return result;
    }

    std::string path_;
    std::uint64_t size_;
    std::mutex mutex_;               // guards the two below while both parts are read
    std::uint64_t headClaimed_ = 0;  // where the head's runs read or being read end
    std::uint64_t splitAt_ = 0;      // where the tail begins; 0 without one
    obj::GroupParser headParser_;
    obj::GroupParser tailParser_;
    MeshStretch head_, tail_;
};

}  // namespace

CreaseSchedule DefaultSchedule() {
    CreaseSchedule schedule;
    // Below these sizes a second thread costs more than it saves.
    schedule.copyAheadFrom = kSceneCopyAheadFrom;
    schedule.splitFrom = kMeshSplitFrom;
    return schedule;
}

namespace {

// Whether the mesh is read in two parts: its size when it is, else 0. (Under
// the Windows rules a 0x1A byte ends the file wherever it stands: the part
// that meets it ends there, and one that starts after it finds only more of
// them, or the whole reading fails, as one part would.)
std::uint64_t SplitSize(const char* objPath, const CreaseSchedule& schedule) {
    std::uint64_t size = 0;
    const bool split = platform::RegularFileSize(objPath, size) && size >= schedule.splitFrom && size > 0;
    return split ? size : 0;
}

}  // namespace

obj::GroupBoundaries ReadGroupBoundaries(const char* objPath, char groupChar, const CreaseSchedule& schedule) {
    const std::uint64_t size = SplitSize(objPath, schedule);
    TwoPartMesh mesh(objPath, groupChar, size, schedule.splitAt);
    SideWork side([&mesh](const SideWork& work) { mesh.readTail([&work] { return !work.stopping(); }); },
                  schedule.secondThread && size != 0);
    mesh.readHead();
    if (!mesh.headFailed()) side.wait();
    return mesh.finish();
}

float TransferCreases(const CreaseRequest& request, CreaseReport* report, const CreaseSchedule& schedule) {
    const char* const objPath = request.meshPath.c_str();
    const char* const scenePath = request.scenePath.c_str();
    std::uint64_t sceneSize = 0;
    // A dry run writes and creates nothing, so nothing is copied ahead; a
    // scene copied ahead is read twice, so it must be a regular file.
    const bool copyAhead = !request.dryRun && platform::RegularFileSize(scenePath, sceneSize) &&
                           sceneSize >= schedule.copyAheadFrom;
    const std::uint64_t meshSize = SplitSize(objPath, schedule);
    const bool split = meshSize != 0;

    SceneRewrite scene(scenePath, report != nullptr);
    TwoPartMesh mesh(objPath, request.groupChar, meshSize, schedule.splitAt);
    // The second thread copies a large scene into its replacement, then reads
    // the tail of a large mesh, while this one reads its head. It ends before
    // the call does (below, or when `side` goes on a failure).
    std::unique_ptr<SideWork> side;
    if (copyAhead || split) {
        side.reset(new SideWork(
            [&scene, &mesh, copyAhead](const SideWork& work) {
                const auto more = [&work] { return !work.stopping(); };
                if (copyAhead) scene.copyAhead(more);
                mesh.readTail(more);
            },
            schedule.secondThread));
    }
    mesh.readHead();
    if (side) {
        // A head that failed decides the result: the other thread is stopped.
        if (mesh.headFailed()) side.reset();
        else side->wait();
    }
    obj::GroupBoundaries boundaries = mesh.finish();
    if (report) {
        report->groupCount = boundaries.groupCount;
        report->meshVertices = boundaries.vertexLines;
        report->meshFaces = boundaries.faceLines;
        report->creaseEdges = boundaries.edges.size();
    }
    // On a failure, or without crease edges, the scene is left as it was.
    if (boundaries.status != PELLANDO_OK) return boundaries.status;
    if (boundaries.edges.empty()) return PELLANDO_NO_CREASE_EDGES;
    return scene.finish(boundaries.edges, boundaries.groupCount, &request, report);
}

}  // namespace transfer
