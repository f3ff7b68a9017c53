#include <cstdint>
#include <string_view>

#include "files/FileReplacer.h"
#include "files/TextReader.h"
#include "leanOBJ/RewriteCounts.h"
#include "leanOBJ/leanOBJ.h"

namespace {

constexpr std::string_view kHeader = "# written by Quillfer plugin for Orvex";

// "v" followed by a blank: a vertex position. A tab is no blank here.
bool isVertex(std::string_view line) { return line.size() >= 2 && line[0] == 'v' && line[1] == ' '; }

}  // namespace

// One pass over each file, straight into the replacement: the header and the
// source's vertex lines first, then the target's kept lines while its vertex
// lines are counted. Only when the counts agree and a kept line was written
// does the replacement take the target's place; otherwise it is dropped and
// the target was never changed. Memory stays at the readers' and the
// writer's buffers, whatever the size of the files.
bool LeanSwapVerts(const char* sourcePath, const char* targetPath) {
    return leanOBJ::SwapVertexLines(sourcePath, targetPath, nullptr);
}

bool leanOBJ::SwapVertexLines(const char* sourcePath, const char* targetPath, SwapCounts* counts,
                              text::TextRules rules) {
    SwapCounts uncounted;
    SwapCounts& seen = counts ? *counts : uncounted;
    std::uint64_t& sourceVertices = seen.sourceVertices;
    files::TextReader source;
    files::FileReplacer output(rules);
    // What failed, for a caller that says why.
    auto failed = [&](const files::TextReader* reader, leanOBJ::FileErrors* errors) {
        if (reader) {
            leanOBJ::FileErrors& read = reader == &source ? seen.source : seen.target;
            read.readFailed = true;
            read.readError = reader->error();
        }
        if (errors) {
            errors->writeFailure = output.failure();
            errors->writeError = output.error();
        }
        return false;
    };
    if (!source.open(sourcePath, rules)) return failed(&source, nullptr);
    std::string_view line;
    while (source.next(line)) {
        if (!isVertex(line)) continue;
        // The target is first touched here: a source without vertex lines
        // leaves it unopened.
        if (sourceVertices++ == 0) {
            if (!output.open(targetPath)) return failed(nullptr, &seen.target);
            seen.target.inPlace = output.inPlace();
            output.line(kHeader);
        }
        output.line(line);
        if (!output.good()) return failed(nullptr, &seen.target);
    }
    if (source.failed()) return failed(&source, nullptr);
    if (sourceVertices == 0) return false;
    source.close();

    files::TextReader target;
    if (!target.open(targetPath, rules)) return failed(&target, nullptr);
    std::uint64_t &targetVertices = seen.targetVertices, &kept = seen.linesKept;
    while (output.good() && target.next(line)) {
        if (isVertex(line)) {
            // Too many already: the rest cannot make the counts agree, and
            // is only counted, for a caller that says by how many.
            if (++targetVertices > sourceVertices) break;
        } else if (line.empty() || line[0] != '#') {
            output.line(line);
            ++kept;
        } else {
            ++seen.commentsDropped;
        }
    }
    const bool tooMany = targetVertices > sourceVertices;
    if (tooMany) {
        output.abandon();
        if (counts) {
            while (target.next(line)) targetVertices += isVertex(line);
        }
    }
    if (target.failed()) return failed(&target, nullptr);
    if (!tooMany && !output.good()) return failed(nullptr, &seen.target);
    if (targetVertices != sourceVertices || kept == 0) return false;
    // Windows cannot replace a file that is still open.
    target.close();
    if (!output.commit()) return failed(nullptr, &seen.target);
    seen.target.unchanged = output.unchanged();
    return true;
}
