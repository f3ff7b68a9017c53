#include "transfer/SceneToObj.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

#include "files/TextReader.h"
#include "maya/MeshReader.h"
#include "mesh/FaceRegions.h"
#include "platform/LargeArrays.h"
#include "text/Decimals.h"
#include "text/FloatText.h"
#include "transfer/SideWork.h"

namespace transfer {

namespace {

using answers::Status;

// Counts what would be written, for a dry run.
struct ByteCount {
    text::TextRules textRules;
    std::uint64_t bytes = 0;
    text::TextRules rules() const { return textRules; }
    void write(const char*, std::size_t size) { bytes += size; }
    void write(std::string_view text) { bytes += text.size(); }
    void newline() { bytes += textRules.newline().size(); }
    std::uint64_t offset() const { return bytes; }
    void startWriteback() {}
};

// The disk starts on what was written every so often, so that the sync of
// commit() finds most of the file there already.
constexpr std::uint64_t kWritebackStep = 16 << 20;

template <class Sink>
void WritebackEvery(Sink& out, std::uint64_t& writtenBack) {
    if (out.offset() - writtenBack < kWritebackStep) return;
    out.startWriteback();
    writtenBack = out.offset();
}

// The vertex's position with its tweak added, as Maya adds them (in floats).
std::string Tweaked(std::string_view position, const float* tweak) {
    const char* p = position.data();
    const char* const end = p + position.size();
    std::string out;
    for (int i = 0; i < 3; ++i) {
        while (p != end && *p == ' ') ++p;
        double value = 0;
        text::ReadDecimal(p, end, value);  // the reader checked every number
        if (i) out += ' ';
        out += text::FloatText(static_cast<float>(value) + tweak[i]);
    }
    return out;
}

struct Sections {
    const mesh::FaceRegions* groups = nullptr;
    const mesh::FaceRegions* smoothing = nullptr;
    std::vector<std::uint32_t> smoothingNumber;  // by smoothing region: 0 for `s off`, else N
};

// Text kept in memory, written out later in one piece.
struct TextBuffer {
    text::TextRules rules;
    std::string text;
    void write(const char* data, std::size_t size) { text.append(data, size); }
    void write(std::string_view piece) { text.append(piece.data(), piece.size()); }
    void newline() { write(rules.newline()); }
    std::uint64_t offset() const { return 0; }  // never written back: see WriteFaceRange
    void startWriteback() {}
};

// The `g`, `s` and `f` lines of faces [from, to): a group or smoothing line
// where either changes from the face before. The disk starts on a file's
// text as it goes (`writtenBack`).
template <class Sink>
void WriteFaceRange(Sink& out, const maya::MeshGeometry& m, const Sections& sections, bool uvs, std::uint64_t from,
                    std::uint64_t to, std::uint64_t& writtenBack) {
    std::uint32_t group = UINT32_MAX, smoothing = UINT32_MAX;
    if (from > 0 && sections.groups) group = sections.groups->region[from - 1];
    if (from > 0 && sections.smoothing) smoothing = sections.smoothingNumber[sections.smoothing->region[from - 1]];
    char buffer[48];
    for (std::uint64_t f = from; f < to; ++f) {
        if (f % 4096 == 0) WritebackEvery(out, writtenBack);
        if (sections.groups && sections.groups->region[f] != group) {
            group = sections.groups->region[f];
            out.write("g crease_region_");
            out.write(buffer, static_cast<std::size_t>(text::AppendUnsigned(buffer, group + 1ull) - buffer));
            out.newline();
        }
        if (sections.smoothing && sections.smoothingNumber[sections.smoothing->region[f]] != smoothing) {
            smoothing = sections.smoothingNumber[sections.smoothing->region[f]];
            if (smoothing == 0) {
                out.write("s off");
            } else {
                out.write("s ", 2);
                out.write(buffer, static_cast<std::size_t>(text::AppendUnsigned(buffer, smoothing) - buffer));
            }
            out.newline();
        }
        const std::uint64_t first = m.faceStart[f], last = m.faceStart[f + 1];
        bool withUvs = uvs && !m.cornerUvs.empty();
        for (std::uint64_t c = first; withUvs && c != last; ++c) withUvs = m.cornerUvs[c] >= 0;
        out.write("f", 1);
        for (std::uint64_t c = first; c != last; ++c) {
            char* p = buffer;
            *p++ = ' ';
            p = text::AppendUnsigned(p, static_cast<std::uint64_t>(m.startOf(m.cornerEdges[c])) + 1);
            if (withUvs) {
                *p++ = '/';
                p = text::AppendUnsigned(p, static_cast<std::uint64_t>(m.cornerUvs[c]) + 1);
            }
            out.write(buffer, static_cast<std::size_t>(p - buffer));
        }
        out.newline();
    }
}

// Faces go out in chunks of this many; a large mesh's chunks are put into
// text by two threads at once, the odd ones by the second.
constexpr std::uint64_t kFaceChunk = 16384;
constexpr std::size_t kChunksAhead = 4;  // the second thread's chunks, done or being done, not yet written

// The second thread's chunks, handed over in order.
class ChunkRing {
public:
    explicit ChunkRing(text::TextRules rules) {
        for (TextBuffer& slot : slots_) slot.rules = rules;
    }
    // The second thread: a free slot for its n-th chunk; null once the
    // writer has gone.
    TextBuffer* slotFor(std::uint64_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        waitFor(lock, [&] { return gone_ || n < taken_ + kChunksAhead; });
        return gone_ ? nullptr : &slots_[n % kChunksAhead];
    }
    void filled() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++filled_;
        changed_.notify_all();
    }
    // The second thread, where it stops before its last chunk (it threw).
    void broke() {
        std::lock_guard<std::mutex> lock(mutex_);
        broken_ = true;
        changed_.notify_all();
    }
    // The writer: the second thread's n-th chunk, once filled; null where
    // it broke off before.
    const TextBuffer* take(std::uint64_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        waitFor(lock, [&] { return n < filled_ || broken_; });
        return n < filled_ ? &slots_[n % kChunksAhead] : nullptr;
    }
    void written() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++taken_;
        changed_.notify_all();
    }
    void leave() {
        std::lock_guard<std::mutex> lock(mutex_);
        gone_ = true;
        changed_.notify_all();
    }

private:
    // A wait with a bound: the unbounded one is a newer symbol of the C++
    // runtime than the Linux wheel's manylinux policy allows.
    template <class Ready>
    void waitFor(std::unique_lock<std::mutex>& lock, Ready ready) {
        while (!ready()) changed_.wait_for(lock, std::chrono::milliseconds(50));
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    TextBuffer slots_[kChunksAhead];
    std::uint64_t filled_ = 0, taken_ = 0;
    bool gone_ = false, broken_ = false;
};

template <class Sink>
void WriteFaces(Sink& out, const maya::MeshGeometry& m, const Sections& sections, bool uvs, bool twoThreads,
                std::uint64_t& writtenBack) {
    const std::uint64_t faces = m.faceCount();
    const std::uint64_t chunks = (faces + kFaceChunk - 1) / kFaceChunk;
    const auto chunkFaces = [faces](std::uint64_t k, std::uint64_t& from, std::uint64_t& to) {
        from = k * kFaceChunk;
        to = std::min(faces, from + kFaceChunk);
    };
    if (!twoThreads || chunks < 2) return WriteFaceRange(out, m, sections, uvs, 0, faces, writtenBack);
    ChunkRing ring(out.rules());
    struct Leave {
        ChunkRing& ring;
        ~Leave() { ring.leave(); }
    };
    SideWork second([&](const SideWork&) {
        try {
            for (std::uint64_t k = 1, n = 0; k < chunks; k += 2, ++n) {
                TextBuffer* slot = ring.slotFor(n);
                if (!slot) return;
                std::uint64_t from, to;
                chunkFaces(k, from, to);
                slot->text.clear();
                std::uint64_t none = 0;
                WriteFaceRange(*slot, m, sections, uvs, from, to, none);
                ring.filled();
            }
        } catch (...) {
            ring.broke();
            throw;
        }
    });
    {
        const Leave leave{ring};  // also where this thread throws: the second then stops
        TextBuffer mine{out.rules(), std::string()};
        for (std::uint64_t k = 0; k < chunks; ++k) {
            if (k % 2 == 0) {
                std::uint64_t from, to;
                chunkFaces(k, from, to);
                mine.text.clear();
                std::uint64_t none = 0;
                WriteFaceRange(mine, m, sections, uvs, from, to, none);
                out.write(mine.text);
            } else {
                const TextBuffer* theirs = ring.take(k / 2);
                if (!theirs) break;  // wait() below says why
                out.write(theirs->text);
                ring.written();
            }
            WritebackEvery(out, writtenBack);
        }
    }
    second.wait();
}

// The head line, and the `v` and `vt` lines.
template <class Sink>
void WriteVertices(Sink& out, const maya::MeshGeometry& m, const std::string& name, bool uvs,
                   std::uint64_t& writtenBack) {
    out.write("# ");
    out.write(name);
    out.write(kObjHeadEnd);
    out.newline();
    const std::uint64_t vertices = m.vertices();
    for (std::uint64_t v = 0; v < vertices; ++v) {
        if (v % 4096 == 0) WritebackEvery(out, writtenBack);
        out.write("v ", 2);
        if (v < m.tweaked.size() && m.tweaked[v])
            out.write(Tweaked(m.positions.at(v), &m.tweaks[3 * v]));
        else
            out.write(m.positions.at(v));
        out.newline();
    }
    if (uvs) {
        for (std::uint64_t t = 0; t < m.uvs.size(); ++t) {
            if (t % 4096 == 0) WritebackEvery(out, writtenBack);
            out.write("vt ", 3);
            out.write(m.uvs.has(t) ? m.uvs.at(t) : std::string_view("0 0"));
            out.newline();
        }
    }
}

template <class Sink>
void WriteObj(Sink& out, const maya::MeshGeometry& m, const std::string& name, const Sections& sections, bool uvs,
              bool twoThreads) {
    std::uint64_t writtenBack = 0;
    WriteVertices(out, m, name, uvs, writtenBack);
    WriteFaces(out, m, sections, uvs, twoThreads, writtenBack);
    out.startWriteback();
}

// Gives the lines of [from, to) of the scene to `reader`; false, with the
// system's error number in `error`, when they cannot be read.
bool ReadPart(const ObjRequest& request, std::uint64_t from, std::uint64_t to, maya::MeshReader& reader, int& error) {
    files::TextReader scene;
    if (!scene.open(request.scenePath.c_str(), from, to, request.rules)) {
        error = scene.error();
        return false;
    }
    const files::RunsRead read = files::ReadRuns(scene, [&reader](std::string_view run, std::uint64_t) {
        reader.addLines(run);
        return !reader.failed();
    });
    error = read.error;
    return !read.failed;
}

// A large node read in two parts at once: its bulk, the face blocks, by a
// second thread. False where it cannot be, or the parts do not join
// (MeshReader::takeTail), or the node turns out to be broken: a reading in
// one part then says where, by the line, as only it can.
// `headRead` is given the first part's geometry as soon as it is read,
// while the second part may still be being read.
bool ReadSplit(const ObjRequest& request, std::uint64_t sceneSize, maya::MeshReader& reader,
               const std::function<void(const maya::MeshGeometry&)>& headRead) {
    if (request.splitLine == 0 || request.splitAt >= sceneSize) return false;
    maya::MeshReader tail(request.meshNode, request.meshName, request.meshParent, request.splitLine);
    bool tailRead = false;
    SideWork second([&](const SideWork&) {
        int error = 0;
        tailRead = ReadPart(request, request.splitAt, UINT64_MAX, tail, error);
    });
    int error = 0;
    if (!ReadPart(request, 0, request.splitAt, reader, error)) return false;
    if (!reader.failed()) headRead(reader.geometry());
    second.wait();
    if (!tailRead || !reader.takeTail(tail)) return false;
    reader.finish();
    return !reader.failed();
}

}  // namespace

Status SceneToObj(const ObjRequest& request, ObjReport& report) {
    std::uint64_t sceneSize = 0;
    const bool twoThreads =
        platform::RegularFileSize(request.scenePath.c_str(), sceneSize) && sceneSize >= request.twoThreadsFrom;
    const std::string name =
        request.meshParent.empty() ? request.meshName : request.meshParent + "|" + request.meshName;
    // Read in two parts, the OBJ file's vertices go out while the faces are
    // read: they are all the first part reads. Where the parts do not join
    // or the node is broken, that file is abandoned, never committed.
    std::unique_ptr<files::FileReplacer> early;
    std::uint64_t writtenBack = 0;
    const auto writeVertices = [&](const maya::MeshGeometry& head) {
        if (request.dryRun) return;
        early.reset(new files::FileReplacer(request.rules));
        if (early->open(request.objPath.c_str()))
            WriteVertices(*early, head, name, request.uvs, writtenBack);
        else
            early.reset();
    };
    maya::MeshReader reader(request.meshNode, request.meshName, request.meshParent);
    report.readInTwoParts = twoThreads && ReadSplit(request, sceneSize, reader, writeVertices);
    if (!report.readInTwoParts) {
        early.reset();
        reader = maya::MeshReader(request.meshNode, request.meshName, request.meshParent);
        int error = 0;
        if (!ReadPart(request, 0, UINT64_MAX, reader, error)) {
            report.readError = error;
            return Status::Failed;
        }
        reader.finish();
    }
    report.sceneRead = true;
    report.nodeLine = reader.nodeLine();
    report.historySource = reader.historySource();
    report.historyConnection = reader.historyConnection();
    if (reader.failed() || !reader.reached()) {
        report.problem = reader.failed() ? reader.problem() : "the scene has no such node";
        report.problemLine = reader.problemLine();
        return Status::Failed;
    }
    report.meshRead = true;
    maya::MeshGeometry& m = reader.geometry();
    report.vertices = m.vertices();
    report.edges = m.edges();
    report.faces = m.faceCount();
    report.tweaked = m.tweakCount;
    report.holes = m.holes;
    report.facesWithHoles = m.facesWithHoles;
    report.creasedEdges = m.creased.size();
    report.creaseValues = m.creaseValues;
    for (std::uint8_t flag : m.edgeFlags) report.hardEdges += flag == 0;
    if (m.faceCount() == 0) return Status::Done;

    const mesh::FaceLoops loops{m.faceStart, m.cornerEdges, m.edges()};
    const std::vector<std::uint8_t> uses = mesh::EdgeUses(loops);
    for (std::uint8_t n : uses) report.borderEdges += n == 1;
    Sections sections;
    mesh::FaceRegions groups, smoothing;
    // The two kinds of regions are found at once, a large mesh's by two threads.
    SideWork smoothingRegions(
        [&](const SideWork&) {
            if (!request.smoothing) return;
            smoothing = mesh::SplitFaces(loops, m.edgeFlags, uses, true);  // a soft edge's flag is 1
            sections.smoothingNumber.resize(smoothing.count);
            std::uint32_t next = 0;
            for (std::uint32_t r = 0; r < smoothing.count; ++r)
                sections.smoothingNumber[r] = smoothing.size[r] == 1 ? 0 : ++next;
            report.smoothingGroups = next;
            for (std::uint64_t f = 0; f < m.faceCount(); ++f)
                report.facesSmoothingOff += sections.smoothingNumber[smoothing.region[f]] == 0;
            // A hard edge between two faces of one region is soft to a reader
            // of smoothing groups.
            std::vector<std::uint32_t> first = platform::LargeArray<std::uint32_t>(m.edges(), UINT32_MAX);
            for (std::uint64_t f = 0; f < m.faceCount(); ++f) {
                for (std::uint64_t c = m.faceStart[f]; c < m.faceStart[f + 1]; ++c) {
                    const std::uint32_t e = mesh::FaceLoops::EdgeOf(m.cornerEdges[c]);
                    if (m.edgeFlags[e] != 0 || uses[e] != 2) continue;
                    if (first[e] == UINT32_MAX)
                        first[e] = static_cast<std::uint32_t>(f);
                    else
                        report.hardEdgesNotCarried += first[e] != f &&
                                                      smoothing.region[first[e]] == smoothing.region[f] &&
                                                      sections.smoothingNumber[smoothing.region[f]] != 0;
                }
            }
            sections.smoothing = &smoothing;
        },
        twoThreads);
    if (request.groups) {
        std::vector<std::uint8_t> joins = platform::LargeArray<std::uint8_t>(m.edges(), 1);
        for (std::int32_t e : m.creased) joins[static_cast<std::size_t>(e)] = 0;
        groups = mesh::SplitFaces(loops, joins, uses, false);
        report.regions = groups.count;
        const std::vector<std::uint8_t> boundary = mesh::RegionBoundaries(loops, groups, uses);
        for (std::int32_t e : m.creased) report.creasesNotCarried += !boundary[static_cast<std::size_t>(e)];
        sections.groups = &groups;
    }
    smoothingRegions.wait();
    if (request.uvs) {
        report.uvs = m.uvs.size();
        for (std::uint64_t f = 0; f < m.faceCount(); ++f) {
            bool all = !m.cornerUvs.empty();
            for (std::uint64_t c = m.faceStart[f]; all && c < m.faceStart[f + 1]; ++c) all = m.cornerUvs[c] >= 0;
            report.facesWithoutUvs += !all;
        }
    }
    report.meshMemory = m.bytes() + uses.capacity() + (groups.region.capacity() + smoothing.region.capacity()) * 4;

    if (request.dryRun) {
        ByteCount count{request.rules};
        WriteObj(count, m, name, sections, request.uvs, twoThreads);
        report.bytes = count.bytes;
        const files::ReplacementProbe probe = files::FileReplacer::Probe(request.objPath.c_str(), count.bytes);
        report.inPlace = probe.inPlace;
        report.writeFailure = probe.failure;
        report.writeError = probe.error;
        return probe.failure == files::WriteFailure::None ? Status::Done : Status::CannotWrite;
    }
    std::unique_ptr<files::FileReplacer> replacer = std::move(early);
    if (replacer) {
        WriteFaces(*replacer, m, sections, request.uvs, twoThreads, writtenBack);
        replacer->startWriteback();
    } else {
        replacer.reset(new files::FileReplacer(request.rules));
        if (replacer->open(request.objPath.c_str())) WriteObj(*replacer, m, name, sections, request.uvs, twoThreads);
    }
    files::FileReplacer& out = *replacer;
    report.bytes = out.offset();
    const bool committed = out.good() && out.commit();
    report.inPlace = out.inPlace();
    if (!committed) {
        report.writeFailure = out.failure();
        report.writeError = out.error();
        return Status::CannotWrite;
    }
    report.upToDate = out.unchanged();
    report.written = !out.unchanged();
    return Status::Done;
}

}  // namespace transfer
