// The OBJ rewrites, telling what they changed, for a caller that shows it to
// people (the command-line program). The exports pass no counts and run the
// same code.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "answers/Answers.h"
#include "files/FileReplacer.h"
#include "platform/Platform.h"
#include "text/TextRules.h"

namespace leanOBJ {

// Why a rewrite failed, for words: how reading a file failed, or how its
// replacement failed.
struct FileErrors {
    bool readFailed = false;  // the file cannot be opened or read
    int readError = 0;        // and the errno of that (0: it would be cut short by a 0x1A byte)
    files::WriteFailure writeFailure = files::WriteFailure::None;
    int writeError = 0;      // errno of that failure, where it has one
    bool inPlace = false;    // the file is (or would have been) copied over in place (see FileReplacer)
    bool unchanged = false;  // the file held the new content already: it was left alone
};

struct SmoothCounts {
    std::uint64_t groupsMade = 0;       // "s" lines turned into "g" lines
    std::uint64_t groupsCommented = 0;  // "g" lines turned into comments
    std::uint64_t linesDropped = 0;     // "v" lines that are no vertex position ("vt", "vn", ...)
    std::uint64_t referencesCut = 0;    // "f" and "l" lines whose "/" parts were cut
    std::uint64_t linesKept = 0;        // all other lines, copied unchanged
    FileErrors errors;                  // reading the input, replacing the output

    // Set by the caller: asked once the input is read, before the output is
    // replaced; answering false leaves the output as it was (and sets
    // stopped).
    std::function<bool(const SmoothCounts&)> proceed;
    bool stopped = false;
};

// The line a smoothing-group rewrite puts first.
constexpr std::string_view kSmoothHeader = "# Exported from Pellando plugin test version";

// LeanSmoothtoGroupOBJ, counting into `counts` when it is not null, reading
// and writing by `rules`: Done, Failed (the input) or CannotWrite.
answers::Status SmoothToGroups(const char* inputPath, const char* outputPath, SmoothCounts* counts,
                               text::TextRules rules = platform::kTextRules);

struct SwapCounts {
    std::uint64_t sourceVertices = 0;   // vertex lines of the source
    std::uint64_t targetVertices = 0;   // of the target (all of them, also when there are more than the source's)
    std::uint64_t linesKept = 0;        // target lines kept after the vertex lines
    std::uint64_t commentsDropped = 0;  // target comment lines
    FileErrors source;                  // reading the source
    FileErrors target;                  // reading the target, and replacing it
};

// LeanSwapVerts, counting into `counts` when it is not null; the counts of a
// swap that fails tell how far it got.
bool SwapVertexLines(const char* sourcePath, const char* targetPath, SwapCounts* counts,
                     text::TextRules rules = platform::kTextRules);

}  // namespace leanOBJ
