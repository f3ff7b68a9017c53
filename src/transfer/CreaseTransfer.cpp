#include "transfer/CreaseTransfer.h"

#include <algorithm>
#include <memory>
#include <string>

#include "files/TextReader.h"
#include "obj/GroupParser.h"
#include "pellando.h"
#include "platform/Platform.h"
#include "text/FindByte.h"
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
    // `size` 0: not split. `groupChar` 0: no groups read. A mesh read by
    // smoothing groups is split at such a line, so that the tail knows its
    // smoothing from its first face on.
    TwoPartMesh(const char* objPath, char groupChar, obj::SmoothingSource smoothing, text::TextRules rules,
                std::uint64_t size, const CreaseSchedule& schedule)
        : path_(objPath),
          rules_(rules),
          headParser_(groupChar, true, rules, smoothing),
          tailParser_(groupChar, false, rules, smoothing) {
        if (!size) return;
        const std::uint64_t at = schedule.splitAt ? schedule.splitAt : MiddleOfWork(objPath, 0, size);
        splitAt_ = smoothing == obj::SmoothingSource::Groups ? SmoothingLineAfter(objPath, at, size, rules_)
                                                             : LineAfter(objPath, at, size, rules_);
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

// The source of the flags: for Auto, the smoothing groups where the mesh has
// a smoothing group line other than "s off" and "s 0" (looked for first, so
// that a mesh without one is not read as one whose every face has no
// smoothing), else the normals.
bool HasSmoothingGroup(const CreaseRequest& request) {
    files::TextReader reader;
    if (!reader.open(request.meshPath.c_str(), request.rules)) return false;
    std::string_view lines;
    while (reader.nextLines(lines)) {
        // Only the letter s is looked for, not each line's end: the vertex
        // and face lines that make most of a mesh hold none.
        const char* const begin = lines.data();
        const char* const end = begin + lines.size();
        for (const char* p = text::FindByte(begin, end, 's'); p != end; p = text::FindByte(p + 1, end, 's')) {
            if (p != begin && p[-1] != '\n') continue;
            const char* lf = text::FindByte(p, end, '\n');
            if (obj::IsSmoothingLine(p, lf)) {
                obj::SmoothingReader smoothing(obj::SmoothingSource::Groups, true);
                smoothing.smoothingLine(std::string_view(p, static_cast<std::size_t>(lf - p)));
                if (smoothing.sawSmoothingGroup()) return true;
            }
        }
    }
    return false;
}

obj::SmoothingSource SourceOf(const CreaseRequest& request) {
    switch (request.hardEdges) {
    case HardEdges::None: return obj::SmoothingSource::None;
    case HardEdges::SmoothingGroups: return obj::SmoothingSource::Groups;
    case HardEdges::Normals: return obj::SmoothingSource::Normals;
    case HardEdges::Auto: break;
    }
    return HasSmoothingGroup(request) ? obj::SmoothingSource::Groups : obj::SmoothingSource::Normals;
}

HardEdges HardEdgesOf(obj::SmoothingSource source) {
    switch (source) {
    case obj::SmoothingSource::Groups: return HardEdges::SmoothingGroups;
    case obj::SmoothingSource::Normals: return HardEdges::Normals;
    case obj::SmoothingSource::None: break;
    }
    return HardEdges::None;
}

// The mesh read, a large one in two parts at once, while the scene's
// replacement is made ready (`prepare`, when not null): a clone where its
// file system can, else, for a large scene (`copyLarge`), a copy made ahead.
obj::GroupBoundaries ReadMesh(const CreaseRequest& request, char groupChar, obj::SmoothingSource smoothing,
                              SceneRewrite* prepare, bool copyLarge, const CreaseSchedule& schedule) {
    const char* const objPath = request.meshPath.c_str();
    const std::uint64_t meshSize = SplitSize(objPath, schedule);
    TwoPartMesh mesh(objPath, groupChar, smoothing, request.rules, meshSize, schedule);
    const auto clone = [prepare, &schedule] { return prepare && schedule.clone && prepare->cloneScene(); };
    // The second thread ends before the call does (below, or when `side`
    // goes on a failure).
    std::unique_ptr<SideWork> side;
    if (meshSize != 0) {
        // It reads the tail at once, while this one makes the replacement
        // ready (a clone of a large scene takes tens of milliseconds, a copy
        // far longer) and then reads the head.
        side.reset(new SideWork([&mesh](const SideWork& work) { mesh.readTail([&work] { return !work.stopping(); }); },
                                schedule.secondThread));
        if (!clone() && prepare && copyLarge) prepare->copyAhead(nullptr);
    } else if (!clone() && prepare && copyLarge) {
        // It copies the scene while this one reads the whole mesh.
        side.reset(
            new SideWork([prepare](const SideWork& work) { prepare->copyAhead([&work] { return !work.stopping(); }); },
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
    return mesh.finish();
}

// The mesh read again, in one part, for the smoothing of `edges`, one by one.
bool ReadExactly(const CreaseRequest& request, obj::SmoothingSource source, mesh::EdgeSet edges,
                 mesh::EdgeSmoothing& answers) {
    obj::GroupParser parser(request.rules, source, std::move(edges));
    files::TextReader reader;
    if (!reader.open(request.meshPath.c_str(), request.rules)) return false;
    std::string_view lines;
    while (reader.nextLines(lines))
        if (parser.parse(lines) != obj::GroupParser::End::Read) return false;
    if (reader.failed()) return false;
    answers = std::move(parser.merge().smoothing);
    return true;
}

}  // namespace

CreaseSchedule DefaultSchedule() {
    CreaseSchedule schedule;
    // Below these sizes a second thread costs more than it saves.
    schedule.copyAheadFrom = kSceneCopyAheadFrom;
    schedule.splitFrom = kMeshSplitFrom;
    schedule.edgeListSplitFrom = kEdgeListSplitFrom;
    schedule.passOverFrom = kPassOverFrom;
    return schedule;
}

CreaseAnswer TransferCreases(const CreaseRequest& request, CreaseReport* report, const CreaseSchedule& schedule) {
    std::uint64_t sceneSize = 0;
    // A dry run writes and creates nothing, so nothing is cloned or copied
    // ahead; a scene cloned or copied ahead is read twice, so it must be a
    // regular file. A clone leaves nothing to copy.
    const bool regularScene = !request.dryRun && platform::RegularFileSize(request.scenePath.c_str(), sceneSize);
    // Line numbers are reported for the crease statement alone.
    SceneRewrite scene(request.scenePath.c_str(), request.rules, report != nullptr && request.creases);
    scene.shareEdgeLists(
        {schedule.edgeListSplitFrom, schedule.edgeListSplitAt, schedule.secondThread, schedule.passOverFrom});
    const obj::SmoothingSource source = SourceOf(request);
    obj::GroupBoundaries boundaries =
        ReadMesh(request, request.creases ? request.groupChar : 0, source, regularScene ? &scene : nullptr,
                 sceneSize >= schedule.copyAheadFrom, schedule);
    if (report) {
        report->meshRead = boundaries.status == answers::Status::Done;
        report->groupCount = boundaries.groupCount;
        report->meshVertices = boundaries.vertexLines;
        report->meshFaces = boundaries.faceLines;
        report->creaseEdges = boundaries.edges.size();
        report->hardEdgesFrom = HardEdgesOf(source);
        report->meshSmoothingGroups = boundaries.sawSmoothingGroup;
        report->meshNormals = boundaries.sawNormal;
    }
    // On a failure, without crease edges, or without smoothing to read, the
    // scene is left as it was.
    CreaseAnswer answer;
    answer.groups = boundaries.groupCount;
    if (boundaries.status != answers::Status::Done) {
        answer.status = boundaries.status;
    } else if (request.creases && boundaries.edges.empty()) {
        answer.status = answers::Status::NoCreaseEdges;
    } else if (request.hardEdges == HardEdges::Auto && source == obj::SmoothingSource::Normals &&
               !boundaries.sawNormal) {
        answer.status = answers::Status::NoSmoothing;
    } else if (source == obj::SmoothingSource::None) {
        answer.status = scene.finish(boundaries.edges, &request, report);
    } else {
        FlagSource flags;
        flags.smoothing = &boundaries.smoothing;
        flags.exactly = [&request, source](mesh::EdgeSet edges, mesh::EdgeSmoothing& answers) {
            return ReadExactly(request, source, std::move(edges), answers);
        };
        answer.status = scene.finish(boundaries.edges, &request, report, &flags);
    }
    return answer;
}

}  // namespace transfer
