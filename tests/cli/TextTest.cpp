#include "Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    std::string bytes, json, xml;
};

// Paths are bytes. JSON gets them back whole: valid UTF-8 as it is, every
// other byte as the lone surrogate \udcXX that Python's os.fsdecode would
// give. XML, for people, gets valid text with U+FFFD in their place.
TEST(TextTest, PathsBecomeJsonThatGivesTheBytesBackAndValidXmlText) {
    const Case cases[] = {
        {"plain.obj", "\"plain.obj\"", "plain.obj"},
        {"C:\\models\\\"a\".obj", "\"C:\\\\models\\\\\\\"a\\\".obj\"", "C:\\models\\&quot;a&quot;.obj"},
        {"a<b>&c", "\"a<b>&c\"", "a&lt;b&gt;&amp;c"},
        {"t\ta\nb\rc", "\"t\\ta\\nb\\rc\"", "t\ta\nb\rc"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "\"caf\xC3\xA9 \xE2\x82\xAC\"", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"latin1 \xE9!", "\"latin1 \\udce9!\"", "latin1 \xEF\xBF\xBD!"},
        {"cut \xE2\x82", "\"cut \\udce2\\udc82\"", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong \xC0\xAF", "\"overlong \\udcc0\\udcaf\"", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate \xED\xA0\x80", "\"surrogate \\udced\\udca0\\udc80\"", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {std::string("nul\0bell\a", 9), "\"nul\\u0000bell\\u0007\"", "nul\xEF\xBF\xBD" "bell\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cli::JsonString(c.bytes), c.json) << c.bytes;
        EXPECT_EQ(cli::XmlText(c.bytes), c.xml) << c.bytes;
    }
    EXPECT_EQ(cli::BaseName("C:\\models/head.obj"), "head.obj");
    EXPECT_EQ(cli::BaseName("head.obj"), "head.obj");
}

}  // namespace
