/*
 * Turns counts into short phrases and arbitrary bytes into printable UTF-8 for messages. ValidText
 * walks the bytes with Utf8SequenceLength: it keeps each valid sequence whole and replaces each
 * rejected byte with kReplacement. Quoted wraps that result in double quotes.
 */
#include "tools/Phrases.h"

namespace tools {

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";

}  // namespace

std::size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    // The bound is tested before the byte is read, so a sequence cut short at `end` gives 0 and no
    // byte past `end` is read.
    auto continuation = [&](std::size_t i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    if (p[0] < 0x80) return 1;
    // Lead bytes 0xC0 and 0xC1 can only start overlong two-byte forms. Those, and stray
    // continuation bytes 0x80–0xBF, fall through to 0.
    if (p[0] >= 0xC2 && p[0] <= 0xDF) return continuation(1) ? 2 : 0;
    if (p[0] >= 0xE0 && p[0] <= 0xEF) {
        if (!continuation(1) || !continuation(2)) return 0;
        if (p[0] == 0xE0 && p[1] < 0xA0) return 0;   // overlong
        if (p[0] == 0xED && p[1] >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (p[0] >= 0xF0 && p[0] <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
        if (p[0] == 0xF0 && p[1] < 0x90) return 0;   // overlong
        if (p[0] == 0xF4 && p[1] >= 0x90) return 0;  // beyond U+10FFFF
        return 4;
    }
    return 0;
}

std::string Plural(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string ValidText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        std::size_t n = Utf8SequenceLength(p, end);
        // Control bytes are valid one-byte sequences, so they are tested apart. A rejected byte
        // advances just one byte, so a valid sequence after it is still kept: in C3 41, C3 is
        // replaced and A is kept.
        if (n == 0 || (*p < 0x20 && *p != '\t' && *p != '\n' && *p != '\r') || *p == 0x7F) {
            text += kReplacement;
            ++p;
        } else {
            text.append(reinterpret_cast<const char*>(p), n);
            p += n;
        }
    }
    return text;
}

std::string Quoted(std::string_view name) { return "\"" + ValidText(name) + "\""; }

}  // namespace tools
