// Real signals (SIGINT, SIGTERM, SIGHUP) sent at random moments to the
// program while it rewrites a large scene (its crease statement, or its
// edges' hard and soft flags in place), in both of its ways of writing: a
// replacement renamed over the scene, and, where the scene's folder cannot
// be written, a copy over the scene in place; on the temporary folder's disk
// and on an XFS file system, where the replacement is a clone of the scene
// written over from its first change. Whatever the moment, the scene must
// be whole (its old content or its new one) and nothing may be left beside
// it or in the temporary folder.
#include <gtest/gtest.h>

#ifndef _WIN32

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "MayaScene.h"
#include "Mounts.h"
#include "Scratch.h"

namespace {

using Names = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

// A grid of quads whose rows belong to two groups (and smoothing groups) by
// turns, so that most of its edges are crease edges and most of its hard
// edges become soft; and a scene of the same mesh, padded with comment lines
// to `sceneBytes`.
struct Pair {
    std::string mesh, scene;
};

Pair LargePair(int columns, int rows, std::size_t sceneBytes) {
    Pair pair;
    const int across = columns + 1;
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x) pair.mesh += "v " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
    maya::EdgeList edges;
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x < columns; ++x) edges.emplace_back(y * across + x, y * across + x + 1);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x <= columns; ++x) edges.emplace_back(y * across + x, (y + 1) * across + x);
    for (int y = 0; y < rows; ++y) {
        pair.mesh += y % 2 ? "g b\ns 2\n" : "g a\ns 1\n";
        for (int x = 0; x < columns; ++x) {
            const int v = y * across + x + 1;  // OBJ numbers from 1
            pair.mesh += "f " + std::to_string(v) + " " + std::to_string(v + 1) + " " + std::to_string(v + 1 + across) +
                         " " + std::to_string(v + across) + "\n";
        }
    }
    std::string& scene = pair.scene;
    maya::AppendSceneStart(scene, "grid.ma");
    scene += "createNode transform -n \"grid\";\ncreateNode mesh -n \"gridShape\" -p \"grid\";\n";
    scene += "\tsetAttr -s " + std::to_string(across * (rows + 1)) + " \".vt\";\n";
    maya::AppendEdgeList(scene, edges);
    maya::AppendFaceList(scene);
    scene += maya::EmptyCreaseStatement();
    maya::AppendMeshEnd(scene);
    const std::string padding = "// " + std::string(93, '-') + "\n";
    while (scene.size() < sceneBytes) scene += padding;
    maya::AppendSceneEnd(scene, "grid.ma");
    return pair;
}

// Starts the program on the two files, as the user "nobody" when asked and
// the test runs as root; its temporary folder is `temporary`, its standard
// output and error go to the files `out` and `err`.
pid_t Start(const char* command, const std::string& mesh, const std::string& scene, bool unprivileged,
            const std::string& temporary, bool json = false, const std::string& out = "/dev/null",
            const std::string& err = "/dev/null") {
    pid_t pid = fork();
    if (pid != 0) return pid;
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666), 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666), 2);
    if (unprivileged && geteuid() == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(120);
    }
    setenv("TMPDIR", temporary.c_str(), 1);
    const char* arguments[] = {PELLANDO_PROGRAM,          command, mesh.c_str(), scene.c_str(),
                               json ? "--json" : nullptr, nullptr};
    execv(PELLANDO_PROGRAM, const_cast<char* const*>(arguments));
    _exit(121);
}

int Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return status;
}

// Where: in place or by a rename; on XFS or on the temporary folder's disk;
// and what: the crease statement, or the edges' flags.
using Mode = std::tuple<bool, bool, bool>;

class InterruptTest : public testing::TestWithParam<Mode> {
protected:
    // The whole run: a reference transfer without a signal, for the new
    // content and the time it takes, then the interrupted ones.
    void Run(bool inPlace, bool onXfs, bool hardEdges) {
        const char* command = hardEdges ? "hard-edges" : "creases";
        if (std::getenv("PELLANDO_UNDER_EMULATOR") && *std::getenv("PELLANDO_UNDER_EMULATOR") == '1')
            GTEST_SKIP() << "signal timing under an emulator says nothing of the program";
        std::string xfs, why;
        if (onXfs && (xfs = mounts::Xfs("clones", why)).empty()) GTEST_SKIP() << why;
        const Pair pair = LargePair(300, 300, 40u << 20);
        std::unique_ptr<Scratch> folder(onXfs ? new Scratch(xfs) : new Scratch());
        Scratch& scratch = *folder;
        scratch.write("mesh.obj", pair.mesh);
        scratch.write("scene.ma", pair.scene);
        Scratch::MakeFolder(scratch.path("tmp"));
        ASSERT_EQ(chmod(scratch.path("tmp").c_str(), 01777), 0);
        ASSERT_EQ(chmod(scratch.path("scene.ma").c_str(), 0666), 0);
        ASSERT_EQ(chmod(scratch.path().c_str(), inPlace ? 0555 : 0777), 0);
        if (inPlace && geteuid() != 0 && access(scratch.path().c_str(), W_OK) == 0)
            GTEST_SKIP() << "a folder that this user cannot write cannot be made here";
        const std::string mesh = scratch.path("mesh.obj"), scene = scratch.path("scene.ma");
        const std::string temporary = scratch.path("tmp");

        Scratch said;  // what the program printed
        const Clock::time_point start = Clock::now();
        int status = Wait(Start(command, mesh, scene, inPlace, temporary, true, said.path("out")));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the transfer without a signal failed";
        const std::string written = scratch.read("scene.ma");
        ASSERT_NE(written, pair.scene);
        // On XFS the scene is cloned, but where it is copied over in place.
        const bool cloned = said.read("out").find("\"scene_cloned\": true") != std::string::npos;
        EXPECT_EQ(cloned, onXfs && !inPlace) << said.read("out");

        const unsigned seed = static_cast<unsigned>(Clock::now().time_since_epoch().count());
        SCOPED_TRACE("seed " + std::to_string(seed) + ", a transfer takes " + std::to_string(seconds) + " s");
        std::mt19937 random(seed);
        const int signals[] = {SIGINT, SIGTERM, SIGHUP};
        const char* names[] = {"SIGINT", "SIGTERM", "SIGHUP"};
        int interrupted = 0;
        for (int attempt = 0; attempt < 16; ++attempt) {
            scratch.write("scene.ma", pair.scene);
            // Half the moments anywhere in the run, half in its second half,
            // where the scene is replaced or copied over.
            const double from = attempt % 2 ? 0.5 : 0.0;
            const double at = seconds * std::uniform_real_distribution<double>(from, 1.05)(random);
            const int signal = signals[attempt % 3];
            const bool json = attempt % 4 >= 2;
            said.write("out", "");
            said.write("err", "");
            pid_t pid = Start(command, mesh, scene, inPlace, temporary, json, said.path("out"), said.path("err"));
            std::this_thread::sleep_for(std::chrono::duration<double>(at));
            kill(pid, signal);
            status = Wait(pid);
            const std::string now = "attempt " + std::to_string(attempt) + ", signal " + std::to_string(signal) +
                                    " after " + std::to_string(at) + " s";
            const std::string content = scratch.read("scene.ma");
            EXPECT_TRUE(content == pair.scene || content == written)
                << now << ": the scene is cut or mixed (" << content.size() << " bytes)";
            if (WIFSIGNALED(status)) {
                EXPECT_EQ(WTERMSIG(status), signal) << now;
                ++interrupted;
                // Its last words say whether the scene was written, as it was
                // (unless the signal came before the program could handle it:
                // then it said nothing, and did nothing; or before it knew
                // which files it would write: then it wrote none).
                const bool wasWritten = content == written;
                const std::string start =
                    std::string("pellando ") + command + ": interrupted (" + names[attempt % 3] + "): ";
                const std::string end = "; every file is whole, and no temporary file is left\n";
                const std::string words = start + "scene " + (wasWritten ? "written" : "not written") + end;
                const std::string early = start + "nothing was being written" + end;
                const std::string err = said.read("err");
                const auto saidLast = [&err](const std::string& last) {
                    return err.size() >= last.size() && err.compare(err.size() - last.size(), last.size(), last) == 0;
                };
                const bool silent = err.empty() && said.read("out").empty() && !wasWritten;
                const bool beforeItsOutputs = saidLast(early) && !wasWritten;
                EXPECT_TRUE(silent || beforeItsOutputs || saidLast(words)) << now << ": " << err;
                if (json && !silent && !beforeItsOutputs) {
                    const std::string out = said.read("out");
                    EXPECT_NE(out.find("\"error\": \"interrupted\""), std::string::npos) << now << ": " << out;
                    EXPECT_NE(out.find(std::string("\"role\": \"scene\", \"path\": \"") + scene +
                                       "\", \"written\": " + (wasWritten ? "true" : "false")),
                              std::string::npos)
                        << now << ": " << out;
                }
            } else {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << now << ": status " << status;
            }
            EXPECT_EQ(scratch.names(), (Names{"mesh.obj", "scene.ma", "tmp"})) << now;
            EXPECT_EQ(Scratch::NamesIn(temporary), Names{}) << now;
            if (testing::Test::HasFailure()) break;
        }
        EXPECT_GT(interrupted, 0) << "no signal arrived before the transfer ended";
        chmod(scratch.path().c_str(), 0755);
    }
};

TEST_P(InterruptTest, TheSceneIsWholeAndNothingIsLeftWhateverTheMoment) {
    Run(std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<2>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Modes, InterruptTest, testing::Combine(testing::Bool(), testing::Bool(), testing::Bool()),
                         [](const testing::TestParamInfo<Mode>& info) {
                             return std::string(std::get<2>(info.param) ? "HardEdges" : "Creases") +
                                    (std::get<0>(info.param) ? "CopiedOverInPlace" : "ReplacedByRename") +
                                    (std::get<1>(info.param) ? "OnXfs" : "");
                         });

}  // namespace

#endif
