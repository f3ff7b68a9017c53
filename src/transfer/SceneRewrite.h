// The rewrite of a scene file with a new crease statement: the file fed to
// a SceneScan, its bytes copied into the replacement, the statement spliced
// in at the place the scan found. Whether the copy is made ahead (while the
// mesh is still being read) is the caller's choice; see CreaseTransfer.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "transfer/CreaseReport.h"
#include "mesh/EdgeSet.h"
#include "files/FileReplacer.h"
#include "files/LineIndex.h"
#include "text/LineEnds.h"

namespace files {
class TextReader;
}

namespace maya {
class SceneScan;
}

namespace transfer {

class SceneRewrite {
public:
    // With `countLines`, line numbers are found for a report.
    SceneRewrite(const char* scenePath, bool countLines);
    SceneRewrite(const SceneRewrite&) = delete;
    SceneRewrite& operator=(const SceneRewrite&) = delete;

    // Copies the scene into its replacement, a chunk at a time while `more`
    // answers true: its bytes as they are, or under the Windows rules with
    // the line ends a text-mode writer gives them. Only for a regular file
    // (it is read twice).
    void copyAhead(const std::function<bool()>& more);

    // Writes the new statement for `creaseEdges` in place of the old one;
    // every other line passes through. Answers `groupCount` when the scene
    // was rewritten, PELLANDO_FAILED when it cannot be opened or read,
    // PELLANDO_NO_EDGE_LIST when it has neither an edge list nor a crease
    // statement (the file is left as it was), and PELLANDO_CANNOT_WRITE when
    // it cannot be written (left as it was). Uses the copy made ahead, if
    // any. With a request, does what it asks (a dry run only reads the
    // scene); with a report, fills in what the scene held.
    float finish(const mesh::EdgeSet& creaseEdges, int groupCount, const CreaseRequest* request = nullptr,
                 CreaseReport* report = nullptr);

private:
    float scanOnly(maya::SceneScan& scan, const mesh::EdgeSet& creaseEdges, int groupCount, const CreaseRequest& request,
                   CreaseReport* report);
    float rewrite(maya::SceneScan& scan, const mesh::EdgeSet& creaseEdges, int groupCount, const CreaseRequest* request,
                  CreaseReport* report);
    void copyAsWindowsText(const std::function<bool()>& more);
    bool scanInRuns(files::TextReader& scene, maya::SceneScan& scan, bool countLines, std::uint64_t* size = nullptr);
    bool reread(std::uint64_t from, std::size_t size, char* into) const;
    std::uint64_t outputAt(std::uint64_t p) const;

    std::string path_;
    bool countLines_;
    files::FileReplacer out_;
    files::LineIndex lines_;  // with countLines_, where every line was not looked at
    text::LineEndShift shift_;  // under the Windows rules: where the copy's bytes went
    bool copied_ = false, outOpened_ = false, copyRead_ = false;
};

}  // namespace transfer
