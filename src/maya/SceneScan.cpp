#include "maya/SceneScan.h"

#include <utility>

#include "maya/Lines.h"
#include "text/FindByte.h"

namespace maya {

void SceneScan::add(std::string_view line, std::uint64_t start, std::uint64_t end) {
    if (open_) {
        if (IsContinuation(line)) {
            open_->to = end;
            if (readStatements_) open_->pairs.readLine(line);
            if (EndsStatement(line)) open_ = nullptr;
            return;
        }
        open_ = nullptr;
    }
    if (inBlock_) {
        if (flags_) flags_->atLine(line.data(), start);
        const char* p = line.data();
        const char* lineEnd = p + line.size();
        while (p != lineEnd && text::IsSpace(*p)) ++p;
        const char* text = p;
        BlockState state = numbers_.read(p, lineEnd);
        if (state != BlockState::EndedAtText || p != text) {
            lastBlockEnd_ = end;
        }
        if (state == BlockState::Continues) return;  // numbers only
        inBlock_ = false;
    }
    if (StartsNode(line)) startNode(line, start);
    // Every literal but the edge block's holds "setAttr", which the bulk
    // of a scene (numbers, face lists) does not: one search rules them out.
    const bool setAttr = Contains(line, kSetAttr);
    const bool edgeCount = setAttr && Contains(line, kEdgeCountFirst) && Contains(line, kEdgeCountSecond);
    const std::size_t block = FindEdgeBlock(line);
    if (setAttr) {
        const std::int64_t vertices = VertexCount(line);
        if (vertices >= 0) current_.vertices = vertices;
        if (edgeCount) current_.edges = EdgeCount(line);
        if (SetsIntermediate(line)) current_.intermediate = true;
        if (current_.faceList == UINT64_MAX && Contains(line, kFaceBlock)) current_.faceList = start;
    }
    if (edgeCount || block != std::string_view::npos) current_.edgeList = true;
    if (edgeCount && (target_ < 0 || inAddressed_)) {
        // The edge list starts over here, in this node: nodes count from now on.
        wholeFile_ = false;
        inAddressed_ = true;
        startList();
        if (split_ && numbersWanted_) partFrom_ = split_->listStarts(end, current_.edges, current_.vertices, numbers_);
    }
    // A line of the edge list is never taken for the crease statement,
    // whatever else it holds: replacing it would cut edges out of the list.
    if (setAttr && !edgeCount && block == std::string_view::npos) {
        if (Contains(line, kCreaseMarker)) {
            startStatement(current_.marked, line, start, end);
        } else if (BeginsWithCreaseAttribute(line)) {
            startStatement(current_.loose, line, start, end);
        }
    }
    if (block != std::string_view::npos && inAddressed_ && numbersWanted_) {
        numbers_.startBlock();
        inBlock_ = true;
        blockRead_ = true;
        lastBlockEnd_ = end;
        std::size_t quote = line.find('"', block + kEdgeBlock.size());
        if (quote != std::string_view::npos) {
            if (flags_) flags_->atLine(line.data(), start);
            const char* p = line.data() + quote + 1;
            if (numbers_.read(p, line.data() + line.size()) != BlockState::Continues) inBlock_ = false;
        }
    }
}

// The node being read has ended: the scene's own statements, while it is
// read as one node, are the last ones of its nodes.
void SceneScan::endNode() {
    if (ended_) ended_(current_);
    if (!wholeFile_) return;
    if (current_.marked.set) file_.marked = std::move(current_.marked);
    if (current_.loose.set) file_.loose = std::move(current_.loose);
}

// A node line: the node being read ends, and the line's own begins.
void SceneScan::startNode(std::string_view line, std::uint64_t start) {
    const std::uint64_t ordinal = current_.ordinal + 1;
    endNode();
    if (inAddressed_ && !wholeFile_) {
        addressed_ = std::move(current_);
        inAddressed_ = false;
    }
    current_ = SceneNode();
    current_.ordinal = ordinal;
    current_.start = start;
    current_.mesh = CreatesMesh(line);
    if (line.substr(0, kCreateNode.size()) == kCreateNode) {
        current_.name = NodeName(line);
        current_.parent = FlagValue(line, "-p \"");
    }
    if (target_ >= 0 && static_cast<std::uint64_t>(target_) == ordinal) {
        inAddressed_ = true;
        startList();
    }
}

void SceneScan::startList() {
    if (partFrom_ != UINT64_MAX) {
        partFrom_ = UINT64_MAX;
        split_->drop();
    }
    numbers_.restart();
    tookPart_ = false;
    blockRead_ = false;
    lastBlockEnd_ = 0;
    addressedSeen_ = true;
}

void SceneScan::startStatement(StatementSpan& statement, std::string_view line, std::uint64_t start,
                               std::uint64_t end) {
    statement = StatementSpan();
    statement.set = true;
    statement.from = start;
    statement.to = end;
    statement.announced = AnnouncedCount(line);
    if (readStatements_) statement.pairs.readFirstLine(line);
    open_ = EndsStatement(line) ? nullptr : &statement;
}

void SceneScan::addLine(std::string_view line, std::uint64_t start, std::uint64_t end) { add(line, start, end); }

// The stretch read beside, at its first line: taken where its lines would
// only go on with the list being read, as they would here.
bool SceneScan::takePart() {
    partFrom_ = UINT64_MAX;
    if (inBlock_ || open_ || !inAddressed_ || wholeFile_ || !numbersWanted_) {
        split_->drop();
        return false;
    }
    const EdgeListPart* part = split_->take();
    if (!part || !part->usable() || (part->flags() != nullptr) != (flags_ != nullptr)) return false;
    if (flags_ && !flags_->sameSource(*part->flags())) return false;
    numbers_.absorb(part->numbers());
    if (flags_) flags_->absorb(*part->flags(), part->hard());
    current_.edgeList = true;
    if (current_.faceList == UINT64_MAX) current_.faceList = part->faceList();
    blockRead_ = true;
    lastBlockEnd_ = part->lastBlockEnd();
    skipTo_ = part->to();
    tookPart_ = true;
    return true;
}

void SceneScan::addLines(std::string_view run, std::uint64_t at) {
    const char* p = run.data();
    const char* const end = p + run.size();
    if (skipTo_ > at) {
        if (skipTo_ >= at + run.size()) return;
        p += static_cast<std::size_t>(skipTo_ - at);
    }
    const char* t = nullptr;
    const char* bracket = nullptr;
    while (p != end) {
        if (!open_ && !inBlock_) {
            p = NextMarkedLine(p, end, t, bracket);
            if (p == end) return;
        }
        const std::uint64_t start = at + static_cast<std::uint64_t>(p - run.data());
        if (start == partFrom_ && takePart()) {
            if (skipTo_ >= at + run.size()) return;
            p = run.data() + static_cast<std::size_t>(skipTo_ - at);
            continue;
        }
        const char* lf = text::FindByte(p, end, '\n');
        // A last line without LF gets one in the output, as every line does.
        add(std::string_view(p, static_cast<std::size_t>(lf - p)), start,
            start + static_cast<std::uint64_t>(lf - p) + 1);
        p = lf == end ? end : lf + 1;
    }
}

void SceneScan::finish() {
    endNode();
    ended_ = nullptr;
}

StatementPlace SceneScan::place() const {
    StatementPlace place;
    if (!addressedSeen_ && target_ >= 0) return place;
    const StatementSpan& statement = addressed().statement();
    if (statement.set) {
        place.kind = StatementPlace::Kind::Replaced;
        place.from = statement.from;
        place.to = statement.to;
        place.announced = statement.announced;
    } else if (blockRead_) {
        place.kind = StatementPlace::Kind::Inserted;
        place.from = place.to = lastBlockEnd_;
    }
    return place;
}

}  // namespace maya
