#include "text/FindByte.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The word-at-a-time search finds what a byte-by-byte one finds: the first
// match wherever it stands in a word, past bytes that differ from it by one
// bit or by the high bit, and the end when there is none.
TEST(FindByteTest, WordsFindTheFirstMatchAsBytesDo) {
    unsigned state = 17;
    const unsigned char odd[] = {0x00, 0x01, 0x7F, 0x80, 0x81, 0xFE, 0xFF, '\n', 't', 'u', '['};
    for (int round = 0; round < 3000; ++round) {
        std::string text(static_cast<std::size_t>(round % 67), 'a');
        for (char& c : text) c = static_cast<char>(odd[((state = state * 1103515245u + 12345u) >> 16) % sizeof odd]);
        for (unsigned c : {0x00u, 0x01u, 0x80u, 0xFFu, 0x0Au, 0x74u}) {  // NUL, 1, 0x80, 0xFF, LF, t
            const char* begin = text.data();
            const char* end = begin + text.size();
            const void* plain = std::memchr(begin, c, text.size());
            const char* expected = plain ? static_cast<const char*>(plain) : end;
            ASSERT_EQ(text::FindByteInWords(begin, end, static_cast<char>(c)), expected) << round << " " << int(c);
            ASSERT_EQ(text::FindByte(begin, end, static_cast<char>(c)), expected) << round << " " << int(c);
        }
    }
}

}  // namespace
