#include "leanOBJ/leanOBJ.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "files/FileReplacer.h"
#include "files/TextReader.h"
#include "leanOBJ/RewriteCounts.h"
#include "text/FindByte.h"

namespace {

// Bytes of an "s" line's text kept after the "s"; the rest is cut.
constexpr std::size_t kSmoothTextLimit = 256;

// The blank, tab or CR that ends a vertex reference's "/2/3", or `end`.
// Every byte above 0x20 is passed a machine word at a time: the bytes of a
// face line's references are most of what this rewrite looks at.
const char* CutReferenceEnd(const char* p, const char* end) {
    using Word = std::uintptr_t;
    constexpr Word kEach = static_cast<Word>(~Word(0)) / 0xFF, kHigh = kEach * 0x80;
    for (;;) {
        for (; end - p >= static_cast<std::ptrdiff_t>(sizeof(Word)); p += sizeof(Word)) {
            Word word;
            std::memcpy(&word, p, sizeof word);
            // The high bit of each byte below 0x21 (the lowest one is exact).
            const Word low = (word - kEach * 0x21) & ~word & kHigh;
            if (low) {
                p = text::FindFirstMarked(p, low);
                break;
            }
        }
        while (p != end && static_cast<unsigned char>(*p) > 0x20) ++p;
        if (p == end || *p == ' ' || *p == '\t' || *p == '\r') return p;
        ++p;  // another control byte: part of the reference
    }
}

// A face or line statement without its texture and normal references: each
// "/" goes with what follows it up to the next blank, tab or CR ("1/2/3" and
// "1//3" become "1"), as the lists they point into are dropped. Answers
// whether anything was cut.
bool WriteWithoutReferences(std::string_view line, files::FileReplacer& out) {
    const char* p = line.data();
    const char* const end = p + line.size();
    bool cut = false;
    for (const char* slash; (slash = text::FindByte(p, end, '/')) != end; p = CutReferenceEnd(slash, end)) {
        out.write(p, static_cast<std::size_t>(slash - p));
        cut = true;
    }
    out.write(p, static_cast<std::size_t>(end - p));
    out.newline();
    return cut;
}

void RewriteLine(std::string_view line, files::FileReplacer& out, leanOBJ::SmoothCounts& counts) {
    if (!line.empty()) {
        switch (line[0]) {
        case 'v':
            // Only vertex positions stay; texture, normal and parameter
            // vertices are dropped along with any "v" not followed by a blank.
            if (line.size() < 2 || line[1] != ' ') {
                ++counts.linesDropped;
                return;
            }
            ++counts.linesKept;
            break;
        case 'g':
            out.write("#", 1);
            line.remove_prefix(1);
            ++counts.groupsCommented;
            break;
        case 's':
            out.write("g ", 2);
            line = line.substr(1, kSmoothTextLimit);
            ++counts.groupsMade;
            break;
        case 'f':
        case 'l':
            if (line.size() >= 2 && line[1] == ' ') {
                if (WriteWithoutReferences(line, out))
                    ++counts.referencesCut;
                else
                    ++counts.linesKept;
                return;
            }
            ++counts.linesKept;
            break;
        default: ++counts.linesKept; break;
        }
    } else {
        ++counts.linesKept;
    }
    out.line(line);
}

answers::Status CannotRead(const files::TextReader& input, leanOBJ::SmoothCounts& counts) {
    counts.errors.readFailed = true;
    counts.errors.readError = input.error();
    return answers::Status::Failed;
}

}  // namespace

float LeanSmoothtoGroupOBJ(const char* inputPath, const char* outputPath) {
    return answers::ExportResult(leanOBJ::SmoothToGroups(inputPath, outputPath, nullptr));
}

answers::Status leanOBJ::SmoothToGroups(const char* inputPath, const char* outputPath, SmoothCounts* counts,
                                        text::TextRules rules) {
    SmoothCounts uncounted;
    SmoothCounts& seen = counts ? *counts : uncounted;
    files::TextReader input;
    if (!input.open(inputPath, rules)) return CannotRead(input, seen);
    files::FileReplacer output(rules);
    output.open(outputPath);
    seen.errors.inPlace = output.inPlace();
    output.line(leanOBJ::kSmoothHeader);
    std::string_view line;
    while (output.good() && input.next(line)) RewriteLine(line, output, seen);
    if (input.failed()) return CannotRead(input, seen);
    input.close();
    if (output.good() && seen.proceed && !seen.proceed(seen)) {
        seen.stopped = true;
        return answers::Status::Done;  // the replacement is abandoned: the output stays
    }
    if (!output.commit()) {
        seen.errors.writeFailure = output.failure();
        seen.errors.writeError = output.error();
        return answers::Status::CannotWrite;
    }
    seen.errors.unchanged = output.unchanged();
    return answers::Status::Done;
}
