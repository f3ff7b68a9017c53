// The two OBJ rewrites as tools offer them: their counts, the rules of the
// pellando program (an output that is the input under another name; an
// input with nothing to convert), warnings and the verdict. The program
// prints it; the C API hands it out (pellando_tools.h).
#pragma once

#include <string>
#include <vector>

#include "answers/Answers.h"
#include "leanOBJ/RewriteCounts.h"
#include "tools/Verdict.h"

namespace tools {

struct RewriteVerdict {
    int code = 0;            // what the C API answers: PELLANDO_TOOLS_OK or a failure code
    float exportResult = 0;  // what the export answers for the same files (0, -1, -3)
    bool ran = false;        // the export's rewrite ran (not stopped before by a usage error or a refusal)
    bool ok = false;
    answers::Error failure = answers::Error::None;  // why it did not do what was asked
    std::string message;                            // what happened, in words; "" when ok
    std::vector<Warning> warnings;
    bool written = false;   // the output was replaced
    bool upToDate = false;  // the output held the new content already: it was left alone
    int systemError = 0;    // the system's error number (errno) behind a failure; 0 when none

    const char* error() const { return answers::CodeOf(failure); }  // a short code for scripts; "" when ok
};

// Sets the verdict of a rewrite that failed, or was refused or stopped.
void Fail(RewriteVerdict& verdict, answers::Error failure, const std::string& message);

struct SmoothOutcome : RewriteVerdict {
    leanOBJ::SmoothCounts counts;
};

// SmoothtoGroupOBJ from `input` into `output` (null for `input` itself, in
// place). An input without smoothing group lines, and an existing output
// that this rewrite did not write (its first line is not the header), are
// refused unless `force`; an input, or an existing output, that is a Maya
// scene or a binary file is no OBJ file: a usage error.
void SmoothToGroups(const std::string& input, const std::string* output, bool force, const OptionNames& names,
                    SmoothOutcome& outcome);

struct SwapOutcome : RewriteVerdict {
    leanOBJ::SwapCounts counts;
};

// SwapVertices: `source`'s vertex lines into `target`. Source and target the
// same file (under any name) is refused unless `force`: no position would
// change, and the file's comments would go. A source or target that is a
// Maya scene or a binary file is no OBJ file: a usage error.
void SwapVertices(const std::string& source, const std::string& target, bool force, const OptionNames& names,
                  SwapOutcome& outcome);

}  // namespace tools
