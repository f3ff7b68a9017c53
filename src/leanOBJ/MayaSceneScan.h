// The scene side of a crease transfer, on text in memory: the lines of a
// Maya ASCII scene read as they go by, for the edge numbers of the crease
// edges and the place of the new crease statement. It knows nothing of
// files or threads: SceneRewrite.cpp feeds it a scene and writes the result.
//
// Edge lists. The last line holding both "setAttr -s" and ".ed" starts the
// mesh's edge list (without one, the file's first line does). From there on,
// every line holding ".ed[" starts an edge block whose numbers follow the
// attribute name's closing quote, run on over the following lines and end at
// the statement's ";" or at the first text that is no number (Maya wraps the
// triples over continuation lines, the first ones on the setAttr line). Each
// complete triple (vertex, vertex, flag) is one scene edge; edges are numbered
// from 0 across all blocks, and an edge listed twice, in either vertex order,
// keeps the number of its first listing.
//
// The crease statement replaced is the last one marked by two blanks and a
// tab before `setAttr ".cd"`, as older files of this library have it; without
// that marker, the last line after the edge list's start that begins, after
// blanks and tabs, with `setAttr ".cd"` (Maya's own, and this library's
// output). A statement runs from that line through the first line ending in
// ";", over continuation lines that hold only numbers, blanks and tabs; a
// line with anything else ends it before that line. A line of the edge list
// (edge count or edge block) never starts a crease statement. Without any
// crease statement the new one goes right after the last edge block.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "EdgeSet.h"
#include "MayaEdgeNumbers.h"

namespace creases {

// Where the new crease statement goes: over the old statement's bytes
// [from, to), or (from == to) at the end of the last edge block. Places are
// positions in the stream of lines the scan was given.
struct StatementPlace {
    enum class Kind { None, Replaced, Inserted };
    Kind kind = Kind::None;
    std::uint64_t from = 0, to = 0;
    // Counted from 1, when every line went through addLine(): the old
    // statement's first and last line, or the line the new one follows.
    std::uint64_t firstLine = 0, lastLine = 0;
    std::int64_t announced = -1;  // Replaced: the count the old statement announced; -1 without one
};

// The mesh node an edge list belongs to.
struct SceneMeshNode {
    std::string name;             // the `createNode mesh -n "..."` name; "" when none
    std::int64_t vertices = -1;   // its `setAttr -s N ".vt..."` count; -1 when unstated
};

class SceneScan {
public:
    explicit SceneScan(const EdgeSet& creases) : numbers_(creases) {}

    // A run of whole lines (each with its LF, but the scene's last line),
    // which stands at position `at` of the stream. Only the lines that may
    // matter are looked at: those of an edge block or statement being read,
    // and those that hold "t" or "[" (see NextMarkedLine).
    void addLines(std::string_view run, std::uint64_t at);

    // One line without its line end, which stands at [start, end) of the
    // stream (for a stream whose line ends change on the way).
    void addLine(std::string_view line, std::uint64_t start, std::uint64_t end);

    StatementPlace place() const;

    // The crease edges' numbers, ascending, in the edge list read.
    const AscendingNumbers& creaseNumbers() const { return numbers_.numbers(); }
    // Edges numbered in that edge list.
    std::int64_t edgeCount() const { return numbers_.count(); }
    // Whether a crease edge is in it.
    bool listed(Edge e) const { return numbers_.listed(e); }
    // The mesh node it belongs to.
    const SceneMeshNode& meshNode() const { return listNode_; }

private:
    struct Span {
        bool set = false;
        std::uint64_t from = 0, to = 0;
        std::uint64_t firstLine = 0, lastLine = 0;
        std::int64_t announced = -1;
    };
    struct Node {
        SceneMeshNode mesh;
        std::uint64_t serial = 0;
    };

    void add(std::string_view line, std::uint64_t start, std::uint64_t end);
    void startStatement(Span& statement, std::string_view line, std::uint64_t start, std::uint64_t end);
    void watchNode(std::string_view line, bool setAttr);
    void startList();

    EdgeNumbers numbers_;
    std::uint64_t lines_ = 0;  // lines added; every line of the stream in addLine()'s use
    bool inBlock_ = false;
    bool blockRead_ = false;
    std::uint64_t lastBlockEnd_ = 0;
    std::uint64_t lastBlockLine_ = 0;
    Span markedStatement_;
    Span looseStatement_;
    Span* open_ = nullptr;  // the statement whose continuation lines may follow
    Node node_;             // the node being read
    SceneMeshNode listNode_;  // and the node of the edge list
    std::uint64_t listSerial_ = 0;
    bool listSet_ = false;
    std::uint64_t nodes_ = 0;
};

}  // namespace creases
