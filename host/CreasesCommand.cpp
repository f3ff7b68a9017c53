// pellando creases: the crease transfer of GetCreases, with a report, a dry
// run, --strict, --force and a preview picture.
//
// Nothing it writes may take the place of a file it reads: the preview is
// compared with the mesh and the scene, and the scene with the mesh, by file
// identity before anything is written. The preview is written in full before
// the scene is replaced, and takes its own place only after the scene did;
// so a preview that cannot be written stops the run with the scene untouched.
#include <cstdio>

#include "Commands.h"
#include "CreaseReportText.h"
#include "FileIdentity.h"
#include "PreviewMesh.h"
#include "Reasons.h"
#include "SvgPreview.h"
#include "Text.h"
#include "leanOBJ/CreaseTransfer.h"
#include "main/ExportGuard.h"
#include "textio/FileReplacer.h"

namespace cli {

namespace {

// Mesh edges drawn at most: enough to show a mesh's shape and density,
// few enough to keep the picture of millions of faces small.
constexpr std::size_t kPreviewMeshEdges = 60000;

std::vector<LegendLine> Legend(const CreaseRun& run, const PreviewMesh& mesh) {
    const creases::CreaseReport& r = run.report;
    std::string title = std::string(BaseName(run.meshPath)) + " into " + std::string(BaseName(run.scenePath));
    if (!r.meshNode.empty()) title += ", mesh node " + r.meshNode;
    if (run.dryRun) title += " (dry run: the scene was left untouched)";
    std::string grouping = std::to_string(r.groupCount) + (run.smoothingGroups ? " smoothing groups" : " groups") +
                           "; " + std::to_string(mesh.vertices()) + " vertices, " + std::to_string(mesh.faces) +
                           " faces";
    std::string meshEdges = mesh.sampled ? "mesh edges: those of an even sample of its faces (" +
                                               std::to_string(mesh.edges.size()) + ")"
                                         : "mesh edges: all " + std::to_string(mesh.edges.size());
    const std::size_t dropped = r.creaseEdges - r.written;
    return {
        {LegendLine::Key::None, title},
        {LegendLine::Key::None, grouping},
        {LegendLine::Key::Written, Plural(r.written, "crease edge", "crease edges") +
                                       (run.dryRun ? " in the scene's edge list (a real run writes them)"
                                                   : " written into the scene")},
        {LegendLine::Key::Dropped, Plural(dropped, "crease edge", "crease edges") +
                                       " not in the scene's edge list (dropped)"},
        {LegendLine::Key::Mesh, meshEdges},
    };
}

// The picture, into its replacement (not yet committed).
bool DrawPreview(CreaseRun& run, textio::FileReplacer& preview) {
    bool drawn = Guarded([&] {
        PreviewMesh mesh;
        if (!ReadPreviewMesh(run.meshPath.c_str(), kPreviewMeshEdges, static_cast<std::size_t>(run.report.meshVertices),
                             mesh))
            return -1.0f;
        return WriteSvgPreview(preview, mesh, run.report.writtenEdges, run.report.droppedEdges, Legend(run, mesh))
                   ? 0.0f
                   : -1.0f;
    }) == 0;
    if (!drawn) {
        run.previewProblem = "the preview " + ValidText(run.previewPath) + " cannot be written" +
                             (preview.error() != 0 ? " (" + SystemWords(preview.error()) + ")" : std::string());
    }
    return drawn;
}

// Whether what the transfer found may be written, by the program's rules;
// sets the refusal when not.
bool MayWrite(CreaseRun& run) {
    if (VertexCountsDiffer(run.report) && !run.force) run.refusal = Refusal::VertexCounts;
    else if (run.strict && !CreaseWarnings(run.report, run).empty()) run.refusal = Refusal::Strict;
    return !run.refused();
}

int Report(const CreaseRun& run, bool json) {
    if (json) PrintCreaseJson(stdout, run);
    else PrintCreaseReport(stdout, run);
    std::fflush(stdout);
    for (const std::string& warning : run.warnings) std::fprintf(stderr, "pellando: warning: %s\n", warning.c_str());
    const char* error = CreaseErrorCode(run);
    if (error && (run.refused() || run.previewFailed || !run.transferred))
        std::fprintf(stderr, "pellando creases: %s\n", CreaseErrorMessage(run).c_str());
    return error ? 1 : 0;
}

}  // namespace

int RunCreases(const Arguments& arguments) {
    CreaseRun run;
    run.meshPath = arguments.paths[0];
    run.scenePath = arguments.paths[1];
    run.previewPath = arguments.value("--preview");
    run.smoothingGroups = arguments.has("--smoothing-groups");
    run.dryRun = arguments.has("--dry-run");
    run.strict = arguments.has("--strict");
    run.force = arguments.has("--force");
    const bool json = arguments.has("--json");

    // Outputs never take an input's place, whatever their spelling.
    if (SameFile(run.scenePath, run.meshPath)) {
        std::fprintf(stderr, "pellando creases: the scene is the mesh itself; name the mesh's Maya scene\n");
        return 2;
    }
    textio::FileReplacer preview;
    if (!run.previewPath.empty()) {
        if (run.previewPath == run.meshPath || run.previewPath == run.scenePath ||
            SameFile(run.previewPath, run.meshPath) || SameFile(run.previewPath, run.scenePath)) {
            std::fprintf(stderr,
                         "pellando creases: the preview would replace the mesh or the scene; choose another file\n");
            return 2;
        }
        // Its folder and its file are tried before anything else is done.
        if (!preview.open(run.previewPath.c_str())) {
            run.previewProblem = "the preview " + ValidText(run.previewPath) + " cannot be written" +
                                 (preview.error() != 0 ? " (" + SystemWords(preview.error()) + ")" : std::string());
            return Report(run, json);
        }
    }

    creases::CreaseRequest request;
    request.meshPath = run.meshPath;
    request.scenePath = run.scenePath;
    request.groupChar = run.smoothingGroups ? 's' : 'g';
    request.dryRun = run.dryRun;
    request.listEdges = !run.previewPath.empty();
    // Asked between reading the scene and replacing it.
    request.proceed = [&run, &preview](const creases::CreaseReport&) {
        if (!MayWrite(run)) return false;
        if (!run.previewPath.empty() && !DrawPreview(run, preview)) run.refusal = Refusal::Preview;
        return !run.refused();
    };
    run.transferred = true;
    run.result = Guarded([&] { return creases::TransferCreases(request, &run.report); });
    if (run.result == PELLANDO_FAILED && run.report.creaseEdges == 0) run.meshError = ReadErrorOf(run.meshPath);
    // A dry run is not asked: the same rules, once it has read the scene.
    if (run.dryRun && run.result > 0 && MayWrite(run) && !run.previewPath.empty() && !DrawPreview(run, preview))
        run.refusal = Refusal::Preview;
    run.warnings = CreaseWarnings(run.report, run);

    if (!run.previewPath.empty() && run.result > 0 && !run.refused()) {
        run.previewWritten = preview.commit();
        if (!run.previewWritten) {
            run.previewFailed = true;
            run.previewProblem = CannotWrite("the preview " + ValidText(run.previewPath), preview.failure(),
                                             preview.error(), preview.inPlace());
        }
    }
    return Report(run, json);
}

}  // namespace cli
