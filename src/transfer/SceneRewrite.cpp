#include "transfer/SceneRewrite.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

#include "maya/CreaseStatement.h"
#include "maya/SceneScan.h"
#include "pellando.h"
#include "platform/Platform.h"
#include "files/TextReader.h"

namespace transfer {

namespace {

constexpr std::string_view kMayaHeader = "//Maya ASCII";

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

// What the scan found, for a report. Line numbers come from the scan where
// it saw every line, else from the line ends counted as the scene went by.
void FillReport(const maya::SceneScan& scan, const maya::StatementPlace& place, bool everyLine, const files::LineIndex& lines,
                const files::LineIndex::Reread& reread, const mesh::EdgeSet& creases, const maya::KeptCreases& kept,
                bool listEdges, CreaseReport& report) {
    const maya::SceneNode& node = scan.addressed();
    report.sceneRead = true;
    report.meshNode = node.mesh ? node.name : std::string();
    report.meshParent = node.mesh ? node.parent : std::string();
    report.node = scan.reachedTarget() ? static_cast<std::int64_t>(node.ordinal) : -1;
    report.intermediate = node.intermediate;
    report.sceneVertices = node.vertices;
    report.sceneEdges = scan.edgeCount();
    report.written = scan.creaseNumbers().size();
    report.placement = place.kind == maya::StatementPlace::Kind::Replaced   ? CreaseReport::Placement::Replaced
                       : place.kind == maya::StatementPlace::Kind::Inserted ? CreaseReport::Placement::Inserted
                                                                      : CreaseReport::Placement::None;
    if (everyLine) {
        report.firstLine = place.firstLine;
        report.lastLine = place.lastLine;
    } else if (place.kind != maya::StatementPlace::Kind::None) {
        // `to` is just past the LF of the place's last line.
        report.firstLine = place.kind == maya::StatementPlace::Kind::Replaced ? lines.lineAt(place.from, reread)
                                                                        : lines.lineAt(place.to - 1, reread);
        report.lastLine = lines.lineAt(place.to - 1, reread);
    }
    // The scene's header tells a scene without an edge list from a file
    // that is no scene at all.
    char header[kMayaHeader.size()];
    report.mayaHeader = reread(0, sizeof header, header) && std::string_view(header, sizeof header) == kMayaHeader;
    report.oldEdges = place.announced;
    if (place.kind == maya::StatementPlace::Kind::Replaced) {
        const maya::CreasePairs& old = node.statement().pairs;
        report.oldPairs = old.size();
        report.oldCreased = old.creased();
        report.oldValues = old.values();
    }
    report.statementPairs = 0;
    report.kept = 0;
    maya::ForEachCrease(scan.creaseNumbers(), std::string_view(), kept, [&report](std::int64_t, std::string_view) {
        ++report.statementPairs;
    });
    report.kept = report.statementPairs - report.written;
    if (listEdges)
        creases.forEach([&](mesh::Edge e) { (scan.listed(e) ? report.writtenEdges : report.droppedEdges).push_back(e); });
}

// The failures' reasons, for a report.
float SceneUnreadable(const files::TextReader& scene, CreaseReport* report) {
    if (report) report->sceneError = scene.error();
    return PELLANDO_FAILED;
}

float SceneUnwritable(const files::FileReplacer& out, CreaseReport* report) {
    if (report) {
        report->writeFailure = out.failure();
        report->writeError = out.error();
    }
    return PELLANDO_CANNOT_WRITE;
}


}  // namespace

SceneRewrite::SceneRewrite(const char* scenePath, bool countLines) : path_(scenePath), countLines_(countLines) {}

void SceneRewrite::copyAhead(const std::function<bool()>& more) {
    if (copied_) return;
    copied_ = true;
    if (!out_.open(path_.c_str())) return;
    outOpened_ = true;
    const std::function<bool()> goOn = more ? more : [] { return true; };
    if (platform::kWindowsTextRules) return copyAsWindowsText(goOn);
    std::function<void(std::string_view, std::uint64_t)> seen;
    if (countLines_) seen = [this](std::string_view chunk, std::uint64_t at) { lines_.add(chunk, at); };
    copyRead_ = out_.appendFile(path_.c_str(), goOn, seen);
}

// Runs of whole lines as the Windows rules read them (to a 0x1A byte), each
// LF written as CR LF; where each run went is kept, so that the places the
// scan finds in the scene's bytes can be found in the replacement's.
void SceneRewrite::copyAsWindowsText(const std::function<bool()>& more) {
    files::TextReader scene;
    if (!scene.open(path_.c_str())) return;
    std::unique_ptr<char[]> windowsText;
    std::size_t room = 0;
    std::uint64_t in = 0;
    std::string_view lines;
    bool whole = true;
    while (out_.good()) {
        if (!more()) {
            whole = false;
            break;
        }
        if (!scene.nextLines(lines)) break;
        if (room < 2 * lines.size()) {
            room = 2 * lines.size();
            windowsText.reset(new char[room]);
        }
        if (countLines_) lines_.add(lines, in);
        shift_.add(in, out_.offset(), lines.size());
        out_.write(windowsText.get(), text::ToWindowsLineEnds(lines, windowsText.get()));
        in += lines.size();
    }
    copyRead_ = whole && !scene.failed();
}

std::uint64_t SceneRewrite::outputAt(std::uint64_t p) const {
    if (!platform::kWindowsTextRules) return p;
    return shift_.outputAt(p, [this](std::uint64_t from, std::size_t size, char* into) {
        return reread(from, size, into);
    });
}

bool SceneRewrite::reread(std::uint64_t from, std::size_t size, char* into) const {
    std::FILE* file = std::fopen(path_.c_str(), "rb");
    if (!file) return false;
    const bool read = platform::SeekTo(file, from) && std::fread(into, 1, size, file) == size;
    std::fclose(file);
    return read;
}

// The scene in whole runs of lines, its places those of its bytes (a last
// line without LF counted as if it had one); with `countLines`, its line
// ends counted too. Answers whether the last line had its LF.
bool SceneRewrite::scanInRuns(files::TextReader& scene, maya::SceneScan& scan, bool countLines, std::uint64_t* size) {
    std::uint64_t at = 0;
    bool lastLineEnded = true;
    std::string_view lines;
    while (scene.nextLines(lines)) {
        scan.addLines(lines, at);
        if (countLines) lines_.add(lines, at);
        at += lines.size() + (lines.back() != '\n');
        lastLineEnded = lines.back() == '\n';
    }
    if (size) *size = at;
    return lastLineEnded;
}

float SceneRewrite::finish(const mesh::EdgeSet& creaseEdges, int groupCount, const CreaseRequest* request,
                           CreaseReport* report) {
    const std::int64_t node = request ? request->meshNode : -1;
    // The old statement's pairs are read only for those who want them.
    maya::SceneScan scan(creaseEdges, node, report || (request && request->keep));
    if (request && request->dryRun) return scanOnly(scan, creaseEdges, groupCount, *request, report);
    return rewrite(scan, creaseEdges, groupCount, request, report);
}

// A dry run: the scan alone, places counted as if the lines were written.
float SceneRewrite::scanOnly(maya::SceneScan& scan, const mesh::EdgeSet& creaseEdges, int groupCount, const CreaseRequest& request,
                             CreaseReport* report) {
    files::TextReader scene;
    if (!scene.open(path_.c_str())) return SceneUnreadable(scene, report);
    std::uint64_t size = 0;  // of the scene as it would be written
    if (platform::kWindowsTextRules) {
        std::string_view line;
        while (scene.next(line)) {
            const std::uint64_t start = size;
            size += line.size() + platform::kNewline.size();
            scan.addLine(line, start, size);
        }
    } else {
        scanInRuns(scene, scan, countLines_, &size);
    }
    if (scene.failed()) return SceneUnreadable(scene, report);
    scan.finish();
    const maya::StatementPlace place = scan.place();
    const maya::KeptCreases kept =
        request.keep && place.kind == maya::StatementPlace::Kind::Replaced ? KeptPairs(scan) : maya::KeptCreases();
    if (report) {
        FillReport(scan, place, platform::kWindowsTextRules, lines_,
                   [this](std::uint64_t from, std::size_t size, char* into) { return reread(from, size, into); },
                   creaseEdges, kept, request.listEdges, *report);
    }
    if (place.kind == maya::StatementPlace::Kind::None) return PELLANDO_NO_EDGE_LIST;
    // What writing would meet, found without writing: the scene or its folder
    // that may not be written, a disk without room for the new scene.
    size += maya::CreaseStatementSize(scan.creaseNumbers(), request.value, kept, platform::kNewline) - (place.to - place.from);
    const files::ReplacementProbe probe = files::FileReplacer::Probe(path_.c_str(), size);
    if (report) {
        report->inPlace = probe.inPlace;
        report->writeFailure = probe.failure;
        report->writeError = probe.error;
    }
    // A copy in place finds its disk full only when the rules let it write:
    // the caller tells (CreaseReport::writeFailure).
    if (probe.failure != files::WriteFailure::None && probe.failure != files::WriteFailure::NoRoom)
        return PELLANDO_CANNOT_WRITE;
    return static_cast<float>(groupCount);
}

float SceneRewrite::rewrite(maya::SceneScan& scan, const mesh::EdgeSet& creaseEdges, int groupCount, const CreaseRequest* request,
                            CreaseReport* report) {
    files::TextReader scene;
    if (!scene.open(path_.c_str())) return SceneUnreadable(scene, report);
    bool everyLine = false;
    if (copied_) {
        // The copy has the scene's bytes where they are in the file (a last
        // line without LF gets one below), so a line's place in the
        // replacement is its place in the scene; under the Windows rules it
        // lies further on by the CRs the copy gave lone LFs (outputAt).
        if (!outOpened_) return SceneUnwritable(out_, report);
        const bool lastLineEnded = scanInRuns(scene, scan, false);  // the copy counted the lines
        scene.close();
        if (scene.failed() || !copyRead_) return SceneUnreadable(scene, report);
        if (!lastLineEnded) out_.newline();  // as every line written has one
    } else {
        out_.open(path_.c_str());
        if (platform::kWindowsTextRules) {
            // Every line is written back with the platform's line end,
            // whatever it had.
            everyLine = true;
            std::string_view line;
            while (out_.good() && scene.next(line)) {
                const std::uint64_t start = out_.offset();
                out_.line(line);
                scan.addLine(line, start, out_.offset());
            }
        } else {
            // Every line is written back as it was: the scene goes through in
            // whole runs of lines.
            std::string_view lines;
            while (out_.good() && scene.nextLines(lines)) {
                scan.addLines(lines, out_.offset());
                if (countLines_) lines_.add(lines, out_.offset());
                out_.write(lines);
                if (lines.back() != '\n') out_.newline();  // the last line
            }
        }
        if (scene.failed()) return SceneUnreadable(scene, report);
        scene.close();
    }
    if (!out_.good()) return SceneUnwritable(out_, report);

    scan.finish();
    const maya::StatementPlace place = scan.place();
    const maya::KeptCreases kept = request && request->keep && place.kind == maya::StatementPlace::Kind::Replaced
                                 ? KeptPairs(scan)
                                 : maya::KeptCreases();
    if (report) {
        FillReport(scan, place, everyLine, lines_,
                   [this](std::uint64_t from, std::size_t size, char* into) { return reread(from, size, into); },
                   creaseEdges, kept, request && request->listEdges, *report);
    }
    if (place.kind == maya::StatementPlace::Kind::None) return PELLANDO_NO_EDGE_LIST;
    if (report) report->inPlace = out_.inPlace();
    if (request && request->proceed && report && !request->proceed(*report)) {
        report->stopped = true;
        return static_cast<float>(groupCount);  // the replacement is abandoned: the scene stays
    }
    const maya::AscendingNumbers& numbers = scan.creaseNumbers();
    const std::string_view value = request ? std::string_view(request->value) : maya::kDefaultCreaseValue;
    // The scan counted places in the scene's bytes; those of a copy made by
    // the Windows rules lie further on.
    const std::uint64_t from = copied_ ? outputAt(place.from) : place.from;
    const std::uint64_t to = copied_ ? outputAt(place.to) : place.to;
    if (from == UINT64_MAX || to == UINT64_MAX) return PELLANDO_FAILED;
    out_.splice(from, to, maya::CreaseStatementSize(numbers, value, kept, platform::kNewline),
                [&] { maya::WriteCreaseStatement(out_, numbers, value, kept, platform::kNewline); });
    if (!out_.commit()) return SceneUnwritable(out_, report);
    if (report) report->upToDate = out_.unchanged();
    return static_cast<float>(groupCount);
}

}  // namespace transfer
