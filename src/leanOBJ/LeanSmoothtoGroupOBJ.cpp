#include "leanOBJ.h"

#include <string_view>

#include "RewriteCounts.h"
#include "pellando.h"
#include "textio/FileReplacer.h"
#include "textio/TextReader.h"

namespace {

constexpr std::string_view kHeader = "# Exported from Pellando plugin test version";

// Bytes of an "s" line's text kept after the "s"; the rest is cut.
constexpr std::size_t kSmoothTextLimit = 256;

bool EndsReference(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A face or line statement without its texture and normal references: each
// "/" goes with what follows it up to the next blank, tab or CR ("1/2/3" and
// "1//3" become "1"), as the lists they point into are dropped. Answers
// whether anything was cut.
bool WriteWithoutReferences(std::string_view line, textio::FileReplacer& out) {
    bool cut = false;
    std::size_t start = 0;
    for (std::size_t at = line.find('/'); at != std::string_view::npos; at = line.find('/', start)) {
        out.write(line.data() + start, at - start);
        while (at < line.size() && !EndsReference(line[at])) ++at;
        start = at;
        cut = true;
    }
    out.write(line.data() + start, line.size() - start);
    out.newline();
    return cut;
}

void RewriteLine(std::string_view line, textio::FileReplacer& out, rewrites::SmoothCounts& counts) {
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
                if (WriteWithoutReferences(line, out)) ++counts.referencesCut;
                else ++counts.linesKept;
                return;
            }
            ++counts.linesKept;
            break;
        default:
            ++counts.linesKept;
            break;
        }
    } else {
        ++counts.linesKept;
    }
    out.line(line);
}

float CannotRead(const textio::TextReader& input, rewrites::SmoothCounts& counts) {
    counts.errors.readFailed = true;
    counts.errors.readError = input.error();
    return PELLANDO_FAILED;
}

}  // namespace

float LeanSmoothtoGroupOBJ(const char* inputPath, const char* outputPath) {
    return rewrites::SmoothToGroups(inputPath, outputPath, nullptr);
}

float rewrites::SmoothToGroups(const char* inputPath, const char* outputPath, SmoothCounts* counts) {
    SmoothCounts uncounted;
    SmoothCounts& seen = counts ? *counts : uncounted;
    textio::TextReader input;
    if (!input.open(inputPath)) return CannotRead(input, seen);
    textio::FileReplacer output;
    output.open(outputPath);
    seen.errors.inPlace = output.inPlace();
    output.line(kHeader);
    std::string_view line;
    while (output.good() && input.next(line)) RewriteLine(line, output, seen);
    if (input.failed()) return CannotRead(input, seen);
    input.close();
    if (output.good() && seen.proceed && !seen.proceed(seen)) {
        seen.stopped = true;
        return PELLANDO_OK;  // the replacement is abandoned: the output stays
    }
    if (!output.commit()) {
        seen.errors.writeFailure = output.failure();
        seen.errors.writeError = output.error();
        return PELLANDO_CANNOT_WRITE;
    }
    return PELLANDO_OK;
}
