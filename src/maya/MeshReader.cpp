/*
 * Reads one mesh node of a Maya ASCII scene, fed line by line, into a MeshGeometry, and checks it.
 * line() counts nodes and lines and keeps only the target node's `setAttr` statements. Each one
 * goes through startStatement() for its flags, name and range, then through data(), which is
 * called again for each continuation line until a ";" reaches endStatement(); kind_, index_,
 * pending_ and the record stages carry a statement's progress from line to line. Positions and UVs
 * are kept as text and edges and face records as numbers, with fast paths (keepWhole(),
 * wholeRecord()) for the layout Maya writes and a word-at-a-time path through token() that reports
 * what is wrong. Faces are checked to close as soon as their edges are known, and otherwise from
 * deferredFrom_ on in finish(), which runs the checks that need the whole node; only the first
 * failure is kept, and takeTail() can join a second reader that began at a face block.
 */
#include "maya/MeshReader.h"

#include <algorithm>
#include <utility>

#include "maya/Lines.h"
#include "platform/Platform.h"
#include "text/Decimals.h"
#include "text/FindByte.h"
#include "text/Integers.h"

namespace maya {

namespace {

const char* SkipSpace(const char* p, const char* end) {
    while (p != end && text::IsSpace(*p)) ++p;
    return p;
}

// The next word of a statement at p: a quoted string whole (its quotes
// kept), or the bytes up to white space or ";". Empty at a ";" or the end.
std::string_view Word(const char*& p, const char* end) {
    p = SkipSpace(p, end);
    const char* start = p;
    if (p != end && *p == '"') {
        // A backslash takes the next byte with it, so an escaped quote does not end the string.
        for (++p; p != end && *p != '"'; ++p)
            if (*p == '\\' && p + 1 != end) ++p;
        // An unclosed string runs to the end of the text.
        if (p != end) ++p;
    } else {
        while (p != end && !text::IsSpace(*p) && *p != ';') ++p;
    }
    return std::string_view(start, static_cast<std::size_t>(p - start));
}

// A minus followed by a letter, so negative numbers such as "-0.5" in the data are not taken for
// flags.
bool IsFlag(std::string_view word) {
    return word.size() >= 2 && word[0] == '-' &&
           ((word[1] >= 'a' && word[1] <= 'z') || (word[1] >= 'A' && word[1] <= 'Z'));
}

// Words a flag may take as its value (as in `-k on`); any other word after a flag is read as the
// next word in its own right.
bool IsSwitch(std::string_view word) {
    return word == "on" || word == "off" || word == "yes" || word == "no" || word == "true" || word == "false";
}

// ".vt[0:7]" into ".vt", 0 and 7; ".pt[2]" into ".pt", 2, 2; ".ed" into
// ".ed" with no range (last < first). False for a range that is no range.
bool SplitAttribute(std::string_view name, std::string& base, std::int64_t& first, std::int64_t& last) {
    first = 0;
    last = -1;
    // Only a name ending in "]" has a range, split at its last "[": ".uvst[0].uvsp[0:3]" gives
    // ".uvst[0].uvsp", 0 and 3, while ".uvst[0].uvsp" stays a base whole.
    const std::size_t open = name.rfind('[');
    if (open == std::string_view::npos || name.back() != ']') {
        base = std::string(name);
        return true;
    }
    base = std::string(name.substr(0, open));
    const char* p = name.data() + open + 1;
    const char* end = name.data() + name.size() - 1;
    std::int32_t a, b;
    // The first index must be a whole number of at least 0; "[-1]" and "[a]" are refused.
    if (!text::ReadInt(p, end, a) || a < 0) return false;
    b = a;
    if (p != end && *p == ':') {
        ++p;
        // A second index below the first, as in "[7:3]", is refused.
        if (!text::ReadInt(p, end, b) || b < a) return false;
    }
    // Any byte left before the "]", as in "[2x]", is refused.
    if (p != end) return false;
    first = a;
    last = b;
    return true;
}

// The room a vector holds, reserved and not used yet, in large pages.
template <class T>
void LargePages(const std::vector<T>& items) {
    platform::PreferLargePages(items.data(), items.capacity() * sizeof(T));
}

// A number of a whole face list record: a sign and at most nine digits.
bool RecordNumber(const char*& p, const char* end, std::int32_t& value) {
    const char* q = p;
    const bool negative = q != end && *q == '-';
    q += negative;
    const char* digits = q;
    std::int32_t n = 0;
    // Nine digits at most keep n below 10^9, inside an int32; a tenth digit makes the number
    // refused, so the word-at-a-time path reads it instead. A lone "-" is refused too.
    for (; q != end && text::IsDigit(*q) && q - digits < 9; ++q) n = n * 10 + (*q - '0');
    if (q == digits || (q != end && text::IsDigit(*q))) return false;
    value = negative ? -n : n;
    p = q;
    return true;
}

bool Blank(const char*& p, const char* end) {
    // Exactly one space, as Maya lays records out; anything else sends the record to the word
    // path.
    if (p == end || *p != ' ') return false;
    ++p;
    return true;
}

}  // namespace

// Counts nodes from the first line; with target 0 it is taken to be inside its target before any
// node begins.
MeshReader::MeshReader(std::uint64_t node, std::string name, std::string parent)
    : target_(node), name_(std::move(name)), parent_(std::move(parent)), inTarget_(node == 0), reached_(node == 0) {}

// Starts at line fromLine, already inside node `node`; line_ is one less because line() counts
// before it reads, and tailFrom_ marks that first line so startStatement() can note whether it
// opens a ranged face block, as takeTail() requires.
MeshReader::MeshReader(std::uint64_t node, std::string name, std::string parent, std::uint64_t fromLine)
    : target_(node),
      name_(std::move(name)),
      parent_(std::move(parent)),
      node_(node),
      line_(fromLine - 1),
      inTarget_(true),
      reached_(true),
      tailFrom_(fromLine) {}

// Only the first failure is kept; after it, line() reads on only to count lines.
void MeshReader::fail(const std::string& what, std::uint64_t line) {
    if (failed_) return;
    failed_ = true;
    problem_ = what;
    problemLine_ = line;
}

void MeshReader::addLines(std::string_view run) {
    const char* p = run.data();
    const char* const end = p + run.size();
    while (p != end) {
        // Each piece up to a "\n" is one line; a last piece without one is still passed, and a run
        // ending in "\n" gives no empty line after it.
        const char* lf = text::FindByte(p, end, '\n');
        line(std::string_view(p, static_cast<std::size_t>(lf - p)));
        p = lf == end ? end : lf + 1;
    }
}

void MeshReader::addLine(std::string_view text) { line(text); }

void MeshReader::line(std::string_view text) {
    // Counted even after a failure, so line_ stays the number of the line being read.
    ++line_;
    if (failed_) return;
    // A new node ends the current one; a statement still open (not None or Skip) means its ";"
    // never came.
    if (StartsNode(text)) {
        if (kind_ != Kind::None && kind_ != Kind::Skip)
            return fail("the " + attribute_ + " statement from line " + std::to_string(statementLine_) +
                            " is cut short: a new node begins here",
                        line_);
        kind_ = Kind::None;
        ++node_;
        inTarget_ = node_ == target_;
        if (inTarget_) {
            reached_ = true;
            nodeLine_ = line_;
        }
        return;
    }
    // connectAttr lines are read whatever node is current, since they name the target node by its
    // name rather than by where they stand.
    if (text.size() > 11 && text[0] == 'c' && text.substr(0, 11) == "connectAttr") return connectAttr(text);
    if (!inTarget_) return;
    const char* p = text.data();
    const char* const end = p + text.size();
    const char* start = SkipSpace(p, end);
    // A `setAttr` word followed by white space; the length test keeps start[7] inside the text.
    const bool setAttr = static_cast<std::size_t>(end - start) >= 8 && std::string_view(start, 7) == "setAttr" &&
                         text::IsSpace(start[7]);
    // Skip swallows the lines of a statement that is not kept, until one ends it or a new setAttr
    // begins.
    if (kind_ == Kind::Skip) {
        if (!setAttr) {
            if (EndsStatement(text)) kind_ = Kind::None;
            return;
        }
        kind_ = Kind::None;
    }
    // Inside an open statement each line is more data, unless a new setAttr comes first.
    if (kind_ != Kind::None) {
        if (setAttr)
            return fail("the " + attribute_ + " statement from line " + std::to_string(statementLine_) +
                            " is cut short: another statement begins here",
                        line_);
        return data(p, end);
    }
    // start + 8 steps past "setAttr" and the white space after it.
    if (setAttr) startStatement(start + 8, end);
}

void MeshReader::startStatement(const char* p, const char* end) {
    statementLine_ = line_;
    std::string_view name;
    std::int64_t count = -1, corners = -1;  // -s and -ch
    bool stop = false;
    // The flags and the attribute's name; the data starts at the first
    // word that is neither.
    const char* dataStart = p;
    for (;;) {
        const char* before = p;
        std::string_view word = Word(p, end);
        if (word.empty()) {
            // Word() stops before a ";" without taking it, so p != end means one was reached, as
            // in `setAttr -s 8 ".ed";`.
            stop = p != end;  // a ";" ends a statement without data
            dataStart = p;
            break;
        }
        // The first quoted word is the attribute's name with its quotes dropped; a later quoted
        // word is data.
        if (word[0] == '"' && name.empty()) {
            name = word.size() >= 2 ? word.substr(1, word.size() - 2) : std::string_view();
            continue;
        }
        if (IsFlag(word)) {
            const char* after = p;
            std::string_view value = Word(after, end);
            if (word == "-s" || word == "-ch") {
                const char* q = value.data();
                std::int32_t n;
                if (text::ReadInt(q, value.data() + value.size(), n) && n >= 0) (word == "-s" ? count : corners) = n;
            }
            // Only -type, -s, -ch and a switch value take the word after them; after any other
            // flag that word is read again as the next word.
            if (word == "-type" || word == "-s" || word == "-ch" || IsSwitch(value)) p = after;
            continue;
        }
        dataStart = before;
        break;
    }
    std::string base;
    // A bracketed name whose range is malformed is skipped whole, possibly ending on this line.
    if (!SplitAttribute(name, base, first_, last_)) {
        kind_ = Kind::Skip;
        if (EndsStatement(std::string_view(p, static_cast<std::size_t>(end - p)))) kind_ = Kind::None;
        return;
    }
    attribute_ = std::string(name);
    index_ = first_;
    pending_ = 0;
    // ranged: the name had an index or a range, as ".vt[0:7]" or ".pt[2]".
    const bool ranged = last_ >= first_;
    // read_ records each attribute met, ranged or not, for takeTail() to compare.
    if (base == ".vt") read_ |= Bit(Kind::Vertices);
    if (base == ".pt") read_ |= Bit(Kind::Tweaks);
    if (base == ".ed") read_ |= Bit(Kind::Edges);
    if (base == ".uvst[0].uvsp") read_ |= Bit(Kind::Uvs);
    if (base == ".fc") read_ |= Bit(Kind::Faces);
    if (base == ".cd") read_ |= Bit(Kind::Creases);
    // On a tail reader's first line only: whether that line opens a ranged face block.
    if (line_ == tailFrom_) tailAtFaces_ = base == ".fc" && ranged;
    if (base == ".vt" && ranged) {
        kind_ = Kind::Vertices;
    } else if (base == ".pt" && ranged) {
        kind_ = Kind::Tweaks;
    } else if (base == ".ed" && ranged) {
        kind_ = Kind::Edges;
    } else if (base == ".uvst[0].uvsp" && ranged) {
        kind_ = Kind::Uvs;
    } else if (base == ".fc" && ranged) {
        kind_ = Kind::Faces;
        faceList_ = true;
        // Face blocks must come in order, each starting where the faces before end: after
        // .fc[0:99] the next must begin at 100.
        if (static_cast<std::uint64_t>(first_) != mesh_.faceCount())
            return fail("the face block " + attribute_ + " does not follow the " + std::to_string(mesh_.faceCount()) +
                            " faces before it",
                        line_);
        record_ = Record::None;
        recordStage_ = 0;
        blockFaces_ = 0;
    } else if (base == ".cd" && !ranged) {
        kind_ = Kind::Creases;
        creaseStage_ = 0;
        creaseValues_.clear();
    } else {
        // Any other attribute is skipped, and so are .vt, .pt, .ed, UV set 0 and .fc without a
        // range, whose -s count may still be taken below.
        kind_ = Kind::Skip;
    }
    // Counts stated without data (`setAttr -s N ".vt";`) or with it.
    if (count >= 0 && base == ".vt") mesh_.vertexCount = count;
    if (count >= 0 && base == ".ed") mesh_.edgeCount = count;
    // Room for what the counts announce, at once, so that a large mesh's
    // lists grow without copies. A count is a hint (the items read are
    // checked): past kAtOnce, a few bytes of a file may not claim that much.
    constexpr std::int64_t kAtOnce = std::int64_t(1) << 24;
    // kAtOnce is 16,777,216; -s 1000 on .vt, for instance, reserves 1000 places and 24000 bytes of
    // position text.
    if (count >= 0 && count < kAtOnce) {
        const std::size_t n = static_cast<std::size_t>(count);
        if (base == ".vt") {
            mesh_.positions.reserve(n, 24 * n);
            mesh_.positions.eachBuffer(platform::PreferLargePages);
        }
        if (base == ".uvst[0].uvsp") {
            mesh_.uvs.reserve(n, 16 * n);
            mesh_.uvs.eachBuffer(platform::PreferLargePages);
        }
        if (base == ".ed") {
            mesh_.edgeVertices.reserve(2 * n);
            mesh_.edgeFlags.reserve(n);
            mesh_.edgeSet.reserve(n);
            LargePages(mesh_.edgeVertices);
            LargePages(mesh_.edgeFlags);
            LargePages(mesh_.edgeSet);
        }
        // Only the first face block reserves, taking -s as its face count and -ch as its corner
        // count.
        if (base == ".fc" && mesh_.faceCount() == 0) {
            mesh_.faceStart.reserve(n + 1);
            LargePages(mesh_.faceStart);
            if (corners >= 0 && corners < kAtOnce) {
                mesh_.cornerEdges.reserve(static_cast<std::size_t>(corners));
                LargePages(mesh_.cornerEdges);
            }
        }
    }
    if (kind_ == Kind::Skip) {
        // A skipped statement may end on this same line.
        if (EndsStatement(std::string_view(dataStart, static_cast<std::size_t>(end - dataStart)))) kind_ = Kind::None;
        return;
    }
    // A ";" with no data ends the statement here; endStatement() then reports the range left
    // empty.
    if (stop) return endStatement();
    data(dataStart, end);
}

void MeshReader::data(const char* p, const char* end) {
    for (;;) {
        // At a record's start the whole record is tried at once; wholeRecord() takes nothing and
        // returns false when the word path must read it.
        if (kind_ == Kind::Faces && recordStage_ == 0) {
            p = SkipSpace(p, end);
            if (wholeRecord(p, end)) {
                // checkFace() may have failed on the face just read.
                if (failed_) return;
                continue;
            }
        }
        // The bulk of a mesh: the numbers of face records and of edges, read
        // as they stand (each followed by white space, ";" or the line's end).
        if ((kind_ == Kind::Faces && recordStage_ != 0) || (kind_ == Kind::Edges && index_ <= last_)) {
            p = SkipSpace(p, end);
            const char* q = p;
            std::int32_t value;
            // A number must end at white space, ";" or the line's end; anything else (such as
            // "12,") falls through to Word() and token(), which report it.
            if (q != end && text::ReadInt(q, end, value) && (q == end || text::IsSpace(*q) || *q == ';')) {
                p = q;
                if (kind_ == Kind::Faces) {
                    if (!faceNumber(value)) return;
                    continue;
                }
                ints_[pending_] = value;
                // Edges come three numbers at a time, two vertex numbers and the flag, which
                // edge() stores.
                if (++pending_ == 3 && !edge()) return;
                continue;
            }
        }
        // Positions and UVs: checked as numbers and kept as their text.
        if ((kind_ == Kind::Vertices || kind_ == Kind::Uvs) && index_ <= last_) {
            p = SkipSpace(p, end);
            const char* q = p;
            // With no number of an item pending, the whole item is tried; otherwise numbers go one
            // at a time through keep().
            if (pending_ == 0 && keepWhole(p, end)) continue;
            if (q != end && text::SkipDecimal(q, end) && (q == end || text::IsSpace(*q) || *q == ';')) {
                keep(std::string_view(p, static_cast<std::size_t>(q - p)));
                p = q;
                continue;
            }
        }
        // Whatever the fast paths left: record words, tweaks, creases, words past a range and
        // malformed text.
        std::string_view word = Word(p, end);
        if (!word.empty()) {
            if (!token(word)) return;
            continue;
        }
        // The line ends with the statement still open; the next line continues it.
        if (p == end) return;
        ++p;  // the ";"
        endStatement();
        if (failed_) return;
        // The ";" must be the last thing on its line.
        if (SkipSpace(p, end) != end) fail("text after the end of the " + attribute_ + " statement", line_);
        return;
    }
}

// A whole position or UV at p, its numbers one blank apart as Maya writes
// them: kept in one piece, as keep() would keep them one by one. False,
// with p left, for anything else.
bool MeshReader::keepWhole(const char*& p, const char* end) {
    // Three numbers for a position, two for a UV.
    const int numbers = kind_ == Kind::Vertices ? 3 : 2;
    const char* q = p;
    for (int n = 1;; ++n) {
        if (q == end || !text::SkipDecimal(q, end)) return false;
        if (n == numbers) break;
        // Exactly one blank between numbers; with two blanks keep() is used instead and stores the
        // same single-blank text.
        if (q == end || *q != ' ') return false;
        ++q;
    }
    // The item must end at white space, ";" or the end, so "1 2 3x" is refused here.
    if (q != end && !text::IsSpace(*q) && *q != ';') return false;
    TextTable& table = kind_ == Kind::Vertices ? mesh_.positions : mesh_.uvs;
    // data() has checked index_ against the range before this call.
    table.start(static_cast<std::size_t>(index_++));
    table.append(std::string_view(p, static_cast<std::size_t>(q - p)));
    p = q;
    return true;
}

// One number of a position or a UV, as its text.
void MeshReader::keep(std::string_view word) {
    TextTable& table = kind_ == Kind::Vertices ? mesh_.positions : mesh_.uvs;
    // A new item starts its text; its later numbers are joined with one blank, so "0.5   1" is
    // kept as "0.5 1".
    if (pending_ == 0) {
        table.start(static_cast<std::size_t>(index_));
    } else {
        table.append(" ");
    }
    table.append(word);
    // Once all of an item's numbers are in, the next number starts the next item.
    if (++pending_ == (kind_ == Kind::Vertices ? 3 : 2)) {
        pending_ = 0;
        ++index_;
    }
}

// The whole word must be an integer: "3.0" and "3x" fail, and the message names the word.
bool MeshReader::number(std::string_view word, std::int32_t& value) {
    const char* p = word.data();
    if (text::ReadInt(p, word.data() + word.size(), value) && p == word.data() + word.size()) return true;
    fail("\"" + std::string(word) + "\" in the " + attribute_ + " statement is no whole number", line_);
    return false;
}

bool MeshReader::decimal(std::string_view word, double& value) {
    const char* p = word.data();
    if (text::ReadDecimal(p, word.data() + word.size(), value) && p == word.data() + word.size()) return true;
    fail("\"" + std::string(word) + "\" in the " + attribute_ + " statement is no number", line_);
    return false;
}

bool MeshReader::token(std::string_view word) {
    if (kind_ == Kind::Faces) return faceToken(word);
    // The crease header, `Index_Data Edge N`, read word by word: stage 0 wants Index_Data, 1 Edge
    // and 2 the pair count; stages 3 and 4 then alternate an edge number and its value.
    if (kind_ == Kind::Creases && creaseStage_ < 3) {
        if (creaseStage_ == 0 && word == "Index_Data") {
            creaseStage_ = 1;
        } else if (creaseStage_ == 1 && word == "Edge") {
            creaseStage_ = 2;
        } else if (creaseStage_ == 2) {
            std::int32_t count;
            if (!number(word, count)) return false;
            if (count < 0) {
                fail("the crease statement's count is negative", line_);
                return false;
            }
            creasePairs_ = count;
            creaseStage_ = 3;
        } else {
            fail("the crease statement is not of the form Index_Data Edge N, pairs", line_);
            return false;
        }
        return true;
    }
    // A word past the end of the range, for any kind read with one.
    if (last_ >= first_ && index_ > last_) {
        fail("the " + attribute_ + " statement holds more than its range", line_);
        return false;
    }
    switch (kind_) {
    case Kind::Vertices:
    case Kind::Uvs: {
        double value;
        if (!decimal(word, value)) return false;
        keep(word);
        return true;
    }
    case Kind::Tweaks: {
        // Tweaks always come through here, three decimals to a vertex.
        if (!decimal(word, values_[pending_])) return false;
        if (++pending_ == 3) {
            pending_ = 0;
            const std::size_t v = static_cast<std::size_t>(index_++);
            // A tweak past the end grows both lists; the vertices between keep 0 and no tweak.
            if (mesh_.tweaked.size() <= v) {
                mesh_.tweaked.resize(v + 1, 0);
                mesh_.tweaks.resize(3 * (v + 1), 0.0f);
            }
            // tweakCount counts a vertex once, however often it is tweaked.
            mesh_.tweakCount += !mesh_.tweaked[v];
            mesh_.tweaked[v] = 1;
            for (int i = 0; i < 3; ++i) mesh_.tweaks[3 * v + i] = static_cast<float>(values_[i]);
        }
        return true;
    }
    case Kind::Edges:
        if (!number(word, ints_[pending_])) return false;
        // The third number completes the edge.
        return ++pending_ < 3 || edge();
    case Kind::Creases: {
        if (creaseStage_ == 3) {
            if (!number(word, ints_[0])) return false;
            creaseStage_ = 4;
        } else {
            double value;
            if (!decimal(word, value)) return false;
            creaseStage_ = 3;
            // Every pair is kept as given; endStatement() picks the last value for each edge.
            creaseValues_.emplace_back(ints_[0], value);
            // Values are compared as text, so "0.5" and "0.50" are both kept, and a value stays
            // listed even if its edge is given 0 later.
            if (value > 0 &&
                std::find(mesh_.creaseValues.begin(), mesh_.creaseValues.end(), word) == mesh_.creaseValues.end())
                mesh_.creaseValues.emplace_back(word);
        }
        return true;
    }
    default: return true;
    }
}

// The edge whose three numbers were read.
bool MeshReader::edge() {
    pending_ = 0;
    // Vertex numbers must be at least 0 and the flag 0 or 1; whether the vertices exist is checked
    // in finish().
    if (ints_[0] < 0 || ints_[1] < 0 || (ints_[2] != 0 && ints_[2] != 1)) {
        fail("edge " + std::to_string(index_) + " is not two vertex numbers and a flag 0 or 1", line_);
        return false;
    }
    const std::size_t e = static_cast<std::size_t>(index_++);
    if (e == mesh_.edgeFlags.size()) {  // the usual order
        mesh_.edgeVertices.push_back(ints_[0]);
        mesh_.edgeVertices.push_back(ints_[1]);
        mesh_.edgeFlags.push_back(static_cast<std::uint8_t>(ints_[2]));
        mesh_.edgeSet.push_back(1);
        return true;
    }
    // An edge past the end: the gap is filled with unset edges (edgeSet 0), which later lines must
    // give or finish() fails.
    if (mesh_.edgeFlags.size() < e) {
        mesh_.edgeFlags.resize(e + 1, 0);
        mesh_.edgeSet.resize(e + 1, 0);
        mesh_.edgeVertices.resize(2 * (e + 1), 0);
    } else if (mesh_.edgeSet[e] && mesh_.faceCount() > 0) {
        // An edge given again: the last value counts, so faces already
        // checked against the first one are checked again at the end.
        deferredFrom_ = 0;
    }
    // This also fills a gap left earlier; faces naming such an edge were deferred by checkFace()
    // when read.
    mesh_.edgeVertices[2 * e] = ints_[0];
    mesh_.edgeVertices[2 * e + 1] = ints_[1];
    mesh_.edgeFlags[e] = static_cast<std::uint8_t>(ints_[2]);
    mesh_.edgeSet[e] = 1;
    return true;
}

// A whole `f N e...` or `mu SET N uv...` record at p, on this line, its
// numbers one blank apart as Maya writes them: read at once, as
// faceToken() and faceNumber() would read it a word at a time. False, with
// p and the reader left as they were, for anything else, and for a record
// those would find wrong (they then say what is wrong, and where).
bool MeshReader::wholeRecord(const char*& p, const char* end) {
    // Longer records go through the word path, which needs no fixed buffer.
    constexpr std::int32_t kMostItems = 64;
    const char* q = p;
    // A face needs "f " and at least one more byte; a UV record needs "mu ".
    const bool face = end - q > 2 && q[0] == 'f' && q[1] == ' ';
    const bool uv = !face && end - q > 3 && q[0] == 'm' && q[1] == 'u' && q[2] == ' ';
    if (!face && !uv) return false;
    q += face ? 2 : 3;
    std::int32_t set = 0, count = 0;
    // A mu record starts with its set number and one blank.
    if (uv && !(RecordNumber(q, end, set) && Blank(q, end))) return false;
    // A count of 0 or more than kMostItems is left to the word path, which refuses a face of 0
    // corners.
    if (!RecordNumber(q, end, count) || count <= 0 || count > kMostItems) return false;
    std::int32_t items[kMostItems];
    for (std::int32_t i = 0; i < count; ++i)
        if (!Blank(q, end) || !RecordNumber(q, end, items[i])) return false;
    // The record must end at white space, ";" or the end; "f 3 0 1 2x" goes the word path, which
    // reports the bad word.
    if (q != end && !text::IsSpace(*q) && *q != ';') return false;
    const std::size_t n = static_cast<std::size_t>(count);
    // A face is stored and checked; a mu record of another set, or one following a hole, is
    // consumed and dropped, as the word path drops it.
    if (face) {
        // A face past the block's range is left to faceToken(), which reports it.
        if (last_ >= first_ && blockFaces_ > last_ - first_) return false;
        mesh_.cornerEdges.insert(mesh_.cornerEdges.end(), items, items + n);
        mesh_.faceStart.push_back(mesh_.cornerEdges.size());
        faceCorners_ = n;
        ++blockFaces_;
        afterHole_ = false;
        checkFace(mesh_.faceCount() - 1, line_);
    } else if (set == 0 && !afterHole_) {
        // Left to faceNumber() and faceItem() to report: a mu 0 before any face, one whose count
        // is not the last face's corner count, or a negative UV.
        if (mesh_.faceCount() == 0 || n != faceCorners_) return false;
        for (std::int32_t i = 0; i < count; ++i)
            if (items[i] < 0) return false;
        // The last face's first corner: after faces of 4 and 3 corners, first = 7 - 3 = 4.
        const std::size_t first = mesh_.cornerEdges.size() - faceCorners_;
        if (mesh_.cornerUvs.empty()) {
            // Room for one UV a corner, as much as cornerEdges already holds.
            mesh_.cornerUvs.reserve(mesh_.cornerEdges.capacity());
            LargePages(mesh_.cornerUvs);
        }
        // Earlier faces without mu 0 get -1: with faces of 4 and 3 corners and mu 0 only on the
        // second, cornerUvs becomes four -1s and then its three UVs.
        mesh_.cornerUvs.resize(first, -1);  // a second `mu 0` replaces the first
        mesh_.cornerUvs.insert(mesh_.cornerUvs.end(), items, items + n);
    }
    p = q;
    return true;
}

bool MeshReader::faceToken(std::string_view word) {
    // At a record's start the word names the record; its numbers then come through faceNumber().
    if (recordStage_ == 0) {
        if (!faceEnded()) return false;
        if (word == "f") {
            // blockFaces_ already equals the range's size, as after two faces in .fc[0:1].
            if (last_ >= first_ && blockFaces_ > last_ - first_) {
                fail("the face block " + attribute_ + " holds more faces than its range", line_);
                return false;
            }
            record_ = Record::Face;
            recordStage_ = 2;
        } else if (word == "h") {
            if (mesh_.faceCount() == 0) {
                fail("a hole (\"h\") before any face", line_);
                return false;
            }
            record_ = Record::Hole;
            recordStage_ = 2;
        } else if (word == "mu") {
            record_ = Record::Uv;
            recordStage_ = 1;
        } else if (word == "mc") {
            // Colour records are read for their numbers, which faceItem() drops.
            record_ = Record::Colour;
            recordStage_ = 1;
        } else if (word == "fc") {
            record_ = Record::ColourIndex;
            recordStage_ = 2;
        } else {
            fail("\"" + std::string(word) + "\" in the face list is no record (f, h, mu, mc, fc)", line_);
            return false;
        }
        return true;
    }
    std::int32_t value;
    if (!number(word, value)) return false;
    return faceNumber(value);
}

// A number of a face list record: its set, its count or one of its items.
bool MeshReader::faceNumber(std::int32_t value) {
    if (recordStage_ == 1) {  // the set of mu and mc
        uvSet_ = value;
        recordStage_ = 2;
        return true;
    }
    if (recordStage_ == 2) {  // the count
        // A face needs at least one corner; other records may be empty, and then end at once.
        if (value < 0 || (record_ == Record::Face && value == 0)) {
            fail("a face list record of " + std::to_string(value) + " items", line_);
            return false;
        }
        remaining_ = value;
        recordStage_ = 3;
        if (record_ == Record::Face) {
            // Kept so that a mu record after the face can be matched to its corners.
            faceCorners_ = static_cast<std::uint64_t>(value);
        }
        // Only UV set 0 is kept, and not after a hole.
        if (record_ == Record::Uv && uvSet_ == 0 && !afterHole_) {
            if (mesh_.faceCount() == 0 || static_cast<std::uint64_t>(value) != faceCorners_) {
                fail("a \"mu 0\" record of " + std::to_string(value) + " UVs for a face of " +
                         std::to_string(faceCorners_) + " corners",
                     line_);
                return false;
            }
            // A face's UVs follow those of the faces before (-1 for faces without).
            const std::size_t first = mesh_.cornerEdges.size() - faceCorners_;
            if (mesh_.cornerUvs.empty()) {
                mesh_.cornerUvs.reserve(mesh_.cornerEdges.capacity());
                LargePages(mesh_.cornerUvs);
            }
            if (mesh_.cornerUvs.size() > first) mesh_.cornerUvs.resize(first);  // a second `mu 0`
            // Pads up to the last face's first corner with -1, so the items pushed next line up
            // with its corners.
            mesh_.cornerUvs.resize(first, -1);
        }
        if (remaining_ == 0) recordStage_ = 0;
        return true;
    }
    return faceItem(value);
}

// One item of a record: an edge number of a face or a hole, a UV number.
bool MeshReader::faceItem(std::int32_t value) {
    switch (record_) {
    case Record::Face:
    case Record::Hole:
        // Edge numbers are kept signed, as given; checkFace() and finish() check them against the
        // edge list.
        if (record_ == Record::Face)
            mesh_.cornerEdges.push_back(value);
        else
            mesh_.holeEdges.push_back(value);
        break;
    case Record::Uv:
        if (uvSet_ == 0 && !afterHole_) {
            // A negative UV number is refused here; finish() checks that the others exist.
            if (value < 0) {
                fail("UV number " + std::to_string(value) + " in a \"mu\" record", line_);
                return false;
            }
            mesh_.cornerUvs.push_back(value);
        }
        break;
    default: break;
    }
    // The last item ends the record.
    if (--remaining_ == 0) {
        recordStage_ = 0;
        if (record_ == Record::Face) {
            mesh_.faceStart.push_back(mesh_.cornerEdges.size());
            ++blockFaces_;
            afterHole_ = false;
            // A face is checked as soon as it is whole, or deferred while its edges are not yet
            // listed.
            checkFace(mesh_.faceCount() - 1, line_);
        } else if (record_ == Record::Hole) {
            mesh_.holeEdges.push_back(INT32_MIN);  // ends the loop
            // afterHole_ makes a face with several holes count once in facesWithHoles.
            if (!afterHole_) ++mesh_.facesWithHoles;
            ++mesh_.holes;
            afterHole_ = true;
        }
        record_ = Record::None;
    }
    // checkFace() may have failed on the face just ended.
    return !failed_;
}

// A record must be whole before the next one, and before the statement ends.
bool MeshReader::faceEnded() {
    if (recordStage_ == 0) return true;
    fail("a face list record is cut short", line_);
    return false;
}

// Checks that a face's corners form one closed loop, each edge ending where the next begins and
// the last wrapping to the first.
void MeshReader::checkFace(std::uint64_t face, std::uint64_t line) {
    const std::uint64_t from = mesh_.faceStart[face], to = mesh_.faceStart[face + 1];
    const std::int64_t edges = static_cast<std::int64_t>(mesh_.edgeFlags.size());
    // If any edge is not listed yet, the face is not checked now; deferredFrom_ keeps the first
    // such face, and finish() checks it and every face after it.
    for (std::uint64_t c = from; c != to; ++c) {
        const std::int32_t e = mesh_.cornerEdges[c];
        const std::int64_t edge = e >= 0 ? e : -1 - static_cast<std::int64_t>(e);
        if (edge >= edges || !mesh_.edgeSet[static_cast<std::size_t>(edge)]) {
            // Not (yet) in the edge list: checked once the node is read.
            if (deferredFrom_ == UINT64_MAX) deferredFrom_ = face;
            return;
        }
    }
    for (std::uint64_t c = from; c != to; ++c) {
        // With edges 0 = (0,1), 1 = (1,2), 2 = (2,0), "f 3 0 1 2" closes, and so does "f 3 -3 -2
        // -1", run the other way (-3 is edge 2 going from 0 to 2).
        const std::uint64_t next = c + 1 == to ? from : c + 1;
        if (mesh_.endOf(mesh_.cornerEdges[c]) != mesh_.startOf(mesh_.cornerEdges[next])) {
            fail("face " + std::to_string(face) + " does not close: its edge " + std::to_string(mesh_.cornerEdges[c]) +
                     " ends at vertex " + std::to_string(mesh_.endOf(mesh_.cornerEdges[c])) + ", its next edge " +
                     std::to_string(mesh_.cornerEdges[next]) + " starts at vertex " +
                     std::to_string(mesh_.startOf(mesh_.cornerEdges[next])),
                 line);
            return;
        }
    }
}

void MeshReader::endStatement() {
    // A face block must hold exactly its range's faces: .fc[0:9] needs ten.
    if (kind_ == Kind::Faces) {
        if (!faceEnded()) return;
        if (blockFaces_ != last_ - first_ + 1)
            return fail("the face block " + attribute_ + " holds " + std::to_string(blockFaces_) + " faces", line_);
    } else if (kind_ == Kind::Creases) {
        // Stage 3 means the header was read and the last pair is whole (4 is an edge without its
        // value); the pairs read must match the count announced.
        if (creaseStage_ < 3 || creaseStage_ == 4 || static_cast<std::int64_t>(creaseValues_.size()) != creasePairs_)
            return fail("the crease statement holds " + std::to_string(creaseValues_.size()) +
                            " whole pairs where it announces " + std::to_string(creasePairs_),
                        line_);
        for (const auto& pair : creaseValues_)
            if (pair.first < 0) return fail("crease edge number " + std::to_string(pair.first), line_);
        // The last value given for an edge counts.
        std::vector<std::pair<std::int32_t, double>> sorted(creaseValues_);
        // A stable sort keeps the given order within one edge, so each run's last pair is the one
        // given last: (5, 0.5), (2, 1), (5, 0) sorts to (2, 1), (5, 0.5), (5, 0) and creases only
        // edge 2.
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        mesh_.creased.clear();
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            if (i + 1 < sorted.size() && sorted[i + 1].first == sorted[i].first) continue;
            if (sorted[i].second > 0) mesh_.creased.push_back(sorted[i].first);
        }
        creaseValues_.clear();
    } else if (pending_ != 0 || index_ != last_ + 1) {
        return fail("the " + attribute_ + " statement holds " + std::to_string(index_ - first_) +
                        (pending_ ? " items and part of one" : " items") + " where its range has " +
                        std::to_string(last_ - first_ + 1),
                    line_);
    }
    kind_ = Kind::None;
}

// `connectAttr "SRC.out" "NODE.i";`: the node's geometry comes from SRC.
void MeshReader::connectAttr(std::string_view text) {
    // Steps past "connectAttr"; the last two quoted words are taken as the source and destination
    // plugs.
    const char* p = text.data() + 11;
    const char* const end = text.data() + text.size();
    std::string_view source, destination;
    for (std::string_view word = Word(p, end); !word.empty(); word = Word(p, end)) {
        if (word[0] != '"') continue;
        source = destination;
        destination = word.substr(1, word.size() >= 2 ? word.size() - 2 : 0);
    }
    const std::size_t dot = destination.rfind('.');
    // Only the first matching connection is kept.
    if (dot == std::string_view::npos || source.empty() || !historySource_.empty()) return;
    const std::string_view plug = destination.substr(dot + 1);
    if (plug != "i" && plug != "inMesh") return;
    const std::string_view node = destination.substr(0, dot);
    const std::string path = parent_.empty() ? name_ : parent_ + "|" + name_;
    // A node name also matches when it is a path ending in "|" and name_, as "a|b" for "b".
    const auto endsWith = [node](const std::string& tail) {
        return node.size() > tail.size() && node.substr(node.size() - tail.size()) == tail &&
               node[node.size() - tail.size() - 1] == '|';
    };
    if (node != name_ && !endsWith(name_) && node != path) return;
    const std::size_t sourceDot = source.rfind('.');
    // The source node is the plug up to its last "."; a plug with no "." is taken whole.
    historySource_ = std::string(source.substr(0, sourceDot));
    historyConnection_ = "connectAttr \"" + std::string(source) + "\" \"" + std::string(destination) + "\"";
}

// Joins a second reader's faces onto this one's vertices, edges and UVs. It refuses unless neither
// failed, this reader is in its target with no statement open and no .fc read, the tail began at a
// ranged face block and read at least that line, the tail read no .vt, .pt, .ed or UV set 0, and
// not both read .cd.
bool MeshReader::takeTail(MeshReader& tail) {
    const unsigned beforeFaces = Bit(Kind::Vertices) | Bit(Kind::Tweaks) | Bit(Kind::Edges) | Bit(Kind::Uvs);
    if (failed_ || tail.failed_ || !inTarget_ || (kind_ != Kind::None && kind_ != Kind::Skip) ||
        (read_ & Bit(Kind::Faces)) || !tail.tailAtFaces_ || tail.line_ < tail.tailFrom_ || (tail.read_ & beforeFaces) ||
        (read_ & tail.read_ & Bit(Kind::Creases)))
        return false;
    MeshGeometry& from = tail.mesh_;
    mesh_.faceStart = std::move(from.faceStart);
    mesh_.cornerEdges = std::move(from.cornerEdges);
    mesh_.cornerUvs = std::move(from.cornerUvs);
    mesh_.holes = from.holes;
    mesh_.facesWithHoles = from.facesWithHoles;
    mesh_.holeEdges = std::move(from.holeEdges);
    // Crease edges come from whichever reader read .cd; crease texts are merged without
    // duplicates.
    if (tail.read_ & Bit(Kind::Creases)) mesh_.creased = std::move(from.creased);
    for (std::string& value : from.creaseValues)
        if (std::find(mesh_.creaseValues.begin(), mesh_.creaseValues.end(), value) == mesh_.creaseValues.end())
            mesh_.creaseValues.push_back(std::move(value));
    // The tail is left with an empty mesh.
    from = MeshGeometry();
    // The tail knew no edges: each of its faces is checked by finish().
    deferredFrom_ = mesh_.faceCount() > 0 ? 0 : UINT64_MAX;
    // A history connection this reader found wins over the tail's.
    if (historySource_.empty()) {
        historySource_ = std::move(tail.historySource_);
        historyConnection_ = std::move(tail.historyConnection_);
    }
    // Adopts the tail's position and open statement, so later lines and finish() go on from where
    // the tail stopped.
    faceList_ = true;
    read_ |= tail.read_;
    node_ = tail.node_;
    line_ = tail.line_;
    inTarget_ = tail.inTarget_;
    kind_ = tail.kind_;
    attribute_ = std::move(tail.attribute_);
    statementLine_ = tail.statementLine_;
    return true;
}

void MeshReader::finish() {
    if (failed_) return;
    // A statement still open means its ";" never came.
    if (kind_ != Kind::None && kind_ != Kind::Skip)
        return fail("the " + attribute_ + " statement from line " + std::to_string(statementLine_) +
                        " is cut short: the scene ends",
                    line_);
    MeshGeometry& m = mesh_;
    const std::uint64_t edges = m.edgeFlags.size();
    for (std::uint64_t e = 0; e < edges; ++e)
        if (!m.edgeSet[e]) return fail("the edge list lacks edge " + std::to_string(e), 0);
    // The larger of positions read and -s stated: -s 8 with six positions gives 8, and the check
    // below then finds vertex 6 missing.
    const std::uint64_t vertices =
        std::max<std::uint64_t>(m.positions.size(), m.vertexCount > 0 ? static_cast<std::uint64_t>(m.vertexCount) : 0);
    if (m.edgeCount > static_cast<std::int64_t>(edges))
        return fail("the edge list lacks edge " + std::to_string(edges) + " of the " + std::to_string(m.edgeCount) +
                        " it announces",
                    0);
    for (std::uint64_t e = 0; e < 2 * edges; ++e)
        if (static_cast<std::uint64_t>(m.edgeVertices[e]) >= vertices)
            return fail("edge " + std::to_string(e / 2) + " names vertex " + std::to_string(m.edgeVertices[e]) +
                            ", past the " + std::to_string(vertices) + " positions",
                        0);
    for (std::uint64_t v = 0; v < vertices; ++v)
        if (!m.positions.has(v)) return fail("the positions lack vertex " + std::to_string(v), 0);
    // Tweaks past the last vertex are dropped from tweaked.
    if (m.tweaked.size() > vertices) m.tweaked.resize(vertices);
    if (deferredFrom_ != UINT64_MAX) {
        // Edge numbers past the list are reported first, naming the face of the corner, found by
        // walking faceStart from the first deferred face.
        for (std::uint64_t c = m.faceStart[deferredFrom_]; c < m.cornerEdges.size(); ++c) {
            const std::int32_t e = m.cornerEdges[c];
            const std::int64_t edge = e >= 0 ? e : -1 - static_cast<std::int64_t>(e);
            if (static_cast<std::uint64_t>(edge) >= edges) {
                std::uint64_t face = deferredFrom_;
                while (m.faceStart[face + 1] <= c) ++face;
                return fail("face " + std::to_string(face) + " names edge " + std::to_string(edge) + ", past the " +
                                std::to_string(edges) + " edges of the edge list",
                            0);
            }
        }
        // Every edge is known now, so checkFace() checks each remaining face's loop and defers
        // none.
        for (std::uint64_t f = deferredFrom_; f < m.faceCount() && !failed_; ++f) checkFace(f, 0);
        if (failed_) return;
    }
    // INT32_MIN only marks the end of a hole loop.
    for (std::int32_t e : m.holeEdges) {
        if (e == INT32_MIN) continue;
        const std::int64_t edge = e >= 0 ? e : -1 - static_cast<std::int64_t>(e);
        if (static_cast<std::uint64_t>(edge) >= edges)
            return fail("a hole names edge " + std::to_string(edge) + ", past the " + std::to_string(edges) +
                            " edges of the edge list",
                        0);
    }
    if (!m.cornerUvs.empty()) {
        // Faces after the last mu 0 get -1, so cornerUvs matches cornerEdges corner for corner.
        m.cornerUvs.resize(m.cornerEdges.size(), -1);
        // Each UV number given must have coordinates in UV set 0.
        for (std::int32_t uv : m.cornerUvs)
            if (uv >= 0 && !m.uvs.has(static_cast<std::size_t>(uv)))
                return fail("a \"mu 0\" record names UV " + std::to_string(uv) + ", which UV set 0 lacks", 0);
    }
    for (std::int32_t e : m.creased)
        if (static_cast<std::uint64_t>(e) >= edges)
            return fail("the crease statement names edge " + std::to_string(e) + ", past the " + std::to_string(edges) +
                            " edges of the edge list",
                        0);
}

}  // namespace maya
