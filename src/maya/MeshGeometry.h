// One mesh node's geometry as a Maya ASCII scene holds it: vertex positions
// (and the tweaks Maya adds to them), the edge list with each edge's
// hard/soft flag, the faces as loops of signed edge numbers, UV set 0 and
// the crease values. Numbers that are written out again unchanged (positions,
// UVs) are kept as their text, so that nothing is lost to rounding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace maya {

// Texts kept one after another in one buffer, found by number; a number
// never given has none.
class TextTable {
public:
    static constexpr std::uint64_t kNone = UINT64_MAX;

    void resize(std::size_t count) {
        if (count > begin_.size()) {
            begin_.resize(count, kNone);
            length_.resize(count, 0);
        }
    }
    void reserve(std::size_t count, std::size_t bytes) {
        begin_.reserve(count);
        length_.reserve(count);
        text_.reserve(bytes);
    }
    // Starts the text of number `index` (replacing any before); append() adds to it.
    void start(std::size_t index) {
        if (index == begin_.size()) {  // the usual order: one after another
            begin_.push_back(kNone);
            length_.push_back(0);
        }
        resize(index + 1);
        begin_[index] = text_.size();
        length_[index] = 0;
        current_ = index;
    }
    void append(std::string_view piece) {
        text_.append(piece.data(), piece.size());
        length_[current_] += static_cast<std::uint32_t>(piece.size());
    }
    bool has(std::size_t index) const { return index < begin_.size() && begin_[index] != kNone; }
    std::string_view at(std::size_t index) const {
        return has(index) ? std::string_view(text_.data() + begin_[index], length_[index]) : std::string_view();
    }
    std::size_t size() const { return begin_.size(); }
    // Calls `each(data, bytes)` with each of its buffers.
    template <class Each>
    void eachBuffer(Each each) const {
        each(text_.data(), text_.capacity());
        each(begin_.data(), begin_.capacity() * sizeof(std::uint64_t));
        each(length_.data(), length_.capacity() * sizeof(std::uint32_t));
    }
    std::size_t bytes() const {
        return text_.capacity() + begin_.capacity() * sizeof(std::uint64_t) +
               length_.capacity() * sizeof(std::uint32_t);
    }

private:
    std::string text_;
    std::vector<std::uint64_t> begin_;
    std::vector<std::uint32_t> length_;
    std::size_t current_ = 0;
};

struct MeshGeometry {
    // Positions: "x y z" as the scene writes them, by vertex number.
    TextTable positions;
    std::int64_t vertexCount = -1;  // `setAttr -s N ".vt..."`; -1 when unstated
    // Tweaks (`.pt`), added to the positions of the same numbers.
    std::vector<float> tweaks;          // three a vertex, where tweaked
    std::vector<std::uint8_t> tweaked;  // 1 where a tweak was given
    std::size_t tweakCount = 0;         // vertices with a tweak given

    // Edges: two vertex numbers each, and the flag (0 hard, 1 soft).
    std::vector<std::int32_t> edgeVertices;
    std::vector<std::uint8_t> edgeFlags;
    std::vector<std::uint8_t> edgeSet;  // 1 where the edge list gave the edge
    std::int64_t edgeCount = -1;        // `setAttr -s N ".ed..."`; -1 when unstated

    // Faces: face f's corners are [faceStart[f], faceStart[f + 1]) of
    // cornerEdges, each a signed edge number (e >= 0 runs from the edge's
    // first vertex to its second, -1-e the other way).
    std::vector<std::uint64_t> faceStart{0};
    std::vector<std::int32_t> cornerEdges;
    // UV set 0: a UV number a corner, -1 where its face has no `mu 0`;
    // empty when no face has one.
    std::vector<std::int32_t> cornerUvs;
    std::uint64_t holes = 0;              // hole loops (`h`), not kept
    std::uint64_t facesWithHoles = 0;     // faces that had them
    std::vector<std::int32_t> holeEdges;  // edge numbers of the holes' loops, in order (for what they border)

    // UV set 0's coordinates: "u v" by UV number.
    TextTable uvs;

    // Crease values: the edges with a value above 0, ascending, each once
    // (the last value given for an edge counts), and the values given.
    std::vector<std::int32_t> creased;
    std::vector<std::string> creaseValues;  // distinct values above 0, in the order they first come

    std::uint64_t faceCount() const { return faceStart.size() - 1; }
    std::uint64_t edges() const { return edgeFlags.size(); }
    std::uint64_t vertices() const { return positions.size(); }

    // The vertex a signed edge number starts from.
    std::int32_t startOf(std::int32_t signedEdge) const {
        return signedEdge >= 0 ? edgeVertices[2 * static_cast<std::size_t>(signedEdge)]
                               : edgeVertices[2 * static_cast<std::size_t>(-1 - signedEdge) + 1];
    }
    std::int32_t endOf(std::int32_t signedEdge) const {
        return signedEdge >= 0 ? edgeVertices[2 * static_cast<std::size_t>(signedEdge) + 1]
                               : edgeVertices[2 * static_cast<std::size_t>(-1 - signedEdge)];
    }

    // Memory held, for the benchmark's bytes a face.
    std::size_t bytes() const {
        return positions.bytes() + uvs.bytes() + tweaks.capacity() * sizeof(float) + tweaked.capacity() +
               edgeVertices.capacity() * 4 + edgeFlags.capacity() + edgeSet.capacity() + faceStart.capacity() * 8 +
               cornerEdges.capacity() * 4 + cornerUvs.capacity() * 4 + holeEdges.capacity() * 4 +
               creased.capacity() * 4;
    }
};

}  // namespace maya
