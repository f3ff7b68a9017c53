/*
 * Feeds a LineIndex the same text in chunks of several sizes and checks that lineAt gives 1 plus
 * the LFs before each probed place, from the first byte up to the end of the text.
 */
#include "files/LineIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Counted in chunks of any size, a place's line is 1 + the LFs before it;
// text of nothing but LFs (every byte counted at once) included.
TEST(LineIndexTest, ThePlaceOfAnyByteIsOnePlusTheLineEndsBeforeIt) {
    std::string mixed;
    unsigned state = 5;
    // A fixed linear congruential sequence from seed 5 makes a byte an LF when its value mod 7 is
    // 0, so every run tests the same mix.
    for (int i = 0; i < 40000; ++i) mixed += ((state = state * 1103515245u + 12345u) >> 16) % 7 == 0 ? '\n' : 'x';
    for (const std::string& text : {mixed, std::string(9000, '\n'), std::string(3000, 'y'), std::string("a\nb")}) {
        for (std::size_t chunk : {std::size_t(1), std::size_t(7), std::size_t(2040), std::size_t(5000), text.size()}) {
            files::LineIndex index;
            for (std::size_t at = 0; at < text.size(); at += chunk)
                index.add(std::string_view(text).substr(at, chunk), at);
            // Lets lineAt reread already added bytes by copying them straight from the text; it
            // always reports success.
            const auto reread = [&text](std::uint64_t from, std::size_t size, char* into) {
                text.copy(into, size, static_cast<std::size_t>(from));
                return true;
            };
            for (std::size_t p : {std::size_t(0), std::size_t(1), text.size() / 3, text.size() / 2, text.size() - 1,
                                  text.size()}) {
                // For "a\nb" at p = 2, one LF lies before, so the line is 2.
                const std::uint64_t expected = 1 + std::count(text.begin(), text.begin() + p, '\n');
                ASSERT_EQ(index.lineAt(p, reread), expected) << "chunk " << chunk << ", place " << p;
            }
        }
    }
}

}  // namespace
