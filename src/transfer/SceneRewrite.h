// The rewrite of a scene file with a new crease statement, new hard-edge
// flags, or both, in three steps: copy (the scene's runs of lines into its
// replacement, with the line ends the text rules write), stream (the scene
// fed to a SceneScan, and copied as it goes where it was not copied ahead;
// the flags that change written in their place from each run as it is
// read, where the copy keeps the scene's places; a large edge list's later
// half read on a second thread meanwhile, see EdgeListSide), splice (the flags left
// to change changed in their place, the new statement put in at the place
// the scan found). The scan's places are positions in
// the scene file; under the Windows rules the copy's lie further on, by the
// CRs it gave lone LFs. Whether the copy is made ahead, while the mesh is
// still being read, is the caller's choice; see CreaseTransfer.cpp.
//
// Where the scene's file system clones files, the replacement starts as a
// clone of the scene instead (cloneScene()): nothing is copied, the scan
// reads the scene alone, and the clone is written only where it differs
// from the copy: from the first byte a copy would change (under the Windows
// rules, a lone LF), the flag digits that change, and from the statement's
// place on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "answers/Answers.h"
#include "files/FileReplacer.h"
#include "files/LineIndex.h"
#include "maya/CreaseStatement.h"
#include "maya/EdgeFlags.h"
#include "mesh/EdgeSet.h"
#include "mesh/EdgeSmoothing.h"
#include "text/LineEnds.h"
#include "text/TextRules.h"
#include "transfer/CreaseReport.h"
#include "transfer/EdgeListSide.h"

namespace maya {
class SceneScan;
}

namespace transfer {

// The hard-edge flags a rewrite writes: the mesh's answers, and where they
// do not hold for the scene's edges (see mesh::EdgeSmoothing), how to find
// them edge by edge: `exactly` reads the mesh again for the edges given.
struct FlagSource {
    const mesh::EdgeSmoothing* smoothing = nullptr;
    std::function<bool(mesh::EdgeSet sceneEdges, mesh::EdgeSmoothing& answers)> exactly;
};

class SceneRewrite {
public:
    // With `countLines`, line numbers are found for a report.
    SceneRewrite(const char* scenePath, text::TextRules rules, bool countLines);
    SceneRewrite(const SceneRewrite&) = delete;
    SceneRewrite& operator=(const SceneRewrite&) = delete;

    // Makes the scene's replacement a clone of the scene where its file
    // system can, and answers whether it did; then nothing is to be copied
    // ahead. Where it cannot, the replacement is made as ever, empty. Only
    // for a regular file, before anything else.
    bool cloneScene();

    // Lets a second thread read a stretch of each large edge list while the
    // scan reads up to it (see EdgeListSide); by default no list is shared.
    void shareEdgeLists(const EdgeListSchedule& schedule) { edgeLists_ = schedule; }

    // Copies the scene into its replacement, a run of lines at a time while
    // `more` answers true. Only for a regular file (it is read twice).
    void copyAhead(const std::function<bool()>& more);

    // Writes the new statement for `creaseEdges` in place of the old one
    // (unless the request asks for no creases), and with `flags` the edge
    // list's flags; every other byte passes through. Answers Done when the
    // scene was rewritten (or held what it would be rewritten to), Failed
    // when it cannot be opened or read, NoEdgeList when it has neither an
    // edge list nor a crease statement (for flags alone: no edge list; the
    // file is left as it was), and CannotWrite when it cannot be written
    // (left as it was). Uses the copy made ahead, if any. With a request,
    // does what it asks (a dry run reads the scene and probes its
    // replacement); with a report, fills in what the scene held.
    answers::Status finish(const mesh::EdgeSet& creaseEdges, const CreaseRequest* request = nullptr,
                           CreaseReport* report = nullptr, const FlagSource* flags = nullptr);

private:
    bool openOut();
    bool copy(std::string_view run, std::uint64_t at);
    void put(std::string_view run);
    answers::Status completeClone(CreaseReport* report);
    answers::Status stream(maya::SceneScan& scan, CreaseReport* report);
    answers::Status dryRun(maya::SceneScan& scan, CreaseReport* report);
    answers::Status probe(maya::SceneScan& scan, const mesh::EdgeSet& creaseEdges, const CreaseRequest& request,
                          CreaseReport* report);
    answers::Status checkFlags(std::int64_t node, const FlagSource& source, CreaseReport* report);
    answers::Status rescan(std::int64_t node, maya::EdgeFlags& flags, CreaseReport* report) const;
    answers::Status splice(maya::SceneScan& scan, const mesh::EdgeSet& creaseEdges, const CreaseRequest* request,
                           CreaseReport* report);
    void writeFreshFlags(std::string_view run, std::uint64_t at);
    maya::AscendingNumbers flagsLeft() const;
    bool writeFlags(const maya::AscendingNumbers& changes);
    void fillReport(const maya::SceneScan& scan, const mesh::EdgeSet& creaseEdges, const maya::KeptCreases& kept,
                    bool listEdges, CreaseReport& report) const;
    bool reread(std::uint64_t from, std::size_t size, char* into) const;
    std::uint64_t outputAt(std::uint64_t p) const;

    std::string path_;
    text::TextRules rules_;
    bool countLines_;
    EdgeListSchedule edgeLists_{INT64_MAX};
    files::FileReplacer out_;
    files::LineIndex lines_;             // with countLines_: the scene's line ends, counted as it went by
    text::LineEndShift shift_;           // under the Windows rules: where the copy's runs went
    std::unique_ptr<char[]> converted_;  // a run with its line ends as the Windows rules write them
    std::size_t room_ = 0;
    bool copied_ = false;                          // copied ahead (or tried to)
    bool opened_ = false;                          // its replacement was asked for
    bool outOpened_ = false;                       // its replacement could be made
    bool cloned_ = false;                          // as a clone of the scene
    std::uint64_t firstLoneLf_ = UINT64_MAX;       // cloned, Windows rules: the first LF without its CR
    std::uint64_t textEnd_ = 0;                    // cloned: where the scene's text ends (a 0x1A may end it early)
    std::uint64_t keptPrefix_ = 0;                 // cloned: the scene's bytes the copy holds as they are
    bool shifted_ = false;                         // cloned, Windows rules: written on from keptPrefix_
    bool copyWhole_ = false;                       // the copy ahead read the scene to its end
    bool lastLineEnded_ = true;                    // the copy ahead found the scene's last line with its LF
    std::uint64_t copySize_ = 0;                   // a dry run: the size of the scene's copy
    std::unique_ptr<maya::EdgeFlags> flags_;       // with flags: the edge list's, as the answers give them
    maya::AscendingNumbers written_;               // the flags turned in the replacement as the scene went by
    std::vector<char> stretch_;                    // a stretch of a run with its flags turned
    std::vector<mesh::Edge>* hardList_ = nullptr;  // where the hard edges are listed, when they are
    mesh::EdgeSmoothing exact_;                    // the answers found edge by edge, where the mesh's did not hold
};

}  // namespace transfer
