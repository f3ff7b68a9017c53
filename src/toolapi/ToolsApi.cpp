// The C API of pellando_tools.h: each function takes C arguments, runs the
// tool layer (the code the pellando program runs) and hands out its report.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "answers/Answers.h"
#include "pellando_tools.h"
#include "toolapi/ApiReports.h"
#include "tools/CreaseTool.h"
#include "tools/MeshChoice.h"
#include "tools/ObjTool.h"
#include "tools/RewriteTools.h"
#include "tools/ToolGuard.h"

namespace {

// Options as a C caller names them, for the messages that tell how to
// change an outcome.
tools::OptionNames ApiNames() {
    // These names end up in the tool layer's messages on how to change an outcome, so they name C
    // option fields and, for in-place work, the way to ask for it.
    tools::OptionNames names;
    names.force = "force";
    names.strict = "strict";
    names.mesh = "mesh_name";
    names.smoothingGroups = "smoothing_groups";
    names.inPlace = "pass no output path";
    return names;
}

// The size of each options struct at the level that brought it: every later
// level's struct begins with these fields.
constexpr std::size_t kFirstCreaseOptionsSize = offsetof(PellandoCreaseOptions, hard_edges);
// This is the whole struct: the hard-edge options have no later level, so every accepted struct is
// at least this large.
constexpr std::size_t kFirstHardEdgeOptionsSize = sizeof(PellandoHardEdgeOptions);
// The smallest accepted obj options struct ends before force; force and later fields stay zero
// when a shorter struct omits them.
constexpr std::size_t kFirstObjOptionsSize = offsetof(PellandoObjOptions, force);

// The caller's options, or false when its struct is not one the library
// can read: too small, or setting fields the library does not know. A
// struct of an earlier level is read as far as it goes; the rest keeps the
// defaults `init` gives.
template <class Options>
bool TakeOptions(const Options* given, Options& taken, std::size_t firstSize, const char* type, const char* init,
                 std::string& problem) {
    // taken is zeroed before anything is read, so with null options every field is zero and size
    // is this library's size.
    std::memset(&taken, 0, sizeof taken);
    taken.size = sizeof taken;
    if (!given) return true;
    // A size below the first level's means the struct was not set up by the init function named in
    // the message.
    if (given->size < firstSize) {
        problem = "options->size is " + std::to_string(given->size) + ", less than any " + type + " (" +
                  std::to_string(firstSize) + " bytes): call " + init + " first";
        return false;
    }
    // Copies the overlap only. A smaller, older struct fills its own fields and leaves the rest
    // zero; a larger, newer one is cut to this library's size.
    std::memcpy(&taken, given, std::min(given->size, sizeof taken));
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(given);
    // Bytes past what this library knows are accepted only while they are all zero, so a newer
    // caller that leaves its new fields unset still works.
    for (std::size_t i = sizeof taken; i < given->size; ++i) {
        if (bytes[i] != 0) {
            problem = "options set fields this library (API level " + std::to_string(PELLANDO_TOOLS_API_LEVEL) +
                      ") does not know";
            return false;
        }
    }
    // The copy brought in the caller's size, so size is reset to this library's.
    taken.size = sizeof taken;
    return true;
}

// The options a crease and a hard-edge transfer take alike.
template <typename Taken>
void TakeShared(const Taken& taken, tools::CreaseOptions& options) {
    // Any nonzero int counts as true.
    options.dryRun = taken.dry_run != 0;
    options.strict = taken.strict != 0;
    options.force = taken.force != 0;
    options.meshNamed = taken.mesh_name != nullptr;
    // The name is copied into the options' string only when one is given; meshNamed tells a null
    // name from an empty one.
    if (taken.mesh_name) options.meshName = taken.mesh_name;
}

// A source of the flags as the C API gives it.
bool SourceOf(int given, transfer::HardEdges& source, bool noneAllowed, std::string& problem) {
    switch (given) {
    case PELLANDO_HARD_EDGES_NONE:
        // Where none is not allowed (the hard-edge transfer), NONE falls back to Auto instead of
        // failing.
        source = noneAllowed ? transfer::HardEdges::None : transfer::HardEdges::Auto;
        return true;
    case PELLANDO_HARD_EDGES_AUTO: source = transfer::HardEdges::Auto; return true;
    case PELLANDO_HARD_EDGES_SMOOTHING_GROUPS: source = transfer::HardEdges::SmoothingGroups; return true;
    case PELLANDO_HARD_EDGES_NORMALS: source = transfer::HardEdges::Normals; return true;
    default: break;
    }
    // Any other value fails, with its number in the message.
    problem = "the hard-edge source " + std::to_string(given) + " is none of enum PellandoHardEdgeSource";
    return false;
}

}  // namespace

extern "C" {

void pellando_crease_options_init(PellandoCreaseOptions* options) {
    // Null is ignored. Every other field starts at zero, the default for each of them here.
    if (!options) return;
    std::memset(options, 0, sizeof *options);
    options->size = sizeof *options;
}

int pellando_transfer_creases(const char* meshPath, const char* scenePath, const PellandoCreaseOptions* given,
                              PellandoCreaseReport** report) {
    // The out pointer is nulled first, so on every early return the caller sees no report.
    if (report) *report = nullptr;
    // Null paths return before the guard runs, with no outcome and no report.
    if (!meshPath || !scenePath) return PELLANDO_TOOLS_NULL_POINTER;
    tools::CreaseOptions options;
    tools::CreaseOutcome outcome;
    // Every path of the lambda returns outcome.code, so a result that differs can only come from
    // ToolGuarded itself.
    const int result = tools::ToolGuarded([&] {
        options.meshPath = meshPath;
        options.scenePath = scenePath;
        options.names = ApiNames();
        PellandoCreaseOptions taken;
        std::string problem;
        if (!TakeOptions(given, taken, kFirstCreaseOptionsSize, "PellandoCreaseOptions", "pellando_crease_options_init",
                         problem) ||
            !SourceOf(taken.hard_edges, options.hardEdges, true, problem)) {
            // Bad options still produce an outcome, so the caller gets a report that carries the
            // problem.
            tools::StopCreases(options, outcome, answers::Error::InvalidOptions, problem);
            return outcome.code;
        }
        options.smoothingGroups = taken.smoothing_groups != 0;
        options.keep = taken.keep != 0;
        TakeShared(taken, options);
        // value is copied only when the caller set one.
        if (taken.value) options.value = taken.value;
        tools::RunCreases(options, outcome);
        return outcome.code;
    });
    if (result != outcome.code) return result;  // thrown before the verdict: no report to make
    tools::HandOver(report, [&] { return toolapi::MakeCreaseReport(result, options, outcome); });
    return result;
}

void pellando_free_crease_report(PellandoCreaseReport* report) { toolapi::Free(report); }

void pellando_hard_edge_options_init(PellandoHardEdgeOptions* options) {
    if (!options) return;
    std::memset(options, 0, sizeof *options);
    options->size = sizeof *options;
    // Unlike the crease options, the hard-edge source defaults to AUTO.
    options->source = PELLANDO_HARD_EDGES_AUTO;
}

int pellando_transfer_hard_edges(const char* meshPath, const char* scenePath, const PellandoHardEdgeOptions* given,
                                 PellandoHardEdgeReport** report) {
    if (report) *report = nullptr;
    if (!meshPath || !scenePath) return PELLANDO_TOOLS_NULL_POINTER;
    tools::CreaseOptions options;
    tools::CreaseOutcome outcome;
    const int result = tools::ToolGuarded([&] {
        options.meshPath = meshPath;
        options.scenePath = scenePath;
        options.names = ApiNames();
        // Turns off crease transfer so only hard edges run. Auto is set here before SourceOf
        // overwrites it.
        options.creases = false;
        options.hardEdges = transfer::HardEdges::Auto;
        PellandoHardEdgeOptions taken;
        std::string problem;
        if (!TakeOptions(given, taken, kFirstHardEdgeOptionsSize, "PellandoHardEdgeOptions",
                         "pellando_hard_edge_options_init", problem) ||
            !SourceOf(taken.source, options.hardEdges, false, problem)) {
            tools::StopCreases(options, outcome, answers::Error::InvalidOptions, problem);
            return outcome.code;
        }
        TakeShared(taken, options);
        tools::RunCreases(options, outcome);
        return outcome.code;
    });
    if (result != outcome.code) return result;  // thrown before the verdict: no report to make
    tools::HandOver(report, [&] { return toolapi::MakeHardEdgeReport(result, options, outcome); });
    return result;
}

void pellando_free_hard_edge_report(PellandoHardEdgeReport* report) { toolapi::Free(report); }

void pellando_obj_options_init(PellandoObjOptions* options) {
    if (!options) return;
    std::memset(options, 0, sizeof *options);
    options->size = sizeof *options;
    // groups and smoothing default to on; every other field starts at zero.
    options->groups = 1;
    options->smoothing = 1;
}

int pellando_scene_to_obj(const char* scenePath, const char* objPath, const PellandoObjOptions* given,
                          PellandoObjReport** report) {
    if (report) *report = nullptr;
    if (!scenePath || !objPath) return PELLANDO_TOOLS_NULL_POINTER;
    tools::ObjOptions options;
    tools::ObjOutcome outcome;
    const int result = tools::ToolGuarded([&] {
        options.scenePath = scenePath;
        options.objPath = objPath;
        options.names = ApiNames();
        PellandoObjOptions taken;
        pellando_obj_options_init(&taken);
        std::string problem;
        if (!TakeOptions(given, taken, kFirstObjOptionsSize, "PellandoObjOptions", "pellando_obj_options_init",
                         problem)) {
            tools::StopSceneToObj(outcome, answers::Error::InvalidOptions, problem);
            return outcome.code;
        }
        // With null options, TakeOptions leaves taken all zero, so init runs again to restore the
        // groups and smoothing defaults.
        if (!given) pellando_obj_options_init(&taken);
        options.groups = taken.groups != 0;
        options.smoothing = taken.smoothing != 0;
        options.uvs = taken.uvs != 0;
        options.dryRun = taken.dry_run != 0;
        options.force = taken.force != 0;
        options.meshNamed = taken.mesh_name != nullptr;
        if (taken.mesh_name) options.meshName = taken.mesh_name;
        tools::RunSceneToObj(options, outcome);
        return outcome.code;
    });
    if (result != outcome.code) return result;  // thrown before the verdict: no report to make
    tools::HandOver(report, [&] { return toolapi::MakeObjReport(result, options, outcome); });
    return result;
}

void pellando_free_obj_report(PellandoObjReport* report) { toolapi::Free(report); }

int pellando_list_meshes(const char* scenePath, PellandoMeshList** list) {
    if (list) *list = nullptr;
    if (!scenePath) return PELLANDO_TOOLS_NULL_POINTER;
    tools::MeshListing listing;
    const int result = tools::ToolGuarded([&] {
        tools::ListMeshes(scenePath, listing);
        return answers::ResultOf(listing.failure);
    });
    // The lambda returns exactly this value, so a different result came from the guard, and no
    // listing is made.
    if (result != answers::ResultOf(listing.failure)) return result;
    tools::HandOver(list, [&] { return toolapi::MakeMeshList(listing); });
    return result;
}

void pellando_free_mesh_list(PellandoMeshList* list) { toolapi::Free(list); }

int pellando_smooth_to_groups(const char* inputPath, const char* outputPath, unsigned flags,
                              PellandoSmoothReport** report) {
    if (report) *report = nullptr;
    // Only the input path is required; outputPath may be null.
    if (!inputPath) return PELLANDO_TOOLS_NULL_POINTER;
    tools::SmoothOutcome outcome;
    const int result = tools::ToolGuarded([&] {
        // Any set bit other than PELLANDO_SMOOTH_FORCE is rejected as an invalid flag, and a
        // report is still made.
        if (flags & ~PELLANDO_SMOOTH_FORCE) {
            tools::Fail(outcome, answers::Error::InvalidFlags, "flags holds bits that are no PELLANDO_SMOOTH_ flag");
            return outcome.code;
        }
        const std::string input = inputPath;
        // A null outputPath reaches SmoothToGroups as a null output; otherwise output gives the
        // pointer a string to point at.
        const std::string output = outputPath ? outputPath : "";
        tools::SmoothToGroups(input, outputPath ? &output : nullptr, (flags & PELLANDO_SMOOTH_FORCE) != 0, ApiNames(),
                              outcome);
        return outcome.code;
    });
    if (result != outcome.code) return result;
    tools::HandOver(report, [&] { return toolapi::MakeSmoothReport(outcome); });
    return result;
}

void pellando_free_smooth_report(PellandoSmoothReport* report) { toolapi::Free(report); }

int pellando_swap_vertices(const char* sourcePath, const char* targetPath, unsigned flags,
                           PellandoSwapReport** report) {
    if (report) *report = nullptr;
    if (!sourcePath || !targetPath) return PELLANDO_TOOLS_NULL_POINTER;
    tools::SwapOutcome outcome;
    const int result = tools::ToolGuarded([&] {
        // As for smoothing, any set bit other than PELLANDO_SWAP_FORCE fails with InvalidFlags,
        // and a report is still made.
        if (flags & ~PELLANDO_SWAP_FORCE) {
            tools::Fail(outcome, answers::Error::InvalidFlags, "flags holds bits that are no PELLANDO_SWAP_ flag");
            return outcome.code;
        }
        tools::SwapVertices(sourcePath, targetPath, (flags & PELLANDO_SWAP_FORCE) != 0, ApiNames(), outcome);
        return outcome.code;
    });
    if (result != outcome.code) return result;
    tools::HandOver(report, [&] { return toolapi::MakeSwapReport(outcome); });
    return result;
}

void pellando_free_swap_report(PellandoSwapReport* report) { toolapi::Free(report); }

const char* pellando_error_text(int result) {
    // The library's own codes come from MeaningOf under kToolLibrary. An unknown code gets a fixed
    // text, so this never returns null.
    const char* words = answers::MeaningOf(answers::kToolLibrary, result);
    return words ? words : "unknown result code";
}

const char* pellando_export_result_text(const char* exportName, double result) {
    // A null export name gives null; otherwise the answer is whatever MeaningOf holds for that
    // export and result.
    return exportName ? answers::MeaningOf(exportName, result) : nullptr;
}

const char* pellando_tools_version(void) { return PELLANDO_RELEASE; }

// Returns the level this build was compiled with, the same level TakeOptions names when it rejects
// unknown fields.
int pellando_tools_api_level(void) { return PELLANDO_TOOLS_API_LEVEL; }

}  // extern "C"
