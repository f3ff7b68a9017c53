// The table of answers is the one place where the library's codes and their
// words are kept: every code the public header names is in it, every row
// answers a code of the header, and the manual lists every short code.
#include "answers/Answers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "pellando.h"
#include "pellando_tools.h"
#include "tools/CreaseFields.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string kSource = PELLANDO_SOURCE_DIR;

std::set<std::string> TableCodes() {
    std::set<std::string> codes;
    std::size_t count = 0;
    const answers::ErrorRow* rows = answers::AllErrors(count);
    for (std::size_t i = 0; i < count; ++i) codes.insert(rows[i].code);
    const answers::WarningRow* warnings = answers::AllWarnings(count);
    for (std::size_t i = 0; i < count; ++i) codes.insert(warnings[i].code);
    return codes;
}

// The short codes the tool library's header names: the quoted lower-case
// words with a hyphen in the comments of its reports' error and code fields
// (and the hard-edge sources, which are named the same way).
TEST(AnswersTest, EveryCodeTheHeaderNamesIsInTheTable) {
    const std::string header = Read(kSource + "/include/pellando_tools.h");
    ASSERT_FALSE(header.empty());
    std::set<std::string> table = TableCodes();
    for (transfer::HardEdges source : {transfer::HardEdges::SmoothingGroups, transfer::HardEdges::Normals})
        table.insert(tools::HardEdgesWords(source));
    const std::regex quoted("\"([a-z]+(-[a-z]+)+)\"");
    std::set<std::string> named;
    for (std::sregex_iterator it(header.begin(), header.end(), quoted), end; it != end; ++it) named.insert((*it)[1]);
    ASSERT_GT(named.size(), 20u);
    for (const std::string& code : named) EXPECT_TRUE(table.count(code)) << code << " is named but not in the table";
}

// Every row answers a code of the header's enum, each enum value has its
// words, and the words are those pellando_error_text gives.
TEST(AnswersTest, EveryRowAnswersACodeTheHeaderHas) {
    const std::string header = Read(kSource + "/include/pellando_tools.h");
    const std::regex entry("(PELLANDO_TOOLS_[A-Z_]+) = (-?[0-9]+)");
    std::set<int> values;
    for (std::sregex_iterator it(header.begin(), header.end(), entry), end; it != end; ++it)
        values.insert(std::stoi((*it)[2]));
    ASSERT_GT(values.size(), 10u);
    for (int value : values) {
        ASSERT_NE(answers::MeaningOf(answers::kToolLibrary, value), nullptr) << value;
        EXPECT_STREQ(pellando_error_text(value), answers::MeaningOf(answers::kToolLibrary, value));
    }
    std::size_t count = 0;
    const answers::ErrorRow* rows = answers::AllErrors(count);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_TRUE(values.count(rows[i].result)) << rows[i].code;
        EXPECT_NE(std::string(rows[i].words), "") << rows[i].code;
    }
    EXPECT_STREQ(pellando_error_text(-99), "unknown result code");
}

// The manual lists every short code, error and warning, that the tools give
// (the README, and the notes of the tools not yet in it).
TEST(AnswersTest, TheManualListsEveryCode) {
    const std::string manual = Read(kSource + "/README.md") + Read(kSource + "/docs/to-obj-notes.md");
    ASSERT_FALSE(manual.empty());
    for (const std::string& code : TableCodes())
        EXPECT_NE(manual.find("`" + code + "`"), std::string::npos) << code << " is not in the manual";
}

}  // namespace
