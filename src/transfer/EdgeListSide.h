// A stretch of a large edge list read on a second thread while the scan of
// the scene reads up to it (see maya::EdgeListPart), so that two processors
// share the numbers of the list, which are most of a scan's work. The
// stretch begins at a block near the estimated middle of the list and runs
// to the list's end; the scan takes it where it reaches its first line as
// the stretch assumed, and reads every line itself anywhere else.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "maya/EdgeListPart.h"

#include "mesh/EdgeSmoothing.h"
#include "text/TextRules.h"
#include "transfer/SideWork.h"

namespace transfer {

struct EdgeListSchedule {
    std::int64_t from;      // lists announced to hold this many edges or more are shared
    std::uint64_t at = 0;   // the stretch is looked for this many bytes into the list; 0: near its middle
    bool ownThread = true;  // false: read when the scan takes it, on the scan's thread
    std::uint64_t passOverFrom = UINT64_MAX;  // see CreaseSchedule::passOverFrom
};

class EdgeListSide final : public maya::EdgeListSplit {
public:
    EdgeListSide(std::string scenePath, text::TextRules rules, const mesh::EdgeSmoothing* smoothing, bool listHard,
                 const EdgeListSchedule& schedule);

    std::uint64_t listStarts(std::uint64_t at, std::int64_t edges, std::int64_t vertices,
                             const maya::EdgeNumbers& numbers) override;
    const maya::EdgeListPart* take() override;
    void drop() override;

private:
    std::string path_;
    text::TextRules rules_;
    const mesh::EdgeSmoothing* smoothing_;
    bool listHard_;
    EdgeListSchedule schedule_;
    std::unique_ptr<maya::EdgeListPart> part_;
    std::unique_ptr<SideWork> side_;  // ends before part_ goes
};

}  // namespace transfer
