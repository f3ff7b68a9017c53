#include "mesh/EdgeSmoothing.h"

#include <algorithm>
#include <utility>

namespace mesh {

EdgeSmoothing::EdgeSmoothing(EdgeSet edges, std::vector<FlagAnswer> bySlot, FlagAnswer absent, std::uint64_t meshSum,
                             bool exact)
    : edges_(std::move(edges)), bySlot_(std::move(bySlot)), absent_(absent), meshSum_(meshSum), exact_(exact) {
    // About 16 bits an edge, as a power of two of at least 2^16.
    std::size_t bits = std::size_t(1) << 16;
    while (bits < edges_.size() * 16 && filterShift_ > 32) {
        bits <<= 1;
        --filterShift_;
    }
    filter_.assign(bits / 64, 0);
    // The runs of vertex numbers: as many bits as the filter at most.
    std::uint64_t largest = 0;
    edges_.forEach([&largest](Edge e) { largest = std::max<std::uint64_t>(largest, e >> 32); });
    while ((largest >> runShift_) >= bits) ++runShift_;
    runCount_ = edges_.empty() ? 0 : (largest >> runShift_) + 1;
    runs_.assign((runCount_ + 63) / 64, 0);
    edges_.forEach([this](Edge e) {
        const std::size_t bit = static_cast<std::size_t>((e * 0xD6E8FEB86659FD93ull) >> filterShift_);
        filter_[bit / 64] |= std::uint64_t(1) << (bit % 64);
        const std::uint64_t run = (e >> 32) >> runShift_;
        runs_[run / 64] |= std::uint64_t(1) << (run % 64);
    });
}

}  // namespace mesh
