/*
 * Runs the scene-to-OBJ export for both the program and the C API. Prepare checks the two paths
 * and their kinds, protects an existing OBJ of the user's, then calls Choose to pick the mesh
 * node. RunSceneToObj fills a transfer::ObjRequest from that node, calls transfer::SceneToObj, and
 * turns the report into a verdict. Every stop goes through StopSceneToObj, which sets failure,
 * code, ok and message together, so the C API and the program give the same answer.
 */
#include "tools/ObjTool.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "pellando_tools.h"
#include "platform/SameFile.h"
#include "tools/FileFailures.h"
#include "tools/FileKinds.h"
#include "tools/MeshChoice.h"
#include "tools/Phrases.h"

namespace tools {

namespace {

using answers::Error;

// "# PARENT|NAME, from a Maya ASCII scene": the first line this tool writes.
bool WrittenFromScene(std::string_view line) {
    // Needs "# ", at least one character, then kObjHeadEnd at the end. "# pCube1|pCubeShape1"
    // followed by the ending passes; "# " followed straight by the ending is too short.
    const std::string_view end(transfer::kObjHeadEnd);
    return line.size() > 2 + end.size() && line.compare(0, 2, "# ") == 0 &&
           line.compare(line.size() - end.size(), end.size(), end) == 0;
}

// Returns false so callers can write return Stop(...) in one step.
bool Stop(ObjOutcome& outcome, Error failure, const std::string& message) {
    StopSceneToObj(outcome, failure, message);
    return false;
}

std::string NodeWords(const maya::SceneMesh& mesh) {
    return "the mesh node " + Quoted(MeshPath(mesh)) + " (line " + std::to_string(mesh.line) + ")";
}

// The mesh node to read: the one named, else the one GetCreases writes into.
bool Choose(const ObjOptions& options, ObjOutcome& outcome) {
    MeshListing listing;
    ListMeshes(options.scenePath, listing);
    if (listing.failure != Error::None) {
        outcome.systemError = listing.systemError;
        return Stop(outcome, listing.failure, listing.message);
    }
    // The hint is added only to the message for an unnamed mesh that cannot be found.
    const std::string hint = "; " + std::string(options.names.mesh) + " names one (pellando meshes lists them)";
    // With no name given, the first listed mesh marked addressed is taken. If none is marked,
    // every mesh becomes a candidate and the run stops with NoEdgeList.
    if (!options.meshNamed) {
        for (const maya::SceneMesh& mesh : listing.meshes)
            if (mesh.addressed) {
                outcome.chosen = mesh;
                outcome.meshChosen = true;
                return true;
            }
        outcome.candidates = listing.meshes;
        return Stop(outcome, Error::NoEdgeList,
                    listing.meshes.empty() ? std::string("the scene has no mesh node; nothing was written")
                                           : "the scene's last edge list belongs to no mesh node" + hint);
    }
    MeshChoice choice = ChooseMesh(listing.meshes, options.meshName);
    if (choice.found) {
        outcome.chosen = std::move(choice.mesh);
        outcome.meshChosen = true;
        return true;
    }
    // For example, "pCubeShape1" naming two nodes gives "\"pCubeShape1\" names 2 mesh nodes ...:"
    // followed by one indented line for each node.
    std::string message = listing.meshes.empty() ? std::string("the scene has no mesh node")
                          : choice.ambiguous
                              ? Quoted(options.meshName) + " names " + std::to_string(choice.candidates.size()) +
                                    " mesh nodes of the scene; name one as PARENT|NAME (or by its own name)"
                              : "no mesh node of the scene is named " + Quoted(options.meshName);
    if (!choice.candidates.empty()) message += choice.ambiguous ? ":" : "; its mesh nodes:";
    for (const maya::SceneMesh& mesh : choice.candidates)
        message += "\n  " + ValidText(MeshPath(mesh)) + "  (" + DescribeMesh(mesh) + ")";
    outcome.candidates = std::move(choice.candidates);
    return Stop(outcome, choice.ambiguous ? Error::AmbiguousMesh : Error::NoSuchMesh, message);
}

bool Prepare(const ObjOptions& options, ObjOutcome& outcome) {
    const std::string scene = ValidText(options.scenePath), obj = ValidText(options.objPath);
    // Comparing identities rather than path text also refuses the scene reached through another
    // path or a link. A new OBJ path has no identity yet, so it never matches.
    if (platform::SameFile(options.scenePath, options.objPath))
        return Stop(outcome, Error::OutputIsInput,
                    obj + " is the scene " + scene + " itself (the same file); name another OBJ file");
    const FileKind sceneKind = KindOf(options.scenePath);
    const FileLook objLook = LookAt(options.objPath);
    const FileKind objKind = objLook.kind;
    // The scene is checked before the output, so a wrong scene is reported first even when both
    // are wrong.
    if (!MayBeScene(sceneKind))
        return Stop(
            outcome, Error::NotAScene,
            "the scene " + scene + " is " + KindWords(sceneKind) + ", not a Maya ASCII scene; nothing was done");
    // An output that is there is replaced: not when it is another kind of file.
    if (!MayBeObj(objKind))
        return Stop(outcome, Error::NotAnObj,
                    "the output " + obj + " is " + KindWords(objKind) + ", not an OBJ file; nothing was done");
    // An OBJ file of the artist's own (normals, materials, named groups) is
    // not to be lost to a mistyped name: only one taken out of a scene
    // before is replaced unasked.
    outcome.replacedOther = HoldsOthersText(objLook, WrittenFromScene);
    // With force the run goes on, and replacedOther later adds the OutputExists warning.
    if (outcome.replacedOther && !options.force)
        return Stop(outcome, Error::OutputExists,
                    OthersTextWords(obj, objKind, "written from a scene", std::string("# NAME") + transfer::kObjHeadEnd,
                                    options.names.force) +
                        "; nothing was done");
    return Choose(options, outcome);
}

// Each nonzero count in the report adds one warning. In a dry run the wording says "would be"
// instead of "was".
void Warn(const ObjOptions& options, ObjOutcome& outcome) {
    const transfer::ObjReport& r = outcome.report;
    if (r.holes)
        outcome.warnings.push_back({answers::Warning::HolesDropped, Plural(r.facesWithHoles, "face", "faces") +
                                                                        " with " + Plural(r.holes, "hole", "holes") +
                                                                        (options.dryRun ? " would be" : " were") +
                                                                        " written without them: OBJ has no holes"});
    if (r.creasesNotCarried)
        outcome.warnings.push_back(
            {answers::Warning::CreasesNotCarried,
             Plural(r.creasesNotCarried, "creased edge lies", "creased edges lie") +
                 " inside a crease region (no two regions meet there): a crease transfer of the OBJ file "
                 "would not set " +
                 (r.creasesNotCarried == 1 ? "it" : "them")});
    if (r.hardEdgesNotCarried)
        outcome.warnings.push_back({answers::Warning::HardEdgesNotCarried,
                                    Plural(r.hardEdgesNotCarried, "hard edge lies", "hard edges lie") +
                                        " between two faces of one smoothing region: a hard-edge transfer of the OBJ "
                                        "file would make " +
                                        (r.hardEdgesNotCarried == 1 ? "it" : "them") + " soft"});
    if (outcome.replacedOther)
        outcome.warnings.push_back({answers::Warning::OutputExists,
                                    "the output " + ValidText(options.objPath) + ", not written from a scene, " +
                                        (options.dryRun ? "would be" : "was") + " replaced (forced)"});
    if (r.inPlace)
        outcome.warnings.push_back(
            {answers::Warning::InPlace, "the folder of " + ValidText(options.objPath) + " cannot be written: it " +
                                            (options.dryRun ? "would be" : "was") + " written in place"});
}

}  // namespace

// Sets only the verdict fields; the report and the warnings gathered so far are left as they are.
void StopSceneToObj(ObjOutcome& outcome, Error failure, const std::string& message) {
    outcome.failure = failure;
    outcome.code = answers::ResultOf(failure);
    outcome.ok = false;
    outcome.message = message;
}

void RunSceneToObj(const ObjOptions& options, ObjOutcome& outcome) {
    if (!Prepare(options, outcome)) return;
    const maya::SceneMesh& mesh = outcome.chosen;
    transfer::ObjRequest request;
    request.scenePath = options.scenePath;
    request.objPath = options.objPath;
    request.meshNode = mesh.node;
    request.meshName = mesh.name;
    request.meshParent = mesh.parent;
    request.splitAt = mesh.faceListAt;
    request.splitLine = mesh.faceListLine;
    request.groups = options.groups;
    request.smoothing = options.smoothing;
    request.uvs = options.uvs;
    request.dryRun = options.dryRun;
    transfer::ObjReport& r = outcome.report;
    const answers::Status status = transfer::SceneToObj(request, r);
    const std::string scene = ValidText(options.scenePath), obj = ValidText(options.objPath);
    // The order matters: Failed before the scene was read means the scene is unreadable, while
    // Failed after that means the node's data does not make a mesh.
    if (status == answers::Status::Failed && !r.sceneRead) {
        // -1 and 0 from the reading both give systemError 0, as in ListMeshes.
        outcome.systemError = std::max(0, r.readError);
        Stop(outcome, Error::SceneUnreadable, CannotRead("the scene " + scene, r.readError) + "; nothing was written");
        return;
    }
    if (status == answers::Status::Failed) {
        Stop(outcome, Error::MeshInconsistent,
             NodeWords(mesh) + " cannot be read as a mesh: " +
                 (r.problemLine ? "line " + std::to_string(r.problemLine) + ": " : std::string()) +
                 ValidText(r.problem) + "; nothing was written");
        return;
    }
    // A read that succeeds with no faces is still a failure. A history source tells a mesh built
    // by Maya's construction history from one that is simply empty.
    if (r.faces == 0) {
        if (!r.historySource.empty()) {
            Stop(outcome, Error::MeshFromHistory,
                 NodeWords(mesh) + " holds no faces: its geometry comes from its construction history, from " +
                     Quoted(r.historySource) + " (" + ValidText(r.historyConnection) +
                     "), which only Maya computes; delete its history in Maya " +
                     "(Edit > Delete by Type > History) and save the scene, or pick another mesh with " +
                     options.names.mesh + "; nothing was written");
        } else {
            Stop(outcome, Error::MeshWithoutFaces,
                 NodeWords(mesh) + " holds no faces; pick another mesh with " + std::string(options.names.mesh) +
                     "; nothing was written");
        }
        return;
    }
    // Warnings are added before the write result is checked, so a run that could not write still
    // reports them.
    Warn(options, outcome);
    if (status == answers::Status::CannotWrite) {
        outcome.systemError = std::max(0, r.writeError);
        Stop(outcome, WriteFailureError(Role::Output, r.writeFailure),
             CannotWrite(obj, r.writeFailure, r.writeError, r.inPlace));
        return;
    }
    // Success is only reached after the mesh was read with faces and nothing failed to write;
    // written and upToDate are copied from the report.
    outcome.ok = true;
    outcome.code = PELLANDO_TOOLS_OK;
    outcome.written = r.written;
    outcome.upToDate = r.upToDate;
}

}  // namespace tools
