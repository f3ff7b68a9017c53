/*
 * Each function walks its input once and builds a new string. JsonString checks the UTF-8 itself,
 * one sequence at a time, using the tool layer's length test. XmlText and ShellWord first pass the
 * bytes through ValidText and then replace single characters. BaseName copies nothing and answers
 * a view into its argument, so that argument must outlive the result.
 */
#include "Text.h"

#include <cstdio>

#include "tools/Phrases.h"

namespace cli {

std::string JsonString(std::string_view bytes) {
    std::string json = "\"";
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    char escape[8];
    while (p < end) {
        std::size_t n = tools::Utf8SequenceLength(p, end);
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
    for (char c : tools::ValidText(bytes)) {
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

std::string ShellWord(const std::string& path) {
    const std::string text = tools::ValidText(path);
    // An empty path is never plain, so it comes out as the quoted word ''.
    const bool plain = !text.empty() && text.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789-_./:@%+=,") == std::string::npos;
    if (plain) return text;
    std::string word = "'";
    // A single quote cannot be escaped inside single quotes, so each one closes the quote, adds \'
    // and opens it again: it's becomes 'it'\''s'.
    for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

std::string_view BaseName(std::string_view path) {
    // The cut falls after the last separator of either kind: "a/b\c" gives "c", and "a/" gives an
    // empty view.
    std::size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace cli
