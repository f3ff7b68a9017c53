// How a text file's bytes make lines, as a C runtime's text mode has it: the
// rules the library reads and writes every file by. A value, so that one
// build can apply either rules (its tests and fuzzers do); the shipped
// libraries take their platform's (platform::kTextRules).
//
// Both rules end a line at LF alone: a CR that no LF follows stays in its
// line, and a last line without LF is still a line.
// - POSIX: nothing is translated. A CR before LF stays at the end of the
//   line's text and is written back with it; the lines the library makes up
//   end in LF.
// - Windows: a CR LF pair reads as the line end, every line written ends in
//   CR LF, and a byte 0x1A ends the input as if the file ended there.
#pragma once

#include <string_view>

namespace text {

struct TextRules {
    bool windows = false;

    // The line end written after every line.
    constexpr std::string_view newline() const { return windows ? std::string_view("\r\n") : std::string_view("\n"); }
    // Whether a 0x1A byte ends the input.
    constexpr bool endsAtCtrlZ() const { return windows; }
    // Whether a CR before LF is part of the line end, not of the line.
    constexpr bool crlfEndsLine() const { return windows; }
};

inline constexpr TextRules kPosixRules{false};
inline constexpr TextRules kWindowsRules{true};

}  // namespace text
