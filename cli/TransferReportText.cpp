/*
 * Turns the outcome of a crease or hard-edge transfer into the report a run prints: aligned text
 * lines or one JSON object. The text reports build their phrases from transfer::CreaseReport
 * through small helpers and print each through Line under a short key. The JSON reports take
 * tools::FieldsOf, whose optional values come out as null, and print name and value pairs through
 * PrintObject. FlagFieldsJson gives the flag counts to both JSON reports: at the top level for
 * hard edges, and nested under "hard_edges" for creases.
 */
#include "TransferReportText.h"

#include <utility>
#include <vector>

#include "Output.h"
#include "Text.h"
#include "tools/CreaseFields.h"
#include "tools/MeshChoice.h"

namespace cli {

namespace {

using Placement = transfer::CreaseReport::Placement;

std::string Statement(const tools::CreaseOptions& options, const tools::CreaseOutcome& outcome) {
    const transfer::CreaseReport& r = outcome.report;
    const bool done = outcome.sceneWritten;
    std::string text;
    // An up-to-date statement is reported only when it was found in place. It returns early,
    // without the dry-run suffix below.
    if (r.upToDate && r.placement == Placement::Replaced) {
        return "up to date: " +
               (r.firstLine == r.lastLine
                    ? "line " + std::to_string(r.firstLine) + " holds"
                    : "lines " + std::to_string(r.firstLine) + "-" + std::to_string(r.lastLine) + " hold") +
               " this statement already; the scene was left alone";
    }
    if (r.placement == Placement::Replaced) {
        text = done ? "replaced " : "would replace ";
        text += r.firstLine == r.lastLine ? "line " + std::to_string(r.firstLine)
                                          : "lines " + std::to_string(r.firstLine) + "-" + std::to_string(r.lastLine);
        // A negative oldEdges leaves out the clause about the old statement's length.
        if (r.oldEdges >= 0) text += " (the old statement listed " + Plural(r.oldEdges, "edge", "edges") + ")";
    } else if (r.placement == Placement::Inserted) {
        text = std::string(done ? "inserted" : "would be inserted") + " after line " + std::to_string(r.firstLine) +
               ", the end of the edge list (the scene had no crease statement)";
    } else {
        // Any placement other than Replaced or Inserted ends here, without a dry-run suffix.
        return "none: the scene has no edge list and no crease statement";
    }
    // A dry run takes precedence. A real run that wrote nothing says so, and a written scene gets
    // no suffix.
    if (options.dryRun)
        text += "; dry run: the scene was left untouched";
    else if (!done)
        text += "; nothing written";
    return text;
}

// What the old statement held: "3 crease edges, 2 of them creased (not 0), values 1.9, 0, 5".
std::string OldStatement(const transfer::CreaseReport& r) {
    // Zero old pairs short-circuits, so no value list is printed.
    if (r.oldPairs == 0) return "no crease edges";
    std::string text = Plural(r.oldPairs, "crease edge", "crease edges") + ", ";
    // There are three cases: every pair creased, none creased, or a count. With 3 pairs and 2
    // creased this gives "3 crease edges, 2 of them creased (not 0)".
    if (r.oldCreased == r.oldPairs)
        text += r.oldPairs == 1 ? "creased" : "all creased";
    else if (r.oldCreased == 0)
        text += r.oldPairs == 1 ? "not creased (0)" : "none creased (all 0)";
    else
        text += std::to_string(r.oldCreased) + " of them creased (not 0)";
    // The singular "value" is used only for exactly one value.
    text += r.oldValues.size() == 1 ? ", value " : ", values ";
    // Each old value passes through ValidText, joined by ", ".
    for (std::size_t i = 0; i < r.oldValues.size(); ++i) text += (i ? ", " : "") + ValidText(r.oldValues[i]);
    return text;
}

// %-10s pads the key to ten columns so the texts line up. A longer key is not cut and only pushes
// its text to the right.
void Line(std::FILE* to, const char* key, const std::string& text) {
    std::fprintf(to, "%-10s %s\n", key, text.c_str());
}

// kNull is inserted as raw JSON text, unquoted.
const char* const kNull = kJsonNull;

// The meshes a name may have meant, each with the PARENT|NAME that names it.
std::string JsonCandidates(const std::vector<maya::SceneMesh>& meshes) {
    // With no candidates the field is JSON null, not an empty list.
    if (meshes.empty()) return kNull;
    std::string list = "[";
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const maya::SceneMesh& m = meshes[i];
        // A negative vertex count becomes null. "path" is the PARENT|NAME form that
        // tools::MeshPath gives, which the text report offers to --mesh.
        list += std::string(i ? ", " : "") + "{\"name\": " + Json(m.name) + ", \"parent\": " + Json(m.parent) +
                ", \"path\": " + Json(tools::MeshPath(m)) + ", \"line\": " + std::to_string(m.line) +
                ", \"vertices\": " + (m.vertices < 0 ? std::string(kNull) : std::to_string(m.vertices)) +
                ", \"intermediate\": " + JsonBool(m.intermediate) + "}";
    }
    return list + "]";
}

// The source read, and why.
std::string Source(const tools::CreaseOptions& options, const transfer::CreaseReport& r) {
    // Any source other than Normals is reported as smoothing groups.
    const bool normals = r.hardEdgesFrom == transfer::HardEdges::Normals;
    std::string text = normals ? "normals" : "smoothing groups";
    // With Auto, the text explains why the source was chosen. With a source named explicitly, a
    // note is added only when the mesh lacks it; for example, asking for normals from a mesh
    // without them gives "normals, which the mesh's faces do not name".
    if (options.hardEdges == transfer::HardEdges::Auto)
        text += normals ? " (the mesh has no smoothing group line other than \"s off\" and \"s 0\")"
                        : " (the mesh has smoothing group lines)";
    else if (normals ? !r.meshNormals : !r.meshSmoothingGroups)
        text += normals ? ", which the mesh's faces do not name" : ", of which the mesh has none";
    return text;
}

// The flags, before and after: "1200 hard, 0 soft; after: 24 hard, 1176 soft".
std::string Flags(const tools::CreaseOptions& options, const tools::CreaseOutcome& outcome) {
    // The "before" counts are always printed. Edges flagged neither hard nor soft are mentioned
    // only when there are some.
    const maya::FlagCounts& f = outcome.report.flags;
    std::string text = std::to_string(f.hardBefore) + " hard, " + std::to_string(f.softBefore) + " soft";
    if (f.otherFlags) text += ", " + std::to_string(f.otherFlags) + " neither (left as they stand)";
    // "now" is used when the scene was written or already held these flags. Otherwise the counts
    // are those a rewrite would give.
    text += std::string(outcome.sceneWritten || outcome.report.upToDate ? "; now " : "; after the rewrite ") +
            std::to_string(f.hardAfter) + " hard, " + std::to_string(f.softAfter) + " soft";
    if (options.dryRun) text += " (dry run: the scene was left untouched)";
    return text;
}

std::string Changed(const tools::CreaseOutcome& outcome) {
    const transfer::CreaseReport& r = outcome.report;
    // Zero changes short-circuits, so neither the size nor the edge-by-edge notes appear.
    if (r.flags.changed == 0) return "none: the scene holds these flags already and was left alone";
    std::string text = Plural(r.flags.changed, "flag", "flags");
    text += outcome.sceneWritten ? " changed" : " to change";
    // sizeKept and edgeByEdge each add their own clause, so both can appear together.
    if (r.sizeKept) text += outcome.sceneWritten ? "; the scene kept its size" : "; the scene keeps its size";
    if (r.edgeByEdge) text += " (the mesh's edges and the scene's differ: decided edge by edge)";
    return text;
}

// The flags' fields, as both reports give them.
std::vector<std::pair<const char*, std::string>> FlagFieldsJson(const tools::CreaseFields& f) {
    // count takes a pointer to a member of tools::FlagFields. It reads through f.flags when
    // present and gives null otherwise, so every count is null together when there are no flags.
    const auto count = [&f](std::int64_t tools::FlagFields::*n) {
        return f.flags ? std::to_string((*f.flags).*n) : std::string(kNull);
    };
    // The order here is the order of the keys in both JSON reports.
    return {
        {"source", Json(f.hardEdgesFrom)},
        {"source_asked", Json(f.hardEdgesAsked)},
        {"mesh_smoothing_groups", JsonBool(f.meshSmoothingGroups)},
        {"mesh_normals", JsonBool(f.meshNormals)},
        {"hard_before", count(&tools::FlagFields::hardBefore)},
        {"soft_before", count(&tools::FlagFields::softBefore)},
        {"hard_after", count(&tools::FlagFields::hardAfter)},
        {"soft_after", count(&tools::FlagFields::softAfter)},
        {"other_flags", count(&tools::FlagFields::otherFlags)},
        {"changed", count(&tools::FlagFields::changed)},
        {"border", count(&tools::FlagFields::border)},
        {"non_manifold", count(&tools::FlagFields::nonManifold)},
        {"unmatched", count(&tools::FlagFields::unmatched)},
        {"edge_by_edge", JsonBool(f.flags && f.flags->edgeByEdge)},
        {"size_kept", JsonBool(f.flags && f.flags->sizeKept)},
    };
}

// Each value is written raw, so it must already be JSON text (Json, JsonBool, JsonList or kNull).
// Keys are printed unescaped, and every field but the last gets a trailing comma.
void PrintObject(std::FILE* to, const std::vector<std::pair<const char*, std::string>>& fields) {
    std::fprintf(to, "{\n");
    for (std::size_t i = 0; i < fields.size(); ++i)
        std::fprintf(to, "  \"%s\": %s%s\n", fields[i].first, fields[i].second.c_str(),
                     i + 1 < fields.size() ? "," : "");
    std::fprintf(to, "}\n");
}

// The two lists are parallel: index i in texts and codes is the same warning.
void WarningLists(const tools::CreaseOutcome& outcome, std::vector<std::string>& texts,
                  std::vector<std::string>& codes) {
    for (const tools::Warning& warning : outcome.warnings) {
        texts.push_back(warning.text);
        codes.push_back(warning.code());
    }
}

// For example, 3 border, 1 non-manifold and 0 unmatched edges give "3 border edges (one face), 1
// of more than two faces, 0 that the mesh lacks: their flags stay".
std::string Left(const maya::FlagCounts& f) {
    return Plural(f.border, "border edge", "border edges") + " (one face), " + std::to_string(f.nonManifold) +
           " of more than two faces, " + std::to_string(f.unmatched) + " that the mesh lacks: their flags stay";
}

// The scene's mesh node as both reports name it: which node, its counts.
std::string SceneMesh(const transfer::CreaseReport& r) {
    // An empty meshNode means the edge list was found outside any mesh node.
    std::string words = r.meshNode.empty() ? std::string("an edge list outside any mesh node")
                                           : "mesh node " + tools::Quoted(r.meshNode);
    if (r.intermediate) words += " (intermediate)";
    // A negative sceneVertices is reported as not stated instead of as a count.
    words += r.sceneVertices >= 0 ? ", " + Plural(r.sceneVertices, "vertex", "vertices")
                                  : std::string(", vertex count not stated");
    return words + ", " + Plural(r.sceneEdges, "edge", "edges");
}

}  // namespace

// Each part prints only when its input was read: the mesh lines need meshRead, and the scene lines
// need sceneRead. The "source" line is left out when the status is NoSmoothing.
void PrintHardEdgeReport(std::FILE* to, const tools::CreaseOptions& options, const tools::CreaseOutcome& outcome,
                         const PreviewState& preview) {
    const transfer::CreaseReport& r = outcome.report;
    if (outcome.meshRead()) {
        std::string has = r.meshSmoothingGroups && r.meshNormals ? "smoothing groups and normals"
                          : r.meshSmoothingGroups                ? "smoothing groups"
                          : r.meshNormals                        ? "normals"
                                                                 : "neither smoothing groups nor normals";
        Line(to, "mesh",
             ValidText(options.meshPath) + ": " + Plural(r.meshVertices, "vertex", "vertices") + ", " +
                 Plural(r.meshFaces, "face", "faces") + "; " + has);
        if (outcome.status != answers::Status::NoSmoothing) Line(to, "source", Source(options, r));
    }
    if (r.sceneRead) {
        std::string scene = ValidText(options.scenePath) + ": ";
        // A scene with no edges gets a single line. Otherwise four lines follow: scene, flags,
        // changed and left.
        if (r.sceneEdges == 0) {
            // mayaHeader separates a Maya scene without an edge list from a file that is not a
            // Maya ASCII scene.
            scene +=
                r.mayaHeader ? "no edge list" : "not a Maya ASCII scene (no \"//Maya ASCII\" header, no edge list)";
            Line(to, "scene", scene);
        } else {
            scene += SceneMesh(r);
            Line(to, "scene", scene);
            Line(to, "flags", Flags(options, outcome));
            Line(to, "changed", Changed(outcome));
            Line(to, "left", Left(r.flags));
        }
    }
    // The result and preview lines need transferred and preview.written respectively,
    // independently of what was read.
    if (outcome.transferred) Line(to, "result", outcome.meaning);
    if (preview.written) Line(to, "preview", ValidText(preview.path));
}

// The fields come out in three runs: the fixed head, the flag fields at the top level, then the
// rest. This order is kept in the printed object.
void PrintHardEdgeJson(std::FILE* to, const tools::CreaseOptions& options, const tools::CreaseOutcome& outcome,
                       const PreviewState& preview) {
    const tools::CreaseFields f = tools::FieldsOf(options, outcome);
    std::vector<std::string> warnings, codes;
    WarningLists(outcome, warnings, codes);
    // scene_edges is forced to null when there are no flag counts, matching the null counts from
    // FlagFieldsJson.
    std::vector<std::pair<const char*, std::string>> fields = {
        {"ok", JsonBool(f.ok)},
        {"error", Json(f.error)},
        {"message", Json(f.message)},
        {"mesh", Json(options.meshPath)},
        {"scene", Json(options.scenePath)},
        {"mesh_vertices", Json(f.meshVertices)},
        {"mesh_faces", Json(f.meshFaces)},
        {"scene_read", JsonBool(f.sceneRead)},
        {"scene_mesh_node", Json(f.sceneMeshNode)},
        {"scene_mesh_parent", Json(f.sceneMeshParent)},
        {"scene_mesh_intermediate", JsonBool(f.sceneMeshIntermediate)},
        {"scene_vertices", Json(f.sceneVertices)},
        {"scene_edges", Json(f.flags ? f.sceneEdges : std::nullopt)},
    };
    for (auto& field : FlagFieldsJson(f)) fields.push_back(field);
    const std::vector<std::pair<const char*, std::string>> rest = {
        {"mesh_name", Json(f.meshName)},
        {"dry_run", JsonBool(f.dryRun)},
        {"strict", JsonBool(f.strict)},
        {"force", JsonBool(f.force)},
        {"scene_changed", JsonBool(f.sceneChanged)},
        {"in_place", JsonBool(f.inPlace)},
        {"up_to_date", JsonBool(f.upToDate)},
        {"scene_cloned", JsonBool(f.sceneCloned)},
        {"system_error", std::to_string(f.systemError)},
        {"meaning", Json(f.meaning)},
        {"preview", preview.written ? Json(preview.path) : kNull},
        {"warnings", JsonList(warnings)},
        {"warning_codes", JsonList(codes)},
        {"candidates", JsonCandidates(outcome.candidates)},
    };
    // The rest is appended after the flag fields so they sit between the scene and the options.
    fields.insert(fields.end(), rest.begin(), rest.end());
    PrintObject(to, fields);
}

// Unlike the hard-edge report, the mesh line here needs transferred as well as meshRead.
void PrintCreaseReport(std::FILE* to, const tools::CreaseOptions& options, const tools::CreaseOutcome& outcome,
                       const PreviewState& preview) {
    const transfer::CreaseReport& r = outcome.report;
    // The plural is formed by appending "s", giving "groups" or "smoothing groups".
    const std::string grouping = options.smoothingGroups ? "smoothing group" : "group";
    if (outcome.transferred && outcome.meshRead()) {
        Line(to, "mesh",
             ValidText(options.meshPath) + ": " + Plural(r.meshVertices, "vertex", "vertices") + ", " +
                 Plural(r.groupCount, grouping.c_str(), (grouping + "s").c_str()) + ", " +
                 Plural(r.creaseEdges, "crease edge", "crease edges"));
    }
    if (r.sceneRead) {
        std::string scene = ValidText(options.scenePath) + ": ";
        // Placement None means the scene had neither an edge list nor a crease statement, so only
        // the scene line prints.
        if (r.placement == Placement::None) {
            scene += r.mayaHeader ? "no edge list and no crease statement"
                                  : "not a Maya ASCII scene (no \"//Maya ASCII\" header, no edge list)";
            Line(to, "scene", scene);
        } else {
            scene += SceneMesh(r);
            Line(to, "scene", scene);
            std::string creases = std::to_string(r.written) + " written, " + std::to_string(outcome.dropped()) +
                                  " dropped (not in the scene's edge list)";
            // The value is compared as text, so "1000.0" is still reported even though it equals
            // the default.
            if (options.value != "1000") creases += ", value " + ValidText(options.value);
            Line(to, "creases", creases);
            Line(to, "statement", Statement(options, outcome));
            if (r.placement == Placement::Replaced) Line(to, "old", OldStatement(r));
            // The "kept" line appears only with --keep.
            if (options.keep) {
                Line(to, "kept",
                     Plural(r.kept, "old crease edge, with its value", "old crease edges, with their values") +
                         " (a new crease edge wins on an edge both have)");
            }
            // The hard-edge lines need a hard-edge source other than None, a mesh that was read,
            // and a status other than NoSmoothing.
            if (options.hardEdges != transfer::HardEdges::None && r.meshRead &&
                outcome.status != answers::Status::NoSmoothing) {
                Line(to, "source", Source(options, r));
                Line(to, "flags", Flags(options, outcome));
                Line(to, "changed",
                     std::to_string(r.flags.changed) + (outcome.sceneWritten ? " changed" : " to change") + "; " +
                         Left(r.flags));
            }
        }
    }
    if (outcome.transferred) {
        // %g prints the result compactly, for example 0.5 as "0.5" and 1e6 as "1e+06". Thirty-two
        // bytes hold any %g double.
        char result[32];
        std::snprintf(result, sizeof result, "%g", static_cast<double>(outcome.result));
        Line(to, "result", std::string(result) + ": " + outcome.meaning);
    }
    if (preview.written) Line(to, "preview", ValidText(preview.path));
}

void PrintCreaseJson(std::FILE* to, const tools::CreaseOptions& options, const tools::CreaseOutcome& outcome,
                     const PreviewState& preview) {
    const tools::CreaseFields f = tools::FieldsOf(options, outcome);
    std::vector<std::string> warnings, codes;
    WarningLists(outcome, warnings, codes);
    // The hard_edges field is null when no hard-edge source is asked for. Otherwise it is a nested
    // object with the same flag fields the hard-edge report places at the top level.
    std::string hardEdges = kNull;
    if (options.hardEdges != transfer::HardEdges::None) {
        hardEdges = "{";
        // A separator is added only once the text holds more than the opening brace, so it comes
        // before every field but the first.
        for (const auto& field : FlagFieldsJson(f))
            hardEdges += std::string(hardEdges.size() > 1 ? ", " : "") + "\"" + field.first + "\": " + field.second;
        hardEdges += "}";
    }
    // old_values is null when there were no old pairs, rather than an empty list.
    const std::vector<std::pair<const char*, std::string>> fields = {
        {"ok", JsonBool(f.ok)},
        {"error", Json(f.error)},
        {"message", Json(f.message)},
        {"mesh", Json(options.meshPath)},
        {"scene", Json(options.scenePath)},
        {"grouping", Json(f.grouping)},
        {"groups", Json(f.groups)},
        {"mesh_vertices", Json(f.meshVertices)},
        {"crease_edges", Json(f.creaseEdges)},
        {"mesh_faces", Json(f.meshFaces)},
        {"scene_read", JsonBool(f.sceneRead)},
        {"scene_mesh_node", Json(f.sceneMeshNode)},
        {"scene_mesh_parent", Json(f.sceneMeshParent)},
        {"scene_mesh_intermediate", JsonBool(f.sceneMeshIntermediate)},
        {"scene_vertices", Json(f.sceneVertices)},
        {"scene_edges", Json(f.sceneEdges)},
        {"written", Json(f.written)},
        {"dropped", Json(f.dropped)},
        {"statement", Json(f.statement)},
        {"first_line", Json(f.firstLine)},
        {"last_line", Json(f.lastLine)},
        {"old_edges", Json(f.oldEdges)},
        {"old_pairs", Json(f.oldPairs)},
        {"old_creased", Json(f.oldCreased)},
        {"old_values", f.oldPairs ? JsonList(f.oldValues) : kNull},
        {"kept", Json(f.kept)},
        {"statement_pairs", Json(f.statementPairs)},
        {"mesh_name", Json(f.meshName)},
        {"value", Json(f.value)},
        {"keep", JsonBool(f.keep)},
        {"dry_run", JsonBool(f.dryRun)},
        {"strict", JsonBool(f.strict)},
        {"force", JsonBool(f.force)},
        {"scene_changed", JsonBool(f.sceneChanged)},
        {"in_place", JsonBool(f.inPlace)},
        {"up_to_date", JsonBool(f.upToDate)},
        {"scene_cloned", JsonBool(f.sceneCloned)},
        {"system_error", std::to_string(f.systemError)},
        {"result", Json(f.result)},
        {"meaning", Json(f.meaning)},
        {"preview", preview.written ? Json(preview.path) : kNull},
        {"warnings", JsonList(warnings)},
        {"warning_codes", JsonList(codes)},
        {"candidates", JsonCandidates(outcome.candidates)},
        {"hard_edges", hardEdges},
    };
    PrintObject(to, fields);
}

}  // namespace cli
