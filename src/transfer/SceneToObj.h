// A scene's mesh node written as an OBJ file: the way back from a Maya
// ASCII scene to a mesh, its creases as groups and its hard edges as
// smoothing groups, so that a crease transfer (and a hard-edge transfer) of
// that OBJ file into the scene sets the same edges again.
//
// The OBJ file holds, in order: a comment naming the mesh; a `v` line a
// vertex, in the node's vertex order (its position plus its tweak); with
// UVs, a `vt` line for each UV of UV set 0; then the faces in the node's
// face order, each as the loop of its corners' vertices (`f v ...`, or with
// UVs `f v/vt ...` where the face has a UV at every corner). Before a face:
// - groups: `g crease_region_N` where its region changes. Regions are the
//   faces joined across every edge that is not creased (value above 0),
//   numbered from 1 in the order of their first faces;
// - smoothing: `s N` (or `s off`) where it changes. Smoothing regions are
//   the faces joined across soft edges of exactly two corners; a region of
//   one face (whose every shared edge is hard) is `s off`, the others are
//   numbered from 1 in the order of their first faces.
// OBJ has no holes: a face's holes are left out, and counted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "answers/Answers.h"
#include "files/FileReplacer.h"
#include "platform/Platform.h"
#include "text/TextRules.h"

namespace transfer {

// The end of the OBJ file's first line, "# PARENT|NAME, from a Maya ASCII
// scene": it tells a file written here from one written elsewhere.
constexpr const char kObjHeadEnd[] = ", from a Maya ASCII scene";

// Scenes from this size on are worked on by two threads at once: the node
// is read in two parts (ObjRequest::splitAt), its two kinds of regions are
// found and its faces put into text side by side.
constexpr std::uint64_t kTwoThreadsFrom = 8 << 20;

struct ObjRequest {
    std::string scenePath, objPath;
    // The mesh node, by its number as SceneScan counts nodes, and the names
    // its createNode line gives it.
    std::uint64_t meshNode = 0;
    std::string meshName, meshParent;
    // Where the node's first face block begins (maya::SceneMesh::faceListAt,
    // faceListLine): a second thread reads the node from there on while the
    // first reads up to it. Line 0: read in one part.
    std::uint64_t splitAt = UINT64_MAX, splitLine = 0;
    std::uint64_t twoThreadsFrom = kTwoThreadsFrom;  // scene bytes (0: always; UINT64_MAX: never)
    bool groups = true;                              // `g` lines for the regions creased edges bound
    bool smoothing = true;                           // `s` lines for the regions hard edges bound
    bool uvs = false;                                // `vt` lines and `v/vt` corners
    bool dryRun = false;                             // read and count; nothing is written or created
    text::TextRules rules = platform::kTextRules;
};

struct ObjReport {
    // Reading the scene.
    bool sceneRead = false;         // read to its end
    int readError = 0;              // why not: the system's error number (0: cut short by a 0x1A byte)
    bool meshRead = false;          // the node was reached and its statements make a mesh
    std::string problem;            // why not: what was wrong, for a broken node
    std::uint64_t problemLine = 0;  // where, counted from 1; 0 for the node as a whole
    std::uint64_t nodeLine = 0;     // the node's createNode line, counted from 1
    bool readInTwoParts = false;    // by two threads at once (see kTwoThreadsFrom)
    std::string historySource;      // the node that feeds it its geometry (connectAttr ... .i); "" when none
    std::string historyConnection;  // that connectAttr, without its flags

    // The mesh.
    std::uint64_t vertices = 0, edges = 0, faces = 0;
    std::uint64_t tweaked = 0;          // vertices with a tweak (.pt) added
    std::uint64_t uvs = 0;              // `vt` lines written (UV set 0), with uvs
    std::uint64_t facesWithoutUvs = 0;  // with uvs: faces written without, having no `mu 0`
    std::uint64_t holes = 0, facesWithHoles = 0;
    std::uint64_t creasedEdges = 0;  // edges with a crease value above 0
    std::vector<std::string> creaseValues;
    std::uint64_t hardEdges = 0;  // edges flagged hard

    // What was written of them.
    std::uint64_t regions = 0;              // crease regions (`g` names), with groups
    std::uint64_t creasesNotCarried = 0;    // creased edges no two regions meet at (nor the border)
    std::uint64_t borderEdges = 0;          // edges of one face: a crease transfer creases them
    std::uint64_t smoothingGroups = 0;      // `s N` numbers, with smoothing
    std::uint64_t facesSmoothingOff = 0;    // faces under `s off`
    std::uint64_t hardEdgesNotCarried = 0;  // hard edges of two faces inside one smoothing region
    std::uint64_t bytes = 0;                // of the OBJ file
    std::size_t meshMemory = 0;             // bytes held for the mesh

    // Writing the OBJ file.
    bool written = false;   // it was replaced
    bool upToDate = false;  // it held that content already: left alone
    bool inPlace = false;   // copied over in place: its folder cannot be written
    files::WriteFailure writeFailure = files::WriteFailure::None;
    int writeError = 0;
};

// Reads the node from the scene and writes (or, a dry run, probes) the OBJ
// file. Failed when the scene cannot be read or the node is broken (the
// report says which); CannotWrite when the OBJ file cannot be written.
// A node without faces gives Done with no file written and faces 0: the
// caller decides what that means.
answers::Status SceneToObj(const ObjRequest& request, ObjReport& report);

}  // namespace transfer
