/*
 * Rewrites a Maya ASCII scene so its edge crease statement holds the given crease edges, or, for a
 * dry run, only scans it. A SceneScan is fed the scene's lines with their byte offsets as written
 * to the output, and its place gives the byte range to replace or the point to insert at. The
 * output is then spliced there with the new statement and committed. When copyAhead ran first, the
 * scene's bytes are already in the output and rewrite only scans; otherwise rewrite copies and
 * scans in one pass. Report line numbers come from the scan or from lines_.
 */
#include "SceneRewrite.h"

#include <cstdio>
#include <string_view>

#include "MayaCreaseStatement.h"
#include "MayaSceneScan.h"
#include "pellando.h"
#include "textio/Platform.h"
#include "textio/TextReader.h"

namespace creases {

namespace {

// What the scan found, for a report. Line numbers come from the scan where
// it saw every line, else from the line ends counted as the scene went by.
void FillReport(const SceneScan& scan, const StatementPlace& place, bool everyLine, const textio::LineIndex& lines,
                const textio::LineIndex::Reread& reread, const EdgeSet& creases, bool listEdges,
                CreaseReport& report) {
    report.sceneRead = true;
    report.meshNode = scan.meshNode().name;
    report.sceneVertices = scan.meshNode().vertices;
    report.sceneEdges = scan.edgeCount();
    // Counted from the scan's numbers, so crease edges the scan did not find listed are left out
    // here; they show up among droppedEdges when edges are listed.
    report.written = scan.creaseNumbers().size();
    report.placement = place.kind == StatementPlace::Kind::Replaced   ? CreaseReport::Placement::Replaced
                       : place.kind == StatementPlace::Kind::Inserted ? CreaseReport::Placement::Inserted
                                                                      : CreaseReport::Placement::None;
    // With everyLine the scan numbered the lines itself; otherwise lineAt maps a byte offset to
    // its line through the recorded line ends, with reread to read bytes back from the scene.
    if (everyLine) {
        report.firstLine = place.firstLine;
        report.lastLine = place.lastLine;
    } else if (place.kind != StatementPlace::Kind::None) {
        // `to` is just past the LF of the place's last line.
        report.firstLine = place.kind == StatementPlace::Kind::Replaced ? lines.lineAt(place.from, reread)
                                                                        : lines.lineAt(place.to - 1, reread);
        // Both branches end on the line holding byte `to - 1`, so an insertion's first and last
        // line are that same line.
        report.lastLine = lines.lineAt(place.to - 1, reread);
    }
    report.oldEdges = place.announced;
    if (listEdges)
        creases.forEach([&](Edge e) { (scan.listed(e) ? report.writtenEdges : report.droppedEdges).push_back(e); });
}

}  // namespace

SceneRewrite::SceneRewrite(const char* scenePath, bool countLines) : path_(scenePath), countLines_(countLines) {}

// Copying ahead is offered only under non-Windows text rules, where lines go through byte for
// byte, and for a regular file whose size can be read; the size itself is not used.
bool SceneRewrite::CanCopyAhead(const char* scenePath) {
    std::uint64_t size;
    return !textio::kWindowsTextRules && textio::RegularFileSize(scenePath, size);
}

void SceneRewrite::copyAhead(const std::function<bool()>& more) {
    // Runs at most once per object; later calls return at once, even after a failed open.
    if (copied_) return;
    copied_ = true;
    // If the output cannot be opened, outOpened_ stays false and rewrite later answers
    // PELLANDO_CANNOT_WRITE.
    if (!out_.open(path_.c_str())) return;
    outOpened_ = true;
    std::function<void(std::string_view, std::uint64_t)> seen;
    // Line ends are gathered only when asked for at construction; otherwise `seen` stays empty.
    if (countLines_) seen = [this](std::string_view chunk, std::uint64_t at) { lines_.add(chunk, at); };
    // A missing `more` becomes one that always answers true; copyRead_ keeps appendFile's result
    // for rewrite to check.
    copyRead_ = out_.appendFile(path_.c_str(), more ? more : [] { return true; }, seen);
}

// Reads exactly `size` bytes at offset `from` of the scene as it is on disk; a failed open, seek
// or short read answers false.
bool SceneRewrite::reread(std::uint64_t from, std::size_t size, char* into) const {
    std::FILE* file = std::fopen(path_.c_str(), "rb");
    if (!file) return false;
    const bool read = textio::SeekTo(file, from) && std::fread(into, 1, size, file) == size;
    std::fclose(file);
    return read;
}

float SceneRewrite::finish(const EdgeSet& creaseEdges, int groupCount, const CreaseRequest* request,
                           CreaseReport* report) {
    // A null request means a real rewrite with no edge lists and no proceed check.
    if (request && request->dryRun) return scanOnly(creaseEdges, groupCount, request->listEdges, report);
    return rewrite(creaseEdges, groupCount, request, report);
}

// A dry run: the scan alone, places counted as if the lines were written.
float SceneRewrite::scanOnly(const EdgeSet& creaseEdges, int groupCount, bool listEdges, CreaseReport* report) {
    textio::TextReader scene;
    if (!scene.open(path_.c_str())) return PELLANDO_FAILED;
    SceneScan scan(creaseEdges);
    std::uint64_t at = 0;
    // Each line's length is counted with kNewline, the line end a rewrite would give it, so
    // offsets match those of a real rewrite.
    if (textio::kWindowsTextRules) {
        std::string_view line;
        while (scene.next(line)) {
            const std::uint64_t start = at;
            at += line.size() + textio::kNewline.size();
            scan.addLine(line, start, at);
        }
    } else {
        std::string_view lines;
        while (scene.nextLines(lines)) {
            scan.addLines(lines, at);
            // lines_ is filled only when a report can use it and line counting was asked for.
            if (report && countLines_) lines_.add(lines, at);
            // A run without a final LF is the scene's last line; the 1 counts the LF a rewrite
            // adds, e.g. a 3-byte run "a\nb" moves `at` by 4.
            at += lines.size() + (lines.back() != '\n');
        }
    }
    // A read error ends the loop early; its partial scan is not used.
    if (scene.failed()) return PELLANDO_FAILED;
    const StatementPlace place = scan.place();
    if (report)
        FillReport(scan, place, textio::kWindowsTextRules, lines_,
                   [this](std::uint64_t from, std::size_t size, char* into) { return reread(from, size, into); },
                   creaseEdges, listEdges, *report);
    // groupCount is answered as if the rewrite had happened, though no file is changed.
    return place.kind != StatementPlace::Kind::None ? static_cast<float>(groupCount)
                                                    : static_cast<float>(PELLANDO_NO_EDGE_LIST);
}

float SceneRewrite::rewrite(const EdgeSet& creaseEdges, int groupCount, const CreaseRequest* request,
                            CreaseReport* report) {
    textio::TextReader scene;
    if (!scene.open(path_.c_str())) return PELLANDO_FAILED;
    SceneScan scan(creaseEdges);
    bool everyLine = false;
    if (copied_) {
        // The copy has the scene's bytes where they are in the file (a last
        // line without LF gets one below), so a line's place in the
        // replacement is its place in the scene.
        if (!outOpened_) return PELLANDO_CANNOT_WRITE;
        std::uint64_t at = 0;
        bool lastLineEnded = true;
        std::string_view lines;
        while (scene.nextLines(lines)) {
            scan.addLines(lines, at);
            at += lines.size() + (lines.back() != '\n');
            lastLineEnded = lines.back() == '\n';
        }
        scene.close();
        // Both this scan's read and the earlier copy must have succeeded.
        if (scene.failed() || !copyRead_) return PELLANDO_FAILED;
        if (!lastLineEnded) out_.newline();  // as every line written has one
    } else {
        out_.open(path_.c_str());
        if (textio::kWindowsTextRules) {
            // Every line is written back with the platform's line end,
            // whatever it had.
            everyLine = true;
            std::string_view line;
            while (out_.good() && scene.next(line)) {
                // Offsets are taken from the output, so they stay right where a line end changes
                // length on the way.
                const std::uint64_t start = out_.offset();
                out_.line(line);
                scan.addLine(line, start, out_.offset());
            }
        } else {
            // Every line is written back as it was: the scene goes through in
            // whole runs of lines.
            std::string_view lines;
            while (out_.good() && scene.nextLines(lines)) {
                // The offset is taken before the write, so the scan's positions are the run's
                // place in the output.
                scan.addLines(lines, out_.offset());
                if (report && countLines_) lines_.add(lines, out_.offset());
                out_.write(lines);
                if (lines.back() != '\n') out_.newline();  // the last line
            }
        }
        if (scene.failed()) return PELLANDO_FAILED;
        scene.close();
    }
    // Covers a write failure in either branch, including the LF added for an unended last line.
    if (!out_.good()) return PELLANDO_CANNOT_WRITE;

    const StatementPlace place = scan.place();
    if (report)
        FillReport(scan, place, everyLine, lines_,
                   [this](std::uint64_t from, std::size_t size, char* into) { return reread(from, size, into); },
                   creaseEdges, request && request->listEdges, *report);
    // With nothing to replace and no place to insert, nothing is spliced or committed.
    if (place.kind == StatementPlace::Kind::None) return PELLANDO_NO_EDGE_LIST;
    // The proceed check runs only with a report, which it receives already filled; answering false
    // stops before the splice.
    if (request && request->proceed && report && !request->proceed(*report)) {
        report->stopped = true;
        return static_cast<float>(groupCount);  // the replacement is abandoned: the scene stays
    }
    const AscendingNumbers& numbers = scan.creaseNumbers();
    // The statement's size is counted first from the same numbers and line end, then the lambda
    // writes it in place of the bytes from `place.from` to `place.to`.
    out_.splice(place.from, place.to, CreaseStatementSize(numbers, textio::kNewline),
                [&] { WriteCreaseStatement(out_, numbers, textio::kNewline); });
    if (!out_.commit()) return PELLANDO_CANNOT_WRITE;
    return static_cast<float>(groupCount);
}

float WriteSceneCreases(const char* scenePath, const EdgeSet& creaseEdges, int groupCount) {
    // No line counting, request or report: a real rewrite that answers groupCount on success.
    return SceneRewrite(scenePath, false).finish(creaseEdges, groupCount);
}

}  // namespace creases
