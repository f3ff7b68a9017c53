#include "transfer/EdgeListSide.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "files/TextReader.h"
#include "platform/Platform.h"

namespace transfer {

namespace {

// The bytes looked through for a block to begin at: Maya's blocks of 166
// edges take a few kilobytes.
constexpr std::size_t kLookFor = 64 << 10;

// The bytes a list of `edges` edges of a mesh of `vertices` vertices is
// likely to take as Maya writes it: two vertex numbers of about as many
// digits as the largest, a flag and three blanks a triple, and a little
// for the block lines and the continuation lines' tabs.
std::uint64_t ListBytes(std::int64_t edges, std::int64_t vertices) {
    std::uint64_t digits = 1;
    for (std::int64_t largest = vertices > 0 ? vertices - 1 : edges / 2; largest >= 10; largest /= 10) ++digits;
    return static_cast<std::uint64_t>(edges) * (2 * digits + 4) * 26 / 25;
}

// A byte that a stretch passes over after the list (the node's face list,
// as Maya writes it) costs about a sixteenth of what a byte of the list's
// numbers costs.
constexpr std::uint64_t kPassedOverShare = 16;

// Where the stretch beside is looked for: past the list's middle by half
// the work of what it passes over after the list, counted up to twice the
// list's bytes (a scene's other nodes, which end the stretch, may follow).
std::uint64_t StretchAt(const std::string& path, std::uint64_t at, std::int64_t edges, std::int64_t vertices) {
    const std::uint64_t list = ListBytes(edges, vertices);
    std::uint64_t size = 0;
    std::uint64_t after = 0;
    if (platform::RegularFileSize(path.c_str(), size) && size > at + list) after = std::min(size - at - list, 2 * list);
    return (list + after / kPassedOverShare) / 2;
}

}  // namespace

EdgeListSide::EdgeListSide(std::string scenePath, text::TextRules rules, const mesh::EdgeSmoothing* smoothing,
                           bool listHard, const EdgeListSchedule& schedule)
    : path_(std::move(scenePath)), rules_(rules), smoothing_(smoothing), listHard_(listHard), schedule_(schedule) {}

std::uint64_t EdgeListSide::listStarts(std::uint64_t at, std::int64_t edges, std::int64_t vertices,
                                       const maya::EdgeNumbers& numbers) {
    drop();
    // A part keeps its crease edges' slots in 32 bits: fewer than 2^32 of
    // them (shifted twice, which 32-bit builds allow too).
    if (edges < schedule_.from || (numbers.slotCount() >> 16) >> 16 != 0) return UINT64_MAX;
    const std::uint64_t lookAt = at + (schedule_.at ? schedule_.at : StretchAt(path_, at, edges, vertices));
    std::vector<char> window(kLookFor);
    const std::int64_t got = platform::ReadAt(path_, lookAt, window.size(), window.data());
    if (got <= 0) return UINT64_MAX;
    const std::uint64_t from = maya::PartStart(std::string_view(window.data(), static_cast<std::size_t>(got)), lookAt);
    if (from == UINT64_MAX) return UINT64_MAX;
    part_.reset(new maya::EdgeListPart(numbers, smoothing_, listHard_, from));
    maya::EdgeListPart* part = part_.get();
    side_.reset(new SideWork(
        [this, part](const SideWork& work) {
            const files::RunsRead read = files::ReadRuns(
                path_.c_str(), rules_,
                [&](std::string_view run, std::uint64_t runAt) {
                    return !work.stopping() && part->addLines(run, runAt);
                },
                part->from());
            // Cut short by a stop or a failure rather than by its own end.
            if (work.stopping() || read.failed) part->abandon();
        },
        schedule_.ownThread));
    return from;
}

const maya::EdgeListPart* EdgeListSide::take() {
    if (!side_) return nullptr;
    side_->wait();
    side_.reset();
    return part_.get();
}

void EdgeListSide::drop() {
    side_.reset();
    part_.reset();
}

}  // namespace transfer
