/*
 * Counts the corners along each edge, joins faces into regions across joining edges, and marks the
 * edges where a region's faces end. EdgeUses makes the per-edge counts that both other functions
 * read. SplitFaces unions faces through the first face met on each edge, with each root kept as
 * its set's smallest face. RegionBoundaries then reads SplitFaces' region numbers.
 */
#include "mesh/FaceRegions.h"

#include <algorithm>
#include <utility>

#include "platform/LargeArrays.h"

namespace mesh {

namespace {

// Marks an edge that no face has reached yet, in both firstFace and firstRegion.
constexpr std::uint32_t kNoFace = UINT32_MAX;

std::uint32_t Root(std::vector<std::uint32_t>& parent, std::uint32_t face) {
    while (parent[face] != face) {
        parent[face] = parent[parent[face]];  // halving keeps the paths short
        face = parent[face];
    }
    return face;
}

}  // namespace

std::vector<std::uint8_t> EdgeUses(const FaceLoops& loops) {
    std::vector<std::uint8_t> uses = platform::LargeArray<std::uint8_t>(loops.edges, 0);
    for (std::int32_t corner : loops.cornerEdges) {
        std::uint8_t& n = uses[FaceLoops::EdgeOf(corner)];
        // A count stops at 255 rather than wrap back to 0.
        if (n != 255) ++n;
    }
    return uses;
}

FaceRegions SplitFaces(const FaceLoops& loops, const std::vector<std::uint8_t>& joins,
                       const std::vector<std::uint8_t>& uses, bool twoFacesOnly) {
    const std::uint64_t faces = loops.faces();
    std::vector<std::uint32_t> parent = platform::LargeArray<std::uint32_t>(faces, 0);
    for (std::uint32_t f = 0; f < faces; ++f) parent[f] = f;
    std::vector<std::uint32_t> firstFace = platform::LargeArray(loops.edges, kNoFace);
    for (std::uint32_t f = 0; f < faces; ++f) {
        for (std::uint64_t c = loops.faceStart[f]; c < loops.faceStart[f + 1]; ++c) {
            const std::uint32_t e = FaceLoops::EdgeOf(loops.cornerEdges[c]);
            if (!joins[e] || (twoFacesOnly && uses[e] != 2)) continue;
            // The first face along an edge is only recorded; each later face along it is joined to
            // that face's set.
            if (firstFace[e] == kNoFace) {
                firstFace[e] = f;
                continue;
            }
            const std::uint32_t a = Root(parent, firstFace[e]), b = Root(parent, f);
            // The older face's root stays, so that roots come in face order.
            if (a != b) parent[std::max(a, b)] = std::min(a, b);
        }
    }
    FaceRegions regions;
    regions.region = platform::LargeArray<std::uint32_t>(faces, 0);
    for (std::uint32_t f = 0; f < faces; ++f) {
        const std::uint32_t root = Root(parent, f);
        // A root is the smallest face of its set, so it comes before the set's other faces: with
        // faces 0 and 2 joined, face 0 gets region 0, face 1 region 1, and face 2 region 0.
        if (root == f) {
            regions.region[f] = regions.count++;
            regions.size.push_back(0);
        } else {
            regions.region[f] = regions.region[root];  // the root is an earlier face, numbered already
        }
        ++regions.size[regions.region[f]];
    }
    return regions;
}

std::vector<std::uint8_t> RegionBoundaries(const FaceLoops& loops, const FaceRegions& regions,
                                           const std::vector<std::uint8_t>& uses) {
    std::vector<std::uint8_t> boundary = platform::LargeArray<std::uint8_t>(loops.edges, 0);
    std::vector<std::uint32_t> firstRegion = platform::LargeArray(loops.edges, kNoFace);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> many;  // (edge, region) of edges of three corners or more
    for (std::uint32_t f = 0; f < loops.faces(); ++f) {
        for (std::uint64_t c = loops.faceStart[f]; c < loops.faceStart[f + 1]; ++c) {
            const std::uint32_t e = FaceLoops::EdgeOf(loops.cornerEdges[c]);
            const std::uint32_t r = regions.region[f];
            // An edge of one corner always bounds its region; one of two corners bounds only where
            // its two faces lie in different regions.
            if (uses[e] == 1) {
                boundary[e] = 1;
            } else if (uses[e] == 2) {
                if (firstRegion[e] == kNoFace)
                    firstRegion[e] = r;
                else
                    boundary[e] = firstRegion[e] != r;
            } else {
                many.emplace_back(e, r);
            }
        }
    }
    // Sorting puts equal (edge, region) pairs side by side. With two corners in region 0 and one
    // in region 1, region 1's odd count marks the edge.
    std::sort(many.begin(), many.end());
    for (std::size_t i = 0; i < many.size();) {
        std::size_t j = i;
        while (j < many.size() && many[j] == many[i]) ++j;
        if ((j - i) % 2) boundary[many[i].first] = 1;
        i = j;
    }
    return boundary;
}

}  // namespace mesh
