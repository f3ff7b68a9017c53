// The scene side of a crease transfer, on text in memory: the lines of a
// Maya ASCII scene read as they go by, node by node, for the edge numbers of
// the crease edges and the place of the new crease statement. It knows
// nothing of files or threads: SceneRewrite.cpp feeds it a scene and writes
// the result.
//
// Nodes. A node's lines run from a line that begins with "createNode " (or
// "select ", which makes another node current) to the line before the next
// such line; the lines before the first such line form a node of their own.
// Every statement belongs to its node: other nodes' attributes of the same
// short names (a `.cd` cache folder, `.ed` reference edits) are never read
// as a mesh's edges or creases.
//
// The addressed node. By default the node of the last line holding both
// "setAttr -s" and ".ed" (an edge-count line), which starts the edge list.
// A scene without any edge-count line (Maya always writes one; scripts may
// not) is read as one node, as this library read every scene before it read
// them by node: its edge blocks and its crease statement count wherever they
// stand, from the first line to the last. A caller may address a node by its
// number instead (see SceneNode::ordinal): its edge list then starts at its
// last edge-count line, or its first line.
//
// Edge lists. From the edge list's start to the end of its node, every line
// holding ".ed[" starts an edge block whose numbers follow the attribute
// name's closing quote, run on over the following lines and end at the
// statement's ";" or at the first text that is no number (Maya wraps the
// triples over continuation lines, the first ones on the setAttr line). Each
// complete triple (vertex, vertex, flag) is one scene edge; edges are
// numbered from 0 across all blocks, and an edge listed twice, in either
// vertex order, keeps the number of its first listing.
//
// The crease statement replaced is the addressed node's last one marked by
// two blanks and a tab before `setAttr ".cd"`, as older files of this
// library have it; without that marker, the node's last line that begins,
// after blanks and tabs, with `setAttr ".cd"` (Maya's own, and this
// library's output), wherever it stands in the node. A statement runs from
// that line through the first line ending in ";", over continuation lines
// that hold only numbers, blanks and tabs; a line with anything else ends it
// before that line. A line of the edge list (edge count or edge block) never
// starts a crease statement. Without a crease statement the new one goes
// right after the node's last edge block.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "maya/CreasePairs.h"
#include "maya/EdgeListPart.h"
#include "maya/EdgeNumbers.h"
#include "mesh/EdgeSet.h"

namespace maya {

// Places are positions in the stream of lines a scan is given (the scene
// file's bytes, as the crease transfer feeds it).
struct StatementSpan {
    bool set = false;
    std::uint64_t from = 0, to = 0;
    std::int64_t announced = -1;  // the count after "Index_Data Edge"; -1 without one
    CreasePairs pairs;            // when the scan reads statements
};

// One node of a scene, as far as a crease transfer cares.
struct SceneNode {
    std::uint64_t ordinal = 0;            // 0 for the lines before the first node line, then one a node line
    std::uint64_t start = 0;              // the position of its first line
    bool mesh = false;                    // made by `createNode mesh`
    std::string name, parent;             // its createNode line's -n and -p values
    std::int64_t vertices = -1;           // `setAttr -s N ".vt..."`; -1 when unstated
    std::int64_t edges = -1;              // the last `setAttr -s N ".ed..."`; -1 when unstated
    bool intermediate = false;            // `setAttr ".io" yes`: an intermediate object (a deformer's original)
    bool edgeList = false;                // holds an edge-count line or an edge block
    std::uint64_t faceList = UINT64_MAX;  // the position of its first face block's line; UINT64_MAX: none
    StatementSpan marked, loose;          // its last marked and last plain crease statement

    const StatementSpan& statement() const { return marked.set ? marked : loose; }
};

// Where the new crease statement goes: over the old statement's bytes
// [from, to), or (from == to) at the end of the last edge block.
struct StatementPlace {
    enum class Kind { None, Replaced, Inserted };
    Kind kind = Kind::None;
    std::uint64_t from = 0, to = 0;
    std::int64_t announced = -1;  // Replaced: what the old statement announced
};

class SceneScan {
public:
    // `targetNode` -1 addresses the node the edge-count lines say (see
    // above). With `readStatements`, crease statements' pairs are read too.
    explicit SceneScan(const mesh::EdgeSet& creases, std::int64_t targetNode = -1, bool readStatements = false)
        : numbers_(creases),
          target_(targetNode),
          readStatements_(readStatements),
          inAddressed_(targetNode <= 0),
          addressedSeen_(targetNode <= 0),
          wholeFile_(targetNode < 0) {}

    // A run of whole lines (each with its LF, but the scene's last line),
    // which stands at position `at` of the stream. Only the lines that may
    // matter are looked at: those of an edge block or statement being read,
    // and those that hold "t" or "[" (see NextMarkedLine).
    void addLines(std::string_view run, std::uint64_t at);

    // One line without its line end, which stands at [start, end) of the
    // stream (for a stream whose line ends change on the way).
    void addLine(std::string_view line, std::uint64_t start, std::uint64_t end);

    // Hands every triple of the addressed edge list to `flags` too (set
    // before the first line).
    void watchFlags(EdgeFlags* flags) {
        flags_ = flags;
        numbers_.watchFlags(flags);
        if (flags_) flags_->restart();
    }

    // Lets `split` read a stretch of each large edge list beside the scan
    // (see EdgeListPart): where the scan then reaches the stretch's first
    // line with no block and no statement open, reading the addressed list,
    // it takes what the stretch read and goes on after it; anywhere else it
    // reads the stretch's lines itself. Set before the first line (and
    // null once the scan is done).
    void readEdgeListsWith(EdgeListSplit* split) {
        split_ = split;
        partFrom_ = UINT64_MAX;  // a stretch asked of another split is not looked for
    }

    // Calls `ended` with every node as its last line has gone by; finish()
    // ends the last one.
    void watchNodes(std::function<void(const SceneNode&)> ended) { ended_ = std::move(ended); }
    // For a listing of the nodes alone: edge blocks' numbers are passed over
    // as every line without "t" or "[" is, not read (creaseNumbers(),
    // edgeCount(), listed() and place() then know nothing of them).
    void passOverEdgeNumbers() { numbersWanted_ = false; }
    void finish();

    StatementPlace place() const;

    // The crease edges' numbers, ascending, in the edge list read.
    const AscendingNumbers& creaseNumbers() const { return numbers_.numbers(); }
    // Edges numbered in that edge list.
    std::int64_t edgeCount() const { return numbers_.count(); }
    // Whether a crease edge is in it.
    bool listed(mesh::Edge e) const { return numbers_.listed(e); }
    // The addressed node; an empty one (no statement, ordinal -1 aside)
    // when the targeted node was never reached.
    const SceneNode& addressed() const { return wholeFile_ ? file_ : inAddressed_ ? current_ : addressed_; }
    bool reachedTarget() const { return addressedSeen_; }
    // Whether the addressed edge list was read in part beside the scan.
    bool tookPart() const { return tookPart_; }
    // The end of the last stretch taken from beside: the lines before it
    // need not be fed (0: none taken).
    std::uint64_t skipTo() const { return skipTo_; }

private:
    void add(std::string_view line, std::uint64_t start, std::uint64_t end);
    void startNode(std::string_view line, std::uint64_t start);
    void startList();
    bool takePart();
    void startStatement(StatementSpan& statement, std::string_view line, std::uint64_t start, std::uint64_t end);
    void endNode();

    EdgeNumbers numbers_;
    EdgeFlags* flags_ = nullptr;
    std::int64_t target_;
    bool readStatements_;
    bool inAddressed_;     // the node being read is the addressed one
    bool addressedSeen_;   // the addressed node was reached
    SceneNode current_;    // the node being read
    SceneNode addressed_;  // the addressed node, once it has ended
    bool wholeFile_;       // no edge-count line yet: the whole scene is addressed, as one node
    SceneNode file_;       // that node: the last marked and plain statements of the nodes ended so far
    bool inBlock_ = false;
    bool numbersWanted_ = true;
    bool blockRead_ = false;
    std::uint64_t lastBlockEnd_ = 0;
    StatementSpan* open_ = nullptr;  // the statement whose continuation lines may follow
    EdgeListSplit* split_ = nullptr;
    std::uint64_t partFrom_ = UINT64_MAX;  // where the stretch read beside begins
    std::uint64_t skipTo_ = 0;             // the end of a stretch taken: its lines are passed over
    bool tookPart_ = false;                // in the list being read
    std::function<void(const SceneNode&)> ended_;
};

}  // namespace maya
