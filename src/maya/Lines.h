// The lines of a Maya ASCII scene that a crease transfer looks at, and the
// tests that tell them apart. Every test is a plain, case-sensitive look at
// the line's bytes; nothing here knows of files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/FindByte.h"
#include "text/Integers.h"

namespace maya {

constexpr std::string_view kEdgeCountFirst = "setAttr -s";  // with ".ed": an edge-count line
constexpr std::string_view kEdgeCountSecond = ".ed";
constexpr std::string_view kCreaseMarker = "  \tsetAttr \".cd\"";  // the old marked statement
constexpr std::string_view kCreaseAttribute = "setAttr \".cd\"";   // a statement, after blanks and tabs
constexpr std::string_view kEdgeBlock = ".ed[";
constexpr std::string_view kFaceBlock = "\".fc[";
constexpr std::string_view kSetAttr = "setAttr";
constexpr std::string_view kCreateNode = "createNode ";
constexpr std::string_view kSelect = "select ";
constexpr std::string_view kMeshType = "mesh ";

inline bool Contains(std::string_view line, std::string_view text) { return line.find(text) != std::string_view::npos; }

// The first line at or after the line start p that may matter to a scan: one
// holding a "t" (of setAttr, createNode and select) or a "[" (of an edge
// block). Neither is in the numbers and face lists that make up the bulk of
// a scene, which are passed over with two byte searches. `t` and `bracket`
// keep the searches' last answers between calls (null at first).
inline const char* NextMarkedLine(const char* p, const char* end, const char*& t, const char*& bracket) {
    if (!t || t < p) t = text::FindByte(p, end, 't');
    if (!bracket || bracket < p) bracket = text::FindByte(p, end, '[');
    const char* mark = t < bracket ? t : bracket;
    if (mark == end) return end;
    while (mark != p && mark[-1] != '\n') --mark;
    return mark;
}

// Where ".ed[" starts in the line. Found by its "[", which lines of numbers
// lack, rather than by its ".", which they are full of.
inline std::size_t FindEdgeBlock(std::string_view line) {
    for (std::size_t at = line.find('[', 3); at != std::string_view::npos; at = line.find('[', at + 1))
        if (line.substr(at - 3, 3) == ".ed") return at - 3;
    return std::string_view::npos;
}

// A line that makes another node current: its statements belong to that node.
inline bool StartsNode(std::string_view line) {
    return line.substr(0, kCreateNode.size()) == kCreateNode || line.substr(0, kSelect.size()) == kSelect;
}

inline bool CreatesMesh(std::string_view line) {
    return line.substr(0, kCreateNode.size()) == kCreateNode &&
           line.substr(kCreateNode.size(), kMeshType.size()) == kMeshType;
}

// True when the line's text ends in ";" (trailing blanks, tabs and a CR aside).
inline bool EndsStatement(std::string_view line) {
    std::size_t end = line.find_last_not_of(" \t\r");
    return end != std::string_view::npos && line[end] == ';';
}

// A line that can go on a statement: numbers, blanks, tabs and ";" only.
inline bool IsContinuation(std::string_view line) {
    return line.find_first_not_of("0123456789+-.eE \t;\r") == std::string_view::npos;
}

inline bool BeginsWithCreaseAttribute(std::string_view line) {
    std::size_t start = line.find_first_not_of(" \t");
    return start != std::string_view::npos && line.substr(start, kCreaseAttribute.size()) == kCreaseAttribute;
}

// The text of a flag's quoted value in a createNode line (`-n "NAME"`,
// `-p "PARENT"`); "" without one.
inline std::string FlagValue(std::string_view line, std::string_view flag) {
    std::size_t at = line.find(flag);
    if (at == std::string_view::npos) return std::string();
    at += flag.size();
    std::size_t end = line.find('"', at);
    return std::string(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
}

inline std::string NodeName(std::string_view line) { return FlagValue(line, "-n \""); }

// N of `setAttr -s N ".NAME"` or `setAttr -s N ".NAME[a:b]"` (for the
// attribute ".vt" or ".ed"); -1 for any other line.
inline std::int64_t AttributeCount(std::string_view line, std::string_view attribute) {
    const std::string quoted = "\"" + std::string(attribute);
    std::size_t at = line.find(quoted);
    const std::size_t after = at + quoted.size();
    if (at == std::string_view::npos || after >= line.size() || (line[after] != '"' && line[after] != '[')) return -1;
    std::size_t flag = line.find("-s ");
    if (flag == std::string_view::npos || flag > at) return -1;
    const char* p = line.data() + flag + 3;
    while (*p == ' ') ++p;
    std::int32_t count;
    return text::ReadInt(p, line.data() + at, count) && count >= 0 ? count : -1;
}

inline std::int64_t VertexCount(std::string_view line) { return AttributeCount(line, ".vt"); }
inline std::int64_t EdgeCount(std::string_view line) { return AttributeCount(line, ".ed"); }

// `setAttr ".io" yes`: the node is an intermediate object.
inline bool SetsIntermediate(std::string_view line) { return Contains(line, "\".io\" yes"); }

// The count after "Index_Data Edge" in a crease statement's first line; -1
// without one.
inline std::int64_t AnnouncedCount(std::string_view line) {
    constexpr std::string_view kCountAfter = "Index_Data Edge";
    std::size_t at = line.find(kCountAfter);
    if (at == std::string_view::npos) return -1;
    const char* p = line.data() + at + kCountAfter.size();
    const char* end = line.data() + line.size();
    while (p != end && text::IsSpace(*p)) ++p;
    std::int32_t count;
    return text::ReadInt(p, end, count) && count >= 0 ? count : -1;
}

}  // namespace maya
