// One mesh node of a Maya ASCII scene read back as geometry, on text in
// memory: the lines of the scene go by in order, and the addressed node's
// statements are read into a MeshGeometry. It knows nothing of files.
//
// Nodes are counted as SceneScan counts them: a line that begins with
// "createNode " or "select " starts the next one, the lines before the first
// such line being node 0. In the addressed node, a statement begins at a line
// whose text (after blanks and tabs) begins with "setAttr" and ends with the
// first ";" outside a quoted string; its numbers may run on over any number
// of lines, as Maya wraps them, and its attributes may come in any order:
//
//   .vt[a:b]  positions, three numbers each      .pt[a:b]  tweaks, the same
//   .ed[a:b]  edges: vertex, vertex, flag         .cd       crease pairs
//   .fc[a:b]  -type "polyFaces": f N e..., h N e..., mu SET N uv..., mc SET N
//             ..., fc N ...                       .uvst[0].uvsp[a:b]  UVs
//
// Every other statement, and every other node, is passed over. Lines of the
// whole scene are also looked at for `connectAttr "SRC" "NODE.i"`, which
// feeds the node its geometry from construction history.
//
// A statement cut short, a record of the wrong shape, a block that holds
// more or fewer items than its range says, an edge number past the edge
// list, a face whose edges do not run end to start around it: the read
// fails, naming the line (counted from 1) and what was wrong there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "maya/MeshGeometry.h"

namespace maya {

class MeshReader {
public:
    // The node numbered `node` (see above), whose createNode line gives it
    // `name` and parent `parent` (for the history's connectAttr).
    MeshReader(std::uint64_t node, std::string name, std::string parent);
    // A reader of the same node's lines from line `fromLine` on, which
    // stands inside the node and begins a face block: the second part of a
    // large node, read at once beside the first (see takeTail).
    MeshReader(std::uint64_t node, std::string name, std::string parent, std::uint64_t fromLine);

    // A run of whole lines, each with its LF (the scene's last line may have
    // none), in the scene's order.
    void addLines(std::string_view run);
    // One line, without its LF.
    void addLine(std::string_view line);

    // After the last line: the checks that need the whole node.
    void finish();

    // This reader read the lines before `tail`'s first line and no more:
    // takes in what `tail` read, as if it had read on. False, with neither
    // changed, where the two parts would not give what one reading gives:
    // a part failed, this one stopped outside the node or inside a
    // statement, read a face block, or `tail` did not begin at one, read
    // positions, tweaks, edges or UVs, or a crease statement as this one
    // did. (Then read the node in one part.) After true, finish(): it checks
    // every face then.
    bool takeTail(MeshReader& tail);

    bool failed() const { return failed_; }
    const std::string& problem() const { return problem_; }     // what was wrong
    std::uint64_t problemLine() const { return problemLine_; }  // where, from 1; 0 for the node as a whole

    bool reached() const { return reached_; }  // the node's line went by
    std::uint64_t nodeLine() const { return nodeLine_; }
    // The node that feeds the mesh its geometry ("polyCube1"); "" when none.
    const std::string& historySource() const { return historySource_; }
    // Its line without the flags: `connectAttr "polyCube1.out" "pCubeShape1.i"`.
    const std::string& historyConnection() const { return historyConnection_; }
    bool hasFaceList() const { return faceList_; }

    MeshGeometry& geometry() { return mesh_; }
    const MeshGeometry& geometry() const { return mesh_; }

private:
    enum class Kind { None, Skip, Vertices, Tweaks, Edges, Faces, Uvs, Creases };
    enum class Record { None, Face, Hole, Uv, Colour, ColourIndex };

    void line(std::string_view text);
    void startStatement(const char* p, const char* end);
    void data(const char* p, const char* end);
    bool token(std::string_view word);
    void keep(std::string_view word);
    bool keepWhole(const char*& p, const char* end);
    void endStatement();
    bool number(std::string_view word, std::int32_t& value);
    bool decimal(std::string_view word, double& value);
    bool wholeRecord(const char*& p, const char* end);
    bool faceToken(std::string_view word);
    bool faceNumber(std::int32_t value);
    bool faceItem(std::int32_t value);
    bool edge();
    bool faceEnded();
    void checkFace(std::uint64_t face, std::uint64_t line);
    void connectAttr(std::string_view text);
    void fail(const std::string& what, std::uint64_t line);

    // What the statements read gave: bits of Kind, by attribute, with or
    // without a range (a count alone counts).
    static unsigned Bit(Kind kind) { return 1u << static_cast<unsigned>(kind); }

    std::uint64_t target_;
    std::string name_, parent_;
    MeshGeometry mesh_;

    std::uint64_t node_ = 0;
    std::uint64_t line_ = 0;
    bool inTarget_;
    bool reached_;
    std::uint64_t nodeLine_ = 0;
    bool failed_ = false;
    std::string problem_;
    std::uint64_t problemLine_ = 0;
    std::string historySource_, historyConnection_;
    bool faceList_ = false;
    unsigned read_ = 0;           // Bit()s of the attributes read
    std::uint64_t tailFrom_ = 0;  // a second part's first line; 0 for a reader from the scene's start
    bool tailAtFaces_ = false;    // that line began a face block

    // The statement being read.
    Kind kind_ = Kind::None;
    std::string attribute_;
    std::uint64_t statementLine_ = 0;
    std::int64_t first_ = 0, last_ = -1;  // its range; last_ < first_ without one
    std::int64_t index_ = 0;              // the next item's number
    int pending_ = 0;                     // numbers of the item being read
    double values_[3] = {0, 0, 0};
    std::int32_t ints_[3] = {0, 0, 0};
    // Creases: 0 "Index_Data", 1 "Edge", 2 the count, 3 an edge, 4 its value.
    int creaseStage_ = 0;
    std::int64_t creasePairs_ = 0;
    std::vector<std::pair<std::int32_t, double>> creaseValues_;
    // Faces.
    Record record_ = Record::None;
    int recordStage_ = 0;  // 0 the record's word; then its set (mu, mc), its count, its items
    std::int64_t remaining_ = 0;
    std::int32_t uvSet_ = 0;
    bool afterHole_ = false;                   // the record before was a hole: a `mu` that follows is the hole's
    std::uint64_t faceCorners_ = 0;            // corners of the last face
    std::uint64_t deferredFrom_ = UINT64_MAX;  // the first face read before its edges were all known
    std::int64_t blockFaces_ = 0;
};

}  // namespace maya
