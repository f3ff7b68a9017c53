// Fuzzes the reading of a scene's mesh node and its OBJ file: any bytes as
// the Maya scene (its first mesh node is read). Read whole and a line
// at a time, the node must read the same; read without failure, every face
// must close, name only edges of the list, and its UVs must be there; the
// OBJ file written must hold a "v" line a vertex and an "f" line a face,
// and writing it again must leave it alone. Read in two parts at once, from
// the node's first face block, the node must read as it does in one.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "maya/Lines.h"
#include "maya/MeshReader.h"
#include "maya/SceneMeshes.h"
#include "transfer/SceneToObj.h"

namespace {

std::size_t CountLines(const std::string& text, const char* start) {
    std::size_t n = 0;
    const std::size_t length = std::char_traits<char>::length(start);
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, length, start) == 0) ++n;
        const std::size_t lf = text.find('\n', at);
        if (lf == std::string::npos) break;
        at = lf + 1;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string scene(reinterpret_cast<const char*>(data), size);
    // The first node made by `createNode mesh`, counted as the scan counts nodes.
    std::uint64_t node = 0, nodes = 0;
    for (std::size_t at = 0; at < scene.size() && node == 0;) {
        std::size_t lf = scene.find('\n', at);
        if (lf == std::string::npos) lf = scene.size();
        const std::string_view line = std::string_view(scene).substr(at, lf - at);
        if (maya::StartsNode(line)) ++nodes;
        if (maya::CreatesMesh(line)) node = nodes;
        at = lf + 1;
    }

    maya::MeshReader whole(node, "meshShape", "mesh"), byLine(node, "meshShape", "mesh");
    whole.addLines(scene);
    whole.finish();
    for (std::size_t at = 0; at < scene.size();) {
        std::size_t lf = scene.find('\n', at);
        if (lf == std::string::npos) lf = scene.size();
        byLine.addLine(std::string_view(scene).substr(at, lf - at));
        at = lf + 1;
    }
    byLine.finish();
    fuzz::Check(whole.failed() == byLine.failed() && whole.problem() == byLine.problem() &&
                    whole.problemLine() == byLine.problemLine(),
                "read whole and by line, the node reads differently");
    const maya::MeshGeometry& m = whole.geometry();
    if (!whole.failed()) {
        fuzz::Check(m.faceCount() == byLine.geometry().faceCount(), "face counts differ");
        for (std::uint64_t f = 0; f < m.faceCount(); ++f) {
            const std::uint64_t from = m.faceStart[f], to = m.faceStart[f + 1];
            fuzz::Check(from < to && to <= m.cornerEdges.size(), "a face without corners");
            for (std::uint64_t c = from; c < to; ++c) {
                const std::int32_t e = m.cornerEdges[c];
                const std::int64_t edge = e >= 0 ? e : -1 - static_cast<std::int64_t>(e);
                fuzz::Check(static_cast<std::uint64_t>(edge) < m.edges(), "a face names an edge past the list");
                const std::uint64_t next = c + 1 == to ? from : c + 1;
                fuzz::Check(m.endOf(e) == m.startOf(m.cornerEdges[next]), "a face does not close");
                fuzz::Check(static_cast<std::uint64_t>(m.startOf(e)) < m.vertices(), "a vertex past the positions");
                if (!m.cornerUvs.empty() && m.cornerUvs[c] >= 0)
                    fuzz::Check(m.uvs.has(static_cast<std::size_t>(m.cornerUvs[c])), "a UV the set lacks");
            }
        }
        for (std::int32_t e : m.creased)
            fuzz::Check(static_cast<std::uint64_t>(e) < m.edges(), "a crease past the list");
    }

    const std::string scenePath = fuzz::Path("scene.ma"), objPath = fuzz::Path("out.obj");
    fuzz::Write(scenePath, scene);
    std::remove(objPath.c_str());
    transfer::ObjRequest request;
    request.scenePath = scenePath;
    request.objPath = objPath;
    request.meshNode = node;
    request.meshName = "meshShape";
    request.meshParent = "mesh";
    // The options from the scene's length: any choice, whatever its bytes.
    request.uvs = size & 1;
    request.groups = size & 2;
    request.rules = size & 4 ? text::kWindowsRules : text::kPosixRules;
    request.twoThreadsFrom = UINT64_MAX;
    transfer::ObjReport report;
    const answers::Status status = transfer::SceneToObj(request, report);
    const std::string written = status == answers::Status::Done ? fuzz::Read(objPath) : std::string();

    // Read in two parts at once from the node's first face block, where the
    // listing finds one: the same answer, and the same file.
    std::vector<maya::SceneMesh> meshes;
    if (maya::ListSceneMeshes(scenePath.c_str(), meshes, request.rules)) {
        for (const maya::SceneMesh& mesh : meshes) {
            if (mesh.node != node || mesh.faceListLine == 0) continue;
            transfer::ObjRequest two = request;
            two.objPath = fuzz::Path("two.obj");
            two.splitAt = mesh.faceListAt;
            two.splitLine = mesh.faceListLine;
            two.twoThreadsFrom = 0;
            transfer::ObjReport twoReport;
            fuzz::Check(transfer::SceneToObj(two, twoReport) == status && twoReport.problem == report.problem &&
                            twoReport.problemLine == report.problemLine && twoReport.faces == report.faces,
                        "read in two parts, the node reads differently");
            if (status == answers::Status::Done)
                fuzz::Check(fuzz::Read(two.objPath) == written, "read in two parts, the OBJ file differs");
            std::remove(two.objPath.c_str());
        }
    }
    if (status == answers::Status::Done && report.faces > 0) {
        const std::string& obj = written;
        fuzz::Check(CountLines(obj, "v ") == report.vertices, "v lines and the report differ");
        fuzz::Check(CountLines(obj, "f ") == report.faces, "f lines and the report differ");
        transfer::ObjReport again;
        fuzz::Check(transfer::SceneToObj(request, again) == answers::Status::Done && again.upToDate,
                    "written again, the OBJ file changed");
    } else {
        fuzz::Check(fuzz::Names() == std::vector<std::string>{"scene.ma"}, "a file written on failure");
    }
    return 0;
}
