#include "transfer/SceneToObj.h"

#include <cstring>

#include "files/TextReader.h"
#include "maya/MeshReader.h"
#include "mesh/FaceRegions.h"
#include "platform/LargeArrays.h"
#include "text/Decimals.h"
#include "text/FloatText.h"

namespace transfer {

namespace {

using answers::Status;

// Counts what would be written, for a dry run.
struct ByteCount {
    text::TextRules rules;
    std::uint64_t bytes = 0;
    void write(const char*, std::size_t size) { bytes += size; }
    void write(std::string_view text) { bytes += text.size(); }
    void newline() { bytes += rules.newline().size(); }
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

template <class Sink>
void WriteObj(Sink& out, const maya::MeshGeometry& m, const std::string& name, const Sections& sections, bool uvs) {
    out.write("# ");
    out.write(name);
    out.write(kObjHeadEnd);
    out.newline();
    std::uint64_t writtenBack = 0;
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
    std::uint32_t group = UINT32_MAX, smoothing = UINT32_MAX;
    char buffer[48];
    for (std::uint64_t f = 0; f < m.faceCount(); ++f) {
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
        const std::uint64_t from = m.faceStart[f], to = m.faceStart[f + 1];
        bool withUvs = uvs && !m.cornerUvs.empty();
        for (std::uint64_t c = from; withUvs && c != to; ++c) withUvs = m.cornerUvs[c] >= 0;
        out.write("f", 1);
        for (std::uint64_t c = from; c != to; ++c) {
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
    out.startWriteback();
}

}  // namespace

Status SceneToObj(const ObjRequest& request, ObjReport& report) {
    maya::MeshReader reader(request.meshNode, request.meshName, request.meshParent);
    {
        files::TextReader scene;
        if (!scene.open(request.scenePath.c_str(), request.rules)) {
            report.readError = scene.error();
            return Status::Failed;
        }
        const files::RunsRead read = files::ReadRuns(scene, [&reader](std::string_view run, std::uint64_t) {
            reader.addLines(run);
            return !reader.failed();
        });
        if (read.failed) {
            report.readError = read.error;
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
    if (request.groups) {
        std::vector<std::uint8_t> joins = platform::LargeArray<std::uint8_t>(m.edges(), 1);
        for (std::int32_t e : m.creased) joins[static_cast<std::size_t>(e)] = 0;
        groups = mesh::SplitFaces(loops, joins, uses, false);
        report.regions = groups.count;
        const std::vector<std::uint8_t> boundary = mesh::RegionBoundaries(loops, groups, uses);
        for (std::int32_t e : m.creased) report.creasesNotCarried += !boundary[static_cast<std::size_t>(e)];
        sections.groups = &groups;
    }
    if (request.smoothing) {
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
                    report.hardEdgesNotCarried += first[e] != f && smoothing.region[first[e]] == smoothing.region[f] &&
                                                  sections.smoothingNumber[smoothing.region[f]] != 0;
            }
        }
        sections.smoothing = &smoothing;
    }
    if (request.uvs) {
        report.uvs = m.uvs.size();
        for (std::uint64_t f = 0; f < m.faceCount(); ++f) {
            bool all = !m.cornerUvs.empty();
            for (std::uint64_t c = m.faceStart[f]; all && c < m.faceStart[f + 1]; ++c) all = m.cornerUvs[c] >= 0;
            report.facesWithoutUvs += !all;
        }
    }
    report.meshMemory = m.bytes() + uses.capacity() + (groups.region.capacity() + smoothing.region.capacity()) * 4;

    const std::string name =
        request.meshParent.empty() ? request.meshName : request.meshParent + "|" + request.meshName;
    if (request.dryRun) {
        ByteCount count{request.rules};
        WriteObj(count, m, name, sections, request.uvs);
        report.bytes = count.bytes;
        const files::ReplacementProbe probe = files::FileReplacer::Probe(request.objPath.c_str(), count.bytes);
        report.inPlace = probe.inPlace;
        report.writeFailure = probe.failure;
        report.writeError = probe.error;
        return probe.failure == files::WriteFailure::None ? Status::Done : Status::CannotWrite;
    }
    files::FileReplacer out(request.rules);
    if (out.open(request.objPath.c_str())) WriteObj(out, m, name, sections, request.uvs);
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
