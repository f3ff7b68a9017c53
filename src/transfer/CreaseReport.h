// A transfer from a mesh into a scene as a caller that shows it to people
// asks for it (CreaseRequest) and what it found and did (CreaseReport): the
// crease statement, the edges' hard and soft flags, or both in one rewrite.
// The export asks for the creases alone, with no report, and runs the same
// code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/FileReplacer.h"
#include "maya/EdgeFlags.h"
#include "mesh/EdgeSet.h"
#include "platform/Platform.h"
#include "text/TextRules.h"

namespace transfer {

struct CreaseReport;

// Where the edges' hard and soft flags come from.
enum class HardEdges {
    None,             // they are not written
    Auto,             // the smoothing groups where the mesh has one, else the normals
    SmoothingGroups,  // the mesh's smoothing group lines
    Normals,          // the normals its faces' corners name
};

struct CreaseRequest {
    std::string meshPath, scenePath;
    char groupChar = 'g';                          // 'g': faces grouped by group lines; 's': by smoothing group lines
    text::TextRules rules = platform::kTextRules;  // how both files' bytes make lines
    bool dryRun = false;                           // read the scene only: no file is written or created
    bool listEdges = false;                        // fill the report's writtenEdges and droppedEdges
    // The node to write into, by its number (SceneMesh::node); -1 for the
    // one GetCreases writes into (the node of the last edge list).
    std::int64_t meshNode = -1;
    // The crease value written for every crease edge: a non-negative
    // decimal number, as text.
    std::string value = "1000";
    // Keep the crease edges the node's statement already lists, with their
    // values; a new crease edge wins on an edge both have.
    bool keep = false;
    // Asked once the scene is read and the new statement's place is known,
    // before the scene is replaced; answering false leaves the scene as it
    // was (the report says stopped). Not asked in a dry run.
    std::function<bool(const CreaseReport&)> proceed;
    // Whether the crease statement is written; and the flags, from where.
    bool creases = true;
    HardEdges hardEdges = HardEdges::None;
};

struct CreaseReport {
    // The mesh.
    bool meshRead = false;          // read to its end (the transfer went on to the scene)
    int groupCount = 0;             // distinct group lines
    std::int64_t meshVertices = 0;  // vertex lines ("v" + blank)
    std::int64_t meshFaces = 0;     // face lines ("f")
    std::size_t creaseEdges = 0;    // edges where groups meet, and the open border

    // The scene, once it was read.
    bool sceneRead = false;
    std::string meshNode;             // the `createNode mesh -n "..."` the edge list belongs to; "" when none
    std::string meshParent;           // its `-p "..."`; "" when none
    std::int64_t node = -1;           // that node's number (SceneMesh::node)
    bool intermediate = false;        // it is an intermediate object (`setAttr ".io" yes`)
    std::int64_t sceneVertices = -1;  // its `setAttr -s N ".vt..."` count; -1 when unstated
    std::int64_t sceneEdges = 0;      // edges numbered in the edge list
    std::size_t written = 0;          // crease edges the edge list holds; the others are dropped

    enum class Placement { None, Replaced, Inserted };
    Placement placement = Placement::None;
    // Lines counted from 1. Replaced: the old statement's first and last
    // line. Inserted: the line the new statement follows (both the same).
    std::uint64_t firstLine = 0, lastLine = 0;
    std::int64_t oldEdges = -1;          // Replaced: the count the old statement announced; -1 without one
    std::size_t oldPairs = 0;            // Replaced: the (edge, value) pairs it listed
    std::size_t oldCreased = 0;          // of them, those whose value is not 0
    std::vector<std::string> oldValues;  // their distinct values, in the order they first come
    std::size_t kept = 0;                // with keep: old pairs written again (not replaced by a new edge)
    std::size_t statementPairs = 0;      // the pairs the new statement lists

    std::vector<mesh::Edge> writtenEdges, droppedEdges;  // with listEdges, in no particular order
    bool stopped = false;                                // proceed answered false: nothing was written
    bool upToDate = false;                               // the scene held the new content already: it was left alone

    // Why, for words (set where the scene's result is decided).
    bool mayaHeader = false;  // the scene's first line begins with "//Maya ASCII"
    int sceneError = 0;       // errno of a scene that cannot be opened or read (0: cut short by 0x1A)
    files::WriteFailure writeFailure = files::WriteFailure::None;  // how the scene's replacement failed
    int writeError = 0;                                            // and its errno, where it has one
    bool inPlace = false;             // the scene's folder cannot be written: the scene is copied over in
                                      // place (see files::FileReplacer); known before proceed is asked
                                      // (a dry run: would be)
    bool cloned = false;              // the scene's replacement began as a clone of the scene: only what
                                      // differs from it was written (never in a dry run)
    bool edgeListInTwoParts = false;  // the addressed edge list's later part was read by a second thread

    // The hard edges, when asked for.
    HardEdges hardEdgesFrom = HardEdges::None;  // the source read (for Auto, the one it chose)
    bool meshSmoothingGroups = false;           // the mesh has a smoothing group line other than "s off", "s 0"
    bool meshNormals = false;                   // a face corner of the mesh names a normal
    maya::FlagCounts flags;                     // the edge list's flags, before and after
    bool edgeByEdge = false;                    // the mesh's edges and the scene's differ: decided one by one
    bool sizeKept = false;                      // the scene keeps its size (only flag digits change)
    std::vector<mesh::Edge> hardEdges;          // with listEdges: the edges whose flag is hard once rewritten
};

}  // namespace transfer
