// The edges of one OBJ face line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/ByteWords.h"
#include "text/FindByte.h"
#include "text/Integers.h"

namespace obj {

// Calls edge(a, b) for every edge of the face line that starts at `line`
// ("f 1 2 3", "f 1/1/1 2/2/2 3/3/3") and ends at the first LF or at `end`,
// in order, the last one closing the face: a and b are zero-based vertex
// indices. `vertexLines` is the number of vertex lines read before the face,
// against which negative (relative) references count: -1 is the last vertex
// read. Answers where the line ends: its LF, or `end`. Where the vertex
// lines before are not known (`vertexLines` negative), a relative reference
// ends the visit at once: the answer is null, the edges before it visited.
//
// The two bytes after the start of the line are skipped whatever they are
// ("f1 2 3" reads 2 and 3); the rest is read as whole numbers, each after
// optional white space, up to the first text that is none. A "/" drops the
// rest of its vertex reference, up to the next blank (a tab does not end a
// reference). A line with no number adds no edge; a line with one vertex v
// gives the edge from v to itself.
// White space but the LF, which is white space to a stream but ends the
// line here.
inline bool IsSpaceInLine(char c) {
    const unsigned u = static_cast<unsigned char>(c);
    return u <= ' ' && (0x100003A00ull >> u & 1);
}

// The blank or LF after the rest of a vertex reference ("/2/3"), or `end`:
// a machine word at a time (a 32-bit machine would do 64-bit words in
// halves).
inline const char* ReferenceEnd(const char* p, const char* end) {
    using Word = std::uintptr_t;
    constexpr Word kEach = static_cast<Word>(~Word(0)) / 0xFF, kHigh = kEach * 0x80;
    for (; end - p >= static_cast<std::ptrdiff_t>(sizeof(Word)); p += sizeof(Word)) {
        Word word;
        std::memcpy(&word, p, sizeof word);
        const Word blank = word ^ (kEach * ' '), lf = word ^ (kEach * '\n');
        const Word stop = ((blank - kEach) & ~blank & kHigh) | ((lf - kEach) & ~lf & kHigh);
        if (stop) return p + text::FirstByte(stop);
    }
    while (p != end && *p != ' ' && *p != '\n') ++p;
    return p;
}

template <class EdgeVisitor>
const char* VisitFaceEdges(const char* line, const char* end, std::int64_t vertexLines, EdgeVisitor&& edge) {
    const char* p = line;
    for (int skip = 0; skip < 3; ++skip, ++p)
        if (p == end || *p == '\n') return p;  // two bytes or fewer: no number
    --p;
    // Relative references stay exact for any mesh whose indices fit 32 bits.
    const std::int64_t base = std::min<std::int64_t>(vertexLines, 2147483647);
    bool any = false;
    std::int32_t first = 0, previous = 0;
    for (;;) {
        // Mostly one blank and a short number; anything else the long way.
        if (p != end && *p == ' ') ++p;
        std::int32_t number;
        if (!text::ReadShortInt(p, end, number)) {
            while (p != end && IsSpaceInLine(*p)) ++p;
            if (p != end && *p == '/') {
                p = ReferenceEnd(p, end);
                continue;
            }
            if (!text::ReadInt(p, end, number)) break;
        }
        if (number < 0 && vertexLines < 0) return nullptr;
        std::int32_t index = number < 0 ? static_cast<std::int32_t>(base + number) : number - 1;
        if (any) {
            edge(previous, index);
        } else {
            first = index;
            any = true;
        }
        previous = index;
        // The rest of the reference ("/2/3") at once.
        if (p != end && *p == '/') p = ReferenceEnd(p, end);
    }
    if (any) edge(previous, first);
    if (p == end || *p == '\n') return p;
    return text::FindByte(p, end, '\n');
}

// The corners of one OBJ face line, for a reader of its smoothing: calls
// corner(v, n) for every vertex reference, in order, with the zero-based
// vertex index v (exactly those VisitFaceEdges reads) and the zero-based
// normal index n of its third part ("1/2/3", "1//3"), -1 where it names no
// normal. Relative normal references count against `normalLines` as vertex
// references count against `vertexLines`; where either count is unknown
// (negative), a relative reference of its kind ends the visit at once: the
// answer is null. Otherwise answers where the line ends.
template <class CornerVisitor>
const char* VisitFaceCorners(const char* line, const char* end, std::int64_t vertexLines, std::int64_t normalLines,
                             CornerVisitor&& corner) {
    const char* p = line;
    for (int skip = 0; skip < 3; ++skip, ++p)
        if (p == end || *p == '\n') return p;
    --p;
    const std::int64_t vertexBase = std::min<std::int64_t>(vertexLines, 2147483647);
    const std::int64_t normalBase = std::min<std::int64_t>(normalLines, 2147483647);
    for (;;) {
        if (p != end && *p == ' ') ++p;
        std::int32_t number;
        if (!text::ReadShortInt(p, end, number)) {
            while (p != end && IsSpaceInLine(*p)) ++p;
            if (p != end && *p == '/') {
                p = ReferenceEnd(p, end);
                continue;
            }
            if (!text::ReadInt(p, end, number)) break;
        }
        if (number < 0 && vertexLines < 0) return nullptr;
        const std::int32_t index = number < 0 ? static_cast<std::int32_t>(vertexBase + number) : number - 1;
        std::int32_t normal = -1;
        if (p != end && *p == '/') {
            // Past the texture part to the normal's: digits and signs only,
            // so that the reference ends where VisitFaceEdges ends it.
            const char* q = p + 1;
            while (q != end && *q != '/' && *q != ' ' && *q != '\n') ++q;
            std::int32_t n;
            if (q != end && *q == '/' && (++q, text::ReadInt(q, end, n)) && n != 0) {
                if (n < 0 && normalLines < 0) return nullptr;
                const std::int64_t at = n < 0 ? normalBase + n : n - 1;
                normal = at < 0 ? -1 : static_cast<std::int32_t>(at);
            }
            p = ReferenceEnd(p, end);
        }
        corner(index, normal);
    }
    if (p == end || *p == '\n') return p;
    return text::FindByte(p, end, '\n');
}

// The same for a line without its line end.
template <class EdgeVisitor>
void VisitFaceEdges(std::string_view line, std::int64_t vertexLines, EdgeVisitor&& edge) {
    VisitFaceEdges(line.data(), line.data() + line.size(), vertexLines, edge);
}

}  // namespace obj
