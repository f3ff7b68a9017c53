#include "maya/EdgeListPart.h"

#include "maya/Lines.h"
#include "text/FindByte.h"

namespace maya {

EdgeListPart::EdgeListPart(const EdgeNumbers& scanNumbers, const mesh::EdgeSmoothing* smoothing, bool listHard,
                           std::uint64_t from)
    : numbers_(scanNumbers, EdgeNumbers::ForPart()), from_(from), to_(from) {
    if (smoothing) {
        flags_.reset(new EdgeFlags(*smoothing));
        if (listHard) flags_->listHard(&hard_);
        numbers_.watchFlags(flags_.get());
    }
}

bool EdgeListPart::addLines(std::string_view run, std::uint64_t at) {
    if (ended_) return false;
    const char* p = run.data();
    const char* const end = p + run.size();
    const char* t = nullptr;
    const char* bracket = nullptr;
    while (p != end) {
        if (!inBlock_ && blocks_ > 0) {
            // Past a block, lines without "t" or "[" are passed over at
            // once, as the scan passes over them.
            p = NextMarkedLine(p, end, t, bracket);
            if (p == end) {
                to_ = at + run.size() + (run.back() == '\n' ? 0 : 1);
                return true;
            }
        }
        const char* lf = text::FindByte(p, end, '\n');
        const std::uint64_t start = at + static_cast<std::uint64_t>(p - run.data());
        // A last line without LF ends as if it had one, as in the scan.
        const std::uint64_t lineEnd = start + static_cast<std::uint64_t>(lf - p) + 1;
        // Whether the line holds a "t" or a "[": the next of each in the
        // run is looked for once, not on every line of a block.
        if (!t || t < p) t = text::FindByte(p, end, 't');
        if (!bracket || bracket < p) bracket = text::FindByte(p, end, '[');
        const bool marked = t < lf || bracket < lf;
        if (!takeLine(std::string_view(p, static_cast<std::size_t>(lf - p)), start, lineEnd, marked)) {
            ended_ = true;
            to_ = start;
            return false;
        }
        to_ = lineEnd;
        p = lf == end ? end : lf + 1;
    }
    return true;
}

// A line as the scan reads it, where that is all the scan would do with it;
// false for any other line, which ends the stretch before it.
bool EdgeListPart::takeLine(std::string_view line, std::uint64_t start, std::uint64_t end, bool marked) {
    if (inBlock_) {
        // Numbers only: with a "t" or a "[", what is left of the line once
        // its block ends could be something else to the scan.
        if (marked) return false;
        if (flags_) flags_->atLine(line.data(), start);
        const char* p = line.data();
        const char* const lineEnd = p + line.size();
        while (p != lineEnd && text::IsSpace(*p)) ++p;
        const char* text = p;
        const BlockState state = numbers_.read(p, lineEnd);
        if (state != BlockState::EndedAtText || p != text) lastBlockEnd_ = end;
        if (state != BlockState::Continues) inBlock_ = false;
        return true;
    }
    if (!IsPlainBlockStart(line)) {
        // Past its blocks, the stretch goes on over the lines a scan would
        // pass over too (the node's face list, as Maya writes it after the
        // edge list), noting the first face block's place as the scan does.
        switch (blocks_ > 0 ? LineAfterBlocks(line) : LineUse::Other) {
        case LineUse::None: return true;
        case LineUse::FaceList:
            if (faceList_ == UINT64_MAX) faceList_ = start;
            return true;
        case LineUse::Other: return false;
        }
    }
    const std::size_t quote = line.find('"', FindEdgeBlock(line) + kEdgeBlock.size());
    numbers_.startBlock();
    inBlock_ = true;
    ++blocks_;
    lastBlockEnd_ = end;
    if (flags_) flags_->atLine(line.data(), start);
    const char* p = line.data() + quote + 1;
    if (numbers_.read(p, line.data() + line.size()) != BlockState::Continues) inBlock_ = false;
    return true;
}

LineUse LineAfterBlocks(std::string_view line) {
    // The scan passes over a line without "t" or "[" (see NextMarkedLine),
    // and looks at the rest as SceneScan::add() does, outside a block and a
    // statement.
    if (line.find('t') == std::string_view::npos && line.find('[') == std::string_view::npos) return LineUse::None;
    if (StartsNode(line) || FindEdgeBlock(line) != std::string_view::npos) return LineUse::Other;
    if (!Contains(line, kSetAttr)) return LineUse::None;
    if ((Contains(line, kEdgeCountFirst) && Contains(line, kEdgeCountSecond)) || VertexCount(line) >= 0 ||
        SetsIntermediate(line) || Contains(line, kCreaseMarker) || BeginsWithCreaseAttribute(line))
        return LineUse::Other;
    return Contains(line, kFaceBlock) ? LineUse::FaceList : LineUse::None;
}

bool IsPlainBlockStart(std::string_view line) {
    constexpr std::string_view kBlockStart = "setAttr \".ed[";
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line.substr(first, kBlockStart.size()) != kBlockStart) return false;
    if (StartsNode(line) || (Contains(line, kEdgeCountFirst) && Contains(line, kEdgeCountSecond))) return false;
    if (VertexCount(line) >= 0 || SetsIntermediate(line) || Contains(line, kFaceBlock)) return false;
    const std::size_t block = FindEdgeBlock(line);
    return block != std::string_view::npos && line.find('"', block + kEdgeBlock.size()) != std::string_view::npos;
}

std::uint64_t PartStart(std::string_view window, std::uint64_t at) {
    const char* const begin = window.data();
    const char* const end = begin + window.size();
    const char* p = text::FindByte(begin, end, '\n');
    if (p == end) return UINT64_MAX;
    // The window's first bytes end a line: whether it ends a statement.
    bool afterEnd = EndsStatement(std::string_view(begin, static_cast<std::size_t>(p - begin)));
    for (++p;;) {
        const char* lf = text::FindByte(p, end, '\n');
        if (lf == end) return UINT64_MAX;  // cut by the window's end
        const std::string_view line(p, static_cast<std::size_t>(lf - p));
        const bool blockStart = IsPlainBlockStart(line);
        if (afterEnd && blockStart) return at + static_cast<std::uint64_t>(p - begin);
        const bool numbers = line.find('t') == std::string_view::npos && line.find('[') == std::string_view::npos;
        if (!numbers && !blockStart) return UINT64_MAX;
        afterEnd = EndsStatement(line);
        p = lf + 1;
    }
}

}  // namespace maya
