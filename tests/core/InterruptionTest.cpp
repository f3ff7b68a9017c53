#include "platform/Interruption.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Child.h"
#include "Target.h"
#include "Scratch.h"
#include "files/FileReplacer.h"

namespace {

using Names = std::vector<std::string>;
namespace interruption = platform::interruption;

// What a handler does at an interrupt: the temporary files of replacements
// still being written go (on Windows while they are open), and those
// replacements fail with their targets as they were.
TEST(InterruptionTest, RemovingTheTemporaryFilesLeavesEveryTargetAsItWas) {
    Scratch scratch;
    scratch.write("old.txt", "old");
    files::FileReplacer existing, created;
    ASSERT_TRUE(existing.open(scratch.path("old.txt").c_str()));
    ASSERT_TRUE(created.open(scratch.path("new.txt").c_str()));
    existing.write(std::string(200000, 'x'));
    created.write("new");
    ASSERT_EQ(scratch.names().size(), 3u);  // the target and two temporary files

    interruption::RemoveTemporaryFiles();
    if (!target::kWindowsRules) {
        EXPECT_EQ(scratch.names(), Names{"old.txt"});
    }
    EXPECT_FALSE(existing.commit());
    EXPECT_FALSE(created.commit());
    EXPECT_EQ(scratch.read("old.txt"), "old");
    EXPECT_EQ(scratch.names(), Names{"old.txt"});
}

// A replacement that ends, committed or not, gives its slot back: after more
// replacements than there are slots, a new one is still registered.
TEST(InterruptionTest, FinishedReplacementsGiveTheirSlotsBack) {
    Scratch scratch;
    for (int i = 0; i < 100; ++i) {
        files::FileReplacer out;
        ASSERT_TRUE(out.open(scratch.path("out.txt").c_str()));
        out.write(std::to_string(i));
        if (i % 2) {
            ASSERT_TRUE(out.commit());
        }
    }
    files::FileReplacer last;
    ASSERT_TRUE(last.open(scratch.path("out.txt").c_str()));
    last.write("last");
    interruption::RemoveTemporaryFiles();
    EXPECT_FALSE(last.commit());
    EXPECT_EQ(scratch.read("out.txt"), "99");
    EXPECT_EQ(scratch.names(), Names{"out.txt"});
}

#ifndef _WIN32

// The interrupt's state is the whole process's: these run in a child.

int deferredSignal = 0;
void Defer(int signal) { deferredSignal = signal; }

TEST(InterruptionTest, AnInterruptWaitsForTheStepInProgressAndThenStopsEverything) {
    Scratch scratch;
    scratch.write("out.txt", "old");
    float outcome = RunInChild(ChildLimits(), [&] {
        interruption::OnDeferredInterrupt(Defer);
        files::FileReplacer out;
        if (!out.open(scratch.path("out.txt").c_str())) return -1.0f;
        out.write("new");
        {
            interruption::CriticalStep step;
            if (step.interrupted()) return -2.0f;
            // A step runs: the interrupt waits for it.
            if (interruption::Interrupt(15) || deferredSignal != 0) return -3.0f;
        }
        // Its end hands the interrupt on.
        if (deferredSignal != 15) return -4.0f;
        // Nothing is started from then on, and nothing is committed.
        if (!interruption::Pending()) return -5.0f;
        if (out.commit() || out.failure() != files::WriteFailure::Interrupted) return -6.0f;
        files::FileReplacer later;
        if (later.open(scratch.path("later.txt").c_str()) || later.failure() != files::WriteFailure::Interrupted)
            return -7.0f;
        // A second interrupt does not end the process twice.
        deferredSignal = 0;
        if (interruption::Interrupt(2)) return -8.0f;
        { interruption::CriticalStep step; }
        return deferredSignal == 0 ? 1.0f : -9.0f;
    });
    EXPECT_EQ(outcome, 1.0f);
    EXPECT_EQ(scratch.read("out.txt"), "old");
    EXPECT_EQ(scratch.names(), Names{"out.txt"});
}

TEST(InterruptionTest, AnInterruptBetweenStepsIsTheCallersToActOn) {
    float outcome = RunInChild(ChildLimits(), [] {
        interruption::OnDeferredInterrupt(Defer);
        if (!interruption::Interrupt(2)) return -1.0f;
        { interruption::CriticalStep step; }
        // The caller ends the process: the deferred function is not called.
        return deferredSignal == 0 ? 1.0f : -2.0f;
    });
    EXPECT_EQ(outcome, 1.0f);
}

#endif

}  // namespace
