// How many times each edge was met: the faces of a mesh whose every edge
// counts on its own (faces without smoothing), or the edges of one reading
// added into another's. A flat hash table like EdgeSet, without removal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mesh/EdgeSet.h"

namespace mesh {

class EdgeCounter {
public:
    // Adds `count` to the edge's count (an absent edge counts 0).
    void add(Edge e, std::uint32_t count = 1) {
        if (size_ >= slots_.size() / 2) grow();
        std::size_t i = home(e);
        while (slots_[i] != e && slots_[i] != kEmpty) i = next(i);
        if (slots_[i] == kEmpty) {
            slots_[i] = e;
            ++size_;
        }
        // A count stops at its largest value rather than wrap round.
        const std::uint64_t sum = std::uint64_t(counts_[i]) + count;
        counts_[i] = sum > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(sum);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    template <class Visit>
    void forEach(Visit&& visit) const {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i] != kEmpty) visit(slots_[i], counts_[i]);
    }

private:
    static constexpr Edge kEmpty = 0x7FFFFFFF80000000ull;  // no edge: MakeEdge puts the smaller first

    std::size_t home(Edge e) const {
        return static_cast<std::size_t>((((e * 0x9E3779B97F4A7C15ull) >> 32) * slots_.size()) >> 32);
    }
    std::size_t next(std::size_t i) const { return ++i == slots_.size() ? 0 : i; }

    void grow() {
        std::vector<Edge> oldSlots;
        std::vector<std::uint32_t> oldCounts;
        oldSlots.swap(slots_);
        oldCounts.swap(counts_);
        const std::size_t size = oldSlots.empty() ? 16 : oldSlots.size() * 2;
        slots_.assign(size, kEmpty);
        counts_.assign(size, 0);
        for (std::size_t j = 0; j < oldSlots.size(); ++j) {
            if (oldSlots[j] == kEmpty) continue;
            std::size_t i = home(oldSlots[j]);
            while (slots_[i] != kEmpty) i = next(i);
            slots_[i] = oldSlots[j];
            counts_[i] = oldCounts[j];
        }
    }

    std::vector<Edge> slots_;
    std::vector<std::uint32_t> counts_;
    std::size_t size_ = 0;
};

}  // namespace mesh
