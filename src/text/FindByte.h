// The byte search every reader of text in the library uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/Platform.h"

// Words are loaded as the machine stores them: the first byte is the lowest
// on every machine the library is built for.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the word-at-a-time searches assume a little-endian machine"
#endif

namespace text {

// The byte of a word loaded from `word` whose high bit is the lowest set bit
// of `mask` (a mask of high bits, not zero).
inline const char* FindFirstMarked(const char* word, std::uintptr_t mask) {
#if defined(__GNUC__)
    if (sizeof(mask) == sizeof(unsigned long long))
        return word + __builtin_ctzll(static_cast<unsigned long long>(mask)) / 8;
    return word + __builtin_ctz(static_cast<unsigned>(mask)) / 8;
#else
    std::size_t at = 0;
    for (std::uintptr_t bit = mask & (0 - mask); bit > 0x80; bit >>= 8) ++at;
    return word + at;
#endif
}

// The first c in [p, end), or end, a machine word at a time in plain integer
// arithmetic (two words a step).
inline const char* FindByteInWords(const char* p, const char* end, char c) {
    using Word = std::uintptr_t;
    constexpr std::size_t kSize = sizeof(Word);
    constexpr Word kEachByte = static_cast<Word>(~Word(0)) / 0xFF;
    constexpr Word kHighBits = kEachByte * 0x80;
    const Word pattern = kEachByte * static_cast<unsigned char>(c);
    for (; end - p >= static_cast<std::ptrdiff_t>(2 * kSize); p += 2 * kSize) {
        Word x, y;
        std::memcpy(&x, p, kSize);
        std::memcpy(&y, p + kSize, kSize);
        x ^= pattern;
        y ^= pattern;
        // The high bit of the first byte equal to c is set (later ones may be
        // too, wrongly): the lowest set bit is exact.
        const Word first = (x - kEachByte) & ~x & kHighBits;
        const Word second = (y - kEachByte) & ~y & kHighBits;
        if (first | second) return first ? FindFirstMarked(p, first) : FindFirstMarked(p + kSize, second);
    }
    for (; p != end; ++p)
        if (*p == c) return p;
    return end;
}

// The first c in [p, end), or end. Where the C runtime's memchr looks at
// one byte at a time, words are several times faster; elsewhere the C
// library's memchr is the fastest there is.
inline const char* FindByte(const char* p, const char* end, char c) {
    if (platform::kBytewiseMemchr) return FindByteInWords(p, end, c);
    const void* found = std::memchr(p, c, static_cast<std::size_t>(end - p));
    return found ? static_cast<const char*>(found) : end;
}

}  // namespace text
