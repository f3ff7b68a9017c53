/*
 * Checks that the Version export returns the build's version for any arguments, leaving a passed
 * buffer unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Target.h"
#include "Plugin.h"

namespace {

TEST(VersionTest, AnswersTheBuildsVersionWhateverItIsGiven) {
    EXPECT_EQ(Export("Version")(nullptr, 0, nullptr), target::kVersion);
    char buffer[4] = "abc";
    EXPECT_EQ(Export("Version")("text", NAN, buffer), target::kVersion);
    EXPECT_STREQ(buffer, "abc");
}

}  // namespace
