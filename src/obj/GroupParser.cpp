#include "obj/GroupParser.h"

#include <utility>

#include "obj/FaceEdges.h"
#include "text/FindByte.h"

namespace obj {

GroupParser::GroupParser(char groupChar, bool first, text::TextRules rules, SmoothingSource smoothing)
    : groupChar_(groupChar), rules_(rules), first_(first), edges_(1) {
    if (!first_) texts_.emplace_back();
    if (smoothing != SmoothingSource::None) smoothing_.reset(new SmoothingReader(smoothing, first));
}

GroupParser::GroupParser(text::TextRules rules, SmoothingSource smoothing, mesh::EdgeSet edges)
    : groupChar_(0), rules_(rules), first_(true), edges_(1) {
    smoothing_.reset(new SmoothingReader(smoothing, std::move(edges)));
}

// A group line from p to its LF (or `end`): the group it names becomes the
// current one. False when it would be one group too many.
bool GroupParser::groupLine(const char* p, const char* lf, const char* end) {
    std::string_view line(p, static_cast<std::size_t>(lf - p));
    if (rules_.crlfEndsLine() && lf != end && line.back() == '\r') line.remove_suffix(1);
    auto found = slots_.find(std::string(line));
    if (found != slots_.end()) {
        current_ = found->second;
        return true;
    }
    if (groups_ + 1 > kMaxGroups) return false;
    current_ = first_ ? groups_ : groups_ + 1;
    ++groups_;
    slots_.emplace(line, current_);
    if (!first_) texts_.emplace_back(line);
    if (edges_.size() <= static_cast<std::size_t>(current_)) edges_.resize(current_ + 1);
    return true;
}

GroupParser::End GroupParser::parse(std::string_view lines) {
    if (smoothing_) return parseWithSmoothing(lines);
    // Most lines are vertex data, passed over with one search for their end;
    // a face line is read up to its end.
    const char* p = lines.data();
    const char* const end = p + lines.size();
    while (p != end) {
        const char* lf;
        if (*p == '\n' || (rules_.crlfEndsLine() && *p == '\r' && p + 1 != end && p[1] == '\n')) {
            lf = *p == '\n' ? p : p + 1;  // an empty line
        } else if (*p == groupChar_) {
            lf = text::FindByte(p, end, '\n');
            flushPairs();
            if (!groupLine(p, lf, end)) return End::TooManyGroups;
        } else if (*p == 'f') {
            // A later part leaves a face line with a relative reference,
            // unread, to the part before: its edges are held until it is
            // read whole.
            lf = VisitFaceEdges(p, end, first_ ? vertexLines_ : -1,
                                [this](std::int32_t a, std::int32_t b) { pairs_.add(mesh::MakeEdge(a, b)); });
            if (!lf) {
                pairs_.dropFace();
                stoppedWithin_ = static_cast<std::size_t>(p - lines.data());
                return End::Relative;
            }
            mesh::EdgeSet& edges = edges_[current_];
            pairs_.endFace([&edges](mesh::Edge e) { edges.toggle(e); });
            ++faceLines_;
        } else {
            if (*p == 'v' && p + 1 != end && p[1] == ' ') ++vertexLines_;
            lf = text::FindByte(p, end, '\n');
        }
        p = lf == end ? end : lf + 1;
    }
    return End::Read;
}

// The face's edges, as VisitFaceEdges gives them, toggled in the current
// group's set, but those that the smoothing's segment takes (see faceEdge).
void GroupParser::toggleCorners() {
    mesh::EdgeSet& edges = edges_[current_];
    const bool segment = smoothing_ && smoothing_->inSegment();
    for (std::size_t i = 0; i < corners_.size(); ++i) {
        const std::int32_t a = corners_[i].vertex, b = corners_[i + 1 == corners_.size() ? 0 : i + 1].vertex;
        if (!segment || a == b) edges.toggle(mesh::MakeEdge(a, b));
    }
}

// The edges held back: with smoothing, the segment's; else the current
// group's.
void GroupParser::flushPairs() {
    if (pairs_.empty()) return;
    if (smoothing_) {
        SmoothingReader& smoothing = *smoothing_;
        pairs_.flush([&smoothing](mesh::Edge e) { smoothing.toggleSegment(e); });
        return;
    }
    mesh::EdgeSet& edges = edges_[current_];
    pairs_.flush([&edges](mesh::Edge e) { edges.toggle(e); });
}

// The smoothing's segment, folded into the current group's set as well
// when groups are read: before the group or the smoothing group changes.
void GroupParser::foldSegment() {
    if (!smoothing_) return;
    flushPairs();
    smoothing_->foldSegment(groupChar_ ? &edges_[current_] : nullptr,
                            static_cast<std::uint64_t>(faceLines_ - faceLinesFolded_));
    faceLinesFolded_ = faceLines_;
}

// The same lines, the smoothing read beside the groups: a face's corners are
// gathered first, so that a relative reference leaves the whole line to the
// part before, untouched.
GroupParser::End GroupParser::parseWithSmoothing(std::string_view lines) {
    SmoothingReader& smoothing = *smoothing_;
    const bool byNormals = smoothing.source() == SmoothingSource::Normals;
    bool alone = smoothing.byGroupsAlone();  // changes only with a face read by its corners or a smoothing line
    const char* p = lines.data();
    const char* const end = p + lines.size();
    while (p != end) {
        const char* lf;
        if (*p == '\n' || (rules_.crlfEndsLine() && *p == '\r' && p + 1 != end && p[1] == '\n')) {
            lf = *p == '\n' ? p : p + 1;  // an empty line
        } else if (*p == 'f' && alone && smoothing.inSegment()) {
            // By groups, once the mesh was seen to name normals, a face's
            // edges are all there is to read of it (the quick way). In a
            // smoothing group the segment alone takes them, and goes into
            // the group when folded: one toggle an edge, and none for an
            // edge that the face before shares (see mesh::PairedToggles).
            // (An edge from a vertex to itself is no edge to the smoothing,
            // but the groups toggle it.) A later part's are taken back where
            // a relative reference leaves the line to the part before.
            mesh::EdgeSet* groupEdges = groupChar_ ? &edges_[current_] : nullptr;
            const auto edge = [this, groupEdges, &smoothing](std::int32_t a, std::int32_t b) {
                if (a != b) {
                    smoothing.countEdge(mesh::MakeEdge(a, b));
                    pairs_.add(mesh::MakeEdge(a, b));
                } else if (groupEdges) {
                    groupEdges->toggle(mesh::MakeEdge(a, b));
                }
            };
            if (first_) {
                lf = VisitFaceEdges(p, end, vertexLines_, edge);
            } else {
                toggled_.clear();
                lf = VisitFaceEdges(p, end, -1, [this, &edge](std::int32_t a, std::int32_t b) {
                    toggled_.push_back(mesh::MakeEdge(a, b));
                    edge(a, b);
                });
                if (!lf) {
                    pairs_.dropFace();
                    for (mesh::Edge e : toggled_) {
                        if (mesh::EdgeFirst(e) != mesh::EdgeSecond(e))
                            smoothing.uncountEdge(e);
                        else if (groupEdges)
                            groupEdges->toggle(e);
                    }
                    stoppedWithin_ = static_cast<std::size_t>(p - lines.data());
                    return End::Relative;
                }
            }
            pairs_.endFace([&smoothing](mesh::Edge e) { smoothing.toggleSegment(e); });
            ++faceLines_;
        } else if (*p == 'f' && alone) {
            // Without smoothing: each edge counted, so read whole first.
            toggled_.clear();
            lf = VisitFaceEdges(p, end, first_ ? vertexLines_ : -1,
                                [this](std::int32_t a, std::int32_t b) { toggled_.push_back(mesh::MakeEdge(a, b)); });
            if (!lf) {
                stoppedWithin_ = static_cast<std::size_t>(p - lines.data());
                return End::Relative;
            }
            mesh::EdgeSet* groupEdges = groupChar_ ? &edges_[current_] : nullptr;
            for (mesh::Edge e : toggled_) {
                if (groupEdges) groupEdges->toggle(e);
                smoothing.groupEdge(e);
            }
            ++faceLines_;
        } else if (*p == 'f') {
            corners_.clear();
            lf = VisitFaceCorners(p, end, first_ ? vertexLines_ : -1, smoothing.normalLines(),
                                  [this](std::int32_t v, std::int32_t n) {
                                      corners_.push_back({v, n});
                                  });
            if (!lf || !smoothing.knowsFace()) {
                stoppedWithin_ = static_cast<std::size_t>(p - lines.data());
                return End::Relative;
            }
            if (groupChar_) toggleCorners();
            smoothing.face(corners_.data(), corners_.size());
            alone = smoothing.byGroupsAlone();
            ++faceLines_;
        } else {
            lf = text::FindByte(p, end, '\n');
            if (*p == groupChar_) {
                foldSegment();
                if (!groupLine(p, lf, end)) return End::TooManyGroups;
            }
            if (IsSmoothingLine(p, lf)) {
                std::string_view line(p, static_cast<std::size_t>(lf - p));
                if (!line.empty() && line.back() == '\r' && rules_.crlfEndsLine()) line.remove_suffix(1);
                foldSegment();
                smoothing.smoothingLine(line);
                alone = smoothing.byGroupsAlone();
            } else if (*p == 'v' && p + 1 != end && p[1] == ' ') {
                ++vertexLines_;
            } else if (byNormals && *p == 'v' && end - p > 2 && p[1] == 'n' && (p[2] == ' ' || p[2] == '\t')) {
                smoothing.normalLine(p, lf);
            }
        }
        p = lf == end ? end : lf + 1;
    }
    return End::Read;
}

// Toggles every edge of `from` into `into`. The smaller set goes into the
// larger, which gets room for both first: filled in the order of the same
// hash while it grows, a set piles its edges into long probe runs (a mesh
// whose tail holds a million loose quads took seconds that way).
static void ToggleAll(mesh::EdgeSet& into, mesh::EdgeSet& from) {
    if (into.size() < from.size()) std::swap(into, from);
    if (from.empty()) return;
    into.reserve(into.size() + from.size());
    from.forEach([&into](mesh::Edge e) { into.toggle(e); });
}

GroupParser::End GroupParser::absorb(GroupParser& later) {
    // Each part's held edges and segment into its own group first: the
    // slots change below.
    flushPairs();
    later.flushPairs();
    foldSegment();
    later.foldSegment();
    // The later part's slots as this part's group numbers: slot 0 is the
    // group in force where it began, the others its group lines, new ones
    // numbered in the order they come.
    std::vector<int> group(later.edges_.size());
    group[0] = current_;
    for (std::size_t slot = 1; slot < later.texts_.size(); ++slot) {
        auto found = slots_.find(later.texts_[slot]);
        if (found != slots_.end()) {
            group[slot] = found->second;
            continue;
        }
        if (groups_ + 1 > kMaxGroups) return End::TooManyGroups;
        group[slot] = groups_++;
        slots_.emplace(std::move(later.texts_[slot]), group[slot]);
        if (edges_.size() <= static_cast<std::size_t>(group[slot])) edges_.resize(group[slot] + 1);
    }
    for (std::size_t slot = 0; slot < later.edges_.size(); ++slot) {
        ToggleAll(edges_[group[slot]], later.edges_[slot]);
        later.edges_[slot] = mesh::EdgeSet();
    }
    current_ = group[later.current_];
    if (smoothing_) smoothing_->absorb(*later.smoothing_);
    vertexLines_ += later.vertexLines_;
    faceLines_ += later.faceLines_;
    return End::Read;
}

GroupBoundaries GroupParser::merge() {
    flushPairs();
    foldSegment();
    GroupBoundaries result;
    result.groupCount = groups_;
    // Only numbered groups count: a file without group lines has no creases.
    std::size_t total = 0;
    for (int group = 0; group < groups_; ++group) total += edges_[group].size();
    result.edges.reserve(total);
    for (int group = 0; group < groups_; ++group) {
        edges_[group].forEach([&result](mesh::Edge e) { result.edges.insert(e); });
        edges_[group] = mesh::EdgeSet();
    }
    result.vertexLines = vertexLines_;
    result.faceLines = faceLines_;
    if (smoothing_) {
        result.sawSmoothingGroup = smoothing_->sawSmoothingGroup();
        result.sawNormal = smoothing_->sawNormal();
        result.smoothing = smoothing_->exactly() ? smoothing_->decideExactly() : smoothing_->decide();
        smoothing_.reset();
    }
    result.status = answers::Status::Done;
    return result;
}

}  // namespace obj
