#include "obj/Smoothing.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "text/Decimals.h"
#include "text/Integers.h"

namespace obj {

namespace {

// Group names that are no number get keys above every number's.
constexpr std::uint64_t kFirstTextKey = std::uint64_t(1) << 32;

// Two normals are one where no coordinate differs by more than this.
constexpr float kSameNormal = 1e-4f;

std::uint64_t NormalPair(std::int32_t atFirst, std::int32_t atSecond) {
    return (std::uint64_t(static_cast<std::uint32_t>(atFirst)) << 32) | static_cast<std::uint32_t>(atSecond);
}

}  // namespace

SmoothingReader::SmoothingReader(SmoothingSource source, bool first)
    : source_(source), first_(first), keyKnown_(first) {}

SmoothingReader::SmoothingReader(SmoothingSource source, mesh::EdgeSet edges)
    : source_(source),
      first_(true),
      keyKnown_(true),
      exactly_(true),
      exactEdges_(std::move(edges)),
      exact_(exactEdges_.slotCount()) {}

// The key of a smoothing group line's value: kNoSmoothing for "off" and 0
// (and for no value), the number itself, or a key of its own for a name.
std::uint64_t SmoothingReader::keyOf(std::string_view value) {
    while (!value.empty() && text::IsSpace(value.front())) value.remove_prefix(1);
    while (!value.empty() && text::IsSpace(value.back())) value.remove_suffix(1);
    if (value.empty() || value == "off") return kNoSmoothing;
    std::uint64_t number = 0;
    std::size_t digits = 0;
    for (; digits < value.size() && text::IsDigit(value[digits]) && number < kFirstTextKey; ++digits)
        number = number * 10 + static_cast<unsigned>(value[digits] - '0');
    if (digits == value.size() && number < kFirstTextKey) return number == 0 ? kNoSmoothing : number;
    auto found = texts_.find(std::string(value));
    if (found != texts_.end()) return found->second;
    const std::uint64_t key = kFirstTextKey + texts_.size();
    texts_.emplace(std::string(value), key);
    return key;
}

void SmoothingReader::smoothingLine(std::string_view line) {
    const std::uint64_t key = keyOf(line.substr(1));
    if (key != kNoSmoothing) sawGroup_ = true;
    if (source_ != SmoothingSource::Groups) return;
    foldSegment();
    key_ = key;
    keyKnown_ = true;
    inSegment_ = key_ != kNoSmoothing && !exactly_;
}

namespace {

// Toggles every edge of `from` into `into`; `from` is left empty. The
// smaller set goes into the larger, which gets room for both first: filled
// in the order of the same hash while it grows, a set piles its edges into
// long probe runs.
void ToggleInto(mesh::EdgeSet& into, mesh::EdgeSet& from) {
    if (into.size() < from.size()) std::swap(into, from);
    if (!from.empty()) {
        into.reserve(into.size() + from.size());
        from.forEach([&into](mesh::Edge e) { into.toggle(e); });
    }
    from = mesh::EdgeSet();
}

}  // namespace

// The faces since the last group line, whose shared edges went out of the
// small set again, leave their group's boundary in it: into the group's set.
// The small set keeps its room for the next ones, unless that room is much
// more than the faces since the last fold need: each fold goes over all of
// it, and a mesh that changes groups every few faces would pay that each
// time.
void SmoothingReader::foldSegment(mesh::EdgeSet* group, std::uint64_t faces) {
    if (!inSegment_ || segment_.empty()) return;
    mesh::EdgeSet& into = byKey_[key_];
    if (into.size() < segment_.size()) into.reserve(into.size() + segment_.size());
    if (group) {
        if (group->size() < segment_.size()) group->reserve(group->size() + segment_.size());
        segment_.forEach([&into, group](mesh::Edge e) {
            into.toggle(e);
            group->toggle(e);
        });
    } else {
        segment_.forEach([&into](mesh::Edge e) { into.toggle(e); });
    }
    if (segment_.slotCount() / 32 > faces + 2)
        segment_ = mesh::EdgeSet();
    else
        segment_.clear();
}

void SmoothingReader::normalLine(const char* line, const char* end) {
    if (source_ != SmoothingSource::Normals) return;
    const char* p = line + 2;
    double xyz[3] = {0, 0, 0};
    for (double& value : xyz) {
        while (p != end && *p != '\n' && text::IsSpace(*p)) ++p;
        if (!text::ReadDecimal(p, end, value)) break;
    }
    // Made of length one, so that a normal and a multiple of it are one.
    const double length = std::sqrt(xyz[0] * xyz[0] + xyz[1] * xyz[1] + xyz[2] * xyz[2]);
    for (double value : xyz) normals_.push_back(static_cast<float>(length > 0 ? value / length : 0));
}

void SmoothingReader::edge(std::int32_t a, std::int32_t b, std::uint64_t key) {
    if (a == b) return;  // no edge: a face that names a vertex twice in a row
    const mesh::Edge e = mesh::MakeEdge(a, b);
    if (exactly_) {
        const std::size_t slot = exactEdges_.find(e);
        if (slot == mesh::EdgeSet::npos) return;
        EdgeFaces& faces = exact_[slot];
        if (faces.faces < 2) faces.key[faces.faces] = key;
        if (faces.faces < UINT32_MAX) ++faces.faces;
        if (key == kNoSmoothing) ++faces.none;
        return;
    }
    if (key == kNoSmoothing) {
        noneEdge(e);
    } else if (source_ == SmoothingSource::Groups) {
        segmentEdge(e);
    } else {
        sum_ += mesh::EdgeMix(e);
        keyed_.toggle(e, key);
    }
}

void SmoothingReader::face(const Corner* corners, std::size_t count) {
    for (std::size_t i = 0; i < count && !sawNormal_; ++i) sawNormal_ = corners[i].normal >= 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Corner& from = corners[i];
        const Corner& to = corners[i + 1 == count ? 0 : i + 1];
        if (source_ == SmoothingSource::Groups) {
            edge(from.vertex, to.vertex, key_);
            continue;
        }
        const bool fromFirst = from.vertex < to.vertex;
        const std::int32_t first = fromFirst ? from.normal : to.normal, second = fromFirst ? to.normal : from.normal;
        edge(from.vertex, to.vertex, first < 0 || second < 0 ? kNoSmoothing : NormalPair(first, second));
    }
}

void SmoothingReader::absorb(SmoothingReader& later) {
    sum_ += later.sum_;
    sawGroup_ = sawGroup_ || later.sawGroup_;
    sawNormal_ = sawNormal_ || later.sawNormal_;
    later.none_.forEach([this](mesh::Edge e, std::uint32_t count) { none_.add(e, count); });
    later.none_ = mesh::EdgeCounter();
    if (source_ == SmoothingSource::Normals) {
        // The later part's normals come after this part's: its corners
        // name them by their place in the whole file.
        normals_.insert(normals_.end(), later.normals_.begin(), later.normals_.end());
        later.keyed_.forEach([this](mesh::Edge e, std::uint64_t key) { keyed_.toggle(e, key); });
        later.keyed_ = mesh::KeyedEdgeSet();
        return;
    }
    // By groups: the later part's names as this part's keys.
    foldSegment();
    later.foldSegment();
    std::unordered_map<std::uint64_t, std::uint64_t> renamed;
    for (auto& text : later.texts_) renamed[text.second] = keyOf(text.first);
    const auto keyHere = [&renamed](std::uint64_t key) {
        auto found = renamed.find(key);
        return found == renamed.end() ? key : found->second;
    };
    for (auto& entry : later.byKey_) ToggleInto(byKey_[keyHere(entry.first)], entry.second);
    later.byKey_.clear();
    if (later.keyKnown_) {
        key_ = keyHere(later.key_);
        keyKnown_ = true;
    }
    inSegment_ = key_ != kNoSmoothing;
}

bool SmoothingReader::sameNormal(std::uint32_t a, std::uint32_t b) const {
    if (a == b) return true;
    const std::size_t count = normals_.size() / 3;
    if (a >= count || b >= count) return false;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(normals_[3 * std::size_t(a) + i] - normals_[3 * std::size_t(b) + i]) > kSameNormal) return false;
    return true;
}

bool SmoothingReader::sameSmoothing(std::uint64_t a, std::uint64_t b) const {
    if (a == kNoSmoothing || b == kNoSmoothing) return false;
    if (source_ == SmoothingSource::Groups) return a == b;
    return sameNormal(static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b >> 32)) &&
           sameNormal(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
}

mesh::FlagAnswer SmoothingReader::answerFor(const EdgeFaces& faces) const {
    return mesh::AnswerFor(faces.faces, faces.none > 0 || !sameSmoothing(faces.key[0], faces.key[1]));
}

mesh::EdgeSmoothing SmoothingReader::decide() {
    foldSegment();
    // Every edge that stayed, with the faces it stayed for, counted in its
    // answer as they come: the first one's smoothing is kept by slot, and
    // becomes kNoSmoothing where a second one's differs or a face has none.
    // (The room is taken first: the sets below give their edges in the
    // order of the same hash. Each set goes once read.)
    mesh::EdgeSet edges;
    std::size_t total = none_.size() + keyed_.size();
    for (const auto& entry : byKey_) total += entry.second.size();
    edges.reserve(total);
    std::vector<std::uint64_t> first(edges.slotCount());
    std::vector<mesh::FlagAnswer> answers(edges.slotCount());
    const auto stayed = [&](mesh::Edge e, std::uint64_t key) {
        const std::size_t slot = edges.place(e);
        std::uint8_t& faces = answers[slot].faces;
        if (faces == 0)
            first[slot] = key;
        else if (faces == 1 && !sameSmoothing(first[slot], key))
            first[slot] = kNoSmoothing;
        if (faces != 255) ++faces;
    };
    for (auto& entry : byKey_) {
        entry.second.forEach([&](mesh::Edge e) { stayed(e, entry.first); });
        entry.second = mesh::EdgeSet();
    }
    byKey_.clear();
    keyed_.forEach(stayed);
    keyed_ = mesh::KeyedEdgeSet();
    none_.forEach([&](mesh::Edge e, std::uint32_t count) {
        const std::size_t slot = edges.place(e);
        std::uint8_t& faces = answers[slot].faces;
        first[slot] = kNoSmoothing;
        faces = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, faces + count));
    });
    none_ = mesh::EdgeCounter();
    for (std::size_t slot = 0; slot < answers.size(); ++slot)
        if (answers[slot].faces) answers[slot] = mesh::AnswerFor(answers[slot].faces, first[slot] == kNoSmoothing);
    first = std::vector<std::uint64_t>();
    // An edge that did not stay is taken for one of two faces of the same
    // smoothing.
    return mesh::EdgeSmoothing(std::move(edges), std::move(answers), mesh::AnswerFor(2, false), sum_, false);
}

mesh::EdgeSmoothing SmoothingReader::decideExactly() {
    std::vector<mesh::FlagAnswer> answers(exact_.size());
    for (std::size_t slot = 0; slot < exact_.size(); ++slot) answers[slot] = answerFor(exact_[slot]);
    exact_ = std::vector<EdgeFaces>();
    return mesh::EdgeSmoothing(std::move(exactEdges_), std::move(answers), mesh::AnswerFor(0, false), 0, true);
}

}  // namespace obj
