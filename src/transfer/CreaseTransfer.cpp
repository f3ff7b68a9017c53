#include "transfer/CreaseTransfer.h"

#include <algorithm>
#include <memory>
#include <string>

#include "files/TextReader.h"
#include "obj/GroupParser.h"
#include "pellando.h"
#include "platform/Platform.h"
#include "transfer/MeshSplit.h"
#include "transfer/SceneRewrite.h"
#include "transfer/ScheduleSizes.h"
#include "transfer/SideWork.h"

namespace transfer {

namespace {

// How reading a stretch of the mesh ended.
enum class MeshEnd {
    Read,           // to the end of the stretch
    Failed,         // the file could not be opened or read
    TooManyGroups,  // a group line beyond obj::kMaxGroups
    Relative,       // a later part met a relative reference (see obj::GroupParser)
    Stopped,        // asked to stop, or never read
};

struct MeshStretch {
    MeshEnd end = MeshEnd::Stopped;
    std::uint64_t stoppedAt = 0;  // Relative: the offset of the face line not read
};

// A mesh read in up to two parts at once: the head from the start on the
// caller's thread, the tail beside it, from the line after the estimated
// middle of the work on. (A split that moved to where the head had got when
// the second thread was free, after copying the scene ahead, took a mutex
// and paid nothing measurable on the benchmark: it went.) Where the mesh is
// not split, the head is all of it.
class TwoPartMesh {
public:
    // `size` 0: not split.
    TwoPartMesh(const char* objPath, char groupChar, text::TextRules rules, std::uint64_t size,
                const CreaseSchedule& schedule)
        : path_(objPath), rules_(rules), headParser_(groupChar, true, rules), tailParser_(groupChar, false, rules) {
        if (!size) return;
        const std::uint64_t at = schedule.splitAt ? schedule.splitAt : MiddleOfWork(objPath, 0, size);
        splitAt_ = LineAfter(objPath, at, size, rules_);
        if (splitAt_ >= size) splitAt_ = 0;
    }

    // The tail, beside the head.
    void readTail(const std::function<bool()>& more) {
        if (splitAt_) tail_ = read(tailParser_, splitAt_, UINT64_MAX, more);
    }

    // The head (all of the file when it is not split).
    void readHead() { head_ = read(headParser_, 0, splitAt_ ? splitAt_ : UINT64_MAX, nullptr); }

    bool headFailed() const { return head_.end != MeshEnd::Read; }

    // Once both are read: the tail folded into the head, what the tail left
    // (from a relative reference on) read here, and the groups' edges merged.
    obj::GroupBoundaries finish();

private:
    MeshStretch read(obj::GroupParser& parser, std::uint64_t from, std::uint64_t to, const std::function<bool()>& more);
    static obj::GroupBoundaries Failure(MeshEnd end, const obj::GroupParser* read);

    std::string path_;
    text::TextRules rules_;
    std::uint64_t splitAt_ = 0;  // where the tail begins; 0 without one
    obj::GroupParser headParser_;
    obj::GroupParser tailParser_;
    MeshStretch head_, tail_;
};

// The mesh's bytes [from, to), a run of whole lines at a time, into
// `parser`; stopped when `more` answers false. (A part ends at the start of
// a line: a 0x1A byte in the head has at least that line's LF after it.)
MeshStretch TwoPartMesh::read(obj::GroupParser& parser, std::uint64_t from, std::uint64_t to,
                              const std::function<bool()>& more) {
    MeshStretch stretch;
    files::TextReader reader;
    if (!reader.open(path_.c_str(), from, to, rules_)) {
        stretch.end = MeshEnd::Failed;
        return stretch;
    }
    std::uint64_t at = from;
    std::string_view lines;
    while (reader.nextLines(lines)) {
        if (more && !more()) return stretch;
        switch (parser.parse(lines)) {
        case obj::GroupParser::End::Read: break;
        case obj::GroupParser::End::TooManyGroups: stretch.end = MeshEnd::TooManyGroups; return stretch;
        case obj::GroupParser::End::Relative:
            stretch.end = MeshEnd::Relative;
            stretch.stoppedAt = at + parser.stoppedWithin();
            return stretch;
        }
        at += lines.size();
    }
    stretch.end = reader.failed() ? MeshEnd::Failed : MeshEnd::Read;
    return stretch;
}

obj::GroupBoundaries TwoPartMesh::finish() {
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
            const MeshStretch rest = read(headParser_, resumeAt, UINT64_MAX, nullptr);
            if (rest.end != MeshEnd::Read) return Failure(rest.end, &headParser_);
        }
    }
    return headParser_.merge();
}

// A failure, with what was read before it: the groups (at the limit, all
// it allows) and, after a failed read, the vertex lines.
obj::GroupBoundaries TwoPartMesh::Failure(MeshEnd end, const obj::GroupParser* read) {
    obj::GroupBoundaries result;
    result.status = end == MeshEnd::TooManyGroups ? answers::Status::TooManyGroups : answers::Status::Failed;
    if (end == MeshEnd::TooManyGroups) {
        result.groupCount = obj::kMaxGroups;
    } else if (read) {
        result.groupCount = read->groups();
        result.vertexLines = read->vertexLines();
    }
    return result;
}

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

CreaseSchedule DefaultSchedule() {
    CreaseSchedule schedule;
    // Below these sizes a second thread costs more than it saves.
    schedule.copyAheadFrom = kSceneCopyAheadFrom;
    schedule.splitFrom = kMeshSplitFrom;
    return schedule;
}

CreaseAnswer TransferCreases(const CreaseRequest& request, CreaseReport* report, const CreaseSchedule& schedule) {
    const char* const objPath = request.meshPath.c_str();
    const char* const scenePath = request.scenePath.c_str();
    std::uint64_t sceneSize = 0;
    // A dry run writes and creates nothing, so nothing is copied ahead; a
    // scene copied ahead is read twice, so it must be a regular file.
    const bool copyAhead =
        !request.dryRun && platform::RegularFileSize(scenePath, sceneSize) && sceneSize >= schedule.copyAheadFrom;
    const std::uint64_t meshSize = SplitSize(objPath, schedule);

    SceneRewrite scene(scenePath, request.rules, report != nullptr);
    TwoPartMesh mesh(objPath, request.groupChar, request.rules, meshSize, schedule);
    // The second thread copies a large scene into its replacement, then reads
    // the tail of a large mesh, while this one reads its head. It ends before
    // the call does (below, or when `side` goes on a failure).
    std::unique_ptr<SideWork> side;
    if (copyAhead || meshSize != 0) {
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
        if (mesh.headFailed())
            side.reset();
        else
            side->wait();
    }
    obj::GroupBoundaries boundaries = mesh.finish();
    if (report) {
        report->groupCount = boundaries.groupCount;
        report->meshVertices = boundaries.vertexLines;
        report->meshFaces = boundaries.faceLines;
        report->creaseEdges = boundaries.edges.size();
    }
    // On a failure, or without crease edges, the scene is left as it was.
    CreaseAnswer answer;
    answer.groups = boundaries.groupCount;
    if (boundaries.status != answers::Status::Done)
        answer.status = boundaries.status;
    else if (boundaries.edges.empty())
        answer.status = answers::Status::NoCreaseEdges;
    else
        answer.status = scene.finish(boundaries.edges, &request, report);
    return answer;
}

}  // namespace transfer
