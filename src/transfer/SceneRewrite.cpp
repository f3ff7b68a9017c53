#include "transfer/SceneRewrite.h"

#include <algorithm>
#include <string_view>

#include "files/TextReader.h"
#include "maya/CreaseStatement.h"
#include "maya/SceneFeed.h"
#include "maya/SceneScan.h"
#include "platform/Platform.h"

namespace transfer {

namespace {

using answers::Status;

constexpr std::string_view kMayaHeader = "//Maya ASCII";

// A long copy has the system start writing what it copied every so often.
constexpr std::uint64_t kWritebackStep = 16 << 20;

// The pairs of the statement being replaced that a keeping transfer writes
// again: ascending by edge number, the last pair of each number.
maya::KeptCreases KeptPairs(const maya::SceneScan& scan) {
    maya::KeptCreases kept;
    const maya::CreasePairs& pairs = scan.addressed().statement().pairs;
    for (const auto& pair : pairs.pairs()) kept.emplace_back(pair.first, pairs.values()[pair.second]);
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    maya::KeptCreases unique;
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (i + 1 == kept.size() || kept[i + 1].first != kept[i].first) unique.push_back(kept[i]);
    return unique;
}

maya::KeptCreases KeptPairs(const maya::SceneScan& scan, const CreaseRequest* request) {
    const bool keep = request && request->keep && scan.place().kind == maya::StatementPlace::Kind::Replaced;
    return keep ? KeptPairs(scan) : maya::KeptCreases();
}

CreaseReport::Placement PlacementOf(const maya::StatementPlace& place) {
    switch (place.kind) {
    case maya::StatementPlace::Kind::Replaced: return CreaseReport::Placement::Replaced;
    case maya::StatementPlace::Kind::Inserted: return CreaseReport::Placement::Inserted;
    case maya::StatementPlace::Kind::None: break;
    }
    return CreaseReport::Placement::None;
}

// The addressed mesh node and its statement, as the scan found them.
void FillNode(const maya::SceneScan& scan, const maya::KeptCreases& kept, CreaseReport& report) {
    const maya::SceneNode& node = scan.addressed();
    const maya::StatementPlace place = scan.place();
    report.sceneRead = true;
    report.meshNode = node.mesh ? node.name : std::string();
    report.meshParent = node.mesh ? node.parent : std::string();
    report.node = scan.reachedTarget() ? static_cast<std::int64_t>(node.ordinal) : -1;
    report.intermediate = node.intermediate;
    report.sceneVertices = node.vertices;
    report.sceneEdges = scan.edgeCount();
    report.written = scan.creaseNumbers().size();
    report.placement = PlacementOf(place);
    report.oldEdges = place.announced;
    if (place.kind == maya::StatementPlace::Kind::Replaced) {
        const maya::CreasePairs& old = node.statement().pairs;
        report.oldPairs = old.size();
        report.oldCreased = old.creased();
        report.oldValues = old.values();
    }
    report.statementPairs = 0;
    maya::ForEachCrease(scan.creaseNumbers(), std::string_view(), kept,
                        [&report](std::int64_t, std::string_view) { ++report.statementPairs; });
    report.kept = report.statementPairs - report.written;
}

Status SceneUnreadable(int error, CreaseReport* report) {
    if (report) report->sceneError = error;
    return Status::Failed;
}

Status SceneUnwritable(const files::FileReplacer& out, CreaseReport* report) {
    if (report) {
        report->writeFailure = out.failure();
        report->writeError = out.error();
    }
    return Status::CannotWrite;
}

}  // namespace

SceneRewrite::SceneRewrite(const char* scenePath, text::TextRules rules, bool countLines)
    : path_(scenePath), rules_(rules), countLines_(countLines), out_(rules) {}

bool SceneRewrite::reread(std::uint64_t from, std::size_t size, char* into) const {
    return platform::ReadAt(path_, from, size, into) == static_cast<std::int64_t>(size);
}

// A run of the scene into its replacement, with the line ends the rules
// write; under the Windows rules, where it went is kept for the splice.
bool SceneRewrite::copy(std::string_view run, std::uint64_t at) {
    if (!rules_.windows) {
        out_.write(run);
        return out_.good();
    }
    if (room_ < 2 * run.size()) {
        room_ = 2 * run.size();
        converted_.reset(new char[room_]);
    }
    shift_.add(at, out_.offset(), run.size());
    out_.write(converted_.get(), text::ToWindowsLineEnds(run, converted_.get()));
    return out_.good();
}

void SceneRewrite::copyAhead(const std::function<bool()>& more) {
    if (copied_) return;
    copied_ = true;
    if (!out_.open(path_.c_str())) return;
    outOpened_ = true;
    std::uint64_t writtenBack = 0;
    const files::RunsRead read = files::ReadRuns(path_.c_str(), rules_, [&](std::string_view run, std::uint64_t at) {
        if (more && !more()) return false;
        if (countLines_) lines_.add(run, at);
        if (!copy(run, at)) return false;
        if (out_.offset() - writtenBack >= kWritebackStep) {
            out_.startWriteback();
            writtenBack = out_.offset();
        }
        return true;
    });
    out_.startWriteback();
    // A copy cut short by a failed write is no read failure: out_ tells.
    copyWhole_ = !read.failed && (read.whole || !out_.good());
    lastLineEnded_ = read.lastLineEnded;
}

Status SceneRewrite::finish(const mesh::EdgeSet& creaseEdges, const CreaseRequest* request, CreaseReport* report) {
    const std::int64_t node = request ? request->meshNode : -1;
    // The old statement's pairs are read only for those who want them.
    maya::SceneScan scan(creaseEdges, node, report || (request && request->keep));
    if (request && request->dryRun) return dryRun(scan, creaseEdges, *request, report);
    const Status streamed = stream(scan, report);
    if (streamed != Status::Done) return streamed;
    return splice(scan, creaseEdges, request, report);
}

// The scene fed to the scan; where it was not copied ahead, copied as it
// goes. Every line is written back as it was, but for its line end.
Status SceneRewrite::stream(maya::SceneScan& scan, CreaseReport* report) {
    files::TextReader scene;
    if (!scene.open(path_.c_str(), rules_)) return SceneUnreadable(scene.error(), report);
    if (copied_) {
        if (!outOpened_) return SceneUnwritable(out_, report);
        const files::RunsRead read = maya::FeedScene(scene, scan);  // the copy counted the lines
        if (read.failed || !copyWhole_) return SceneUnreadable(read.error, report);
        if (!lastLineEnded_) out_.newline();  // as every line written has one
    } else {
        out_.open(path_.c_str());
        const files::RunsRead read = maya::FeedScene(scene, scan, [this](std::string_view run, std::uint64_t at) {
            if (countLines_) lines_.add(run, at);
            return copy(run, at);
        });
        if (read.failed) return SceneUnreadable(read.error, report);
        if (!read.lastLineEnded && out_.good()) out_.newline();
    }
    if (!out_.good()) return SceneUnwritable(out_, report);
    scan.finish();
    return Status::Done;
}

// A dry run: the scan alone, and a probe of what writing would meet.
Status SceneRewrite::dryRun(maya::SceneScan& scan, const mesh::EdgeSet& creaseEdges, const CreaseRequest& request,
                            CreaseReport* report) {
    files::TextReader scene;
    if (!scene.open(path_.c_str(), rules_)) return SceneUnreadable(scene.error(), report);
    std::uint64_t grows = 0;  // the CRs the copy would give lone LFs
    const files::RunsRead read = maya::FeedScene(scene, scan, [&](std::string_view run, std::uint64_t at) {
        if (countLines_) lines_.add(run, at);
        if (rules_.windows) grows += text::LoneLineFeeds(run);
        return true;
    });
    if (read.failed) return SceneUnreadable(read.error, report);
    scan.finish();
    const maya::StatementPlace place = scan.place();
    const maya::KeptCreases kept = KeptPairs(scan, &request);
    if (report) fillReport(scan, creaseEdges, kept, request.listEdges, *report);
    if (place.kind == maya::StatementPlace::Kind::None) return Status::NoEdgeList;
    const std::uint64_t statement =
        maya::CreaseStatementSize(scan.creaseNumbers(), request.value, kept, rules_.newline());
    const std::uint64_t size =
        read.bytes + grows + (read.lastLineEnded ? 0 : rules_.newline().size()) + statement - (place.to - place.from);
    const files::ReplacementProbe probe = files::FileReplacer::Probe(path_.c_str(), size);
    if (report) {
        report->inPlace = probe.inPlace;
        report->writeFailure = probe.failure;
        report->writeError = probe.error;
    }
    // A copy in place finds its disk full only when the rules let it write:
    // the caller tells (CreaseReport::writeFailure).
    if (probe.failure != files::WriteFailure::None && probe.failure != files::WriteFailure::NoRoom)
        return Status::CannotWrite;
    return Status::Done;
}

// The new statement put in the replacement in place of the old one (or
// after the edge list), once the caller's rules let it; then the commit.
Status SceneRewrite::splice(maya::SceneScan& scan, const mesh::EdgeSet& creaseEdges, const CreaseRequest* request,
                            CreaseReport* report) {
    const maya::StatementPlace place = scan.place();
    const maya::KeptCreases kept = KeptPairs(scan, request);
    if (report) fillReport(scan, creaseEdges, kept, request && request->listEdges, *report);
    if (place.kind == maya::StatementPlace::Kind::None) return Status::NoEdgeList;
    if (report) report->inPlace = out_.inPlace();
    if (request && request->proceed && report && !request->proceed(*report)) {
        report->stopped = true;
        return Status::Done;  // the replacement is abandoned: the scene stays
    }
    const maya::AscendingNumbers& numbers = scan.creaseNumbers();
    const std::string_view value = request ? std::string_view(request->value) : maya::kDefaultCreaseValue;
    const std::uint64_t from = outputAt(place.from), to = outputAt(place.to);
    if (from == UINT64_MAX || to == UINT64_MAX) return Status::Failed;
    out_.splice(from, to, maya::CreaseStatementSize(numbers, value, kept, rules_.newline()),
                [&] { maya::WriteCreaseStatement(out_, numbers, value, kept, rules_.newline()); });
    if (!out_.commit()) return SceneUnwritable(out_, report);
    if (report) report->upToDate = out_.unchanged();
    return Status::Done;
}

std::uint64_t SceneRewrite::outputAt(std::uint64_t p) const {
    if (!rules_.windows) return p;
    return shift_.outputAt(
        p, [this](std::uint64_t from, std::size_t size, char* into) { return reread(from, size, into); });
}

// What the scan found, for a report; the lines of the statement's place
// from the line ends counted as the scene went by.
void SceneRewrite::fillReport(const maya::SceneScan& scan, const mesh::EdgeSet& creaseEdges,
                              const maya::KeptCreases& kept, bool listEdges, CreaseReport& report) const {
    const maya::StatementPlace place = scan.place();
    FillNode(scan, kept, report);
    const files::LineIndex::Reread reread = [this](std::uint64_t from, std::size_t size, char* into) {
        return this->reread(from, size, into);
    };
    if (place.kind != maya::StatementPlace::Kind::None) {
        // `to` is just past the LF of the place's last line.
        report.firstLine =
            lines_.lineAt(place.kind == maya::StatementPlace::Kind::Replaced ? place.from : place.to - 1, reread);
        report.lastLine = lines_.lineAt(place.to - 1, reread);
    }
    // The scene's header tells a scene without an edge list from a file
    // that is no scene at all.
    char header[kMayaHeader.size()];
    report.mayaHeader = reread(0, sizeof header, header) && std::string_view(header, sizeof header) == kMayaHeader;
    if (listEdges)
        creaseEdges.forEach(
            [&](mesh::Edge e) { (scan.listed(e) ? report.writtenEdges : report.droppedEdges).push_back(e); });
}

}  // namespace transfer
