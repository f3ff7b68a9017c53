/*
 * Tests the SmoothtoGroupOBJ export, which reads an OBJ text file and writes a rewritten copy that
 * starts with a fixed header line. Each line is handled by its first bytes: "v" lines stay only
 * when a blank follows the "v", a leading "g" becomes "#", a leading "s" becomes "g " plus at most
 * 256 following bytes, and "f " or "l " lines lose each slash-led reference. Each test writes its
 * input into a fresh Scratch directory and calls the export through Smooth or Export. It then
 * compares the bytes read back and uses names() to check that no stray file is left. Separate
 * result codes report null paths, unreadable input and unwritable output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Child.h"
#include "Target.h"
#include "Plugin.h"
#include "Reference.h"
#include "Scratch.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;
using target::Lines;
using Names = std::vector<std::string>;

// Every expected output begins with this line, even when the input is empty.
const char kHeader[] = "# Exported from Pellando plugin test version";

// The export takes the input path, a number and the output path in that order; the number defaults
// to 0, which NumberIsNotRead shows has no effect.
float Smooth(const std::string& in, const std::string& out, double number = 0) {
    return Call("SmoothtoGroupOBJ", in.c_str(), number, out.c_str());
}

// Matching is case-sensitive and starts at the first byte, so "V", "G", "S" and lines that begin
// with a blank or tab pass through unchanged. "s 1" becomes "g " followed by " 1", which gives two
// blanks. A bare "s" becomes "g " alone.
TEST(SmoothtoGroupTest, RewritesEachLineByItsFirstBytes) {
    Scratch scratch;
    scratch.write("in.obj", "v 1.0 2.0 3.0\n"
                            "vt 0.5 0.5\nvn 0 0 1\nvp 0.1\nv\nv\t1 2 3\n"
                            "g body\ng\n"
                            "s 1\ns off\ns\n"
                            "f 1/1/1 2/2/2 3/3/3\n# note\nusemtl skin\n\n v 1 2 3\n"
                            "V 1 2 3\nG x\nS 1\n\tg x\n"
                            "f 1 2 3");  // a last line without LF is a line
    ASSERT_EQ(Smooth(scratch.path("in.obj"), scratch.path("out.obj")), PELLANDO_OK);
    EXPECT_EQ(scratch.read("out.obj"),
              Lines({kHeader, "v 1.0 2.0 3.0", "# body", "#", "g  1", "g  off", "g ",
                     "f 1 2 3", "# note", "usemtl skin", "", " v 1 2 3",
                     "V 1 2 3", "G x", "S 1", "\tg x", "f 1 2 3"}));
}

// The texture and normal lists go, so the references into them go too: in a
// face or line statement, each "/" and what follows it up to the next blank,
// tab or CR. Every other byte stays.
TEST(SmoothtoGroupTest, FacesAndLinesLoseTheirTextureAndNormalReferences) {
    // line is the single input line; written is the one line expected after the header.
    struct Case {
        const char* line;
        const char* written;
    };
    // Worked cases: in "f 1/ 2/x 3" the slash in "1/" is followed by a blank, so only the slash
    // goes. In "f /1 2" all of "/1" goes but its blank stays, giving "f  2". "f\t1/2" is untouched
    // because the rule needs "f" and a blank.
    const Case cases[] = {
        {"f 1/1/1 2//2 3/3", "f 1 2 3"},
        {"l 1/1 2/2", "l 1 2"},
        {"f -4/-4/-4 -3/-3/-3 -2/-2/-2", "f -4 -3 -2"},
        {"f 1/2/3\t4/5/6  7/8/9 ", "f 1\t4  7 "},
        {"f 1/ 2/x 3", "f 1 2 3"},
        {"f /1 2", "f  2"},
        {"f 1 2 3", "f 1 2 3"},
        {"f\t1/2 3/4", "f\t1/2 3/4"},  // not "f" and a blank
        {"fo 1/2", "fo 1/2"},
        {"l1/2", "l1/2"},
        {"usemtl a/b", "usemtl a/b"},
        {"# f 1/2/3", "# f 1/2/3"},
        {"mtllib dir/m.mtl", "mtllib dir/m.mtl"},
    };
    for (const Case& c : cases) {
        // A fresh Scratch for each case means every output file is created anew rather than
        // overwriting the previous case's result.
        Scratch scratch;
        scratch.write("in.obj", std::string(c.line) + "\n");
        ASSERT_EQ(Smooth(scratch.path("in.obj"), scratch.path("out.obj")), PELLANDO_OK) << c.line;
        EXPECT_EQ(scratch.read("out.obj"), Lines({kHeader, c.written})) << c.line;
    }
}

// Statement order is kept: each smoothing group turns into a group in the place where it stood,
// and the original group name survives only as a comment.
TEST(SmoothtoGroupTest, GroupsBecomeCommentsAndSmoothingGroupsGroups) {
    Scratch scratch;
    scratch.write("in.obj", "g a\ns 1\nf 1 2 3\ns 2\nf 2 3 4\n");
    ASSERT_EQ(Smooth(scratch.path("in.obj"), scratch.path("out.obj")), PELLANDO_OK);
    EXPECT_EQ(scratch.read("out.obj"), Lines({kHeader, "# a", "g  1", "f 1 2 3", "g  2", "f 2 3 4"}));
}

// An empty input still creates the output file, holding just the header.
TEST(SmoothtoGroupTest, EmptyInputGivesTheHeaderAlone) {
    Scratch scratch;
    scratch.write("in.obj", "");
    ASSERT_EQ(Smooth(scratch.path("in.obj"), scratch.path("out.obj")), PELLANDO_OK);
    EXPECT_EQ(scratch.read("out.obj"), Lines({kHeader}));
}

// "s" and the 256 bytes after it are kept: 300 bytes give "g " + 256.
TEST(SmoothtoGroupTest, CutsLongSmoothingLines) {
    Scratch scratch;
    std::string text;
    // One digit is added per pass, so text ends as 299 bytes of repeating "0123456789…".
    for (int i = 0; text.size() < 299; ++i) text += std::to_string(i % 10);
    // The first line is "s" plus 299 bytes and is cut. The second is "s" plus exactly 256 bytes,
    // so nothing is cut. Both rewrite to the same 258-byte line.
    scratch.write("in.obj", "s" + text + "\ns" + text.substr(0, 256) + "\n");
    ASSERT_EQ(Smooth(scratch.path("in.obj"), scratch.path("out.obj")), PELLANDO_OK);
    std::string kept = "g " + text.substr(0, 256);
    EXPECT_EQ(kept.size(), 258u);
    EXPECT_EQ(scratch.read("out.obj"), Lines({kHeader, kept, kept}));
}

// Input and output share one path. The rewritten content must land there, and names() proves no
// temporary file is left beside it.
TEST(SmoothtoGroupTest, RewritesAFileInPlace) {
    Scratch scratch;
    scratch.write("mesh.obj", "g a\nvt 0 0\nv 1 2 3\ns 1\nf 1 1 1\n");
    ASSERT_EQ(Smooth(scratch.path("mesh.obj"), scratch.path("mesh.obj")), PELLANDO_OK);
    EXPECT_EQ(scratch.read("mesh.obj"), Lines({kHeader, "# a", "v 1 2 3", "g  1", "f 1 1 1"}));
    EXPECT_EQ(scratch.names(), Names{"mesh.obj"});
}

TEST(SmoothtoGroupTest, NullPathsAnswerMinusTwoWithoutTouchingFiles) {
    Scratch scratch;
    scratch.write("in.obj", "s 1\n");
    std::string in = scratch.path("in.obj");
    char out[] = "out.obj";
    // Export is called directly because the Smooth wrapper cannot pass null pointers.
    auto smooth = Export("SmoothtoGroupOBJ");
    EXPECT_EQ(smooth(nullptr, 0, out), PELLANDO_NULL_POINTER);
    EXPECT_EQ(smooth(in.c_str(), 0, nullptr), PELLANDO_NULL_POINTER);
    EXPECT_EQ(smooth(nullptr, NAN, nullptr), PELLANDO_NULL_POINTER);
    // None of the null combinations may create a file in the scratch directory or alter the input.
    EXPECT_EQ(scratch.names(), Names{"in.obj"});
    EXPECT_EQ(scratch.read("in.obj"), "s 1\n");
}

TEST(SmoothtoGroupTest, NumberIsNotRead) {
    Scratch scratch;
    scratch.write("in.obj", "s 1\n");
    // NaN and 1e300 give the same output as 0. The same out.obj is rewritten on every pass, so an
    // existing output is replaced.
    for (double number : {0.0, 1.0, -7.5, double(NAN), 1e300}) {
        EXPECT_EQ(Smooth(scratch.path("in.obj"), scratch.path("out.obj"), number), PELLANDO_OK);
        EXPECT_EQ(scratch.read("out.obj"), Lines({kHeader, "g  1"}));
    }
}

TEST(SmoothtoGroupTest, InputThatCannotBeReadAnswersMinusOneAndCreatesNothing) {
    Scratch scratch;
    fs::create_directory(scratch.path("folder"));
    // A missing file, an empty path and a directory all count as unreadable input. names() then
    // shows that out.obj was never created.
    for (const std::string& input : {scratch.path("missing.obj"), std::string(), scratch.path("folder")}) {
        EXPECT_EQ(Smooth(input, scratch.path("out.obj")), PELLANDO_FAILED) << input;
    }
    EXPECT_EQ(scratch.names(), Names{"folder"});
}

TEST(SmoothtoGroupTest, OutputThatCannotBeWrittenAnswersMinusThree) {
    Scratch scratch;
    scratch.write("in.obj", "s 1\n");
    fs::create_directory(scratch.path("folder"));
    // kSeparator builds a path whose parent folder does not exist, using the platform's separator.
    std::string inMissingFolder = scratch.path("missing") + target::kSeparator + "out.obj";
    // The cases are a file inside a missing folder, an existing directory and an empty path. The
    // directory must stay empty, so nothing is written into it.
    for (const std::string& output : {inMissingFolder, scratch.path("folder"), std::string()}) {
        EXPECT_EQ(Smooth(scratch.path("in.obj"), output), PELLANDO_CANNOT_WRITE) << output;
    }
    EXPECT_EQ(scratch.names(), (Names{"folder", "in.obj"}));
    EXPECT_TRUE(fs::is_empty(scratch.path("folder")));
}

// POSIX rules copy a CR before LF with the line; lines the library makes
// (the header) end in LF alone. Windows rules read CR LF as a line end and
// end every written line in CR LF.
TEST(SmoothtoGroupTest, CarriageReturnsFollowThePlatformsTextMode) {
    Scratch scratch;
    // The final "x\ry" shows that a lone CR inside a line ends no line under either rule.
    scratch.write("in.obj", "g a\r\nv 1 2 3\r\nv\r\ns 1\r\nf 1 1 1\r\nf 1/1 2/2 3/3\r\nx\ry\n");
    ASSERT_EQ(Smooth(scratch.path("in.obj"), scratch.path("out.obj")), PELLANDO_OK);
    // The POSIX expectation spells out its bytes because the header ends in LF alone while every
    // copied line keeps its CR before the LF.
    if (target::kWindowsRules) {
        EXPECT_EQ(scratch.read("out.obj"), Lines({kHeader, "# a", "v 1 2 3", "g  1", "f 1 1 1", "f 1 2 3", "x\ry"}));
    } else {
        // "v" + CR is "v" followed by a non-blank: dropped. A CR ends a
        // face's last reference and stays.
        EXPECT_EQ(scratch.read("out.obj"),
                  std::string(kHeader) + "\n# a\r\nv 1 2 3\r\ng  1\r\nf 1 1 1\r\nf 1 2 3\r\nx\ry\n");
    }
}

TEST(SmoothtoGroupTest, LinesEndedByCarriageReturnsAloneAreOneLine) {
    Scratch scratch;
    // With no LF, the whole input is a single line starting with "s". It all becomes "g " plus the
    // rest, and the "f" text inside it keeps its form.
    scratch.write("in.obj", "s 1\rv 1 2 3\rf 1 1 1\r");
    ASSERT_EQ(Smooth(scratch.path("in.obj"), scratch.path("out.obj")), PELLANDO_OK);
    EXPECT_EQ(scratch.read("out.obj"), Lines({kHeader, "g  1\rv 1 2 3\rf 1 1 1\r"}));
}

// Under the Windows rules a 0x1A byte ends the input; when more than 0x1A
// bytes follow it the rest of the file would be lost, so nothing is written.
TEST(SmoothtoGroupTest, CtrlZInsideTheInput) {
    Scratch scratch;
    // The literal is split after "\x1a" because a hex escape takes every following hex digit, and
    // "\x1af" would be one out-of-range escape.
    const std::string input = "s 1\n\x1a" "f 1 2 3\n";
    scratch.write("mesh.obj", input);
    // An existing output must keep its old bytes when the call fails.
    scratch.write("out.obj", "old");
    if (target::kWindowsRules) {
        EXPECT_EQ(Smooth(scratch.path("mesh.obj"), scratch.path("out.obj")), PELLANDO_FAILED);
        EXPECT_EQ(Smooth(scratch.path("mesh.obj"), scratch.path("mesh.obj")), PELLANDO_FAILED);
        EXPECT_EQ(scratch.read("out.obj"), "old");
        EXPECT_EQ(scratch.read("mesh.obj"), input);
    } else {
        // Under POSIX rules the byte is ordinary. The line "\x1a" "f 1 2 3" starts with it, so it
        // is no face line and is copied unchanged.
        EXPECT_EQ(Smooth(scratch.path("mesh.obj"), scratch.path("out.obj")), PELLANDO_OK);
        EXPECT_EQ(scratch.read("out.obj"), Lines({kHeader, "g  1", "\x1a" "f 1 2 3"}));
    }
    EXPECT_EQ(scratch.names(), (Names{"mesh.obj", "out.obj"}));
}

TEST(SmoothtoGroupTest, TrailingCtrlZBytesEndTheInputOnWindowsRules) {
    Scratch scratch;
    // The 0x1A bytes come last here, so Windows rules read only "s 1" and succeed. POSIX rules
    // keep the CR in "g  1\r" and copy "\x1a\x1a" as a final line without LF.
    scratch.write("in.obj", "s 1\r\n\x1a\x1a");
    ASSERT_EQ(Smooth(scratch.path("in.obj"), scratch.path("out.obj")), PELLANDO_OK);
    if (target::kWindowsRules)
        EXPECT_EQ(scratch.read("out.obj"), Lines({kHeader, "g  1"}));
    else
        EXPECT_EQ(scratch.read("out.obj"), Lines({kHeader, "g  1\r", "\x1a\x1a"}));
}

// Several megabytes with lines longer than the reader's chunks, checked
// against a plain rewrite of the whole file in memory.
TEST(SmoothtoGroupTest, MatchesAPlainRewriteOnALargeFile) {
    Scratch scratch;
    std::string input;
    unsigned state = 777;
    // A linear congruential generator with a fixed seed keeps the file the same on every run; it
    // returns 16 bits taken from bit 8 upward.
    auto next = [&state] { return state = state * 1103515245u + 12345u, (state >> 8) & 0xffff; };
    const char* starts[] = {"v ", "vt ", "vn ", "g ", "s ", "f ", "# ", "", "s", "v", "l ", "f 1/2/3 4//5"};
    while (input.size() < (4u << 20)) {
        input += starts[next() % 12];
        // One line in 50 gets a run of 1,572,864 bytes, longer than the reader's chunks; other
        // lines get 0 to 399 bytes. Each run repeats one byte from the 13 characters of the
        // string: digits, slash, blank and tab.
        input.append(next() % 50 == 0 ? (3u << 20) / 2 : next() % 400, "0123456789/ \t"[next() % 13]);
        // About one line in five ends in CR LF, which exercises both line-end rules.
        input += next() % 5 ? "\n" : "\r\n";
    }
    scratch.write("in.obj", input);
    ASSERT_EQ(Smooth(scratch.path("in.obj"), scratch.path("out.obj")), PELLANDO_OK);

    // This is the expected output built in memory, header first, each line ending in the
    // platform's newline.
    std::string expected = std::string(kHeader) + std::string(target::kNewline);
    std::vector<std::string> lines = *ReferenceLines(input);
    for (const std::string& line : lines) {
        std::string out = line;
        if (line.empty()) {
        } else if (line[0] == 'v') {
            // A "v" line is dropped unless its second byte is a blank.
            if (line.size() < 2 || line[1] != ' ') continue;
        } else if (line[0] == 'g') {
            out[0] = '#';
        } else if (line[0] == 's') {
            // Everything after the "s", capped at 256 bytes, follows "g ".
            out = "g " + line.substr(1, 256);
        } else if ((line[0] == 'f' || line[0] == 'l') && line.size() > 1 && line[1] == ' ') {
            out.clear();
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (line[i] != '/') {
                    out += line[i];
                    continue;
                }
                while (i + 1 < line.size() && line[i + 1] != ' ' && line[i + 1] != '\t' && line[i + 1] != '\r') ++i;
            }
        }
        expected += out;
        expected += target::kNewline;
    }
    // EXPECT_TRUE with == is used so that a mismatch does not print megabytes of both strings.
    EXPECT_TRUE(scratch.read("out.obj") == expected);
}

#ifndef _WIN32

TEST(SmoothtoGroupTest, OutputThroughASymbolicLinkKeepsTheLinkAndMode) {
    Scratch scratch;
    scratch.write("in.obj", "s 1\n");
    scratch.write("target.obj", "old");
    ASSERT_EQ(chmod(scratch.path("target.obj").c_str(), 0604), 0);
    // A relative link target makes the link point to target.obj in the same directory.
    fs::create_symlink("target.obj", scratch.path("link.obj"));
    ASSERT_EQ(Smooth(scratch.path("in.obj"), scratch.path("link.obj")), PELLANDO_OK);
    EXPECT_TRUE(fs::is_symlink(scratch.path("link.obj")));
    EXPECT_EQ(scratch.read("target.obj"), Lines({kHeader, "g  1"}));
    struct stat st;
    ASSERT_EQ(stat(scratch.path("target.obj").c_str(), &st), 0);
    // Masking with 07777 drops the file-type bits and compares only the permission and special
    // bits, which must still be 0604.
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(scratch.names(), (Names{"in.obj", "link.obj", "target.obj"}));
}

// The disk fills up (a file size limit) halfway through an in-place rewrite.
TEST(SmoothtoGroupTest, FullDiskDuringAnInPlaceRewriteLeavesTheFile) {
    Scratch scratch;
    std::string input;
    // Each "s i" line grows by one byte when rewritten, so the output is over 300000 bytes and
    // must hit the child's 100000-byte file size limit.
    for (int i = 0; input.size() < 300000; ++i) input += "s " + std::to_string(i) + "\nv 1 2 3\nf 1 2 3\n";
    scratch.write("mesh.obj", input);
    std::string path = scratch.path("mesh.obj");
    // RunInChild answers NaN when the child fails, so a crash would also fail this comparison.
    float result = RunInChild(ChildLimits::FileSize(100000), [&] { return Smooth(path, path); });
    EXPECT_EQ(result, PELLANDO_CANNOT_WRITE);
    // The in-place rewrite must leave the original bytes untouched after a failed write.
    EXPECT_TRUE(scratch.read("mesh.obj") == input);
    EXPECT_EQ(scratch.names(), Names{"mesh.obj"});
}

// Tests run as root, whom permission bits do not stop: the call runs in a
// child that has given up root.
TEST(SmoothtoGroupTest, ReadOnlyOutputAnswersMinusThreeUntouched) {
    Scratch scratch;
    scratch.write("in.obj", "s 1\n");
    scratch.write("out.obj", "old");
    ASSERT_EQ(chmod(scratch.path("out.obj").c_str(), 0444), 0);
    // The directory is open to everyone, so the unprivileged child could create files there; only
    // the read-only file itself can make the call fail.
    ASSERT_EQ(chmod(scratch.path().c_str(), 0777), 0);
    std::string in = scratch.path("in.obj"), out = scratch.path("out.obj");
    EXPECT_EQ(RunInChild(ChildLimits::Unprivileged(), [&] { return Smooth(in, out); }), PELLANDO_CANNOT_WRITE);
    // The read-only file used as both input and output must also be refused.
    EXPECT_EQ(RunInChild(ChildLimits::Unprivileged(), [&] { return Smooth(out, out); }), PELLANDO_CANNOT_WRITE);
    EXPECT_EQ(scratch.read("out.obj"), "old");
    EXPECT_EQ(scratch.names(), (Names{"in.obj", "out.obj"}));
}

#else

TEST(SmoothtoGroupTest, ReadOnlyOutputAnswersMinusThreeUntouched) {
    Scratch scratch;
    scratch.write("in.obj", "s 1\n");
    scratch.write("out.obj", "old");
    // Clearing all write bits marks the file read-only on Windows, so no child process is needed.
    fs::permissions(scratch.path("out.obj"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(Smooth(scratch.path("in.obj"), scratch.path("out.obj")), PELLANDO_CANNOT_WRITE);
    EXPECT_EQ(Smooth(scratch.path("out.obj"), scratch.path("out.obj")), PELLANDO_CANNOT_WRITE);
    EXPECT_EQ(scratch.read("out.obj"), "old");
    EXPECT_EQ(scratch.names(), (Names{"in.obj", "out.obj"}));
}

#endif

}  // namespace
