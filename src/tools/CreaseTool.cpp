/*
 * Runs one crease transfer from a mesh file into a scene and turns what happened into a single
 * verdict kept in the shared CreaseOutcome. RunCreases goes through Prepare (the value, the
 * same-file check, the file kinds, the named mesh, opening the caller's file), then Transfer,
 * whose proceed callback applies MayWrite between reading the scene and replacing it, then
 * CommitCallerFile. Decide runs last in every case and derives the failure, warnings, meaning,
 * message, system error and code from the outcome. Stop records a failure and returns false, so
 * each check can end its stage in one line. StopCreases gives a failure found elsewhere the same
 * verdict.
 */
#include "tools/CreaseTool.h"

#include <algorithm>

#include "answers/Answers.h"
#include "pellando.h"
#include "pellando_tools.h"
#include "platform/SameFile.h"
#include "tools/FileFailures.h"
#include "tools/MeshChoice.h"
#include "tools/Phrases.h"
#include "transfer/CreaseTransfer.h"

namespace tools {

namespace {

using answers::Error;
using answers::Status;
using Placement = transfer::CreaseReport::Placement;

// "the scene's mesh "pCubeShape1"", or "the scene" when no node is named.
std::string SceneMeshWords(const transfer::CreaseReport& report) {
    return report.meshNode.empty() ? std::string("the scene") : "the scene's mesh " + Quoted(report.meshNode);
}

// Only a read scene with a known, non-negative vertex count can differ: mesh 8 against scene 24
// differs, while a scene count of -1 never does.
bool VertexCountsDiffer(const transfer::CreaseReport& report) {
    return report.sceneRead && report.sceneVertices >= 0 && report.sceneVertices != report.meshVertices;
}

// An intermediate object that the caller did not name by its own name: most
// likely a deformer's original that GetCreases's rule (the last edge list)
// happened to find, not the mesh meant.
bool UnaskedIntermediate(const CreaseOutcome& outcome) {
    // An empty meshNode means no node was identified, so it never counts as an unasked
    // intermediate.
    return outcome.report.sceneRead && outcome.report.intermediate && !outcome.report.meshNode.empty() &&
           !outcome.namedByOwnName;
}

// The node named is no longer at its number: another program changed the
// scene since its meshes were listed.
bool NamedNodeMoved(const CreaseOutcome& outcome) {
    // Applies only when a node was chosen by number (node >= 0); both the name and the parent
    // found there must still match the ones the listing gave.
    const transfer::CreaseReport& report = outcome.report;
    return outcome.node >= 0 && report.sceneRead &&
           (report.meshNode != outcome.chosen.name || report.meshParent != outcome.chosen.parent);
}

const char kIntermediate[] = " is an intermediate object (\".io\" yes: hidden in Maya, a deformer's original)";

std::string VertexCounts(const transfer::CreaseReport& report) {
    return "the mesh has " + Plural(report.meshVertices, "vertex", "vertices") + " but " + SceneMeshWords(report) +
           " has " + Plural(report.sceneVertices, "vertex", "vertices");
}

// The scene's visible meshes, for a refusal that points to them.
std::string VisibleMeshes(const CreaseOptions& options, const CreaseOutcome& outcome) {
    // When the listing fails, the refusal gets no suffix at all. Intermediate meshes are skipped,
    // so only visible ones are offered, joined with "; ".
    std::vector<maya::SceneMesh> meshes;
    if (!maya::ListSceneMeshes(options.scenePath.c_str(), meshes)) return std::string();
    std::string visible;
    std::size_t count = 0;
    for (const maya::SceneMesh& mesh : meshes) {
        if (mesh.intermediate) continue;
        visible += (count++ ? "; " : "") + DescribeMesh(mesh);
    }
    const std::string mesh = Quoted(outcome.report.meshNode);
    // The text begins with ". " because it is appended to a message that ends in a clause.
    if (count == 0)
        return ". The scene has no visible mesh; " + std::string(options.names.force) + " writes into " + mesh +
               " all the same";
    return std::string(count == 1 ? ". The scene's visible mesh: " : ". The scene's visible meshes: ") + visible +
           "; choose one with " + options.names.mesh + " (or " + options.names.force + " writes into " + mesh +
           " all the same)";
}

std::string Dropped(const transfer::CreaseReport& report, std::size_t dropped) {
    // Three forms: the mesh has one crease edge in all; none was written; or some were dropped,
    // ending in "is not" when exactly one was dropped and "are not" otherwise.
    std::string count = report.creaseEdges == 1 ? std::string("the one crease edge is not")
                        : report.written == 0 ? "none of the " + std::to_string(report.creaseEdges) + " crease edges is"
                                              : std::to_string(dropped) + " of the " +
                                                    Plural(report.creaseEdges, "crease edge", "crease edges") +
                                                    (dropped == 1 ? " is not" : " are not");
    return count + " in the edge list of " + SceneMeshWords(report) +
           ", and cannot become creases there: the mesh and the scene may not belong together, or one of them was "
           "triangulated or edited since the other was saved";
}

// The source asked for that the mesh lacks: every edge of two faces would
// be hard. Error::None when the mesh has it (or the library chose).
Error MissingSource(const CreaseOptions& options, const transfer::CreaseReport& report) {
    // Before the mesh is read nothing is known, so there is no refusal. Only the two explicit
    // sources are checked, so Auto never yields one.
    if (!report.meshRead) return Error::None;
    if (options.hardEdges == transfer::HardEdges::SmoothingGroups && !report.meshSmoothingGroups)
        return Error::NoSmoothingGroups;
    if (options.hardEdges == transfer::HardEdges::Normals && !report.meshNormals) return Error::NoNormals;
    return Error::None;
}

std::string MissingSourceWords(Error missing) {
    // Callers pass only NoSmoothingGroups or NoNormals; anything other than the first gets the
    // normals wording.
    return missing == Error::NoSmoothingGroups
               ? "the mesh has no smoothing group lines (other than \"s off\" and \"s 0\"): every edge of two faces "
                 "is hard by them"
               : "the mesh's faces name no normals: every edge of two faces is hard by them";
}

std::string Unmatched(const transfer::CreaseReport& report) {
    return Plural(report.flags.unmatched, "edge", "edges") + " of the edge list of " + SceneMeshWords(report) +
           (report.flags.unmatched == 1 ? " is" : " are") +
           " no edge of the mesh, and keep their flags: the mesh and the scene may not belong together, or one of "
           "them was triangulated or edited since the other was saved";
}

// The warnings of the flags.
void FlagWarnings(const CreaseOptions& options, const CreaseOutcome& outcome, std::vector<Warning>& warnings) {
    const transfer::CreaseReport& report = outcome.report;
    // There are no flag warnings when no hard edges were asked or when the edge list has no edges.
    if (options.hardEdges == transfer::HardEdges::None || report.sceneEdges == 0) return;
    if (report.flags.unmatched > 0) warnings.push_back({answers::Warning::EdgesUnmatched, Unmatched(report)});
    const Error missing = MissingSource(options, report);
    // A missing source is a warning only with force; without force, MayWrite refuses with the same
    // error instead.
    if (missing != Error::None && options.force)
        warnings.push_back(
            {missing == Error::NoSmoothingGroups ? answers::Warning::NoSmoothingGroups : answers::Warning::NoNormals,
             MissingSourceWords(missing)});
}

std::vector<Warning> Warnings(const CreaseOptions& options, const CreaseOutcome& outcome) {
    const transfer::CreaseReport& report = outcome.report;
    std::vector<Warning> warnings;
    // For creases, "found" means a statement was placed; for the flags alone, it means the edge
    // list is not empty. Without a read scene and a find there are no warnings at all, not even
    // the in-place one.
    const bool found = options.creases ? report.placement != Placement::None : report.sceneEdges > 0;
    if (!report.sceneRead || !found) return warnings;
    if (options.creases && outcome.dropped() > 0)
        warnings.push_back({answers::Warning::CreasesDropped, Dropped(report, outcome.dropped())});
    FlagWarnings(options, outcome, warnings);
    // Without force these are no warnings but the reason nothing is written.
    if (UnaskedIntermediate(outcome) && options.force)
        warnings.push_back({answers::Warning::IntermediateMesh,
                            SceneMeshWords(report) + kIntermediate + ", probably not the mesh meant"});
    if (VertexCountsDiffer(report) && options.force)
        warnings.push_back({answers::Warning::VertexCountsDiffer,
                            VertexCounts(report) + ": they may be different meshes, or one of them was edited"});
    // Unlike the checks above, this warning does not depend on force; its words depend on whether
    // the scene was actually written.
    if (report.inPlace)
        warnings.push_back({answers::Warning::InPlace,
                            std::string("the scene's folder cannot be written: the scene ") +
                                (outcome.sceneWritten ? "was rewritten in place" : "would be rewritten in place") +
                                " (copied over its old content, not replaced in one step)"});
    return warnings;
}

// ---- Before the transfer

bool Stop(CreaseOutcome& outcome, Error failure, const std::string& detail) {
    // Each call overwrites failure and detail, so a later Stop replaces an earlier one. An empty
    // detail leaves the message to MessageOf.
    outcome.failure = failure;
    outcome.detail = detail;
    return false;
}

// The files' kinds: a scene read as a mesh gives no creases and says
// nothing useful, a mesh read as a scene has no edge list.
bool KindsFit(const CreaseOptions& options, CreaseOutcome& outcome) {
    // The kinds are kept in the outcome for later words: NoCreaseEdges and ResultMeaning test
    // meshKind for an empty file.
    outcome.meshKind = KindOf(options.meshPath);
    outcome.sceneKind = KindOf(options.scenePath);
    const std::string mesh = ValidText(options.meshPath), scene = ValidText(options.scenePath);
    // The exact swap is tested first so it gets its own message rather than a plain "not an OBJ
    // mesh".
    if (outcome.meshKind == FileKind::MayaAscii && outcome.sceneKind == FileKind::Obj)
        return Stop(outcome, Error::FilesSwapped,
                    "the two files look swapped: the mesh " + mesh + " is " + KindWords(outcome.meshKind) +
                        " and the scene " + scene + " is " + KindWords(outcome.sceneKind) +
                        "; the mesh comes first, then the scene; nothing was done");
    if (!MayBeObj(outcome.meshKind))
        return Stop(outcome, Error::NotAnObj,
                    "the mesh " + mesh + " is " + KindWords(outcome.meshKind) + ", not an OBJ mesh; nothing was done");
    if (!MayBeScene(outcome.sceneKind))
        return Stop(outcome, Error::NotAScene,
                    "the scene " + scene + " is " + KindWords(outcome.sceneKind) +
                        ", not a Maya ASCII scene; nothing was done");
    return true;
}

// The mesh node a person named.
bool MeshFound(const CreaseOptions& options, CreaseOutcome& outcome) {
    MeshListing listing;
    ListMeshes(options.scenePath, listing);
    // A listing that fails passes on its own error, message and system error number.
    if (listing.failure != Error::None) {
        outcome.systemError = listing.systemError;
        return Stop(outcome, listing.failure, listing.message);
    }
    MeshChoice choice = ChooseMesh(listing.meshes, options.meshName);
    if (choice.found) {
        outcome.node = static_cast<std::int64_t>(choice.mesh.node);
        outcome.namedByOwnName = choice.ownName;
        outcome.chosen = std::move(choice.mesh);
        return true;
    }
    std::string message = listing.meshes.empty() ? std::string("the scene has no mesh node")
                          : choice.ambiguous
                              ? Quoted(options.meshName) + " names " + std::to_string(choice.candidates.size()) +
                                    " mesh nodes of the scene; name one as PARENT|NAME (or by its own name)"
                              : "no mesh node of the scene is named " + Quoted(options.meshName);
    // Each candidate is appended on its own line with its path and description; the lead-in ends
    // in ":" when the name is ambiguous and in "; its mesh nodes:" otherwise.
    if (!choice.candidates.empty()) message += choice.ambiguous ? ":" : "; its mesh nodes:";
    for (const maya::SceneMesh& mesh : choice.candidates)
        message += "\n  " + ValidText(MeshPath(mesh)) + "  (" + DescribeMesh(mesh) + ")";
    outcome.candidates = std::move(choice.candidates);
    return Stop(outcome, choice.ambiguous ? Error::AmbiguousMesh : Error::NoSuchMesh, message);
}

// The checks before any file is touched, and the mesh name.
bool Prepare(const CreaseOptions& options, CreaseOutcome& outcome) {
    // The value is checked only when creases are written; a run of flags alone ignores it.
    if (options.creases && !IsCreaseValue(options.value))
        return Stop(outcome, Error::InvalidValue,
                    "the crease value " + Quoted(options.value) +
                        " is not a non-negative decimal number (digits, optionally a point and digits: 1000, 2.5)");
    // The scene is written: it may not be the mesh under another name.
    if (platform::SameFile(options.scenePath, options.meshPath))
        return Stop(outcome, Error::SceneIsMesh, "the scene is the mesh itself; name the mesh's Maya scene");
    if (!KindsFit(options, outcome)) return false;
    // The mesh is looked up only when one was named; otherwise outcome.node is left as it stands.
    if (options.meshNamed && !MeshFound(options, outcome)) return false;
    std::string problem;
    // The caller's open hook is optional; without a caller or the hook, there is nothing to check.
    const Error callerFile = options.caller && options.caller->open ? options.caller->open(problem) : Error::None;
    if (callerFile != Error::None) return Stop(outcome, callerFile, problem);
    return true;
}

// ---- The transfer

// Whether what the transfer found may be written, by the rules (and the
// caller's file made ready); the refusal in the outcome when not.
bool MayWrite(const CreaseOptions& options, CreaseOutcome& outcome) {
    // Order matters. A moved node is refused even with force. The force-able rules come next.
    // Strict then counts every warning, including the ones force let through. The caller's ready
    // hook comes last, so its file is readied only when all the rules pass.
    if (NamedNodeMoved(outcome)) return Stop(outcome, Error::SceneChanged, "");
    if (UnaskedIntermediate(outcome) && !options.force) return Stop(outcome, Error::IntermediateMesh, "");
    if (VertexCountsDiffer(outcome.report) && !options.force) return Stop(outcome, Error::VertexCountsDiffer, "");
    const Error missing = MissingSource(options, outcome.report);
    if (missing != Error::None && !options.force) return Stop(outcome, missing, "");
    // Warnings here are built from the report as it stands at the moment of asking.
    if (options.strict && !Warnings(options, outcome).empty()) return Stop(outcome, Error::Strict, "");
    std::string problem;
    if (options.caller && options.caller->ready && !options.caller->ready(outcome, problem))
        return Stop(outcome, Error::PreviewUnwritable, problem + "; nothing was written");
    return true;
}

void Transfer(const CreaseOptions& options, CreaseOutcome& outcome) {
    transfer::CreaseRequest request;
    request.meshPath = options.meshPath;
    request.scenePath = options.scenePath;
    // Smoothing groups are read from "s" lines, plain groups from "g" lines.
    request.groupChar = options.smoothingGroups ? 's' : 'g';
    request.dryRun = options.dryRun;
    request.listEdges = options.listEdges;
    request.meshNode = outcome.node;
    request.value = options.value;
    request.keep = options.keep;
    request.creases = options.creases;
    request.hardEdges = options.hardEdges;
    // Asked between reading the scene and replacing it.
    request.proceed = [&](const transfer::CreaseReport&) { return MayWrite(options, outcome); };
    // Set before the call, so Decide treats the report as meaningful even when the transfer fails.
    outcome.transferred = true;
    const transfer::CreaseAnswer answer = transfer::TransferCreases(request, &outcome.report);
    outcome.status = answer.status;
    outcome.result = answer.exportResult();
    // The mesh's read error is looked up only when the transfer failed without reading the mesh.
    if (outcome.status == Status::Failed && !outcome.report.meshRead) outcome.meshError = ReadErrorOf(options.meshPath);
    // A dry run is not asked: the same rules, once it has read the scene; a
    // copy in place would then find its disk without room.
    if (options.dryRun && outcome.done() && MayWrite(options, outcome) &&
        outcome.report.writeFailure == files::WriteFailure::NoRoom)
        outcome.result = answers::ExportResult(outcome.status = Status::CannotWrite);
    // Not asked either where the node found has no edge list.
    if (outcome.status == Status::NoEdgeList && NamedNodeMoved(outcome)) Stop(outcome, Error::SceneChanged, "");
    // The scene counts as written only for a finished run that was not a dry run, had no failure,
    // was not stopped and was not already up to date.
    outcome.sceneWritten = outcome.done() && !options.dryRun && outcome.failure == Error::None &&
                           !outcome.report.stopped && !outcome.report.upToDate;
}

// The caller's file takes its place, after the scene did.
void CommitCallerFile(const CreaseOptions& options, CreaseOutcome& outcome) {
    // The caller's file is committed only after a finished transfer with no failure; a missing
    // commit hook still counts as written.
    if (!options.caller || !outcome.done() || outcome.failure != Error::None) return;
    std::string problem;
    if (options.caller->commit && !options.caller->commit(problem)) {
        // The message says whether the scene itself was written, since the scene's write has
        // already happened by now.
        Stop(outcome, Error::PreviewUnwritable,
             problem + (outcome.sceneWritten ? "; the scene was written" : "; the scene was left untouched"));
        return;
    }
    outcome.callerWritten = true;
}

// ---- The verdict

// Why a transfer did not do what was asked, from its answer alone (the
// rules and the caller's file aside).
Error ResultFailure(const CreaseOutcome& outcome) {
    const transfer::CreaseReport& report = outcome.report;
    switch (outcome.status) {
    case Status::Done: return Error::None;
    // A failure after the mesh was read can only be the scene's.
    case Status::Failed: return outcome.meshRead() ? Error::SceneUnreadable : Error::MeshUnreadable;
    case Status::CannotWrite: return WriteFailureError(Role::Scene, report.writeFailure);
    case Status::NoCreaseEdges: return Error::NoCreaseEdges;
    // A scene that was read but has no header is named as a wrong kind, not as a scene lacking an
    // edge list.
    case Status::NoEdgeList: return report.sceneRead && !report.mayaHeader ? Error::NotASceneRead : Error::NoEdgeList;
    case Status::TooManyGroups: return Error::TooManyGroups;
    case Status::NoSmoothing: return Error::NoSmoothing;
    }
    // Any status outside the switch maps to Error::Failed.
    return Error::Failed;
}

std::string NoCreaseEdges(const CreaseOptions& options, const CreaseOutcome& outcome) {
    const transfer::CreaseReport& report = outcome.report;
    // The checks go from plainest to least plain: an empty file, then a mesh with no faces, then a
    // mesh with no group lines (or only closed groups).
    if (outcome.meshKind == FileKind::Empty) return "the mesh is empty (0 bytes); the scene was not touched";
    if (report.meshFaces == 0)
        return "the mesh has no faces (\"f\" lines; " + Plural(report.meshVertices, "vertex line", "vertex lines") +
               "), so no crease edges; the scene was not touched";
    return std::string("the mesh has no crease edges: no ") +
           (options.smoothingGroups ? "smoothing group lines (\"s\")" : "group lines (\"g\")") +
           ", or only closed groups; the scene was not touched (try " + (options.smoothingGroups ? "without " : "") +
           options.names.smoothingGroups + ")";
}

// What a run that writes the flags alone answers, in words.
std::string FlagsMeaning(const CreaseOptions& options, const CreaseOutcome& outcome) {
    const transfer::CreaseReport& report = outcome.report;
    // A refusal comes first, so a refused dry run still says nothing was written.
    if (outcome.refused()) return "nothing was written";
    if (options.dryRun) return "the scene was left untouched (dry run)";
    if (report.upToDate) return "the scene held these flags already and was left alone";
    return "the flags were written";
}

// What the transfer's answer means, in words.
std::string ResultMeaning(const CreaseOptions& options, const CreaseOutcome& outcome) {
    const transfer::CreaseReport& report = outcome.report;
    // A run of flags alone has no group count, so it gets FlagsMeaning's words instead.
    if (outcome.done() && !options.creases) return FlagsMeaning(options, outcome);
    if (outcome.done()) {
        if (outcome.refused()) return "number of groups; nothing was written";
        if (options.dryRun) return "number of groups; the scene was left untouched (dry run)";
        if (report.upToDate) return "number of groups; the scene held this statement already and was left alone";
        return answers::MeaningOf("GetCreases", outcome.result);
    }
    switch (ResultFailure(outcome)) {
    case Error::MeshUnreadable: return CannotRead("the mesh", outcome.meshError) + "; the scene was not touched";
    case Error::SceneUnreadable: return CannotRead("the scene", report.sceneError) + "; it was left as it was";
    case Error::SceneUnwritable:
    case Error::SceneChanged:
    case Error::NoRoom:
    case Error::Interrupted: return CannotWrite("the scene", report.writeFailure, report.writeError, report.inPlace);
    case Error::NoCreaseEdges: return NoCreaseEdges(options, outcome);
    case Error::NotASceneRead:
        return "the scene is not a Maya ASCII scene (no \"//Maya ASCII\" header and no edge list); it was left as it "
               "was";
    case Error::NoEdgeList:
        // With a named node, the words name it and mention the crease statement only when creases
        // were asked.
        if (outcome.node >= 0)
            return "the mesh node " + Quoted(outcome.chosen.name) + " has no edge list" +
                   (options.creases ? " and no crease statement" : "") +
                   " (its shape may come from its construction history); the scene was left as it was";
        if (!options.creases) return "the scene's mesh has no edge list; the scene was left as it was";
        // With creases and no named node, the words come from MeaningOf below.
        break;
    case Error::NoSmoothing:
        if (outcome.meshKind == FileKind::Empty) return "the mesh is empty (0 bytes); the scene was not touched";
        if (report.meshFaces == 0)
            return "the mesh has no faces (\"f\" lines), so no edges to take hard and soft edges from; the scene "
                   "was not touched";
        return "the mesh has neither smoothing group lines (other than \"s off\" and \"s 0\") nor normals in its "
               "faces: nothing to take hard and soft edges from; the scene was not touched";
    default: break;
    }
    // MeaningOf may give null, which becomes "unknown result".
    const char* words = answers::MeaningOf("GetCreases", outcome.result);
    return words ? words : "unknown result";
}

// The message of a failure, by its kind.
std::string MessageOf(const CreaseOptions& options, const CreaseOutcome& outcome) {
    const transfer::CreaseReport& report = outcome.report;
    switch (outcome.failure) {
    case Error::None: return std::string();
    case Error::IntermediateMesh:
        return SceneMeshWords(report) + kIntermediate + ", probably not the mesh meant; nothing was written" +
               VisibleMeshes(options, outcome);
    case Error::VertexCountsDiffer:
        return VertexCounts(report) +
               ": they are not the same mesh, and its creases would be replaced by ones that mean nothing there; "
               "nothing was written (" +
               options.names.force + " writes all the same)";
    case Error::NoSmoothingGroups:
    case Error::NoNormals:
        return MissingSourceWords(outcome.failure) + "; nothing was written (" + options.names.force +
               " writes all the same, or choose the other source)";
    case Error::Strict:
        // The plural follows outcome.warnings, which Decide fills before calling this.
        return std::string(options.names.strict) + ": nothing was written, because of the warning" +
               (outcome.warnings.size() == 1 ? "" : "s");
    case Error::SceneChanged:
        // Its own words only when a chosen node moved in a transfer that did not end in
        // CannotWrite; otherwise the meaning, which describes the write failure, is used.
        if (outcome.node >= 0 && outcome.transferred && outcome.status != Status::CannotWrite)
            return "another program changed the scene since its meshes were listed (the mesh node " +
                   Quoted(outcome.chosen.name) + " is no longer where it was); nothing was written";
        break;
    default:
        // Other failures use the detail Stop recorded, falling back to the meaning when it is
        // empty.
        if (!outcome.detail.empty()) return outcome.detail;
        break;
    }
    return outcome.meaning;
}

// The system's error number behind a failure, where one is known (a 0x1A
// byte that cuts a file short has none).
int SystemErrorOf(const CreaseOutcome& outcome) {
    switch (outcome.failure) {
    // Negative read errors are clamped to 0.
    case Error::MeshUnreadable: return std::max(0, outcome.meshError);
    case Error::SceneUnreadable:
        // Before the transfer, the scene's error comes from the mesh listing that MeshFound
        // recorded.
        return std::max(0, outcome.transferred ? outcome.report.sceneError : outcome.systemError);
    case Error::SceneUnwritable:
    case Error::NoRoom: return outcome.report.writeError;
    default: return 0;
    }
}

// The one decision: what the run answers, from why it stopped.
void Decide(const CreaseOptions& options, CreaseOutcome& outcome) {
    // Order matters. The failure comes first. The meaning uses refused(), which reads the failure.
    // The message reads the failure, warnings and meaning. The system error reads the failure.
    if (outcome.transferred && outcome.failure == Error::None) outcome.failure = ResultFailure(outcome);
    outcome.warnings = Warnings(options, outcome);
    outcome.meaning = outcome.transferred ? ResultMeaning(options, outcome) : std::string();
    outcome.ok = outcome.failure == Error::None;
    outcome.message = MessageOf(options, outcome);
    outcome.systemError = SystemErrorOf(outcome);
    // A successful crease run answers its result, clamped at 0 (12 groups gives 12); a run of
    // flags alone answers PELLANDO_TOOLS_OK.
    const int done = options.creases ? std::max(0, static_cast<int>(outcome.result)) : PELLANDO_TOOLS_OK;
    outcome.code = outcome.ok ? done : answers::ResultOf(outcome.failure);
}

}  // namespace

// Refused means the run finished but failed and wrote neither the scene nor the caller's file.
bool CreaseOutcome::refused() const { return done() && failure != Error::None && !callerWritten && !sceneWritten; }

bool CreaseOutcome::meshRead() const { return report.meshRead; }

// One or more digits, optionally followed by a point and at least one digit: "1000" and "2.5"
// pass; "", ".5", "2.", "-1" and "1e3" fail.
bool IsCreaseValue(const std::string& value) {
    std::size_t i = 0, digits = 0;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i;
    if (i == 0) return false;
    if (i == value.size()) return true;
    if (value[i++] != '.') return false;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i, ++digits;
    return digits > 0 && i == value.size();
}

void RunCreases(const CreaseOptions& options, CreaseOutcome& outcome) {
    // Decide runs even when Prepare stops early, so every path ends with a verdict.
    if (Prepare(options, outcome)) {
        Transfer(options, outcome);
        CommitCallerFile(options, outcome);
    }
    Decide(options, outcome);
}

void StopCreases(const CreaseOptions& options, CreaseOutcome& outcome, Error failure, const std::string& message) {
    Stop(outcome, failure, message);
    Decide(options, outcome);
}

// Usage errors are the ones whose result code is among these five.
bool IsUsageError(Error failure) {
    switch (answers::ResultOf(failure)) {
    case PELLANDO_TOOLS_NULL_POINTER:
    case PELLANDO_TOOLS_INVALID_ARGUMENT:
    case PELLANDO_TOOLS_NO_SUCH_MESH:
    case PELLANDO_TOOLS_OUTPUT_IS_INPUT:
    case PELLANDO_TOOLS_WRONG_FILE_KIND: return true;
    default: return false;
    }
}

}  // namespace tools
