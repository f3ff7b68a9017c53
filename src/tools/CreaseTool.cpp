#include "tools/CreaseTool.h"

#include <algorithm>
#include <new>

#include "platform/SameFile.h"
#include "tools/MeshChoice.h"
#include "tools/FileFailures.h"
#include "tools/Phrases.h"
#include "transfer/CreaseTransfer.h"
#include "answers/ExportAnswers.h"
#include "pellando.h"
#include "pellando_tools.h"

namespace tools {

namespace {

using Placement = transfer::CreaseReport::Placement;

// "the scene's mesh "pCubeShape1"", or "the scene" when no node is named.
std::string SceneMeshWords(const transfer::CreaseReport& report) {
    return report.meshNode.empty() ? std::string("the scene") : "the scene's mesh " + Quoted(report.meshNode);
}

bool VertexCountsDiffer(const transfer::CreaseReport& report) {
    return report.sceneRead && report.sceneVertices >= 0 && report.sceneVertices != report.meshVertices;
}

// An intermediate object that the caller did not name by its own name: most
// likely a deformer's original that GetCreases's rule (the last edge list)
// happened to find, not the mesh meant.
bool UnaskedIntermediate(const CreaseOutcome& outcome) {
    return outcome.report.sceneRead && outcome.report.intermediate && !outcome.report.meshNode.empty() &&
           !outcome.namedByOwnName;
}

// A scene without the header Maya writes and without an edge list: another
// kind of file given as the scene.
bool NotAScene(const CreaseOutcome& outcome) {
    return outcome.result == PELLANDO_NO_EDGE_LIST && outcome.report.sceneRead && !outcome.report.mayaHeader;
}

const char kIntermediate[] = " is an intermediate object (\".io\" yes: hidden in Maya, a deformer's original)";

// The scene's visible meshes, for a refusal that points to them.
std::string VisibleMeshes(const CreaseOptions& options, const CreaseOutcome& outcome) {
    std::vector<maya::SceneMesh> meshes;
    if (maya::ListSceneMeshes(options.scenePath.c_str(), meshes) != PELLANDO_OK) return std::string();
    std::string visible;
    std::size_t count = 0;
    for (const maya::SceneMesh& mesh : meshes) {
        if (mesh.intermediate) continue;
        visible += (count++ ? "; " : "") + DescribeMesh(mesh);
    }
    const std::string mesh = Quoted(outcome.report.meshNode);
    if (count == 0)
        return ". The scene has no visible mesh; " + std::string(options.names.force) + " writes into " + mesh +
               " all the same";
    return std::string(count == 1 ? ". The scene's visible mesh: " : ". The scene's visible meshes: ") + visible +
           "; choose one with " + options.names.mesh + " (or " + options.names.force + " writes into " + mesh +
           " all the same)";
}

std::vector<Warning> Warnings(const CreaseOptions& options, const CreaseOutcome& outcome) {
    const transfer::CreaseReport& report = outcome.report;
    std::vector<Warning> warnings;
    if (!report.sceneRead || report.placement == Placement::None) return warnings;
    const std::size_t dropped = outcome.dropped();
    if (dropped > 0) {
        std::string count = report.creaseEdges == 1 ? std::string("the one crease edge is not")
                            : report.written == 0
                                ? "none of the " + std::to_string(report.creaseEdges) + " crease edges is"
                                : std::to_string(dropped) + " of the " +
                                      Plural(report.creaseEdges, "crease edge", "crease edges") +
                                      (dropped == 1 ? " is not" : " are not");
        warnings.push_back({"creases-dropped",
                            count + " in the edge list of " + SceneMeshWords(report) +
                                ", and cannot become creases there: the mesh and the scene may not belong together, "
                                "or one of them was triangulated or edited since the other was saved"});
    }
    // Without force these are no warnings but the reason nothing is written.
    if (UnaskedIntermediate(outcome) && options.force)
        warnings.push_back({"intermediate-mesh", SceneMeshWords(report) + kIntermediate + ", probably not the mesh meant"});
    if (VertexCountsDiffer(report) && options.force) {
        warnings.push_back({"vertex-counts-differ",
                            "the mesh has " + Plural(report.meshVertices, "vertex", "vertices") + " but " +
                                SceneMeshWords(report) + " has " + Plural(report.sceneVertices, "vertex", "vertices") +
                                ": they may be different meshes, or one of them was edited"});
    }
    if (report.inPlace) {
        warnings.push_back({"in-place", std::string("the scene's folder cannot be written: the scene ") +
                                            (outcome.sceneChanged(options) ? "was rewritten in place"
                                                                           : "would be rewritten in place") +
                                            " (copied over its old content, not replaced in one step)"});
    }
    return warnings;
}

// Whether what the transfer found may be written, by the rules; sets the
// refusal when not.
// The node named is no longer at its number: another program changed the
// scene since its meshes were listed.
bool NamedNodeMoved(const CreaseOutcome& outcome) {
    const transfer::CreaseReport& report = outcome.report;
    return outcome.node >= 0 && report.sceneRead &&
           (report.meshNode != outcome.chosen.name || report.meshParent != outcome.chosen.parent);
}

bool MayWrite(const CreaseOptions& options, CreaseOutcome& outcome) {
    const transfer::CreaseReport& report = outcome.report;
    if (NamedNodeMoved(outcome))
        outcome.refusal = Refusal::SceneChanged;
    else if (UnaskedIntermediate(outcome) && !options.force)
        outcome.refusal = Refusal::Intermediate;
    else if (VertexCountsDiffer(report) && !options.force)
        outcome.refusal = Refusal::VertexCounts;
    else if (options.strict && !Warnings(options, outcome).empty())
        outcome.refusal = Refusal::Strict;
    return !outcome.refused();
}

std::string ResultMeaning(const CreaseOptions& options, const CreaseOutcome& outcome) {
    const transfer::CreaseReport& report = outcome.report;
    if (outcome.result > 0) {
        if (outcome.refused()) return "number of groups; nothing was written";
        if (options.dryRun) return "number of groups; the scene was left untouched (dry run)";
        if (report.upToDate) return "number of groups; the scene held this statement already and was left alone";
        return answers::MeaningOf("GetCreases", outcome.result);
    }
    switch (static_cast<int>(outcome.result)) {
    case PELLANDO_FAILED:
        if (outcome.outOfMemory) return "memory ran out; the scene was left as it was";
        if (outcome.meshRead()) {
            if (report.sceneRead || report.creaseEdges > 0)
                return CannotRead("the scene", report.sceneError) + "; it was left as it was";
        } else {
            return CannotRead("the mesh", outcome.meshError) + "; the scene was not touched";
        }
        break;
    case PELLANDO_CANNOT_WRITE: return CannotWrite("the scene", report.writeFailure, report.writeError, report.inPlace);
    case PELLANDO_NO_CREASE_EDGES:
        if (outcome.meshKind == FileKind::Empty) return "the mesh is empty (0 bytes); the scene was not touched";
        if (report.meshFaces == 0)
            return "the mesh has no faces (\"f\" lines; " + Plural(report.meshVertices, "vertex line", "vertex lines") +
                   "), so no crease edges; the scene was not touched";
        return std::string("the mesh has no crease edges: no ") +
               (options.smoothingGroups ? "smoothing group lines (\"s\")" : "group lines (\"g\")") +
               ", or only closed groups; the scene was not touched (try " +
               (options.smoothingGroups ? "without " : "") + options.names.smoothingGroups + ")";
    case PELLANDO_NO_EDGE_LIST:
        if (NotAScene(outcome))
            return "the scene is not a Maya ASCII scene (no \"//Maya ASCII\" header and no edge list); it was left "
                   "as it was";
        if (outcome.node >= 0)
            return "the mesh node " + Quoted(outcome.chosen.name) +
                   " has no edge list and no crease statement (its shape may come from its construction history); "
                   "the scene was left as it was";
        break;
    default: break;
    }
    const char* words = answers::MeaningOf("GetCreases", outcome.result);
    return words ? words : "unknown result";
}

std::string ErrorCode(const CreaseOutcome& outcome) {
    if (!outcome.transferred) return outcome.callerErrorCode;
    switch (outcome.refusal) {
    case Refusal::Intermediate: return "intermediate-mesh";
    case Refusal::VertexCounts: return "vertex-counts-differ";
    case Refusal::Strict: return "strict";
    case Refusal::SceneChanged: return "scene-changed";
    case Refusal::Caller: return outcome.callerErrorCode;
    case Refusal::None: break;
    }
    if (outcome.result > 0) return outcome.callerFailedAfter ? outcome.callerErrorCode : std::string();
    if (outcome.outOfMemory) return "no-memory";
    switch (static_cast<int>(outcome.result)) {
    case PELLANDO_FAILED: return outcome.meshRead() ? "scene-unreadable" : "mesh-unreadable";
    case PELLANDO_CANNOT_WRITE: return WriteFailureCode("scene", outcome.report.writeFailure);
    case PELLANDO_NO_CREASE_EDGES: return "no-crease-edges";
    case PELLANDO_NO_EDGE_LIST: return NotAScene(outcome) ? "not-a-scene" : "no-edge-list";
    case PELLANDO_TOO_MANY_GROUPS: return "too-many-groups";
    default: return "failed";
    }
}

std::string ErrorMessage(const CreaseOptions& options, const CreaseOutcome& outcome) {
    const transfer::CreaseReport& report = outcome.report;
    if (!outcome.transferred) return outcome.callerProblem + "; nothing was done";
    switch (outcome.refusal) {
    case Refusal::Intermediate:
        return SceneMeshWords(report) + kIntermediate + ", probably not the mesh meant; nothing was written" +
               VisibleMeshes(options, outcome);
    case Refusal::VertexCounts:
        return "the mesh has " + Plural(report.meshVertices, "vertex", "vertices") + " but " + SceneMeshWords(report) +
               " has " + Plural(report.sceneVertices, "vertex", "vertices") +
               ": they are not the same mesh, and its creases would be replaced by ones that mean nothing there; "
               "nothing was written (" +
               options.names.force + " writes all the same)";
    case Refusal::Strict:
        return std::string(options.names.strict) + ": nothing was written, because of the warning" +
               (outcome.warnings.size() == 1 ? "" : "s");
    case Refusal::SceneChanged:
        return "another program changed the scene since its meshes were listed (the mesh node " +
               Quoted(outcome.chosen.name) + " is no longer where it was); nothing was written";
    case Refusal::Caller: return outcome.callerProblem + "; nothing was written";
    case Refusal::None: break;
    }
    if (outcome.result > 0 && outcome.callerFailedAfter)
        return outcome.callerProblem +
               (outcome.sceneChanged(options) ? "; the scene was written" : "; the scene was left untouched");
    if (outcome.result > 0) return std::string();
    return outcome.meaning;
}

int VerdictCode(const CreaseOutcome& outcome) {
    if (!outcome.transferred || outcome.callerFailedAfter) return PELLANDO_TOOLS_CANNOT_WRITE;
    switch (outcome.refusal) {
    case Refusal::Caller:
    case Refusal::SceneChanged: return PELLANDO_TOOLS_CANNOT_WRITE;
    case Refusal::None: break;
    default: return PELLANDO_TOOLS_REFUSED;
    }
    if (outcome.outOfMemory) return PELLANDO_TOOLS_NO_MEMORY;
    return static_cast<int>(outcome.result);
}

// The system's error number behind a failure of the transfer, where one is
// known (a 0x1A byte that cuts a file short has none).
int SystemError(const CreaseOutcome& outcome) {
    if (!outcome.transferred || outcome.refused() || outcome.outOfMemory) return 0;
    switch (static_cast<int>(outcome.result)) {
    case PELLANDO_FAILED:
        return std::max(0, outcome.meshRead() ? outcome.report.sceneError : outcome.meshError);
    case PELLANDO_CANNOT_WRITE: return outcome.report.writeError;
    default: return 0;
    }
}

void Conclude(const CreaseOptions& options, CreaseOutcome& outcome) {
    outcome.warnings = Warnings(options, outcome);
    outcome.systemError = SystemError(outcome);
    outcome.meaning = outcome.transferred ? ResultMeaning(options, outcome) : std::string();
    outcome.error = ErrorCode(outcome);
    outcome.ok = outcome.error.empty();
    outcome.message = outcome.ok ? std::string() : ErrorMessage(options, outcome);
    outcome.code = VerdictCode(outcome);
}

bool Stop(CreaseOutcome& outcome, int code, const std::string& error, const std::string& message) {
    outcome.stoppedBefore = true;
    outcome.ok = false;
    outcome.code = code;
    outcome.error = error;
    outcome.message = message;
    return false;
}

}  // namespace

void StopBefore(CreaseOutcome& outcome, int code, const std::string& error, const std::string& message) {
    Stop(outcome, code, error, message);
}

bool CreaseOutcome::meshRead() const {
    if (result == PELLANDO_TOO_MANY_GROUPS) return false;
    return !(result == PELLANDO_FAILED && report.creaseEdges == 0 && !outOfMemory);
}

bool IsCreaseValue(const std::string& value) {
    std::size_t i = 0, digits = 0;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i;
    if (i == 0) return false;
    if (i == value.size()) return true;
    if (value[i++] != '.') return false;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i, ++digits;
    return digits > 0 && i == value.size();
}

bool PrepareCreases(const CreaseOptions& options, CreaseOutcome& outcome) {
    if (!IsCreaseValue(options.value))
        return Stop(outcome, PELLANDO_TOOLS_INVALID_ARGUMENT, "invalid-value",
                    "the crease value " + Quoted(options.value) +
                        " is not a non-negative decimal number (digits, optionally a point and digits: 1000, 2.5)");
    // The scene is written: it may not be the mesh under another name.
    if (platform::SameFile(options.scenePath, options.meshPath))
        return Stop(outcome, PELLANDO_TOOLS_OUTPUT_IS_INPUT, "scene-is-mesh",
                    "the scene is the mesh itself; name the mesh's Maya scene");
    // Nor of another kind: a scene read as a mesh gives no creases and says
    // nothing useful, a mesh read as a scene has no edge list.
    outcome.meshKind = KindOf(options.meshPath);
    outcome.sceneKind = KindOf(options.scenePath);
    const std::string mesh = ValidText(options.meshPath), scene = ValidText(options.scenePath);
    if (outcome.meshKind == FileKind::MayaAscii && outcome.sceneKind == FileKind::Obj) {
        outcome.swapped = true;
        return Stop(outcome, PELLANDO_TOOLS_WRONG_FILE_KIND, "files-swapped",
                    "the two files look swapped: the mesh " + mesh + " is " + KindWords(outcome.meshKind) +
                        " and the scene " + scene + " is " + KindWords(outcome.sceneKind) +
                        "; the mesh comes first, then the scene; nothing was done");
    }
    if (!MayBeObj(outcome.meshKind))
        return Stop(outcome, PELLANDO_TOOLS_WRONG_FILE_KIND, "not-an-obj",
                    "the mesh " + mesh + " is " + KindWords(outcome.meshKind) + ", not an OBJ mesh; nothing was done");
    if (!MayBeScene(outcome.sceneKind))
        return Stop(outcome, PELLANDO_TOOLS_WRONG_FILE_KIND, "not-a-scene",
                    "the scene " + scene + " is " + KindWords(outcome.sceneKind) +
                        ", not a Maya ASCII scene; nothing was done");
    if (!options.meshNamed) return true;

    MeshListing listing;
    ListMeshes(options.scenePath, listing);
    if (listing.code != PELLANDO_TOOLS_OK) return Stop(outcome, listing.code, listing.error, listing.message);
    MeshChoice choice = ChooseMesh(listing.meshes, options.meshName);
    if (!choice.found) {
        std::string message = listing.meshes.empty() ? std::string("the scene has no mesh node")
                              : choice.ambiguous
                                  ? Quoted(options.meshName) + " names " + std::to_string(choice.candidates.size()) +
                                        " mesh nodes of the scene; name one as PARENT|NAME (or by its own name)"
                                  : "no mesh node of the scene is named " + Quoted(options.meshName);
        if (!choice.candidates.empty()) message += choice.ambiguous ? ":" : "; its mesh nodes:";
        for (const maya::SceneMesh& mesh : choice.candidates)
            message += "\n  " + ValidText(MeshPath(mesh)) + "  (" + DescribeMesh(mesh) + ")";
        outcome.candidates = std::move(choice.candidates);
        return Stop(outcome, PELLANDO_TOOLS_NO_SUCH_MESH, choice.ambiguous ? "ambiguous-mesh" : "no-such-mesh",
                    message);
    }
    outcome.node = static_cast<std::int64_t>(choice.mesh.node);
    outcome.namedByOwnName = choice.ownName;
    outcome.chosen = std::move(choice.mesh);
    return true;
}

void TransferCreases(const CreaseOptions& options, CreaseOutcome& outcome, const CallerOutput* caller) {
    transfer::CreaseRequest request;
    request.meshPath = options.meshPath;
    request.scenePath = options.scenePath;
    request.groupChar = options.smoothingGroups ? 's' : 'g';
    request.dryRun = options.dryRun;
    request.listEdges = options.listEdges;
    request.meshNode = outcome.node;
    request.value = options.value;
    request.keep = options.keep;
    const auto callerReady = [&] {
        if (!caller || !caller->ready) return true;
        std::string problem;
        if (caller->ready(outcome, problem)) return true;
        outcome.refusal = Refusal::Caller;
        outcome.callerErrorCode = caller->errorCode;
        outcome.callerProblem = problem;
        return false;
    };
    // Asked between reading the scene and replacing it.
    request.proceed = [&](const transfer::CreaseReport&) { return MayWrite(options, outcome) && callerReady(); };
    outcome.transferred = true;
    bool broke = false;
    try {
        outcome.result = transfer::TransferCreases(request, &outcome.report);
    } catch (const std::bad_alloc&) {
        outcome.outOfMemory = true;
    } catch (...) {
        broke = true;  // answered as a failure to read, as the export answers it
    }
    if (outcome.outOfMemory || broke) {
        outcome.result = PELLANDO_FAILED;
        outcome.refusal = Refusal::None;
    }
    if (outcome.result == PELLANDO_FAILED && outcome.report.creaseEdges == 0 && !outcome.outOfMemory)
        outcome.meshError = ReadErrorOf(options.meshPath);
    // A dry run is not asked: the same rules, once it has read the scene; a
    // copy in place would then find its disk without room.
    if (options.dryRun && outcome.result > 0 && MayWrite(options, outcome) && callerReady() &&
        outcome.report.writeFailure == files::WriteFailure::NoRoom)
        outcome.result = PELLANDO_CANNOT_WRITE;
    // Not asked either where the node found has no edge list.
    if (outcome.result == PELLANDO_NO_EDGE_LIST && NamedNodeMoved(outcome)) outcome.refusal = Refusal::SceneChanged;
    Conclude(options, outcome);
}

void CallerFailedBefore(const CreaseOptions& options, CreaseOutcome& outcome, const std::string& errorCode,
                        const std::string& problem) {
    outcome.transferred = false;
    outcome.callerErrorCode = errorCode;
    outcome.callerProblem = problem;
    Conclude(options, outcome);
}

void CallerFailedAfter(const CreaseOptions& options, CreaseOutcome& outcome, const std::string& errorCode,
                       const std::string& problem) {
    outcome.callerFailedAfter = true;
    outcome.callerErrorCode = errorCode;
    outcome.callerProblem = problem;
    Conclude(options, outcome);
}

bool IsUsageError(int code) {
    return code == PELLANDO_TOOLS_NULL_POINTER || code == PELLANDO_TOOLS_INVALID_ARGUMENT ||
           code == PELLANDO_TOOLS_NO_SUCH_MESH || code == PELLANDO_TOOLS_OUTPUT_IS_INPUT ||
           code == PELLANDO_TOOLS_WRONG_FILE_KIND;
}

}  // namespace tools
