// pellando creases and pellando hard-edges: the transfer of the tool layer
// (tools/CreaseTool.h) into a scene's crease statement, its edges' flags or
// both, whose rules decide what may be written, with a report and a preview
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
#include "Interrupts.h"
#include "Output.h"
#include "PreviewMesh.h"
#include "SvgPreview.h"
#include "Text.h"
#include "TransferReportText.h"
#include "files/FileReplacer.h"
#include "pellando_tools.h"
#include "platform/Platform.h"
#include "platform/SameFile.h"
#include "tools/FileFailures.h"
#include "tools/MeshChoice.h"

namespace cli {

namespace {

// Mesh edges drawn at most: enough to show a mesh's shape and density,
// few enough to keep the picture of millions of faces small.
constexpr std::size_t kPreviewMeshEdges = 60000;

std::string Title(const tools::CreaseOptions& options, const transfer::CreaseReport& r) {
    std::string title = std::string(BaseName(options.meshPath)) + " into " + std::string(BaseName(options.scenePath));
    if (!r.meshNode.empty()) title += ", mesh node " + r.meshNode;
    if (options.dryRun) title += " (dry run: the scene was left untouched)";
    return title;
}

std::string MeshEdges(const PreviewMesh& mesh) {
    return mesh.sampled ? "mesh edges: those of an even sample of its faces (" + std::to_string(mesh.edges.size()) + ")"
                        : "mesh edges: all " + std::to_string(mesh.edges.size());
}

// The hard edges' picture: the edges whose flag is hard once rewritten.
std::vector<LegendLine> HardEdgeLegend(const tools::CreaseOptions& options, const tools::CreaseOutcome& outcome,
                                       const PreviewMesh& mesh) {
    const transfer::CreaseReport& r = outcome.report;
    return {
        {LegendLine::Key::None, Title(options, r)},
        {LegendLine::Key::None, std::string("smoothing from ") +
                                    (r.hardEdgesFrom == transfer::HardEdges::Normals ? "normals" : "smoothing groups") +
                                    "; " + std::to_string(mesh.vertices()) + " vertices, " +
                                    std::to_string(mesh.faces) + " faces"},
        {LegendLine::Key::Written, Plural(r.hardEdges.size(), "hard edge", "hard edges") +
                                       (options.dryRun ? " (as a real run writes them)" : " in the scene")},
        {LegendLine::Key::Mesh, MeshEdges(mesh)},
    };
}

std::vector<LegendLine> Legend(const tools::CreaseOptions& options, const tools::CreaseOutcome& outcome,
                               const PreviewMesh& mesh) {
    if (!options.creases) return HardEdgeLegend(options, outcome, mesh);
    const transfer::CreaseReport& r = outcome.report;
    const std::string title = Title(options, r);
    std::string grouping = std::to_string(r.groupCount) + (options.smoothingGroups ? " smoothing groups" : " groups") +
                           "; " + std::to_string(mesh.vertices()) + " vertices, " + std::to_string(mesh.faces) +
                           " faces";
    const std::string meshEdges = MeshEdges(mesh);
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
    PreviewMesh mesh;
    const transfer::CreaseReport& r = outcome.report;
    const std::vector<mesh::Edge> none;
    const bool drawn =
        ReadPreviewMesh(options.meshPath.c_str(), kPreviewMeshEdges, static_cast<std::size_t>(r.meshVertices), mesh) &&
        WriteSvgPreview(preview, mesh, options.creases ? r.writtenEdges : r.hardEdges,
                        options.creases ? r.droppedEdges : none, Legend(options, outcome, mesh));
    if (!drawn) problem = CannotWritePreview(path, preview);
    return drawn;
}

int Report(const std::string& command, const tools::CreaseOptions& options, const tools::CreaseOutcome& outcome,
           const PreviewState& preview, bool json) {
    if (json && options.creases)
        PrintCreaseJson(stdout, options, outcome, preview);
    else if (json)
        PrintHardEdgeJson(stdout, options, outcome, preview);
    else if (outcome.transferred && options.creases)
        PrintCreaseReport(stdout, options, outcome, preview);
    else if (outcome.transferred)
        PrintHardEdgeReport(stdout, options, outcome, preview);
    std::fflush(stdout);
    for (const tools::Warning& warning : outcome.warnings) SayWarning(command, warning.text);
    if (outcome.ok) return 0;
    Say(command, outcome.message);
    if (outcome.transferred || !tools::IsUsageError(outcome.failure)) return 1;
    // What to change.
    using answers::Error;
    if (outcome.failure == Error::InvalidValue) std::fprintf(stderr, "(pellando help creases explains --value)\n");
    if (outcome.failure == Error::FilesSwapped)
        std::fprintf(stderr, "(the right order: pellando %s %s %s)\n", command.c_str(),
                     ShellWord(options.scenePath).c_str(), ShellWord(options.meshPath).c_str());
    if (!outcome.candidates.empty()) {
        if (outcome.failure == Error::AmbiguousMesh)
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
    if (read <= 0) return false;
    const std::string_view start(head, static_cast<std::size_t>(read));
    return start.find("<svg") == std::string_view::npos && start.find("<?xml") == std::string_view::npos;
}

// The preview as the transfer's caller file: it may not take an input's
// place, whatever its spelling, nor replace a file of another kind; its
// folder and file are tried before the scene is.
answers::Error OpenPreview(const tools::CreaseOptions& options, const std::string& path, files::FileReplacer& replacer,
                           std::string& problem) {
    if (path == options.meshPath || path == options.scenePath || platform::SameFile(path, options.meshPath) ||
        platform::SameFile(path, options.scenePath)) {
        problem = "the preview would replace the mesh or the scene; choose another file";
        return answers::Error::PreviewIsInput;
    }
    if (HoldsOtherThanSvg(path)) {
        problem = "the preview " + ValidText(path) +
                  " is a file that holds no SVG picture: it would be replaced; choose another file";
        return answers::Error::PreviewNotSvg;
    }
    if (replacer.open(path.c_str())) return answers::Error::None;
    problem = CannotWritePreview(path, replacer) + "; nothing was done";
    return answers::Error::PreviewUnwritable;
}

}  // namespace

namespace {

// A source of hard and soft edges as --from and --hard-edges= take it.
bool ReadSource(const std::string& text, transfer::HardEdges& source) {
    if (text.empty() || text == "auto")
        source = transfer::HardEdges::Auto;
    else if (text == "smoothing-groups")
        source = transfer::HardEdges::SmoothingGroups;
    else if (text == "normals")
        source = transfer::HardEdges::Normals;
    else
        return false;
    return true;
}

// The run and its report, with the preview as the transfer's caller file.
int RunTransfer(const Arguments& arguments, tools::CreaseOptions& options) {
    options.meshPath = arguments.paths[0];
    options.scenePath = arguments.paths[1];
    options.dryRun = arguments.has("--dry-run");
    options.strict = arguments.has("--strict");
    options.force = arguments.has("--force");
    options.meshNamed = arguments.has("--mesh");
    options.meshName = arguments.value("--mesh");
    PreviewState preview;
    preview.path = arguments.value("--preview");
    options.listEdges = !preview.path.empty();

    files::FileReplacer replacer;
    tools::CallerFile drawing;
    drawing.open = [&](std::string& problem) { return OpenPreview(options, preview.path, replacer, problem); };
    drawing.ready = [&](const tools::CreaseOutcome& now, std::string& problem) {
        return DrawPreview(options, now, preview.path, replacer, problem);
    };
    drawing.commit = [&](std::string& problem) {
        if (replacer.commit()) return true;
        problem = tools::CannotWrite("the preview " + ValidText(preview.path), replacer.failure(), replacer.error(),
                                     replacer.inPlace());
        return false;
    };
    if (!preview.path.empty()) options.caller = &drawing;
    if (!options.dryRun) WatchOutput("scene", options.scenePath);
    if (!preview.path.empty()) WatchOutput("preview", preview.path);

    tools::CreaseOutcome outcome;
    tools::RunCreases(options, outcome);
    preview.written = outcome.callerWritten;
    return Report(arguments.command, options, outcome, preview, arguments.json);
}

}  // namespace

int RunCreases(const Arguments& arguments) {
    tools::CreaseOptions options;
    options.smoothingGroups = arguments.has("--smoothing-groups");
    if (arguments.has("--value")) options.value = arguments.value("--value");
    options.keep = arguments.has("--keep");
    if (arguments.has("--hard-edges") && !ReadSource(arguments.value("--hard-edges"), options.hardEdges))
        return UsageError(
            arguments.command, answers::Error::Usage,
            "--hard-edges= takes smoothing-groups or normals, not " + tools::Quoted(arguments.value("--hard-edges")),
            arguments.json);
    return RunTransfer(arguments, options);
}

int RunHardEdges(const Arguments& arguments) {
    tools::CreaseOptions options;
    options.creases = false;
    if (!ReadSource(arguments.value("--from"), options.hardEdges) ||
        (arguments.has("--from") && arguments.value("--from").empty()))
        return UsageError(arguments.command, answers::Error::Usage,
                          "--from takes smoothing-groups or normals, not " + tools::Quoted(arguments.value("--from")),
                          arguments.json);
    return RunTransfer(arguments, options);
}

}  // namespace cli
