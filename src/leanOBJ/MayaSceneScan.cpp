#include "MayaSceneScan.h"

#include "MayaLines.h"
#include "textio/FindByte.h"

namespace creases {

using namespace maya;

void SceneScan::add(std::string_view line, std::uint64_t start, std::uint64_t end) {
    ++lines_;
    if (open_) {
        if (IsContinuation(line)) {
            open_->to = end;
            open_->lastLine = lines_;
            if (EndsStatement(line)) open_ = nullptr;
            return;
        }
        open_ = nullptr;
    }
    if (inBlock_) {
        const char* p = line.data();
        const char* lineEnd = p + line.size();
        while (p != lineEnd && IsSpace(*p)) ++p;
        const char* text = p;
        BlockState state = numbers_.read(p, lineEnd);
        if (state != BlockState::EndedAtText || p != text) {
            lastBlockEnd_ = end;
            lastBlockLine_ = lines_;
        }
        if (state == BlockState::Continues) return;  // numbers only
        inBlock_ = false;
    }
    // Every literal but the edge block's holds "setAttr", which the bulk
    // of a scene (numbers, face lists) does not: one search rules them out.
    const bool setAttr = Contains(line, kSetAttr);
    const bool edgeCount = setAttr && Contains(line, kEdgeCountFirst) && Contains(line, kEdgeCountSecond);
    const std::size_t block = FindEdgeBlock(line);
    watchNode(line, setAttr);
    if (edgeCount) {
        numbers_.restart();
        looseStatement_ = Span();
        lastBlockEnd_ = 0;
        lastBlockLine_ = 0;
        blockRead_ = false;
        startList();
    }
    // A line of the edge list is never taken for the crease statement,
    // whatever else it holds: replacing it would cut edges out of the list.
    if (setAttr && !edgeCount && block == std::string_view::npos) {
        if (Contains(line, kCreaseMarker)) {
            startStatement(markedStatement_, line, start, end);
        } else if (BeginsWithCreaseAttribute(line)) {
            startStatement(looseStatement_, line, start, end);
        }
    }
    if (block != std::string_view::npos) {
        if (!listSet_) startList();
        numbers_.startBlock();
        inBlock_ = true;
        blockRead_ = true;
        lastBlockEnd_ = end;
        lastBlockLine_ = lines_;
        std::size_t quote = line.find('"', block + kEdgeBlock.size());
        if (quote != std::string_view::npos) {
            const char* p = line.data() + quote + 1;
            if (numbers_.read(p, line.data() + line.size()) != BlockState::Continues) inBlock_ = false;
        }
    }
}

void SceneScan::addLine(std::string_view line, std::uint64_t start, std::uint64_t end) { add(line, start, end); }

void SceneScan::addLines(std::string_view run, std::uint64_t at) {
    const char* p = run.data();
    const char* const end = p + run.size();
    const char* t = nullptr;
    const char* bracket = nullptr;
    while (p != end) {
        if (!open_ && !inBlock_) {
            p = NextMarkedLine(p, end, t, bracket);
            if (p == end) return;
        }
        const char* lf = textio::FindByte(p, end, '\n');
        const std::uint64_t start = at + static_cast<std::uint64_t>(p - run.data());
        // A last line without LF gets one in the output, as every line does.
        add(std::string_view(p, static_cast<std::size_t>(lf - p)), start,
            start + static_cast<std::uint64_t>(lf - p) + 1);
        p = lf == end ? end : lf + 1;
    }
}

StatementPlace SceneScan::place() const {
    StatementPlace place;
    const Span& statement = markedStatement_.set ? markedStatement_ : looseStatement_;
    if (statement.set) {
        place.kind = StatementPlace::Kind::Replaced;
        place.from = statement.from;
        place.to = statement.to;
        place.firstLine = statement.firstLine;
        place.lastLine = statement.lastLine;
        place.announced = statement.announced;
    } else if (blockRead_) {
        place.kind = StatementPlace::Kind::Inserted;
        place.from = place.to = lastBlockEnd_;
        place.firstLine = place.lastLine = lastBlockLine_;
    }
    return place;
}

void SceneScan::startStatement(Span& statement, std::string_view line, std::uint64_t start, std::uint64_t end) {
    statement.set = true;
    statement.from = start;
    statement.to = end;
    statement.firstLine = statement.lastLine = lines_;
    statement.announced = AnnouncedCount(line);
    open_ = EndsStatement(line) ? nullptr : &statement;
}

// The mesh node a line belongs to: from its `createNode mesh` line to the
// next createNode line.
void SceneScan::watchNode(std::string_view line, bool setAttr) {
    if (line.substr(0, kCreateNode.size()) == kCreateNode) {
        node_ = Node();
        node_.serial = ++nodes_;
        if (CreatesMesh(line)) node_.mesh.name = NodeName(line);
        return;
    }
    if (!setAttr) return;
    std::int64_t vertices = VertexCount(line);
    if (vertices < 0) return;
    node_.mesh.vertices = vertices;
    if (listSet_ && listSerial_ == node_.serial) listNode_.vertices = vertices;
}

// The edge list now being read belongs to the node being read.
void SceneScan::startList() {
    listNode_ = node_.mesh;
    listSerial_ = node_.serial;
    listSet_ = true;
}

}  // namespace creases
