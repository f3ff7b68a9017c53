#include "text/LineEnds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a text-mode reader and writer make of the lines: each line read up
// to its LF (a CR before the LF is no part of it, any other CR is), written
// with CR LF.
std::string LineByLine(const std::string& text) {
    std::string out;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string::npos) {
            out += text.substr(start);
            break;
        }
        std::size_t end = lf > start && text[lf - 1] == '\r' ? lf - 1 : lf;
        out += text.substr(start, end - start) + "\r\n";
        start = lf + 1;
    }
    return out;
}

std::vector<std::string> Texts() {
    std::vector<std::string> texts = {"", "\n", "\r\n", "a\nb\r\nc", "\n\n\r\n", "x\r\ry\r\n\rz\n", "tail\r"};
    unsigned state = 3;
    for (int i = 0; i < 50; ++i) {
        std::string text;
        for (int n = 0; n < 60; ++n) text += "ab\r\n "[((state = state * 1103515245u + 12345u) >> 16) % 5];
        texts.push_back(text);
    }
    return texts;
}

TEST(WindowsTextTest, RunsCopiedAsALineByLineWriterWritesThem) {
    for (const std::string& text : Texts()) {
        std::string out(2 * text.size(), '\0');
        out.resize(text::ToWindowsLineEnds(text, out.data()));
        EXPECT_EQ(out, LineByLine(text)) << testing::PrintToString(text);
    }
}

// Every line start of the input is found at the same line's start in the
// output, the runs cut anywhere between lines; just past the input's end is
// past the CR LF a last line without LF is given.
TEST(WindowsTextTest, PlacesInTheInputAreFoundInTheOutput) {
    for (const std::string& text : Texts()) {
        std::vector<std::size_t> starts = {0};
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') starts.push_back(i + 1);
        const auto reread = [&text](std::uint64_t from, std::size_t size, char* into) {
            text.copy(into, size, static_cast<std::size_t>(from));
            return true;
        };
        for (std::size_t cut : starts) {
            text::LineEndShift shift;
            std::string out(2 * text.size() + 2, '\0');
            const std::string first = text.substr(0, cut), second = text.substr(cut);
            std::size_t written = 0;
            if (!first.empty()) {
                shift.add(0, 0, first.size());
                written = text::ToWindowsLineEnds(first, out.data());
            }
            if (!second.empty()) {
                shift.add(cut, written, second.size());
                written += text::ToWindowsLineEnds(second, out.data() + written);
            }
            for (std::size_t line = 0; line < starts.size(); ++line) {
                const std::size_t expected = LineByLine(text.substr(0, starts[line])).size();
                EXPECT_EQ(shift.outputAt(starts[line], reread), expected) << testing::PrintToString(text) << cut;
            }
            if (!text.empty() && text.back() != '\n') {
                EXPECT_EQ(shift.outputAt(text.size() + 1, reread), LineByLine(text).size() + 2);
            }
        }
    }
}

}  // namespace
