#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Scratch.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

constexpr std::uint64_t kUnchanged = 12345;

// A file, opened by name, as a stdio file and as a descriptor: only a
// regular file has a size.
TEST(PlatformTest, OnlyARegularFileHasASize) {
    Scratch scratch;
    scratch.write("file.txt", "seven b");
    scratch.write("empty.txt", "");
    fs::create_directory(scratch.path("folder"));
    struct Case {
        std::string path;
        bool regular;
        std::uint64_t size;
    };
    std::vector<Case> cases = {
        {scratch.path("file.txt"), true, 7},
        {scratch.path("empty.txt"), true, 0},
        {scratch.path("folder"), false, kUnchanged},
        {scratch.path("missing.txt"), false, kUnchanged},
    };
#ifndef _WIN32
    ASSERT_EQ(mkfifo(scratch.path("fifo").c_str(), 0600), 0);
    cases.push_back({scratch.path("fifo"), false, kUnchanged});
    cases.push_back({"/dev/null", false, kUnchanged});
#endif
    for (const Case& c : cases) {
        std::uint64_t size = kUnchanged;
        EXPECT_EQ(platform::RegularFileSize(c.path.c_str(), size), c.regular) << c.path;
        EXPECT_EQ(size, c.size) << c.path;
    }
    for (const char* name : {"file.txt", "empty.txt"}) {
        std::FILE* file = std::fopen(scratch.path(name).c_str(), "rb");
        ASSERT_NE(file, nullptr);
        std::uint64_t size = kUnchanged;
        EXPECT_TRUE(platform::RegularFileSize(file, size)) << name;
        EXPECT_EQ(size, name[0] == 'f' ? 7u : 0u) << name;
        std::fclose(file);
    }
#ifndef _WIN32
    for (const char* name : {"folder", "fifo"}) {
        int fd = open(scratch.path(name).c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fd, 0) << name;
        std::uint64_t size = kUnchanged;
        EXPECT_FALSE(platform::RegularFileSize(fd, size)) << name;
        EXPECT_EQ(size, kUnchanged) << name;
        close(fd);
    }
#endif
}

// Offsets past 4 GiB reach the file whole, in the 32-bit builds too. (The
// file is sparse where the tests run, on Linux and under wine: only its
// last bytes take room on the disk.)
TEST(PlatformTest, OffsetsBeyondFourGiB) {
    Scratch scratch;
    const std::uint64_t far = (4ull << 30) + 3;
    const std::string path = scratch.path("large.bin");
    int fd = platform::CreateExclusive(path, false);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(platform::WriteAt(fd, far, "tail", 4));
    std::uint64_t size = 0;
    EXPECT_TRUE(platform::RegularFileSize(fd, size));
    EXPECT_EQ(size, far + 4);
    char back[5] = {};
    ASSERT_TRUE(platform::ReadAt(fd, far, back, 4));
    EXPECT_EQ(std::string(back), "tail");
    EXPECT_FALSE(platform::ReadAt(fd, far + 2, back, 4));  // past the end
    // Cut back, then written on where the cut left the offset.
    ASSERT_TRUE(platform::TruncateTo(fd, far + 2));
    ASSERT_TRUE(platform::WriteAll(fd, "xy", 2));
    ASSERT_TRUE(platform::SeekTo(fd, far - 1));
    ASSERT_TRUE(platform::WriteAll(fd, "-", 1));
    ASSERT_TRUE(platform::CloseFile(fd));

    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(platform::SeekTo(file, far - 1));
    char tail[6] = {};
    EXPECT_EQ(std::fread(tail, 1, 5, file), 5u);
    EXPECT_EQ(std::string(tail), "-taxy");
    std::fclose(file);
    EXPECT_TRUE(platform::RegularFileSize(path.c_str(), size));
    EXPECT_EQ(size, far + 4);
}

TEST(PlatformTest, CreateExclusiveMakesOnlyNewFiles) {
    Scratch scratch;
    scratch.write("taken.txt", "theirs");
    errno = 0;
    EXPECT_EQ(platform::CreateExclusive(scratch.path("taken.txt"), false), -1);
    EXPECT_EQ(errno, EEXIST);
    errno = 0;
    EXPECT_EQ(platform::CreateExclusive(scratch.path("missing/new.txt"), false), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(scratch.read("taken.txt"), "theirs");

    // One deleted on close leaves nothing behind, written or not.
    int fd = platform::CreateExclusive(scratch.path("gone.tmp"), true);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(platform::WriteAll(fd, "scratch", 7));
    EXPECT_TRUE(platform::CloseFile(fd));
    EXPECT_EQ(scratch.names(), Names{"taken.txt"});
}

TEST(PlatformTest, ExamineTargetSaysWhatMayBeReplaced) {
    Scratch scratch;
    scratch.write("file.txt", "old");
    fs::create_directory(scratch.path("folder"));

    platform::FileFacts facts;
    EXPECT_TRUE(platform::ExamineTarget(scratch.path("new.txt"), facts));
    EXPECT_FALSE(facts.exists);

    facts = platform::FileFacts();
    EXPECT_TRUE(platform::ExamineTarget(scratch.path("file.txt"), facts));
    EXPECT_TRUE(facts.exists);
    EXPECT_TRUE(facts.regular);

    facts = platform::FileFacts();
    errno = 0;
    EXPECT_FALSE(platform::ExamineTarget(scratch.path("folder"), facts));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_FALSE(facts.exists);
#ifndef _WIN32
    // Its permission bits, for the new file.
    ASSERT_EQ(chmod(scratch.path("file.txt").c_str(), 0640), 0);
    facts = platform::FileFacts();
    EXPECT_TRUE(platform::ExamineTarget(scratch.path("file.txt"), facts));
    EXPECT_EQ(facts.mode, 0640u);
    // A FIFO nobody reads may be written (in place), without waiting.
    ASSERT_EQ(mkfifo(scratch.path("fifo").c_str(), 0600), 0);
    facts = platform::FileFacts();
    EXPECT_TRUE(platform::ExamineTarget(scratch.path("fifo"), facts));
    EXPECT_TRUE(facts.exists);
    EXPECT_FALSE(facts.regular);
#endif
    EXPECT_EQ(scratch.read("file.txt"), "old");
}

// Room secured after the end leaves the content and the offset where the
// copy over the file starts: at the first byte.
TEST(PlatformTest, SecuringRoomKeepsTheContentAndTheOffset) {
    Scratch scratch;
    scratch.write("file.txt", "old content");
    int fd = platform::OpenForOverwrite(scratch.path("file.txt"));
    ASSERT_GE(fd, 0);
    const std::uint64_t room = 3u << 20;
    ASSERT_TRUE(platform::SecureRoom(fd, 11, 11 + room));
    ASSERT_TRUE(platform::WriteAll(fd, "new", 3));
#ifdef __linux__
    // The blocks are the file's now.
    struct stat st;
    ASSERT_EQ(fstat(fd, &st), 0);
    EXPECT_GE(static_cast<std::uint64_t>(st.st_blocks) * 512, room);
#endif
    ASSERT_TRUE(platform::TruncateTo(fd, 11));
    ASSERT_TRUE(platform::CloseFile(fd));
    EXPECT_EQ(scratch.read("file.txt"), "new content");
}

TEST(PlatformTest, SyncToDiskFailsOnlyForWhatIsNoFile) {
    Scratch scratch;
    int fd = platform::CreateExclusive(scratch.path("file.txt"), false);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(platform::WriteAll(fd, "content", 7));
    EXPECT_TRUE(platform::SyncToDisk(fd));
    EXPECT_TRUE(platform::CloseFile(fd));
#ifndef _WIN32
    // A pipe or a device cannot be synced; that is no failure.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    EXPECT_TRUE(platform::SyncToDisk(ends[1]));
    close(ends[0]);
    close(ends[1]);
    int null = open("/dev/null", O_WRONLY);
    ASSERT_GE(null, 0);
    EXPECT_TRUE(platform::SyncToDisk(null));
    close(null);
    EXPECT_FALSE(platform::SyncToDisk(-1));
#endif
}

TEST(PlatformTest, StampsTellFilesApart) {
    Scratch scratch;
    EXPECT_FALSE(platform::StampOf(scratch.path("missing.txt")).exists);
    scratch.write("a.txt", "four");
    const platform::FileStamp a = platform::StampOf(scratch.path("a.txt"));
    EXPECT_TRUE(a.exists);
    EXPECT_EQ(a.size, 4u);
#ifndef _WIN32
    // Another file renamed into its place is another file, whatever its
    // size and time. (Windows may carry a replaced file's creation time over
    // to a new one of the same name, so this holds on POSIX systems only.)
    scratch.write("b.txt", "four");
    ASSERT_EQ(std::rename(scratch.path("b.txt").c_str(), scratch.path("a.txt").c_str()), 0);
    EXPECT_NE(platform::StampOf(scratch.path("a.txt")).identity, a.identity);
#endif
}

#ifndef _WIN32

TEST(PlatformTest, ResolveLinksFollowsLinksToTheirFile) {
    Scratch scratch;
    scratch.write("real.txt", "content");
    fs::create_directory(scratch.path("links"));
    fs::create_symlink("../real.txt", scratch.path("links/relative"));
    fs::create_symlink(scratch.path("real.txt"), scratch.path("absolute"));
    fs::create_symlink("links/relative", scratch.path("chain"));
    fs::create_symlink("not-yet.txt", scratch.path("dangling"));
    fs::create_symlink("loop-b", scratch.path("loop-a"));
    fs::create_symlink("loop-a", scratch.path("loop-b"));
    const std::string root = scratch.path() + "/";
    struct Case {
        std::string link, file;
    };
    const Case cases[] = {
        {"real.txt", "real.txt"},
        {"links/relative", "links/../real.txt"},  // taken from the link's folder
        {"absolute", "real.txt"},
        {"chain", "links/../real.txt"},
        {"dangling", "not-yet.txt"},  // a new file is made where the link points
    };
    for (const Case& c : cases) EXPECT_EQ(platform::ResolveLinks(root + c.link), root + c.file) << c.link;
    // A loop ends on a link, which the examination refuses.
    platform::FileFacts facts;
    errno = 0;
    EXPECT_FALSE(platform::ExamineTarget(platform::ResolveLinks(root + "loop-a"), facts));
    EXPECT_EQ(errno, ELOOP);
}

#endif

}  // namespace
