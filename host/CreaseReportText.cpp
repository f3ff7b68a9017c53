/*
 * Turns a finished CreaseRun into what a user or a script sees: aligned key/value lines, one JSON
 * object, warnings, a short error code and a message. CreaseErrorCode decides failure and feeds
 * the JSON "ok" field. CreaseErrorMessage and CreaseResultMeaning follow the same order of cases:
 * not transferred, then the refusal, then a positive result, then each failure code. That order is
 * why a refused or dry run with a positive result reads as writing nothing. The helpers keep no
 * state and read only the run and its report.
 */
#include "CreaseReportText.h"

#include "Reasons.h"
#include "Text.h"
#include "main/ResultMeanings.h"
#include "pellando.h"

namespace cli {

namespace {

using Placement = creases::CreaseReport::Placement;

// The text goes through ValidText before the double quotes are added, so a mesh node name is shown
// in the same form as the paths.
std::string Quoted(const std::string& text) { return "\"" + ValidText(text) + "\""; }

// "the scene's mesh "pCubeShape1"", or "the scene" when no node is named.
std::string SceneMesh(const creases::CreaseReport& report) {
    return report.meshNode.empty() ? std::string("the scene") : "the scene's mesh " + Quoted(report.meshNode);
}

// Crease edges the scene's edge list lacks; relies on written never being above creaseEdges, since
// the difference is returned as size_t.
std::size_t Dropped(const creases::CreaseReport& report) { return report.creaseEdges - report.written; }

// The transfer stopped at the mesh: it cannot be read, or has too many groups.
bool MeshFailed(const CreaseRun& run) {
    // A plain failure with no crease edges counted is taken as the mesh failing before any edge
    // was found; too many groups is always a mesh-side stop.
    return run.result == PELLANDO_TOO_MANY_GROUPS || (run.result == PELLANDO_FAILED && run.report.creaseEdges == 0);
}

// A scene without the header Maya writes and without an edge list: another
// kind of file given as the scene.
bool NotAScene(const CreaseRun& run) {
    // A scene that was read and has the Maya header but no edge list is not matched here, and is
    // reported as lacking an edge list instead.
    return run.result == PELLANDO_NO_EDGE_LIST && run.report.sceneRead && !run.report.mayaHeader;
}

std::string Statement(const CreaseRun& run) {
    const creases::CreaseReport& r = run.report;
    const bool done = run.sceneChanged();
    std::string text;
    if (r.placement == Placement::Replaced) {
        text = done ? "replaced " : "would replace ";
        text += r.firstLine == r.lastLine ? "line " + std::to_string(r.firstLine)
                                          : "lines " + std::to_string(r.firstLine) + "-" + std::to_string(r.lastLine);
        if (r.oldEdges >= 0) text += " (the old statement listed " + Plural(r.oldEdges, "edge", "edges") + ")";
    } else if (r.placement == Placement::Inserted) {
        text = std::string(done ? "inserted" : "would be inserted") + " after line " + std::to_string(r.firstLine) +
               ", the end of the edge list (the scene had no crease statement)";
    } else {
        return "none: the scene has no edge list and no crease statement";
    }
    // Dry run is checked first, so a dry run that was also refused is described as a dry run; a
    // run that did write gets no trailer.
    if (run.dryRun) text += "; dry run: the scene was left untouched";
    else if (run.refused()) text += "; nothing written";
    else if (run.result <= 0) text += "; nothing written";
    return text;
}

// The key is left-aligned in 10 columns so the values line up; "statement", the longest key, still
// fits with a space after it.
void Line(std::FILE* to, const char* key, const std::string& text) { std::fprintf(to, "%-10s %s\n", key, text.c_str()); }

// JSON values.
std::string Json(const std::string& text) { return JsonString(text); }
// Numbers go into the JSON bare, and kNull below is inserted as the raw literal, not as a string.
std::string Json(std::uint64_t n) { return std::to_string(n); }
std::string JsonBool(bool b) { return b ? "true" : "false"; }
const char kNull[] = "null";

}  // namespace

// A negative sceneVertices means the scene states no count, and then nothing is compared; an
// unread scene never differs.
bool VertexCountsDiffer(const creases::CreaseReport& report) {
    return report.sceneRead && report.sceneVertices >= 0 && report.sceneVertices != report.meshVertices;
}

// Empty when the scene was not read or no statement place was found. The count wording depends on
// the numbers. With 1 crease edge it reads "the one crease edge is not". With 5 edges and 0
// written it reads "none of the 5 crease edges is". With 5 edges and 3 written it reads "2 of the
// 5 crease edges are not".
std::vector<std::string> CreaseWarnings(const creases::CreaseReport& report, const CreaseRun& run) {
    std::vector<std::string> warnings;
    if (!report.sceneRead || report.placement == Placement::None) return warnings;
    if (Dropped(report) > 0) {
        std::string count = report.creaseEdges == 1 ? std::string("the one crease edge is not")
                            : report.written == 0
                                ? "none of the " + std::to_string(report.creaseEdges) + " crease edges is"
                                : std::to_string(Dropped(report)) + " of the " +
                                      Plural(report.creaseEdges, "crease edge", "crease edges") +
                                      (Dropped(report) == 1 ? " is not" : " are not");
        warnings.push_back(count + " in the edge list of " + SceneMesh(report) +
                           ", and cannot become creases there: the mesh and the scene may not belong together, "
                           "or one of them was triangulated or edited since the other was saved");
    }
    // Without --force a differing count is no warning but the reason nothing is written.
    if (VertexCountsDiffer(report) && run.force) {
        warnings.push_back("the mesh has " + Plural(report.meshVertices, "vertex", "vertices") + " but " +
                           SceneMesh(report) + " has " + Plural(report.sceneVertices, "vertex", "vertices") +
                           ": they may be different meshes, or one of them was edited");
    }
    // The tense again follows sceneChanged(), so a dry run or refused run says "would be
    // rewritten".
    if (report.inPlace) {
        warnings.push_back(std::string("the scene's folder cannot be written: the scene ") +
                           (run.sceneChanged() ? "was rewritten in place" : "would be rewritten in place") +
                           " (copied over its old content, not replaced in one step)");
    }
    return warnings;
}

// A run that never transferred is explained only by previewProblem. A positive result counts
// groups, but a refusal or dry run replaces the library's wording so it does not claim a write.
std::string CreaseResultMeaning(const CreaseRun& run) {
    const creases::CreaseReport& r = run.report;
    if (!run.transferred) return run.previewProblem + "; nothing was done";
    // Used only for the no-crease-edges message, naming the grouping the mesh was read by.
    const std::string groupLines = run.smoothingGroups ? "smoothing group lines (\"s\")" : "group lines (\"g\")";
    if (run.result > 0) {
        if (run.refused()) return "number of groups; nothing was written";
        if (run.dryRun) return "number of groups; the scene was left untouched (dry run)";
        return results::MeaningOf("GetCreases", run.result);
    }
    // The result is a float; it is cast to int to switch on the library's result codes.
    switch (static_cast<int>(run.result)) {
    case PELLANDO_FAILED:
        if (MeshFailed(run)) return CannotRead("the mesh", run.meshError) + "; the scene was not touched";
        // A failure not blamed on the mesh is blamed on the scene only when the scene was read or
        // edges were found; otherwise it falls to the library's wording below.
        if (r.sceneRead || r.creaseEdges > 0) return CannotRead("the scene", r.sceneError) + "; it was left as it was";
        break;
    case PELLANDO_CANNOT_WRITE: return CannotWrite("the scene", r.writeFailure, r.writeError, r.inPlace);
    case PELLANDO_NO_CREASE_EDGES:
        return "the mesh has no crease edges: no " + groupLines +
               ", or only closed groups; the scene was not touched (" +
               (run.smoothingGroups ? "try without --smoothing-groups)" : "try --smoothing-groups)");
    case PELLANDO_NO_EDGE_LIST:
        if (NotAScene(run))
            return "the scene is not a Maya ASCII scene (no \"//Maya ASCII\" header and no edge list); it was left "
                   "as it was";
        break;
    default: break;
    }
    // The library's table is the fallback for every other code, and "unknown result" covers a code
    // it has no words for.
    const char* words = results::MeaningOf("GetCreases", run.result);
    return words ? words : "unknown result";
}

// Null means success, and that drives the JSON "ok" field. A refusal outranks the result. A
// positive result is still an error when the preview's commit failed after the scene was written.
const char* CreaseErrorCode(const CreaseRun& run) {
    if (!run.transferred) return "preview-unwritable";
    switch (run.refusal) {
    case Refusal::VertexCounts: return "vertex-counts-differ";
    case Refusal::Strict: return "strict";
    case Refusal::Preview: return "preview-unwritable";
    case Refusal::None: break;
    }
    if (run.result > 0) return run.previewFailed ? "preview-unwritable" : nullptr;
    switch (static_cast<int>(run.result)) {
    case PELLANDO_FAILED: return MeshFailed(run) ? "mesh-unreadable" : "scene-unreadable";
    case PELLANDO_CANNOT_WRITE:
        // The kind of write failure picks a more specific code; any other kind becomes
        // "scene-unwritable".
        switch (run.report.writeFailure) {
        case textio::WriteFailure::Changed: return "scene-changed";
        case textio::WriteFailure::NoRoom: return "no-room";
        case textio::WriteFailure::Interrupted: return "interrupted";
        default: return "scene-unwritable";
        }
    case PELLANDO_NO_CREASE_EDGES: return "no-crease-edges";
    case PELLANDO_NO_EDGE_LIST: return NotAScene(run) ? "not-a-scene" : "no-edge-list";
    case PELLANDO_TOO_MANY_GROUPS: return "too-many-groups";
    default: return "failed";
    }
}

// Follows the same cases as CreaseErrorCode, so the code and the message describe the same cause.
std::string CreaseErrorMessage(const CreaseRun& run) {
    if (!run.transferred) return CreaseResultMeaning(run);
    switch (run.refusal) {
    case Refusal::VertexCounts:
        return "the mesh has " + Plural(run.report.meshVertices, "vertex", "vertices") + " but " +
               SceneMesh(run.report) + " has " + Plural(run.report.sceneVertices, "vertex", "vertices") +
               ": they are not the same mesh, and its creases would be replaced by ones that mean nothing there; "
               "nothing was written (--force writes all the same)";
    case Refusal::Strict:
        // The plural follows the warning count: one warning gives "warning", any other count gives
        // "warnings".
        return std::string("--strict: nothing was written, because of the warning") +
               (run.warnings.size() == 1 ? "" : "s");
    case Refusal::Preview: return run.previewProblem + "; nothing was written";
    case Refusal::None: break;
    }
    // A successful run gives an empty message, unless the preview failed after the scene was
    // already written.
    if (run.result > 0) return run.previewFailed ? run.previewProblem + "; the scene was written" : std::string();
    return CreaseResultMeaning(run);
}

// Each line appears only when its facts are known. The mesh line needs a mesh that was read, and
// the scene line a scene that was read. The creases and statement lines need a found placement,
// the result line a run that transferred, and the preview line a committed preview.
void PrintCreaseReport(std::FILE* to, const CreaseRun& run) {
    const creases::CreaseReport& r = run.report;
    const std::string grouping = run.smoothingGroups ? "smoothing group" : "group";
    if (run.transferred && !MeshFailed(run)) {
        Line(to, "mesh", ValidText(run.meshPath) + ": " + Plural(r.meshVertices, "vertex", "vertices") + ", " +
                             Plural(r.groupCount, grouping.c_str(), (grouping + "s").c_str()) + ", " +
                             Plural(r.creaseEdges, "crease edge", "crease edges"));
    }
    if (r.sceneRead) {
        std::string scene = ValidText(run.scenePath) + ": ";
        if (r.placement == Placement::None) {
            scene += r.mayaHeader ? "no edge list and no crease statement"
                                  : "not a Maya ASCII scene (no \"//Maya ASCII\" header, no edge list)";
            Line(to, "scene", scene);
        } else {
            scene += r.meshNode.empty() ? std::string("an edge list outside any mesh node")
                                        : "mesh node " + Quoted(r.meshNode);
            scene += r.sceneVertices >= 0 ? ", " + Plural(r.sceneVertices, "vertex", "vertices")
                                          : std::string(", vertex count not stated");
            scene += ", " + Plural(r.sceneEdges, "edge", "edges");
            Line(to, "scene", scene);
            Line(to, "creases", std::to_string(r.written) + " written, " + std::to_string(Dropped(r)) +
                                    " dropped (not in the scene's edge list)");
            Line(to, "statement", Statement(run));
        }
    }
    if (run.transferred) {
        char result[32];
        // %g prints the float result without trailing zeros, for example 3 as "3" and -1 as "-1";
        // 32 bytes hold any such output.
        std::snprintf(result, sizeof result, "%g", static_cast<double>(run.result));
        Line(to, "result", std::string(result) + ": " + CreaseResultMeaning(run));
    }
    if (run.previewWritten) Line(to, "preview", ValidText(run.previewPath));
}

// The fields are printed in a fixed order. Any value the run did not establish is null rather than
// left out, so scripts can rely on every key being present.
void PrintCreaseJson(std::FILE* to, const CreaseRun& run) {
    const creases::CreaseReport& r = run.report;
    const bool meshRead = run.transferred && !MeshFailed(run), scene = r.sceneRead;
    const bool placed = scene && r.placement != Placement::None;
    const char* error = CreaseErrorCode(run);
    std::vector<std::pair<const char*, std::string>> fields = {
        {"ok", JsonBool(!error)},
        {"error", error ? Json(std::string(error)) : kNull},
        {"message", error ? Json(CreaseErrorMessage(run)) : kNull},
        {"mesh", Json(run.meshPath)},
        {"scene", Json(run.scenePath)},
        {"grouping", Json(std::string(run.smoothingGroups ? "smoothing groups" : "groups"))},
        {"groups", meshRead ? Json(static_cast<std::uint64_t>(r.groupCount)) : kNull},
        {"mesh_vertices", meshRead ? Json(static_cast<std::uint64_t>(r.meshVertices)) : kNull},
        {"crease_edges", meshRead ? Json(static_cast<std::uint64_t>(r.creaseEdges)) : kNull},
        {"scene_read", JsonBool(scene)},
        {"scene_mesh_node", placed && !r.meshNode.empty() ? Json(r.meshNode) : kNull},
        {"scene_vertices", placed && r.sceneVertices >= 0 ? Json(static_cast<std::uint64_t>(r.sceneVertices)) : kNull},
        {"scene_edges", placed ? Json(static_cast<std::uint64_t>(r.sceneEdges)) : kNull},
        {"written", placed ? Json(static_cast<std::uint64_t>(r.written)) : kNull},
        {"dropped", placed ? Json(static_cast<std::uint64_t>(Dropped(r))) : kNull},
        {"statement", !placed                                ? kNull
                      : r.placement == Placement::Replaced ? Json(std::string("replaced"))
                                                           : Json(std::string("inserted"))},
        {"first_line", placed ? Json(r.firstLine) : kNull},
        {"last_line", placed ? Json(r.lastLine) : kNull},
        {"old_edges", placed && r.oldEdges >= 0 ? Json(static_cast<std::uint64_t>(r.oldEdges)) : kNull},
        {"dry_run", JsonBool(run.dryRun)},
        {"strict", JsonBool(run.strict)},
        {"force", JsonBool(run.force)},
        {"scene_changed", JsonBool(run.sceneChanged())},
        {"in_place", JsonBool(r.inPlace)},
        {"result", run.transferred ? std::to_string(static_cast<long long>(run.result)) : kNull},
        {"meaning", run.transferred ? Json(CreaseResultMeaning(run)) : kNull},
        {"preview", run.previewWritten ? Json(run.previewPath) : kNull},
    };
    // The warnings array is built by hand from JSON-escaped strings and appended as the last
    // field.
    std::string warnings = "[";
    for (std::size_t i = 0; i < run.warnings.size(); ++i) warnings += (i ? ", " : "") + Json(run.warnings[i]);
    fields.emplace_back("warnings", warnings + "]");
    std::fprintf(to, "{\n");
    // Every field but the last is followed by a comma, keeping the object valid JSON.
    for (std::size_t i = 0; i < fields.size(); ++i)
        std::fprintf(to, "  \"%s\": %s%s\n", fields[i].first, fields[i].second.c_str(), i + 1 < fields.size() ? "," : "");
    std::fprintf(to, "}\n");
}

}  // namespace cli
