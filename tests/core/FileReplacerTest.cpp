#include "files/FileReplacer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Child.h"
#include "Mounts.h"
#include "Target.h"
#include "Scratch.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

TEST(FileReplacerTest, CommitReplacesAndAbandonKeeps) {
    Scratch scratch;
    scratch.write("out.txt", "old");
    {
        files::FileReplacer out;
        ASSERT_TRUE(out.open(scratch.path("out.txt").c_str()));
        out.line("new");
        EXPECT_EQ(scratch.read("out.txt"), "old");  // nothing shows before commit
        EXPECT_TRUE(out.commit());
    }
    EXPECT_EQ(scratch.read("out.txt"), target::Lines({"new"}));
    {
        files::FileReplacer out;
        ASSERT_TRUE(out.open(scratch.path("out.txt").c_str()));
        out.line("dropped");
    }  // destroyed without commit
    EXPECT_EQ(scratch.read("out.txt"), target::Lines({"new"}));
    EXPECT_EQ(scratch.names(), Names{"out.txt"});
}

// A target that holds the new content already is left alone: its
// modification time stays, no temporary file is left; content of the same
// size that differs anywhere, its last byte too, replaces it.
TEST(FileReplacerTest, ATargetHoldingTheNewContentIsLeftAlone) {
    Scratch scratch;
    const std::string content(3 << 20, 'x');  // beyond one buffer of the comparison
    std::string lastDiffers = content;
    lastDiffers.back() = 'y';
    for (const std::string& old : {content, lastDiffers, content + "z"}) {
        scratch.write("out.txt", old);
        const fs::file_time_type stamp = fs::last_write_time(scratch.path("out.txt")) - std::chrono::hours(1);
        fs::last_write_time(scratch.path("out.txt"), stamp);
        files::FileReplacer out;
        ASSERT_TRUE(out.open(scratch.path("out.txt").c_str()));
        out.write(content);
        EXPECT_TRUE(out.commit());
        const bool same = old == content;
        EXPECT_EQ(out.unchanged(), same) << old.size();
        EXPECT_EQ(fs::last_write_time(scratch.path("out.txt")) == stamp, same) << old.size();
        EXPECT_TRUE(scratch.read("out.txt") == content);
        EXPECT_EQ(scratch.names(), Names{"out.txt"});
    }
}

// A replacement that starts as a copy of the target's own bytes is
// compared from the first byte written over since: the caller's word stands
// for the copy (the last case shows it), not for what follows. A copy of
// another file is compared whole.
TEST(FileReplacerTest, ACopyOfTheTargetIsComparedFromItsFirstChange) {
    Scratch scratch;
    std::string content(3 << 20, 'x');  // beyond one buffer of the comparison
    content[10] = 'a';
    std::string other = content;
    other[10] = 'b';
    scratch.write("other.txt", other);
    struct Case {
        const char* source;     // what the copy is said to be of
        const std::string* copy;
        std::uint64_t at;       // a byte written over, and with what
        char byte;
        bool same;
    };
    const Case cases[] = {
        {"out.txt", &content, content.size() - 20, 'x', true},
        {"out.txt", &content, content.size() - 1, '+', false},
        {"out.txt", &content, 10, 'b', false},
        {"other.txt", &other, content.size() - 20, 'x', false},  // compared whole: byte 10 differs
        {"out.txt", &other, content.size() - 20, 'x', true},     // taken on the caller's word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " at " + std::to_string(c.at));
        scratch.write("out.txt", content);
        const fs::file_time_type stamp = fs::last_write_time(scratch.path("out.txt")) - std::chrono::hours(1);
        fs::last_write_time(scratch.path("out.txt"), stamp);
        files::FileReplacer out;
        ASSERT_TRUE(out.open(scratch.path("out.txt").c_str()));
        out.write(*c.copy);
        out.copiedFrom(scratch.path(c.source).c_str());
        out.overwrite(c.at, &c.byte, 1);
        ASSERT_TRUE(out.commit());
        EXPECT_EQ(out.unchanged(), c.same);
        EXPECT_EQ(fs::last_write_time(scratch.path("out.txt")) == stamp, c.same);
        std::string expected = c.same ? content : *c.copy;
        if (!c.same) expected[c.at] = c.byte;
        EXPECT_TRUE(scratch.read("out.txt") == expected);
    }
    EXPECT_EQ(scratch.names(), (Names{"other.txt", "out.txt"}));
}

TEST(FileReplacerTest, CreatesANewFile) {
    Scratch scratch;
    files::FileReplacer out;
    ASSERT_TRUE(out.open(scratch.path("new.txt").c_str()));
    out.write("abc");
    EXPECT_TRUE(out.commit());
    EXPECT_EQ(scratch.read("new.txt"), "abc");
    EXPECT_EQ(scratch.names(), Names{"new.txt"});
}

TEST(FileReplacerTest, RefusesWhatCannotBeWritten) {
    Scratch scratch;
    fs::create_directory(scratch.path("folder"));
    for (const std::string& target : {scratch.path("folder"), scratch.path("missing") + target::kSeparator + "out.txt"}) {
        files::FileReplacer out;
        EXPECT_FALSE(out.open(target.c_str())) << target;
        out.line("ignored");
        EXPECT_FALSE(out.commit());
    }
    EXPECT_EQ(scratch.names(), Names{"folder"});
}

// Content written in pieces of many sizes, then changed in the middle by
// splices that grow and shrink it, with tails longer than the write buffer.
TEST(FileReplacerTest, SpliceMovesTheRestOfTheContent) {
    Scratch scratch;
    std::string expected;
    files::FileReplacer out;
    ASSERT_TRUE(out.open(scratch.path("out.txt").c_str()));
    for (int i = 0; expected.size() < (3u << 20); ++i) {
        std::string piece = std::to_string(i) + std::string(i % 97, 'a' + i % 26) + ";";
        out.write(piece);
        expected += piece;
    }
    struct Change {
        std::uint64_t from, to;
        std::string text;
    };
    const std::vector<Change> changes = {
        {10, 20, std::string(5000, 'G')},          // grows: the tail moves back first
        {5, 2000000, "shrunk"},                   // shrinks: the tail moves front first
        {100, 100, "inserted"},                   // pure insertion
        {50, 60, ""},                             // pure removal
        {0, 0, "start"},
    };
    for (const Change& change : changes) {
        out.splice(change.from, change.to, change.text);
        expected.replace(change.from, change.to - change.from, change.text);
        ASSERT_EQ(out.offset(), expected.size());
    }
    std::uint64_t end = out.offset();
    out.splice(end, end, "end");
    expected += "end";
    out.write("+more");
    expected += "+more";
    ASSERT_TRUE(out.commit());
    EXPECT_TRUE(scratch.read("out.txt") == expected);
}

// Each failure says what went wrong, for the words a program shows.
TEST(FileReplacerTest, TellsWhyItFailed) {
    Scratch scratch;
    fs::create_directory(scratch.path("folder"));
    struct Case {
        std::string target;
        int error;
    };
    const Case cases[] = {
        {scratch.path("folder"), EISDIR},
        {scratch.path("missing") + target::kSeparator + "out.txt", ENOENT},
    };
    for (const Case& c : cases) {
        files::FileReplacer out;
        EXPECT_FALSE(out.open(c.target.c_str())) << c.target;
        EXPECT_EQ(out.failure(), files::WriteFailure::Open) << c.target;
        EXPECT_EQ(out.error(), c.error) << c.target;
    }
    // Another program changes the target while the new content is written.
    scratch.write("out.txt", "old");
    files::FileReplacer out;
    ASSERT_TRUE(out.open(scratch.path("out.txt").c_str()));
    EXPECT_FALSE(out.inPlace());
    out.write("new");
    scratch.write("out.txt", "theirs, longer");
    EXPECT_FALSE(out.commit());
    EXPECT_EQ(out.failure(), files::WriteFailure::Changed);
    EXPECT_EQ(scratch.read("out.txt"), "theirs, longer");
    EXPECT_EQ(scratch.names(), (Names{"folder", "out.txt"}));
}

// Changes made to content already written, each also made to `expected`:
// bytes written over in place, the content cut and written on.
struct Edit {
    enum Kind { Overwrite, Truncate, Append } kind;
    std::uint64_t at;  // Overwrite: where; Truncate: the size kept
    std::string text;  // written over, or after the cut, or at the end
};

void Apply(files::FileReplacer& out, std::string& expected, const Edit& edit) {
    switch (edit.kind) {
    case Edit::Overwrite:
        out.overwrite(edit.at, edit.text.data(), edit.text.size());
        expected.replace(edit.at, edit.text.size(), edit.text);
        return;
    case Edit::Truncate:
        out.truncate(edit.at);
        out.write(edit.text);
        expected = expected.substr(0, edit.at) + edit.text;
        return;
    case Edit::Append:
        out.write(edit.text);
        expected += edit.text;
        return;
    }
}

// Content of 3 MiB and more, beyond one buffer: edits near its start, in
// its middle, at its end, and over bytes still in the write buffer.
std::string LongContent() {
    std::string content;
    for (int i = 0; content.size() < (3u << 20); ++i) content += std::to_string(i) + " " + std::string(i % 89, 'x') + "\n";
    return content;
}

std::vector<Edit> EditsOf(std::uint64_t size) {
    return {
        {Edit::Overwrite, 0, "first"},
        {Edit::Overwrite, size / 2, std::string(70000, 'M')},  // written at once, not buffered
        {Edit::Overwrite, size - 1, "Z"},
        {Edit::Append, 0, "appended, still in the buffer"},
        {Edit::Overwrite, size - 3, "over the buffer's edge"},
        {Edit::Truncate, size / 3, "cut here, then more"},
        {Edit::Overwrite, size / 3 + 4, "!"},
    };
}

// Bytes written over the content, and the content cut and written on, in
// any order, give what the same edits give to a string; an edit past the
// end fails the replacement, which then leaves the target as it was.
TEST(FileReplacerTest, OverwriteAndTruncateEditWhatWasWritten) {
    Scratch scratch;
    const std::string content = LongContent();
    scratch.write("out.txt", "old");
    files::FileReplacer out;
    ASSERT_TRUE(out.open(scratch.path("out.txt").c_str()));
    out.write(content);
    std::string expected = content;
    for (const Edit& edit : EditsOf(content.size())) Apply(out, expected, edit);
    ASSERT_EQ(out.offset(), expected.size());
    ASSERT_TRUE(out.commit());
    EXPECT_TRUE(scratch.read("out.txt") == expected);

    for (const Edit& wrong : {Edit{Edit::Overwrite, 5, "past the end"}, Edit{Edit::Truncate, 20, ""}}) {
        files::FileReplacer again;
        ASSERT_TRUE(again.open(scratch.path("out.txt").c_str()));
        again.write("short");
        std::string ignored = "short";
        Apply(again, ignored, wrong);
        EXPECT_FALSE(again.good());
        EXPECT_FALSE(again.commit());
        EXPECT_TRUE(scratch.read("out.txt") == expected);
    }
    EXPECT_EQ(scratch.names(), Names{"out.txt"});
}

// On a file system that clones, a replacement opened with a source starts
// as a clone of it, its content so far the source's; the same edits on it
// give what they give to a copy, which is what a replacement that could
// not clone is given (on a file system made without reflinks, or where the
// build clones on another one only). Either way nothing else is left.
TEST(FileReplacerTest, AReplacementStartsAsACloneWhereTheFileSystemClones) {
    std::string why;
    const std::string clones = mounts::Xfs("clones", why), plain = mounts::Xfs("plain", why);
    if (clones.empty()) GTEST_SKIP() << why;
    const std::string content = LongContent();
    for (const auto& [folder, expectClone] : {std::pair{clones, target::kClonesOnXfs}, std::pair{plain, false}}) {
        for (const bool ofItself : {true, false}) {
            SCOPED_TRACE(folder + (ofItself ? ", a clone of the target" : ", a clone of another file"));
            Scratch scratch(folder);
            scratch.write("out.txt", ofItself ? content : "old");
            scratch.write("source.txt", content);
            files::FileReplacer out;
            ASSERT_TRUE(out.open(scratch.path("out.txt").c_str(),
                                 scratch.path(ofItself ? "out.txt" : "source.txt").c_str()));
            EXPECT_EQ(out.cloned(), expectClone);
            if (!out.cloned()) {
                EXPECT_EQ(out.offset(), 0u);
                out.write(content);  // what a caller writes where nothing was cloned
            }
            EXPECT_EQ(out.offset(), content.size());
            std::string expected = content;
            for (const Edit& edit : EditsOf(content.size())) Apply(out, expected, edit);
            EXPECT_TRUE(scratch.read("out.txt") == (ofItself ? content : "old"));  // nothing shows before commit
            ASSERT_TRUE(out.commit());
            EXPECT_FALSE(out.unchanged());
            EXPECT_TRUE(scratch.read("out.txt") == expected);
            EXPECT_TRUE(scratch.read("source.txt") == content);
            EXPECT_EQ(scratch.names(), (Names{"out.txt", "source.txt"}));
        }
    }
}

// A clone of the target whose bytes were written over with the same bytes
// holds the target's content: the target is left alone. A clone of another
// file that differs from the target before the first byte written over is
// not the target's content, though the target's own clone would be there.
TEST(FileReplacerTest, AClonedTargetIsLeftAloneOnlyWhenItHoldsTheSameBytes) {
    std::string why;
    const std::string clones = mounts::Xfs("clones", why);
    if (clones.empty()) GTEST_SKIP() << why;
    Scratch scratch(clones);
    const std::string content = LongContent();
    std::string other = content;
    other[10] = '#';
    scratch.write("out.txt", content);
    scratch.write("other.txt", other);
    const fs::file_time_type stamp = fs::last_write_time(scratch.path("out.txt")) - std::chrono::hours(1);
    fs::last_write_time(scratch.path("out.txt"), stamp);
    struct Case {
        const char* source;
        std::uint64_t at;
        char byte;
        bool same;
    };
    const Case cases[] = {
        {"out.txt", content.size() - 20, content[content.size() - 20], true},
        {"out.txt", 0, content[0], true},
        {"out.txt", content.size() - 1, '+', false},
        {"other.txt", content.size() - 20, content[content.size() - 20], false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " at " + std::to_string(c.at));
        files::FileReplacer out;
        ASSERT_TRUE(out.open(scratch.path("out.txt").c_str(), scratch.path(c.source).c_str()));
        if (!out.cloned()) out.write(c.source == std::string("out.txt") ? content : other);
        out.overwrite(c.at, &c.byte, 1);
        ASSERT_TRUE(out.commit());
        EXPECT_EQ(out.unchanged(), c.same);
        EXPECT_EQ(fs::last_write_time(scratch.path("out.txt")) == stamp, c.same);
        std::string expected = c.source == std::string("out.txt") ? content : other;
        expected[c.at] = c.byte;
        EXPECT_TRUE(scratch.read("out.txt") == expected);
        scratch.write("out.txt", content);
        fs::last_write_time(scratch.path("out.txt"), stamp);
    }
    EXPECT_EQ(scratch.names(), (Names{"other.txt", "out.txt"}));
}

// A clone is never made of a file on another file system than the target's
// folder, nor of something that is no regular file: the replacement starts
// empty, and the caller's copy is what the target gets.
TEST(FileReplacerTest, NeverClonesAcrossFileSystemsNorWhatIsNoFile) {
    std::string why;
    const std::string clones = mounts::Xfs("clones", why);
    if (clones.empty()) GTEST_SKIP() << why;
    Scratch elsewhere, scratch(clones);
    elsewhere.write("source.txt", "on the temporary folder's disk\n");
    scratch.write("source.txt", "beside the target\n");
    fs::create_directory(scratch.path("folder"));
    std::vector<std::string> sources = {elsewhere.path("source.txt"), scratch.path("folder"),
                                        scratch.path("missing.txt")};
#ifndef _WIN32
    ASSERT_EQ(mkfifo(scratch.path("pipe").c_str(), 0600), 0);
    sources.push_back(scratch.path("pipe"));
#endif
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        scratch.write("out.txt", "old");
        files::FileReplacer out;
        ASSERT_TRUE(out.open(scratch.path("out.txt").c_str(), source.c_str()));
        EXPECT_FALSE(out.cloned());
        EXPECT_EQ(out.offset(), 0u);
        out.write("new\n");
        ASSERT_TRUE(out.commit());
        EXPECT_EQ(scratch.read("out.txt"), "new\n");
    }
    // The same source beside the target is cloned (where the build clones on XFS).
    files::FileReplacer out;
    ASSERT_TRUE(out.open(scratch.path("out.txt").c_str(), scratch.path("source.txt").c_str()));
    EXPECT_EQ(out.cloned(), target::kClonesOnXfs);
    out.abandon();
    Names expected = {"folder", "out.txt", "source.txt"};
#ifndef _WIN32
    expected.insert(expected.begin() + 2, "pipe");
#endif
    EXPECT_EQ(scratch.names(), expected);
    EXPECT_EQ(elsewhere.names(), Names{"source.txt"});
}

#ifndef _WIN32

TEST(FileReplacerTest, KeepsPermissionBitsAndSymbolicLinks) {
    Scratch scratch;
    scratch.write("real.txt", "old");
    ASSERT_EQ(chmod(scratch.path("real.txt").c_str(), 0640), 0);
    fs::create_directory(scratch.path("links"));
    fs::create_symlink("../real.txt", scratch.path("links/link.txt"));
    files::FileReplacer out;
    ASSERT_TRUE(out.open(scratch.path("links/link.txt").c_str()));
    out.write("new");
    ASSERT_TRUE(out.commit());
    EXPECT_TRUE(fs::is_symlink(scratch.path("links/link.txt")));
    EXPECT_EQ(scratch.read("real.txt"), "new");
    struct stat st;
    ASSERT_EQ(stat(scratch.path("real.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(scratch.names(), (Names{"links", "real.txt"}));
}

TEST(FileReplacerTest, AFullDiskLeavesTheTargetAsItWas) {
    Scratch scratch;
    const std::string old(100000, 'o');
    scratch.write("out.txt", old);
    float committed = RunInChild(ChildLimits::FileSize(50000), [&] {
        files::FileReplacer out;
        if (!out.open(scratch.path("out.txt").c_str())) return -1.0f;
        for (int i = 0; i < 10000; ++i) out.line("a line of text that is written again and again");
        return out.commit() ? 1.0f : 0.0f;
    });
    EXPECT_EQ(committed, 0.0f);
    EXPECT_TRUE(scratch.read("out.txt") == old);
    EXPECT_EQ(scratch.names(), Names{"out.txt"});
}

// A folder in which no new file may be made, holding a file that may be
// written: the content goes over the file with a plain truncating write.
TEST(FileReplacerTest, WritesInPlaceWhereNoTemporaryFileMayBeMade) {
    Scratch scratch;
    fs::create_directory(scratch.path("locked"));
    scratch.write("locked/out.txt", "old content");
    ASSERT_EQ(chmod(scratch.path("locked/out.txt").c_str(), 0666), 0);
    ASSERT_EQ(chmod(scratch.path("locked").c_str(), 0555), 0);
    ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
    float committed = RunInChild(ChildLimits::Unprivileged(), [&] {
        files::FileReplacer out;
        if (!out.open(scratch.path("locked/out.txt").c_str())) return -1.0f;
        out.write("new");
        return out.commit() ? 1.0f : 0.0f;
    });
    EXPECT_EQ(committed, 1.0f);
    EXPECT_EQ(scratch.read("locked/out.txt"), "new");
    // It said so before it wrote.
    EXPECT_EQ(RunInChild(ChildLimits::Unprivileged(), [&] {
                  files::FileReplacer out;
                  return out.open(scratch.path("locked/out.txt").c_str()) && out.inPlace() ? 1.0f : 0.0f;
              }),
              1.0f);
    // A new file cannot be made there at all.
    float created = RunInChild(ChildLimits::Unprivileged(), [&] {
        files::FileReplacer out;
        return out.open(scratch.path("locked/new.txt").c_str()) ? 1.0f : 0.0f;
    });
    EXPECT_EQ(created, 0.0f);
}

TEST(FileReplacerTest, RefusesAReadOnlyFile) {
    Scratch scratch;
    scratch.write("out.txt", "old");
    ASSERT_EQ(chmod(scratch.path("out.txt").c_str(), 0444), 0);
    ASSERT_EQ(chmod(scratch.path().c_str(), 0777), 0);
    float opened = RunInChild(ChildLimits::Unprivileged(), [&] {
        files::FileReplacer out;
        return out.open(scratch.path("out.txt").c_str()) ? 1.0f : 0.0f;
    });
    EXPECT_EQ(opened, 0.0f);
    EXPECT_EQ(scratch.read("out.txt"), "old");
    EXPECT_EQ(scratch.names(), Names{"out.txt"});
}

#else

TEST(FileReplacerTest, RefusesAReadOnlyFile) {
    Scratch scratch;
    scratch.write("out.txt", "old");
    fs::permissions(scratch.path("out.txt"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    files::FileReplacer out;
    EXPECT_FALSE(out.open(scratch.path("out.txt").c_str()));
    EXPECT_FALSE(out.commit());
    EXPECT_EQ(scratch.read("out.txt"), "old");
    EXPECT_EQ(scratch.names(), Names{"out.txt"});
}

#endif

}  // namespace
