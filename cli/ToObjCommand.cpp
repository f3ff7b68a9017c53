// pellando to-obj: a scene's mesh node taken out as an OBJ file, its creases
// as groups and its hard edges as smoothing groups (the tool layer's
// tools/ObjTool.h), and the report of it.
#include <cstdio>
#include <string>
#include <vector>

#include "Commands.h"
#include "Interrupts.h"
#include "Output.h"
#include "Text.h"
#include "tools/CreaseTool.h"
#include "tools/MeshChoice.h"
#include "tools/ObjTool.h"

namespace cli {

namespace {

// Pads the key to ten columns and adds a space, so every text of the report starts in the same
// column.
void Line(const char* key, const std::string& text) { std::printf("%-10s %s\n", key, text.c_str()); }

// Answers each warning's code or its text, keeping the warnings' order. PrintJsonReport calls it
// twice, so the two JSON lists match index for index.
std::vector<std::string> WarningTexts(const std::vector<tools::Warning>& warnings, bool codes) {
    std::vector<std::string> texts;
    for (const tools::Warning& warning : warnings) texts.push_back(codes ? std::string(warning.code()) : warning.text);
    return texts;
}

std::string Count(std::uint64_t n) { return std::to_string(n); }

// Starts from the verdict fields and adds one field at a time, then prints them all with a single
// PrintJson call. It runs on failure too, so every field must hold for a partial outcome.
void PrintJsonReport(const Arguments& arguments, const tools::ObjOptions& options, const tools::ObjOutcome& outcome) {
    const transfer::ObjReport& r = outcome.report;
    // Counts are given only when the mesh was read and has at least one face. Otherwise each count
    // is null, so an empty or failed read does not show as zeros.
    const bool read = r.meshRead && r.faces > 0;
    const auto count = [read](std::uint64_t n) { return read ? Count(n) : std::string(kJsonNull); };
    JsonFields fields = Verdict(outcome.ok, outcome.failure, outcome.message);
    fields.push_back({"scene", Json(arguments.paths[0])});
    fields.push_back({"output", Json(arguments.paths[1])});
    fields.push_back({"dry_run", JsonBool(options.dryRun)});
    fields.push_back({"force", JsonBool(options.force)});
    fields.push_back({"written", JsonBool(outcome.written)});
    fields.push_back({"up_to_date", JsonBool(outcome.upToDate)});
    fields.push_back({"in_place", JsonBool(r.inPlace)});
    // Name, parent and line stay null until a mesh was chosen, as when the scene could not be
    // read.
    fields.push_back({"mesh", outcome.meshChosen ? Json(outcome.chosen.name) : kJsonNull});
    fields.push_back({"mesh_parent", outcome.meshChosen ? Json(outcome.chosen.parent) : kJsonNull});
    fields.push_back({"mesh_line", outcome.meshChosen ? Count(outcome.chosen.line) : kJsonNull});
    // An empty history source is written as null, not as an empty string.
    fields.push_back({"history_source", r.historySource.empty() ? kJsonNull : Json(r.historySource)});
    fields.push_back({"groups", Json(std::string(options.groups ? "creases" : "none"))});
    fields.push_back({"smoothing", Json(std::string(options.smoothing ? "hard-edges" : "none"))});
    fields.push_back({"vertices", count(r.vertices)});
    fields.push_back({"faces", count(r.faces)});
    fields.push_back({"edges", count(r.edges)});
    fields.push_back({"tweaked_vertices", count(r.tweaked)});
    fields.push_back({"uvs", count(r.uvs)});
    fields.push_back({"faces_without_uvs", count(r.facesWithoutUvs)});
    fields.push_back({"creased_edges", count(r.creasedEdges)});
    fields.push_back({"crease_values", read ? JsonList(r.creaseValues) : kJsonNull});
    fields.push_back({"regions", count(r.regions)});
    fields.push_back({"creases_not_carried", count(r.creasesNotCarried)});
    fields.push_back({"border_edges", count(r.borderEdges)});
    fields.push_back({"hard_edges", count(r.hardEdges)});
    fields.push_back({"smoothing_groups", count(r.smoothingGroups)});
    fields.push_back({"faces_smoothing_off", count(r.facesSmoothingOff)});
    fields.push_back({"hard_edges_not_carried", count(r.hardEdgesNotCarried)});
    fields.push_back({"holes", count(r.holes)});
    fields.push_back({"faces_with_holes", count(r.facesWithHoles)});
    fields.push_back({"bytes", count(r.bytes)});
    fields.push_back({"warnings", JsonList(WarningTexts(outcome.warnings, false))});
    fields.push_back({"warning_codes", JsonList(WarningTexts(outcome.warnings, true))});
    fields.push_back({"system_error", std::to_string(outcome.systemError)});
    PrintJson(fields);
}

// Called only on success. The first line reports a dry run before anything else, so a dry run is
// never reported as unchanged, even when the content matches.
void PrintText(const tools::ObjOptions& options, const tools::ObjOutcome& outcome) {
    const transfer::ObjReport& r = outcome.report;
    const std::string obj = ValidText(options.objPath);
    if (options.dryRun)
        Line("dry run", "nothing was written (" + obj + ": " + Plural(r.bytes, "byte", "bytes") + " would be)");
    else if (outcome.upToDate)
        Line("unchanged", obj + " holds this content already; it was left alone");
    else
        Line("written", obj + " (" + Plural(r.bytes, "byte", "bytes") + ")");
    // The mesh name and scene path go through Quoted or ValidText before printing. The parent part
    // is left out when it is empty.
    Line("mesh", tools::Quoted(outcome.chosen.name) +
                     (outcome.chosen.parent.empty() ? "" : " under " + tools::Quoted(outcome.chosen.parent)) +
                     ", line " + std::to_string(outcome.chosen.line) + " of " + ValidText(options.scenePath));
    Line("vertices",
         Count(r.vertices) +
             (r.tweaked ? " (" + Plural(r.tweaked, "with its tweak", "with their tweaks") + " added)" : std::string()));
    Line("faces", Count(r.faces) + ", " + Plural(r.edges, "edge", "edges"));
    // The uvs, groups and smoothing lines each appear only when their option was given.
    if (options.uvs)
        Line("uvs",
             Plural(r.uvs, "UV", "UVs") + " of UV set 0" +
                 (r.facesWithoutUvs ? ", " + Plural(r.facesWithoutUvs, "face", "faces") + " without" : std::string()));
    if (options.groups)
        Line("groups", Plural(r.regions, "crease region", "crease regions") + " (\"g crease_region_N\") from " +
                           Plural(r.creasedEdges, "creased edge", "creased edges") +
                           (r.creasesNotCarried ? ", " + Count(r.creasesNotCarried) + " not carried" : std::string()) +
                           "; " + Plural(r.borderEdges, "border edge", "border edges"));
    if (options.smoothing)
        Line("smoothing", Plural(r.smoothingGroups, "smoothing group", "smoothing groups") + " (\"s N\") from " +
                              Plural(r.hardEdges, "hard edge", "hard edges") + ", " +
                              Plural(r.facesSmoothingOff, "face", "faces") + " \"s off\"" +
                              (r.hardEdgesNotCarried ? ", " + Count(r.hardEdgesNotCarried) + " hard edges not carried"
                                                     : std::string()));
    // Holes are reported whenever any were left out, whatever the options.
    if (r.holes)
        Line("holes", Plural(r.holes, "hole", "holes") + " left out of " + Plural(r.facesWithHoles, "face", "faces"));
}

// When the option is absent, value keeps its ObjOptions default. yes sets it true and "none" sets
// it false. Anything else fills problem and answers false: "--groups all" gives "--groups takes
// creases or none, not ...".
bool ReadChoice(const Arguments& arguments, const char* option, const char* yes, bool& value, std::string& problem) {
    if (!arguments.has(option)) return true;
    const std::string given = arguments.value(option);
    if (given == yes || given == "none") {
        value = given == yes;
        return true;
    }
    problem = std::string(option) + " takes " + yes + " or none, not " + tools::Quoted(given);
    return false;
}

}  // namespace

// Reads paths[0] and paths[1] without a check, so the arguments must hold two paths. The order is
// options, choice checks, conversion, report. It answers 0 on success, 2 for usage failures and 1
// otherwise.
int RunToObj(const Arguments& arguments) {
    const std::string& command = arguments.command;
    tools::ObjOptions options;
    options.scenePath = arguments.paths[0];
    options.objPath = arguments.paths[1];
    options.meshNamed = arguments.has("--mesh");
    options.meshName = arguments.value("--mesh");
    options.uvs = arguments.has("--uvs");
    options.dryRun = arguments.has("--dry-run");
    options.force = arguments.has("--force");
    std::string problem;
    // Stops at the first bad choice, so problem describes only that one, and the error comes
    // before any file is read.
    if (!ReadChoice(arguments, "--groups", "creases", options.groups, problem) ||
        !ReadChoice(arguments, "--smoothing", "hard-edges", options.smoothing, problem))
        return UsageError(command, answers::Error::Usage, problem, arguments.json);
    // Only a run that may write registers the OBJ path with WatchOutput.
    if (!options.dryRun) WatchOutput("output", options.objPath);
    tools::ObjOutcome outcome;
    tools::RunSceneToObj(options, outcome);
    // In JSON mode the report is printed on failure as well. The text report appears only on
    // success.
    if (arguments.json) PrintJsonReport(arguments, options, outcome);
    if (outcome.ok && !arguments.json) PrintText(options, outcome);
    // Warnings are said in both modes, before any failure message.
    for (const tools::Warning& warning : outcome.warnings) SayWarning(command, warning.text);
    if (outcome.ok) return 0;
    Say(command, outcome.message);
    return tools::IsUsageError(outcome.failure) ? 2 : 1;
}

}  // namespace cli
