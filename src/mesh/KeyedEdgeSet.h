// A set of (edge, key) pairs that faces toggle: a face's edge goes in with
// the key of its smoothing at that edge (for a mesh smoothed by normals, the
// normals its two corners name), and comes out again when another face
// uses the same edge with the same key. What stays is where smoothing
// breaks, and the open border. A flat hash table like EdgeSet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mesh/EdgeSet.h"

namespace mesh {

struct KeyedEdge {
    Edge edge;
    std::uint64_t key;
};

class KeyedEdgeSet {
public:
    // Inserts the pair when absent, removes it when present.
    void toggle(Edge e, std::uint64_t key);

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    template <class Visit>
    void forEach(Visit&& visit) const {
        for (const KeyedEdge& slot : slots_)
            if (slot.edge != kEmpty) visit(slot.edge, slot.key);
    }

private:
    static constexpr Edge kEmpty = 0x7FFFFFFF80000000ull;  // no edge: MakeEdge puts the smaller first

    std::size_t home(Edge e, std::uint64_t key) const {
        const std::uint64_t h = (e ^ (key * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(((h >> 32) * slots_.size()) >> 32);
    }
    std::size_t next(std::size_t i) const { return ++i == slots_.size() ? 0 : i; }
    void grow();
    void eraseAt(std::size_t slot);

    std::vector<KeyedEdge> slots_;
    std::size_t count_ = 0;
};

}  // namespace mesh
