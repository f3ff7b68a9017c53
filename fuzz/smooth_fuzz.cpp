// Fuzzes SmoothtoGroupOBJ: any bytes as the input OBJ, rewritten to another
// file or in place, by the text rules bit 1 of the first byte picks. A success must give exactly the plain rewrite of the
// input's lines; a failure must leave both files as they were.
#include <algorithm>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Reference.h"
#include "leanOBJ/RewriteCounts.h"
#include "pellando.h"

namespace {

std::string PlainRewrite(const std::vector<std::string>& lines, text::TextRules rules) {
    const std::string newline(rules.newline());
    std::string out = "# Exported from Pellando plugin test version" + newline;
    for (const std::string& line : lines) {
        std::string text = line;
        if (!line.empty() && line[0] == 'v' && (line.size() < 2 || line[1] != ' ')) continue;
        if (!line.empty() && line[0] == 'g') text[0] = '#';
        if (!line.empty() && line[0] == 's') text = "g " + line.substr(1, 256);
        if (line.size() > 1 && (line[0] == 'f' || line[0] == 'l') && line[1] == ' ') {
            // Texture and normal references go with the lists they point into.
            text.clear();
            bool inReference = false;
            for (char c : line) {
                if (c == ' ' || c == '\t' || c == '\r') inReference = false;
                else if (c == '/') inReference = true;
                if (!inReference) text += c;
            }
        }
        out += text;
        out += newline;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const bool inPlace = size > 0 && (data[0] & 1);
    const std::string in = fuzz::Path("in.obj"), out = inPlace ? in : fuzz::Path("out.obj");
    const std::string oldOutput = "old output\n";
    std::filesystem::remove(fuzz::Path("out.obj"));
    fuzz::Write(in, input);
    if (!inPlace) fuzz::Write(out, oldOutput);
    std::vector<char> buffer(out.begin(), out.end());
    buffer.push_back('\0');

    const text::TextRules rules = size > 0 && (data[0] & 2) ? text::kWindowsRules : text::kPosixRules;
    const float result = answers::ExportResult(leanOBJ::SmoothToGroups(in.c_str(), buffer.data(), nullptr, rules));

    auto lines = ReferenceLines(input, rules.windows);
    if (result == PELLANDO_OK) {
        fuzz::Check(lines.has_value(), "a file cut short by 0x1A was rewritten");
        fuzz::Check(fuzz::Read(out) == PlainRewrite(*lines, rules), "the output differs from the plain rewrite");
    } else {
        fuzz::Check(result == PELLANDO_FAILED && !lines, "an unexpected result");
        fuzz::Check(fuzz::Read(in) == input, "the input changed on a failure");
        if (!inPlace) fuzz::Check(fuzz::Read(out) == oldOutput, "the output changed on a failure");
    }
    fuzz::Check(fuzz::Names() == (inPlace ? std::vector<std::string>{"in.obj"}
                                           : std::vector<std::string>{"in.obj", "out.obj"}),
                "a stray file in the folder");
    return 0;
}
