// pellando creases: the crease transfer of the tool layer (tools/CreaseTool.h),
// whose rules decide what may be written, with a report and a preview
// picture.
//
// The preview is the program's own: it may not take an input's place (it is
// compared with the mesh and the scene by file identity before anything is
// written), it is written in full before the scene is replaced, and it takes
// its own place only after the scene did; so a preview that cannot be
// written stops the run with the scene untouched.
#include <cstdio>
#include <string_view>

#include "Commands.h"
#include "CreaseReportText.h"
#include "Interrupts.h"
#include "Output.h"
#include "PreviewMesh.h"
#include "SvgPreview.h"
#include "Text.h"
#include "main/ExportGuard.h"
#include "pellando_tools.h"
#include "files/FileReplacer.h"
#include "platform/Platform.h"
#include "platform/SameFile.h"
#include "tools/MeshChoice.h"
#include "tools/FileFailures.h"

namespace cli {

namespace {

// Mesh edges drawn at most: enough to show a mesh's shape and density,
// few enough to keep the picture of millions of faces small.
constexpr std::size_t kPreviewMeshEdges = 60000;

const char kPreviewUnwritable[] = "preview-unwritable";

std::vector<LegendLine> Legend(const tools::CreaseOptions& options, const tools::CreaseOutcome& outcome,
                               const PreviewMesh& mesh) {
    const transfer::CreaseReport& r = outcome.report;
    std::string title = std::string(BaseName(options.meshPath)) + " into " + std::string(BaseName(options.scenePath));
    if (!r.meshNode.empty()) title += ", mesh node " + r.meshNode;
    if (options.dryRun) title += " (dry run: the scene was left untouched)";
    std::string grouping = std::to_string(r.groupCount) + (options.smoothingGroups ? " smoothing groups" : " groups") +
                           "; " + std::to_string(mesh.vertices()) + " vertices, " + std::to_string(mesh.faces) +
                           " faces";
    std::string meshEdges =
        mesh.sampled ? "mesh edges: those of an even sample of its faces (" + std::to_string(mesh.edges.size()) + ")"
                     : "mesh edges: all " + std::to_string(mesh.edges.size());
    return {
        {LegendLine::Key::None, title},
        {LegendLine::Key::None, grouping},
        {LegendLine::Key::Written,
         Plural(r.written, "crease edge", "crease edges") +
             (options.dryRun ? " in the scene's edge list (a real run writes them)" : " written into the scene")},
        {LegendLine::Key::Dropped,
         Plural(outcome.dropped(), "crease edge", "crease edges") + " not in the scene's edge list (dropped)"},
        {LegendLine::Key::Mesh, meshEdges},
    };
}

std::string CannotWritePreview(const std::string& path, const files::FileReplacer& preview) {
    return "the preview " + ValidText(path) + " cannot be written" +
           (preview.error() != 0 ? " (" + tools::SystemWords(preview.error()) + ")" : std::string());
}

// The picture, into its replacement (not yet committed).
bool DrawPreview(const tools::CreaseOptions& options, const tools::CreaseOutcome& outcome, const std::string& path,
                 files::FileReplacer& preview, std::string& problem) {
    bool drawn = Guarded([&] {
                     PreviewMesh mesh;
                     if (!ReadPreviewMesh(options.meshPath.c_str(), kPreviewMeshEdges,
                                          static_cast<std::size_t>(outcome.report.meshVertices), mesh))
                         return -1.0f;
                     return WriteSvgPreview(preview, mesh, outcome.report.writtenEdges, outcome.report.droppedEdges,
                                            Legend(options, outcome, mesh))
                                ? 0.0f
                                : -1.0f;
                 }) == 0;
    if (!drawn) problem = CannotWritePreview(path, preview);
    return drawn;
}

int Report(const tools::CreaseOptions& options, const tools::CreaseOutcome& outcome, const PreviewState& preview,
           bool json) {
    if (json)
        PrintCreaseJson(stdout, options, outcome, preview);
    else if (!outcome.stoppedBefore)
        PrintCreaseReport(stdout, options, outcome, preview);
    std::fflush(stdout);
    for (const tools::Warning& warning : outcome.warnings) SayWarning("creases", warning.text);
    if (outcome.ok) return 0;
    Say("creases", outcome.message);
    if (!outcome.stoppedBefore || !tools::IsUsageError(outcome.code)) return 1;
    // What to change.
    if (outcome.error == "invalid-value") std::fprintf(stderr, "(pellando help creases explains --value)\n");
    if (outcome.swapped)
        std::fprintf(stderr, "(the right order: pellando creases %s %s)\n", ShellWord(options.scenePath).c_str(),
                     ShellWord(options.meshPath).c_str());
    if (!outcome.candidates.empty()) {
        if (outcome.error == "ambiguous-mesh")
            std::fprintf(stderr, "(to choose one: --mesh %s)\n",
                         ShellWord(tools::MeshPath(outcome.candidates.front())).c_str());
        std::fprintf(stderr, "(pellando meshes %s lists them with their crease edges)\n",
                     ShellWord(options.scenePath).c_str());
    }
    return 2;
}

// An existing file that a preview would replace but is no SVG picture.
bool HoldsOtherThanSvg(const std::string& path) {
    char head[256];
    const std::int64_t read = platform::ReadAt(path, 0, sizeof head, head);
    if (read < 0) return false;
    const std::size_t n = static_cast<std::size_t>(read);
    const std::string_view start(head, n);
    return n > 0 && start.find("<svg") == std::string_view::npos && start.find("<?xml") == std::string_view::npos;
}

}  // namespace

int RunCreases(const Arguments& arguments) {
    tools::CreaseOptions options;
    options.meshPath = arguments.paths[0];
    options.scenePath = arguments.paths[1];
    options.smoothingGroups = arguments.has("--smoothing-groups");
    options.dryRun = arguments.has("--dry-run");
    options.strict = arguments.has("--strict");
    options.force = arguments.has("--force");
    options.meshNamed = arguments.has("--mesh");
    options.meshName = arguments.value("--mesh");
    if (arguments.has("--value")) options.value = arguments.value("--value");
    options.keep = arguments.has("--keep");
    PreviewState preview;
    preview.path = arguments.value("--preview");
    options.listEdges = !preview.path.empty();
    const bool json = arguments.json;

    tools::CreaseOutcome outcome;
    if (!tools::PrepareCreases(options, outcome)) return Report(options, outcome, preview, json);
    files::FileReplacer replacer;
    if (!preview.path.empty()) {
        // Nothing written may take an input's place, whatever its spelling,
        // nor replace a file of another kind.
        if (preview.path == options.meshPath || preview.path == options.scenePath ||
            platform::SameFile(preview.path, options.meshPath) || platform::SameFile(preview.path, options.scenePath)) {
            tools::StopBefore(outcome, PELLANDO_TOOLS_OUTPUT_IS_INPUT, "preview-is-input",
                              "the preview would replace the mesh or the scene; choose another file");
            return Report(options, outcome, preview, json);
        }
        if (HoldsOtherThanSvg(preview.path)) {
            tools::StopBefore(outcome, PELLANDO_TOOLS_WRONG_FILE_KIND, "preview-not-svg",
                              "the preview " + ValidText(preview.path) +
                                  " is a file that holds no SVG picture: it would be replaced; choose another file");
            return Report(options, outcome, preview, json);
        }
        // Its folder and its file are tried before the scene is.
        if (!replacer.open(preview.path.c_str())) {
            tools::CallerFailedBefore(options, outcome, kPreviewUnwritable, CannotWritePreview(preview.path, replacer));
            return Report(options, outcome, preview, json);
        }
    }
    if (!options.dryRun) WatchOutput("scene", options.scenePath);
    if (!preview.path.empty()) WatchOutput("preview", preview.path);

    tools::CallerOutput drawing;
    drawing.errorCode = kPreviewUnwritable;
    drawing.ready = [&](const tools::CreaseOutcome& now, std::string& problem) {
        return DrawPreview(options, now, preview.path, replacer, problem);
    };
    tools::TransferCreases(options, outcome, preview.path.empty() ? nullptr : &drawing);

    if (!preview.path.empty() && outcome.transferred && outcome.result > 0 && !outcome.refused()) {
        preview.written = replacer.commit();
        if (!preview.written) {
            tools::CallerFailedAfter(options, outcome, kPreviewUnwritable,
                                     tools::CannotWrite("the preview " + ValidText(preview.path), replacer.failure(),
                                                        replacer.error(), replacer.inPlace()));
        }
    }
    return Report(options, outcome, preview, json);
}

}  // namespace cli
