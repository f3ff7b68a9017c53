/*
 * Turns arbitrary byte strings into text that displays, JSON or XML can carry. SequenceLength
 * checks one UTF-8 sequence at a time. ValidText and JsonString walk the input with it. An invalid
 * sequence is replaced or escaped one byte at a time, so decoding resumes at the very next byte.
 * XmlText escapes the output of ValidText, and Plural and BaseName are small standalone helpers.
 */
#include "Text.h"

#include <cstdio>

namespace cli {

namespace {

// The UTF-8 encoding of U+FFFD, the replacement character.
const char kReplacement[] = "\xEF\xBF\xBD";

// Bytes of the valid UTF-8 sequence at `p` (up to `end`), or 0.
std::size_t SequenceLength(const unsigned char* p, const unsigned char* end) {
    // Checks the bound before reading, so a sequence cut short by `end` yields 0 rather than
    // reading past the buffer.
    auto continuation = [&](std::size_t i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    if (p[0] < 0x80) return 1;
    // Lead bytes 0xC0 and 0xC1 fall through to 0, since they could only encode overlong two-byte
    // forms.
    if (p[0] >= 0xC2 && p[0] <= 0xDF) return continuation(1) ? 2 : 0;
    if (p[0] >= 0xE0 && p[0] <= 0xEF) {
        if (!continuation(1) || !continuation(2)) return 0;
        if (p[0] == 0xE0 && p[1] < 0xA0) return 0;  // overlong
        if (p[0] == 0xED && p[1] >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (p[0] >= 0xF0 && p[0] <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
        if (p[0] == 0xF0 && p[1] < 0x90) return 0;  // overlong
        if (p[0] == 0xF4 && p[1] >= 0x90) return 0;  // beyond U+10FFFF
        return 4;
    }
    return 0;
}

}  // namespace

std::string Plural(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string ValidText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        std::size_t n = SequenceLength(p, end);
        // Only one byte is consumed per invalid step: for a truncated "\xE2\x82" at the end, 0xE2
        // fails, then 0x82 fails alone, giving two U+FFFD.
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

std::string JsonString(std::string_view bytes) {
    std::string json = "\"";
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    char escape[8];
    while (p < end) {
        std::size_t n = SequenceLength(p, end);
        if (n == 0) {
            std::snprintf(escape, sizeof escape, "\\udc%02x", *p);
            json += escape;
            ++p;
            continue;
        }
        switch (*p) {
        case '"': json += "\\\""; break;
        case '\\': json += "\\\\"; break;
        case '\t': json += "\\t"; break;
        case '\n': json += "\\n"; break;
        case '\r': json += "\\r"; break;
        default:
            if (*p < 0x20 || *p == 0x7F) {
                std::snprintf(escape, sizeof escape, "\\u%04x", *p);
                json += escape;
            } else {
                json.append(reinterpret_cast<const char*>(p), n);
            }
            break;
        }
        p += n;
    }
    return json + "\"";
}

std::string XmlText(std::string_view bytes) {
    std::string xml;
    // Running ValidText first means control bytes and invalid sequences are already U+FFFD, so
    // only the four markup characters need escaping.
    for (char c : ValidText(bytes)) {
        switch (c) {
        case '&': xml += "&amp;"; break;
        case '<': xml += "&lt;"; break;
        case '>': xml += "&gt;"; break;
        case '"': xml += "&quot;"; break;
        default: xml += c; break;
        }
    }
    return xml;
}

std::string_view BaseName(std::string_view path) {
    // Without a separator the whole path is returned, and a trailing separator gives an empty view
    // ("a/b/" gives "").
    std::size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace cli
