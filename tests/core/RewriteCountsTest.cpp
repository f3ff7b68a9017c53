/*
 * Checks the counting forms of two OBJ rewrites on files written to a scratch folder.
 * SmoothToGroups fills a SmoothCounts with how many lines of each kind it made, commented,
 * dropped, cut or kept, and must write the same bytes as the plain LeanSmoothtoGroupOBJ entry
 * point. SwapVertexLines fills a SwapCounts. When source and target hold different numbers of
 * vertex lines, it returns false, still reports both counts and leaves the target as it was.
 */
#include "leanOBJ/RewriteCounts.h"

#include <gtest/gtest.h>

#include <string>

#include "Scratch.h"
#include "leanOBJ/leanOBJ.h"
#include "pellando.h"

namespace {

TEST(RewriteCountsTest, SmoothingRewriteCountsEachKindOfLineAndWritesWhatTheWorkerWrites) {
    const std::string obj = "# c\nv 1 2 3\nv 4 5 6\nvt 0 0\nvn 0 0 1\nv\tx\ng a b\ns 1\nf 1 2 3\n\ns off\ng c\n"
                            "f 1/1 2/2 3/3\nl 1//1 2//2\n";
    Scratch scratch;
    scratch.write("in.obj", obj);
    leanOBJ::SmoothCounts counts;
    EXPECT_EQ(leanOBJ::SmoothToGroups(scratch.path("in.obj").c_str(), scratch.path("counted.obj").c_str(), &counts),
              answers::Status::Done);
    EXPECT_EQ(counts.groupsMade, 2u);
    EXPECT_EQ(counts.groupsCommented, 2u);
    EXPECT_EQ(counts.linesDropped, 3u);
    EXPECT_EQ(counts.referencesCut, 2u);
    EXPECT_EQ(counts.linesKept, 5u);  // the comment, two vertices, the face without references, the empty line
    // The same input goes through the entry point without counts; equal output files show that
    // counting does not change what is written.
    EXPECT_EQ(LeanSmoothtoGroupOBJ(scratch.path("in.obj").c_str(), scratch.path("plain.obj").c_str()), PELLANDO_OK);
    EXPECT_EQ(scratch.read("counted.obj"), scratch.read("plain.obj"));
}

TEST(RewriteCountsTest, SwapCountsVerticesKeptLinesAndDroppedComments) {
    Scratch scratch;
    // Only the two v lines count as source vertices; the vt line does not.
    scratch.write("source.obj", "v 9 9 9\nvt 1 1\nv 8 8 8\n");
    scratch.write("target.obj", "# old\nv 1 1 1\ng a\nv 2 2 2\n# note\nf 1 2 1\n");
    leanOBJ::SwapCounts counts;
    EXPECT_TRUE(leanOBJ::SwapVertexLines(scratch.path("source.obj").c_str(), scratch.path("target.obj").c_str(),
                                          &counts));
    EXPECT_EQ(counts.sourceVertices, 2u);
    EXPECT_EQ(counts.targetVertices, 2u);
    // Lines that are neither vertices nor comments, here g a and f 1 2 1, are kept; the two
    // comment lines are dropped.
    EXPECT_EQ(counts.linesKept, 2u);
    EXPECT_EQ(counts.commentsDropped, 2u);
}

// A failed swap tells both counts: the target holds more vertex lines, all
// of them counted, and is left as it was.
TEST(RewriteCountsTest, AFailedSwapTellsWhereTheCountsParted) {
    Scratch scratch;
    // The target's four vertex lines against the source's two make the counts part.
    const std::string target = "v 1 1 1\nv 2 2 2\nv 3 3 3\nv 4 4 4\nf 1 2 3\n";
    scratch.write("source.obj", "v 9 9 9\nv 8 8 8\n");
    scratch.write("target.obj", target);
    leanOBJ::SwapCounts counts;
    EXPECT_FALSE(leanOBJ::SwapVertexLines(scratch.path("source.obj").c_str(), scratch.path("target.obj").c_str(),
                                           &counts));
    EXPECT_EQ(counts.sourceVertices, 2u);
    EXPECT_EQ(counts.targetVertices, 4u);
    EXPECT_EQ(scratch.read("target.obj"), target);
}

}  // namespace
