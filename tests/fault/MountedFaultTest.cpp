// Faults that only a file system can make, on every platform the tests run
// on (wine included): a disk that fills up during a rewrite, outputs on a
// read-only mount, and outputs that must be copied over in place (their
// folder cannot be written) on a disk without room for the new content;
// and on XFS file systems, a disk that fills up while the part of a cloned
// scene that changes is written, and clones the file system refuses. The
// file systems come from tests/faultfs.sh through PELLANDO_FAULT_DIR; where
// they cannot be made the tests skip.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "Child.h"
#include "MayaScene.h"
#include "Mounts.h"
#include "Plugin.h"
#include "Scratch.h"
#include "Target.h"
#include "files/FileReplacer.h"
#include "transfer/CreaseTransfer.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Writes `path` until its disk is full.
void FillDisk(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), file) == block.size() && std::fflush(file) == 0) {
    }
    std::fclose(file);
}

class MountedFaultTest : public testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("PELLANDO_FAULT_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "PELLANDO_FAULT_DIR is not set";
        root_ = dir;
        if (fs::exists(root_ + "/unavailable")) GTEST_SKIP() << "no fault file systems: " << root_;
        // Each test works in a folder of its own on the full disk.
        fs::remove_all(full(""));
        fs::create_directory(full(""));
    }
    void TearDown() override {
        if (!root_.empty()) fs::remove_all(full(""));
    }
    std::string full(const std::string& name) const { return root_ + "/full/case" + (name.empty() ? "" : "/" + name); }
    std::string readonly(const std::string& name) const { return root_ + "/readonly/" + name; }
    // A writable file in a folder that cannot be written; its disk is room's.
    std::string locked(const std::string& name) const { return root_ + "/locked/" + name; }
    std::string room(const std::string& name) const { return root_ + "/room/" + name; }
    Names namesInFull() const { return Scratch::NamesIn(full("")); }

    std::string root_;
};

// What a rewrite in place is tried on: the file it writes, its content
// before, the call, and what the call answers when it cannot write.
struct InPlaceCase {
    const char* file;
    std::string before;
    std::function<float(const std::string& output)> call;
    float cannotWrite;
};

// Content that grows by tens of kilobytes in each rewrite, so that a full
// disk cannot take it.
std::vector<InPlaceCase> GrowingRewrites(const Scratch& inputs) {
    maya::EdgeList edges;
    for (int i = 0; i < 12000; ++i) edges.emplace_back(i, i + 1);
    std::string mesh = "g a\n", smoothing, target, source;
    for (int i = 0; i < 12000; i += 3)
        mesh += "f " + std::to_string(i + 1) + " " + std::to_string(i + 2) + " " + std::to_string(i + 3) + "\n";
    for (int i = 0; smoothing.size() < 100000; ++i) smoothing += "s " + std::to_string(i % 10) + "\n";
    for (int i = 0; target.size() < 100000; ++i) {
        target += "v 1 2 3\nf 1 2 3\n";
        source += "v 0.000000 0.000000 " + std::to_string(i) + ".000000\n";
    }
    inputs.write("mesh.obj", mesh);
    inputs.write("source.obj", source);
    const std::string meshPath = inputs.path("mesh.obj"), sourcePath = inputs.path("source.obj");
    return {
        {"scene.ma", maya::Scene(edges),
         [meshPath](const std::string& out) { return Call("GetCreases", meshPath.c_str(), 0, out.c_str()); },
         PELLANDO_CANNOT_WRITE},
        {"mesh.obj", smoothing,
         [](const std::string& out) { return Call("SmoothtoGroupOBJ", out.c_str(), 0, out.c_str()); },
         PELLANDO_CANNOT_WRITE},
        {"target.obj", target,
         [sourcePath](const std::string& out) { return Call("SwapVertices", sourcePath.c_str(), 0, out.c_str()); },
         PELLANDO_FAILED},
    };
}

std::string Mesh(std::size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) text += "s " + std::to_string(i) + "\nv 1 2 3\nf 1 2 3\n";
    return text;
}

TEST_F(MountedFaultTest, DiskFillsUpDuringAnInPlaceSmoothingRewrite) {
    const std::string mesh = Mesh(300000);
    Write(full("mesh.obj"), mesh);
    EXPECT_EQ(Call("SmoothtoGroupOBJ", full("mesh.obj").c_str(), 0, full("mesh.obj").c_str()), PELLANDO_CANNOT_WRITE);
    EXPECT_TRUE(Read(full("mesh.obj")) == mesh);
    EXPECT_EQ(namesInFull(), Names{"mesh.obj"});
}

TEST_F(MountedFaultTest, DiskFillsUpWritingANewOutput) {
    Scratch scratch;
    scratch.write("mesh.obj", Mesh(700000));
    EXPECT_EQ(Call("SmoothtoGroupOBJ", scratch.path("mesh.obj").c_str(), 0, full("out.obj").c_str()),
              PELLANDO_CANNOT_WRITE);
    EXPECT_EQ(namesInFull(), Names{});
}

TEST_F(MountedFaultTest, DiskFillsUpDuringACreaseTransfer) {
    maya::EdgeList edges;
    for (int i = 0; i < 24000; ++i) edges.emplace_back(i, i + 1);
    const std::string scene = maya::Scene(edges);
    ASSERT_GT(scene.size(), 256000u);
    Write(full("scene.ma"), scene);
    Scratch scratch;
    scratch.write("mesh.obj", "g a\nf 1 2 3\n");
    EXPECT_EQ(Call("GetCreases", scratch.path("mesh.obj").c_str(), 0, full("scene.ma").c_str()), PELLANDO_CANNOT_WRITE);
    EXPECT_TRUE(Read(full("scene.ma")) == scene);
    EXPECT_EQ(namesInFull(), Names{"scene.ma"});
}

TEST_F(MountedFaultTest, OutputsOnAReadOnlyMount) {
    Scratch scratch;
    scratch.write("mesh.obj", "s 1\nv 0 0 0\nv 1 0 0\nv 1 1 0\ng a\nf 1 2 3\n");
    const std::string mesh = scratch.path("mesh.obj");
    const std::string file = Read(readonly("file.txt")), scene = Read(readonly("scene.ma"));
    EXPECT_EQ(Call("SmoothtoGroupOBJ", mesh.c_str(), 0, readonly("file.txt").c_str()), PELLANDO_CANNOT_WRITE);
    EXPECT_EQ(Call("SmoothtoGroupOBJ", mesh.c_str(), 0, readonly("new.obj").c_str()), PELLANDO_CANNOT_WRITE);
    EXPECT_EQ(Call("SmoothtoGroupOBJ", readonly("file.txt").c_str(), 0, readonly("file.txt").c_str()),
              PELLANDO_CANNOT_WRITE);
    EXPECT_EQ(Call("GetCreases", mesh.c_str(), 0, readonly("scene.ma").c_str()), PELLANDO_CANNOT_WRITE);
    EXPECT_EQ(Read(readonly("file.txt")), file);
    EXPECT_EQ(Read(readonly("scene.ma")), scene);
    EXPECT_EQ(Scratch::NamesIn(root_ + "/readonly"), (Names{"file.txt", "folder", "scene.ma", "target.obj"}));
    // Reading from it works as ever.
    EXPECT_EQ(Call("SmoothtoGroupOBJ", readonly("file.txt").c_str(), 0, scratch.path("out.obj").c_str()), PELLANDO_OK);
}

TEST_F(MountedFaultTest, DiskFillsUpDuringAVertexSwap) {
    std::string target, source;
    for (int i = 0; target.size() < 300000; ++i) {
        target += "v 1 2 3\nvt 0 0\nf 1 2 3\n";
        source += "v 0.000000 0.000000 " + std::to_string(i) + ".000000\n";
    }
    Write(full("target.obj"), target);
    Scratch scratch;
    scratch.write("source.obj", source);
    EXPECT_EQ(Call("SwapVertices", scratch.path("source.obj").c_str(), 0, full("target.obj").c_str()), PELLANDO_FAILED);
    EXPECT_TRUE(Read(full("target.obj")) == target);
    EXPECT_EQ(namesInFull(), Names{"target.obj"});
}

TEST_F(MountedFaultTest, VertexSwapAndFolderServicesOnAReadOnlyMount) {
    Scratch scratch;
    scratch.write("mesh.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\n");
    const std::string target = Read(readonly("target.obj"));
    EXPECT_EQ(Call("SwapVertices", scratch.path("mesh.obj").c_str(), 0, readonly("target.obj").c_str()),
              PELLANDO_FAILED);
    EXPECT_EQ(Call("SwapVertices", readonly("target.obj").c_str(), 0, readonly("target.obj").c_str()), PELLANDO_FAILED);
    EXPECT_EQ(Read(readonly("target.obj")), target);
    // Nothing can be deleted there; emptying the folder still walks it to its
    // end. (Wine answers 0 to the deletion all the same: it reports it done
    // before the file system refuses it. The file stays, as checked below.)
    const float deleted = Call("FileDelete", readonly("file.txt").c_str(), 0, nullptr);
    if (!target::kWindowsRules) {
        EXPECT_EQ(deleted, PELLANDO_FAILED);
    }
    EXPECT_EQ(Call("EmptyFolder", readonly("folder").c_str(), 0, nullptr), PELLANDO_OK);
    EXPECT_EQ(Scratch::NamesIn(readonly("folder")), (Names{"a.obj", "b.txt"}));
    EXPECT_EQ(Scratch::NamesIn(root_ + "/readonly"), (Names{"file.txt", "folder", "scene.ma", "target.obj"}));
    // Reading from it works as ever.
    scratch.write("mesh.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n");
    EXPECT_EQ(Call("SwapVertices", readonly("target.obj").c_str(), 0, scratch.path("mesh.obj").c_str()), PELLANDO_OK);
}

// Each rewrite in place (the output's folder cannot be written) on a disk
// that cannot take the new content answers its cannot-write code with the
// output whole, found out before its first byte was overwritten; with room
// again, the same call writes what a replacement would have written.
// `run` makes the call (here, or in a child).
void CheckInPlaceRewritesOnAFullDisk(const std::function<std::string(const std::string&)>& output,
                                     const std::string& filler, const std::function<float(std::function<float()>)>& run,
                                     const std::function<Names()>& names, const Names& expectedNames) {
    Scratch inputs, expected;
    for (const InPlaceCase& c : GrowingRewrites(inputs)) {
        SCOPED_TRACE(c.file);
        const std::string path = output(c.file);
        std::filesystem::remove(filler);
        Write(path, c.before);
        expected.write(c.file, c.before);
        ASSERT_GE(c.call(expected.path(c.file)), 0.0f);
        const std::string after = expected.read(c.file);
        ASSERT_GT(after.size(), c.before.size() + 16384);

        FillDisk(filler);
        EXPECT_EQ(run([&] { return c.call(path); }), c.cannotWrite);
        EXPECT_TRUE(Read(path) == c.before)
            << "the file holds " << Read(path).size() << " bytes, not its old " << c.before.size();
        std::filesystem::remove(filler);
        EXPECT_GE(run([&] { return c.call(path); }), 0.0f);
        EXPECT_TRUE(Read(path) == after);
        EXPECT_EQ(names(), expectedNames);
        Write(path, "");  // the room for the next case
    }
}

TEST_F(MountedFaultTest, InPlaceRewritesOnAFullDiskLeaveTheFileWhole) {
    CheckInPlaceRewritesOnAFullDisk([this](const std::string& name) { return locked(name); }, room("filler"),
                                    [](std::function<float()> call) { return call(); },
                                    [this] { return Scratch::NamesIn(root_ + "/locked"); },
                                    Names{"mesh.obj", "scene.ma", "target.obj"});
}

// What a dry run asks before it answers: the probe finds, without writing
// anything, what a replacement would meet on each of these disks.
TEST_F(MountedFaultTest, TheProbeOfAReplacementFindsWhatWritingWouldMeet) {
    using files::FileReplacer;
    using files::WriteFailure;
    const auto probe = [](const std::string& path, std::uint64_t size) {
        const files::ReplacementProbe p = FileReplacer::Probe(path.c_str(), size);
        return std::make_tuple(p.failure, p.error, p.inPlace);
    };
    // A read-only mount: neither the file nor a new one may be written
    // (Windows calls that a denied access).
    for (const char* name : {"scene.ma", "new.ma"}) {
        const auto answer = probe(readonly(name), 10);
        EXPECT_EQ(std::get<0>(answer), WriteFailure::Open) << name;
        EXPECT_TRUE(std::get<1>(answer) == EROFS || std::get<1>(answer) == EACCES) << name;
        EXPECT_FALSE(std::get<2>(answer)) << name;
    }
    // A folder may not be replaced; a missing folder holds nothing.
    EXPECT_EQ(std::get<0>(probe(readonly("folder"), 10)), WriteFailure::Open);
    EXPECT_EQ(probe(full("missing/new.ma"), 10), std::make_tuple(WriteFailure::Open, ENOENT, false));
    // A disk with room, then full: the new content no longer fits.
    Write(full("scene.ma"), "old");
    EXPECT_EQ(probe(full("scene.ma"), 200000), std::make_tuple(WriteFailure::None, 0, false));
    FillDisk(full("filler"));
    EXPECT_EQ(probe(full("scene.ma"), 200000), std::make_tuple(WriteFailure::Write, ENOSPC, false));
    // A writable file in a folder that cannot be written: copied over in
    // place, which needs room only for what it grows by.
    // (These files are mounted from another disk than their folder's, which
    // Windows, asked for a folder's disk, cannot see: there the room is
    // looked for on the folder's.)
    std::filesystem::remove(room("filler"));
    EXPECT_EQ(std::get<2>(probe(locked("scene.ma"), 0)), true);
#ifndef _WIN32
    EXPECT_EQ(probe(locked("scene.ma"), 200000), std::make_tuple(WriteFailure::None, 0, true));
    FillDisk(room("filler"));
    EXPECT_EQ(probe(locked("scene.ma"), 200000), std::make_tuple(WriteFailure::NoRoom, ENOSPC, true));
    EXPECT_EQ(probe(locked("scene.ma"), 0), std::make_tuple(WriteFailure::None, 0, true));
    std::filesystem::remove(room("filler"));
#endif
    // Nothing was made anywhere.
    EXPECT_EQ(namesInFull(), (Names{"filler", "scene.ma"}));
    EXPECT_EQ(Scratch::NamesIn(root_ + "/locked"), (Names{"mesh.obj", "scene.ma", "target.obj"}));
}

// A transfer whose scene's edge list and statement come early, before some
// MiB of other nodes: of creases (on a file system that clones, the part of
// the scene written over the clone is that large), or of hard edges (the
// edge between two smoothing groups, soft in the scene: one digit changes,
// in one block).
struct ClonedTransfer {
    bool hardEdges = false;
    std::string mesh;
    std::string scene;
    explicit ClonedTransfer(bool hard) : hardEdges(hard) {
        mesh = hard ? "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\ns 1\nf 1 2 3\ns 2\nf 1 3 4\n"
                    : "v 0 0 0\nv 1 0 0\nv 1 1 0\ng a\nf 1 2 3\n";
        maya::AppendSceneStart(scene, "scene.ma");
        maya::AppendMeshStart(scene, "mesh");
        if (hard) {
            const std::vector<int> flags = {1, 1, 1, 1, 1};
            maya::AppendEdgeList(scene, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}}, &flags);
        } else {
            maya::AppendEdgeList(scene, {{0, 1}, {1, 2}, {2, 0}});
        }
        maya::AppendFaceList(scene);
        scene += maya::EmptyCreaseStatement();
        maya::AppendMeshEnd(scene);
        for (int i = 0; scene.size() < (3u << 20); ++i)
            scene += "createNode transform -n \"group" + std::to_string(i) +
                     "\";\n\tsetAttr \".t\" -type \"double3\" 1 2 3 ;\n";
        maya::AppendSceneEnd(scene, "scene.ma");
    }
    const char* name() const { return hardEdges ? "hard edges" : "creases"; }
    // The transfer on the files in `folder`, with its report.
    answers::Status run(const std::string& folder, transfer::CreaseReport& report, bool clone = true) const {
        transfer::CreaseRequest request;
        request.meshPath = folder + "/mesh.obj";
        request.scenePath = folder + "/scene.ma";
        request.creases = !hardEdges;
        request.hardEdges = hardEdges ? transfer::HardEdges::SmoothingGroups : transfer::HardEdges::None;
        transfer::CreaseSchedule schedule = transfer::DefaultSchedule();
        schedule.clone = clone;
        return transfer::TransferCreases(request, &report, schedule).status;
    }
    // The scene as a copy writes it, on the temporary folder's disk.
    std::string copied() const {
        Scratch scratch;
        scratch.write("mesh.obj", mesh);
        scratch.write("scene.ma", scene);
        transfer::CreaseReport report;
        if (run(scratch.path(), report, false) != answers::Status::Done) return std::string();
        if (scratch.read("scene.ma") == scene) return std::string();  // nothing changed: no test
        return scratch.read("scene.ma");
    }
};

// Writes `path` until its disk has at most `left` bytes for more, in large
// pieces while there is room for them.
void FillDiskLeaving(const std::string& path, std::uintmax_t left) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    const std::string folder = fs::path(path).parent_path().string();
    for (std::size_t piece = 1 << 20; piece >= 512; piece /= 8) {
        const std::string block(piece, 'f');
        while (fs::space(folder).available > left + piece &&
               std::fwrite(block.data(), 1, block.size(), file) == block.size() && std::fflush(file) == 0) {
        }
    }
    std::fclose(file);
}

// The disk fills up while the part of a cloned scene that changes is
// written (from the statement on; for hard edges, the one block of the
// changed digit, on a disk left without a block to spare): the transfer
// fails with the scene as it was and nothing left; with room again it
// writes what a copy writes.
TEST_F(MountedFaultTest, DiskFillsUpWhileTheChangedPartOfAClonedSceneIsWritten) {
    std::string why;
    const std::string xfs = mounts::Xfs("full", why);
    if (xfs.empty()) GTEST_SKIP() << why;
    if (!target::kClonesOnXfs) GTEST_SKIP() << "this build clones on ReFS only";
    for (bool hard : {false, true}) {
        const ClonedTransfer files(hard);
        SCOPED_TRACE(files.name());
        const std::string expected = files.copied();
        ASSERT_FALSE(expected.empty());
        Scratch scratch(xfs);
        scratch.write("mesh.obj", files.mesh);
        scratch.write("scene.ma", files.scene);
        FillDiskLeaving(xfs + "/filler", hard ? 0 : 1 << 20);
        transfer::CreaseReport report;
        EXPECT_EQ(files.run(scratch.path(), report), answers::Status::CannotWrite);
        // The clone was made and writing over it failed; or, on a disk
        // without a block for the clone's own records, the clone failed.
        if (!hard) {
            EXPECT_TRUE(report.cloned);
            EXPECT_EQ(report.writeFailure, files::WriteFailure::Write);
        }
        EXPECT_EQ(report.writeError, ENOSPC);
        EXPECT_TRUE(scratch.read("scene.ma") == files.scene);
        EXPECT_EQ(scratch.names(), (Names{"mesh.obj", "scene.ma"}));
        fs::remove(xfs + "/filler");
        report = transfer::CreaseReport();
        EXPECT_EQ(files.run(scratch.path(), report), answers::Status::Done);
        EXPECT_TRUE(report.cloned);
        EXPECT_TRUE(scratch.read("scene.ma") == expected);
        EXPECT_EQ(scratch.names(), (Names{"mesh.obj", "scene.ma"}));
    }
}

// A file system that refuses every clone (XFS made without reflinks): the
// transfer copies the scene as ever and writes what a copy writes; on the
// same disk full, it fails with the scene as it was and nothing left.
TEST_F(MountedFaultTest, ACloneRefusedIsACopy) {
    std::string why;
    const std::string xfs = mounts::Xfs("plainfull", why);
    if (xfs.empty()) GTEST_SKIP() << why;
    for (bool hard : {false, true}) {
        const ClonedTransfer files(hard);
        SCOPED_TRACE(files.name());
        const std::string expected = files.copied();
        ASSERT_FALSE(expected.empty());
        Scratch scratch(xfs);
        scratch.write("mesh.obj", files.mesh);
        scratch.write("scene.ma", files.scene);
        transfer::CreaseReport report;
        EXPECT_EQ(files.run(scratch.path(), report), answers::Status::Done);
        EXPECT_FALSE(report.cloned);
        EXPECT_TRUE(scratch.read("scene.ma") == expected);
        EXPECT_EQ(scratch.names(), (Names{"mesh.obj", "scene.ma"}));

        scratch.write("scene.ma", files.scene);
        FillDiskLeaving(xfs + "/filler", 1 << 20);
        report = transfer::CreaseReport();
        EXPECT_EQ(files.run(scratch.path(), report), answers::Status::CannotWrite);
        EXPECT_FALSE(report.cloned);
        EXPECT_EQ(report.writeError, ENOSPC);
        EXPECT_TRUE(scratch.read("scene.ma") == files.scene);
        EXPECT_EQ(scratch.names(), (Names{"mesh.obj", "scene.ma"}));
        fs::remove(xfs + "/filler");
    }
}

#ifndef _WIN32

// The same for a user who may write the files but not their folder, the way
// it comes about on a shared disk.
TEST_F(MountedFaultTest, InPlaceRewritesOnAFullDiskLeaveTheFileWholeForAnUnprivilegedUser) {
    Scratch::MakeFolder(full("locked"));
    for (const char* name : {"mesh.obj", "scene.ma", "target.obj"}) {
        Write(full("locked/") + name, "");
        std::filesystem::permissions(
            full("locked/") + name,
            std::filesystem::perms::all & ~(std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                                            std::filesystem::perms::others_exec));
    }
    std::filesystem::permissions(full("locked"),
                                 std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                     std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                     std::filesystem::perms::others_exec);
    CheckInPlaceRewritesOnAFullDisk(
        [this](const std::string& name) { return full("locked/") + name; }, full("filler"),
        [](std::function<float()> call) { return RunInChild(ChildLimits::Unprivileged(), call); },
        [this] { return Scratch::NamesIn(full("locked")); }, Names{"mesh.obj", "scene.ma", "target.obj"});
}

#endif

}  // namespace
