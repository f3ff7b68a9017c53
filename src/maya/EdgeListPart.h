// A stretch of a large edge list read on its own, beside the scan of the
// scene, so that two processors share the list's numbers. The stretch runs
// from the first line of an edge block up to the first line that a scan
// would do more with than go on with the list or pass over:
// - block lines that begin with `setAttr ".ed[` and hold nothing else a
//   scan looks for, and the block's lines of numbers, without a "t" or a
//   "[";
// - once a block has ended, lines that a scan passes over (no edge block,
//   node, edge or vertex count, intermediate flag or crease statement), the
//   first face block's line noted as the scan notes it.
// So a scan that reaches the stretch's first line with no block and no
// statement open, reading the addressed list, may take what the stretch
// read instead of reading its lines (SceneScan::readEdgeListsWith). Maya
// writes a large list as blocks of 166 edges, each ended by its ";", then
// the node's face list: a stretch then runs to the crease statement or the
// next node. On text in memory, like the scan; the caller reads the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "maya/EdgeFlags.h"
#include "maya/EdgeNumbers.h"
#include "mesh/EdgeSet.h"
#include "mesh/EdgeSmoothing.h"

namespace maya {

class EdgeListPart {
public:
    // The scan's numbers, whose crease edges are numbered here too (they
    // must outlive the part), and the smoothing that gives the flags (null:
    // no flags read).
    EdgeListPart(const EdgeNumbers& scanNumbers, const mesh::EdgeSmoothing* smoothing, bool listHard,
                 std::uint64_t from);

    // A run of whole lines from `from` on, at position `at` (as FeedScene
    // gives them). False once the stretch has ended: read no more.
    bool addLines(std::string_view run, std::uint64_t at);
    // Reading stopped before the stretch ended (asked to stop, the file
    // could not be read): nothing of it may be used.
    void abandon() { abandoned_ = true; }

    // Whether a scan may take it: a block or more, the last one ended.
    bool usable() const { return !abandoned_ && blocks_ > 0 && !inBlock_; }
    std::uint64_t from() const { return from_; }
    // The start of the first line not in the stretch.
    std::uint64_t to() const { return to_; }
    // The end of its last line of numbers (see SceneScan's lastBlockEnd_).
    std::uint64_t lastBlockEnd() const { return lastBlockEnd_; }
    // The start of its first face block's line; UINT64_MAX: none.
    std::uint64_t faceList() const { return faceList_; }
    const EdgeNumbers& numbers() const { return numbers_; }
    // Null without flags.
    const EdgeFlags* flags() const { return flags_.get(); }
    const std::vector<mesh::Edge>& hard() const { return hard_; }

private:
    // `marked`: the line holds a "t" or a "[".
    bool takeLine(std::string_view line, std::uint64_t start, std::uint64_t end, bool marked);

    EdgeNumbers numbers_;
    std::unique_ptr<EdgeFlags> flags_;
    std::vector<mesh::Edge> hard_;
    std::uint64_t from_, to_;
    std::uint64_t lastBlockEnd_ = 0;
    std::uint64_t faceList_ = UINT64_MAX;
    std::uint64_t blocks_ = 0;
    bool inBlock_ = false;
    bool ended_ = false;
    bool abandoned_ = false;
};

// What a scan does with a line outside a block and a statement, besides
// the edge blocks' start (IsPlainBlockStart): passes over it, notes it as a
// face block's, or anything else.
enum class LineUse { None, FaceList, Other };
LineUse LineAfterBlocks(std::string_view line);

// Whether the scan would take the line (not in a block) for the start of an
// edge block and nothing else: `setAttr ".ed[` after blanks and tabs, the
// attribute's closing quote, no edge count, node, vertex count, face list or
// intermediate flag.
bool IsPlainBlockStart(std::string_view line);

// Where a stretch may begin in `window`, the scene's bytes at `at`: the
// first whole line after the window's first LF that is a plain block start
// right after a line that ends a statement. UINT64_MAX where none comes
// before a line that is neither a block start nor numbers.
std::uint64_t PartStart(std::string_view window, std::uint64_t at);

// What a scan asks of whoever reads stretches of its edge lists beside it.
class EdgeListSplit {
public:
    virtual ~EdgeListSplit() = default;
    // An edge list starts at `at` (after its edge-count line), announced to
    // hold `edges` edges of a mesh of `vertices` vertices (-1: unstated),
    // its crease edges numbered in `numbers`, which outlive any stretch.
    // Answers where a stretch of it begins that is being read (UINT64_MAX:
    // none); any stretch of an earlier list is dropped.
    virtual std::uint64_t listStarts(std::uint64_t at, std::int64_t edges, std::int64_t vertices,
                                     const EdgeNumbers& numbers) = 0;
    // The stretch, once read (null where it could not be); the scan has
    // reached its first line.
    virtual const EdgeListPart* take() = 0;
    // The stretch is not wanted.
    virtual void drop() = 0;
};

}  // namespace maya
