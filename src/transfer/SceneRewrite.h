// The rewrite of a scene file with a new crease statement, in three steps:
// copy (the scene's runs of lines into its replacement, with the line ends
// the text rules write), stream (the scene fed to a SceneScan, and copied as
// it goes where it was not copied ahead), splice (the new statement put in
// at the place the scan found). The scan's places are positions in the
// scene file; under the Windows rules the copy's lie further on, by the CRs
// it gave lone LFs. Whether the copy is made ahead, while the mesh is still
// being read, is the caller's choice; see CreaseTransfer.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "answers/Answers.h"
#include "files/FileReplacer.h"
#include "files/LineIndex.h"
#include "maya/CreaseStatement.h"
#include "mesh/EdgeSet.h"
#include "text/LineEnds.h"
#include "text/TextRules.h"
#include "transfer/CreaseReport.h"

namespace maya {
class SceneScan;
}

namespace transfer {

class SceneRewrite {
public:
    // With `countLines`, line numbers are found for a report.
    SceneRewrite(const char* scenePath, text::TextRules rules, bool countLines);
    SceneRewrite(const SceneRewrite&) = delete;
    SceneRewrite& operator=(const SceneRewrite&) = delete;

    // Copies the scene into its replacement, a run of lines at a time while
    // `more` answers true. Only for a regular file (it is read twice).
    void copyAhead(const std::function<bool()>& more);

    // Writes the new statement for `creaseEdges` in place of the old one;
    // every other line passes through. Answers Done when the scene was
    // rewritten, Failed when it cannot be opened or read, NoEdgeList when it
    // has neither an edge list nor a crease statement (the file is left as it
    // was), and CannotWrite when it cannot be written (left as it was). Uses
    // the copy made ahead, if any. With a request, does what it asks (a dry
    // run reads the scene and probes its replacement); with a report, fills
    // in what the scene held.
    answers::Status finish(const mesh::EdgeSet& creaseEdges, const CreaseRequest* request = nullptr,
                           CreaseReport* report = nullptr);

private:
    bool copy(std::string_view run, std::uint64_t at);
    answers::Status stream(maya::SceneScan& scan, CreaseReport* report);
    answers::Status dryRun(maya::SceneScan& scan, const mesh::EdgeSet& creaseEdges, const CreaseRequest& request,
                           CreaseReport* report);
    answers::Status splice(maya::SceneScan& scan, const mesh::EdgeSet& creaseEdges, const CreaseRequest* request,
                           CreaseReport* report);
    void fillReport(const maya::SceneScan& scan, const mesh::EdgeSet& creaseEdges, const maya::KeptCreases& kept,
                    bool listEdges, CreaseReport& report) const;
    bool reread(std::uint64_t from, std::size_t size, char* into) const;
    std::uint64_t outputAt(std::uint64_t p) const;

    std::string path_;
    text::TextRules rules_;
    bool countLines_;
    files::FileReplacer out_;
    files::LineIndex lines_;             // with countLines_: the scene's line ends, counted as it went by
    text::LineEndShift shift_;           // under the Windows rules: where the copy's runs went
    std::unique_ptr<char[]> converted_;  // a run with its line ends as the Windows rules write them
    std::size_t room_ = 0;
    bool copied_ = false;        // copied ahead (or tried to)
    bool outOpened_ = false;     // its replacement could be made
    bool copyWhole_ = false;     // the copy ahead read the scene to its end
    bool lastLineEnded_ = true;  // the copy ahead found the scene's last line with its LF
};

}  // namespace transfer
