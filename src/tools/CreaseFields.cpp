/*
 * Turns a crease run's options and outcome into CreaseFields, filling each optional field only
 * once the stage that yields it was reached, so an empty field means "not reached" rather than
 * zero. FieldsOf gates its groups of fields on three facts taken from the outcome: whether the
 * mesh was read, whether a statement was placed in a read scene, and whether that statement
 * replaced an old one. The options are copied as they stand. HardEdgeFieldsOf adds the hard-edge
 * source and flag counts only when a source other than none was asked, and HardEdgesWords gives
 * the words for both the source asked and the source read.
 */
#include "tools/CreaseFields.h"

namespace tools {

namespace {

// The source asked is always set. The source read and what the mesh has are set only once the
// transfer ran and read the mesh. The flag counts are set only once the scene was read and its
// edge list has at least one edge, so an empty edge list leaves flags empty rather than all zeros.
void HardEdgeFieldsOf(const CreaseOptions& options, const CreaseOutcome& outcome, CreaseFields& f) {
    const transfer::CreaseReport& r = outcome.report;
    f.hardEdgesAsked = std::string(HardEdgesWords(options.hardEdges));
    if (!outcome.transferred || !outcome.meshRead()) return;
    f.hardEdgesFrom = std::string(HardEdgesWords(r.hardEdgesFrom));
    f.meshSmoothingGroups = r.meshSmoothingGroups;
    f.meshNormals = r.meshNormals;
    if (!r.sceneRead || r.sceneEdges == 0) return;
    // Copied member by member into the field shape; edgeByEdge and sizeKept come from the top of
    // the report, not from its flags.
    FlagFields flags;
    flags.hardBefore = r.flags.hardBefore;
    flags.softBefore = r.flags.softBefore;
    flags.hardAfter = r.flags.hardAfter;
    flags.softAfter = r.flags.softAfter;
    flags.otherFlags = r.flags.otherFlags;
    flags.changed = r.flags.changed;
    flags.border = r.flags.border;
    flags.nonManifold = r.flags.nonManifold;
    flags.unmatched = r.flags.unmatched;
    flags.edgeByEdge = r.edgeByEdge;
    flags.sizeKept = r.sizeKept;
    f.flags = flags;
}

}  // namespace

// A run that stopped before the transfer keeps result, meaning and every count empty; only ok,
// error, message, grouping and the copied options are set.
CreaseFields FieldsOf(const CreaseOptions& options, const CreaseOutcome& outcome) {
    using Placement = transfer::CreaseReport::Placement;
    const transfer::CreaseReport& r = outcome.report;
    const bool meshRead = outcome.transferred && outcome.meshRead();
    // placed needs a read scene too, so a placement in a report whose scene was not read is
    // ignored; replaced implies placed, so the old-statement fields only ever appear beside the
    // placement fields.
    const bool placed = r.sceneRead && r.placement != Placement::None;
    const bool replaced = placed && r.placement == Placement::Replaced;
    // count turns any of the report's integer counts into an engaged 64-bit optional: a size_t of
    // 3 becomes an optional holding 3.
    const auto count = [](auto n) { return std::optional<std::int64_t>(static_cast<std::int64_t>(n)); };
    CreaseFields f;
    f.ok = outcome.ok;
    if (!outcome.ok) {
        f.error = std::string(outcome.error());
        f.message = outcome.message;
    }
    if (outcome.transferred) {
        f.result = static_cast<std::int64_t>(outcome.result);
        f.meaning = outcome.meaning;
    }
    f.grouping = options.smoothingGroups ? "smoothing groups" : "groups";
    if (meshRead) {
        f.groups = count(r.groupCount);
        f.meshVertices = count(r.meshVertices);
        f.creaseEdges = count(r.creaseEdges);
        f.meshFaces = count(r.meshFaces);
    }
    f.sceneRead = r.sceneRead;
    if (placed) {
        if (!r.meshNode.empty()) {
            f.sceneMeshNode = r.meshNode;
            f.sceneMeshParent = r.meshParent;
            f.sceneMeshIntermediate = r.intermediate;
        }
        // A negative sceneVertices means the count is unknown, and the field stays empty; oldEdges
        // below follows the same rule.
        if (r.sceneVertices >= 0) f.sceneVertices = count(r.sceneVertices);
        f.sceneEdges = count(r.sceneEdges);
        f.written = count(r.written);
        // dropped comes from the outcome, not the report, because the outcome works it out.
        f.dropped = count(outcome.dropped());
        f.statement = replaced ? "replaced" : "inserted";
        f.firstLine = count(r.firstLine);
        f.lastLine = count(r.lastLine);
        if (r.oldEdges >= 0) f.oldEdges = count(r.oldEdges);
        f.kept = count(r.kept);
        f.statementPairs = count(r.statementPairs);
    }
    if (replaced) {
        f.oldPairs = count(r.oldPairs);
        f.oldCreased = count(r.oldCreased);
        f.oldValues = r.oldValues;
    }
    if (options.meshNamed) f.meshName = options.meshName;
    f.value = options.value;
    f.keep = options.keep;
    f.dryRun = options.dryRun;
    f.strict = options.strict;
    f.force = options.force;
    f.sceneChanged = outcome.sceneWritten;
    f.inPlace = r.inPlace;
    // upToDate is reported only for a run that transferred and succeeded, whatever the report says
    // otherwise.
    f.upToDate = outcome.transferred && outcome.ok && r.upToDate;
    f.systemError = outcome.systemError;
    f.sceneCloned = outcome.transferred && r.cloned;
    // With no hard-edge source asked, every hard-edge field, including flags, stays empty.
    if (options.hardEdges != transfer::HardEdges::None) HardEdgeFieldsOf(options, outcome, f);
    return f;
}

// Gives "" for None and for any value the switch does not name.
const char* HardEdgesWords(transfer::HardEdges source) {
    switch (source) {
    case transfer::HardEdges::Auto: return "auto";
    case transfer::HardEdges::SmoothingGroups: return "smoothing-groups";
    case transfer::HardEdges::Normals: return "normals";
    case transfer::HardEdges::None: break;
    }
    return "";
}

}  // namespace tools
