// The crease transfer as tools offer it to people and programs: its options
// (the mesh by name, the crease value, keeping the old creases), the safety
// rules that decide whether the scene may be written, the warnings, and the
// verdict (ok, a short error code, a message, the answer of the C API). The
// pellando program prints it; the C API hands it out (pellando_tools.h).
// Both run this code, so they cannot disagree.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/FileKinds.h"
#include "tools/Verdict.h"
#include "transfer/CreaseReport.h"
#include "maya/SceneMeshes.h"

namespace tools {

struct CreaseOptions {
    std::string meshPath, scenePath;
    bool smoothingGroups = false;  // faces grouped by "s" lines, not "g" lines
    bool dryRun = false;           // read and report; nothing is written or created
    bool strict = false;           // every warning refuses the write
    bool force = false;            // write although the vertex counts differ or the mesh is an intermediate one
    bool meshNamed = false;        // meshName names the mesh node; else the one GetCreases writes into
    std::string meshName;
    std::string value = "1000";  // the crease value written
    bool keep = false;           // keep the node's old crease edges with their values
    bool listEdges = false;      // the report lists the crease edges written and dropped
    OptionNames names;
};

// Why a transfer that could have written wrote nothing.
enum class Refusal {
    None,
    Intermediate,  // the scene mesh is an intermediate object, not named by its own name, without force
    VertexCounts,  // the mesh's vertex count differs from the scene mesh's, without force
    Strict,        // strict, and a warning
    SceneChanged,  // the named node is no longer the one listed: another program changed the scene
    Caller,        // a file of the caller's own, written with the scene, cannot be (see CallerOutput)
};

struct CreaseOutcome;

// A file the caller writes beside the scene (the program's preview): it is
// made ready once the scene may be written, and committed after it.
struct CallerOutput {
    std::string errorCode;  // for the verdict when it fails ("preview-unwritable")
    // Answers false, with the reason in `problem`, when it cannot be made.
    std::function<bool(const CreaseOutcome&, std::string& problem)> ready;
};

struct CreaseOutcome {
    // Before the transfer: an option that is not valid, the mesh name.
    bool stoppedBefore = false;                  // the transfer did not run: the verdict below says why
    std::int64_t node = -1;                      // the node written into, when named
    bool namedByOwnName = false;                 // named by its own name (not only its parent's)
    maya::SceneMesh chosen;                   // that node as it was listed
    std::vector<maya::SceneMesh> candidates;  // no such mesh, or several: what the name may have meant
    FileKind meshKind = FileKind::Other;         // what the two files look like
    FileKind sceneKind = FileKind::Other;
    bool swapped = false;                        // the mesh looks like a scene and the scene like a mesh

    // The transfer.
    transfer::CreaseReport report;
    bool transferred = false;
    float result = 0;          // what GetCreases answers for the same files
    int meshError = 0;         // result -1 for the mesh: the errno of reading it
    bool outOfMemory = false;  // memory ran out during the transfer
    std::vector<Warning> warnings;
    Refusal refusal = Refusal::None;
    std::string callerProblem;  // why the caller's own file cannot be written
    std::string callerErrorCode;
    bool callerFailedAfter = false;  // the scene was written, the caller's file then was not

    // The verdict.
    int code = 0;  // what the C API answers: the group count, or a PELLANDO_TOOLS_ code
    bool ok = false;
    std::string error;    // a short code for scripts; "" when ok
    std::string message;  // what happened, in words; "" when ok
    std::string meaning;  // `result` in words (when transferred)
    int systemError = 0;  // the system's error number (errno) behind the failure; 0 when none

    bool refused() const { return refusal != Refusal::None; }
    // The scene was rewritten by this run.
    bool sceneChanged(const CreaseOptions& options) const {
        return transferred && result > 0 && !options.dryRun && !refused() && !report.stopped && !report.upToDate;
    }
    // The mesh was read (the transfer did not stop at it).
    bool meshRead() const;
    std::size_t dropped() const { return report.creaseEdges - report.written; }
};

// A crease value as the program and the API take it: a non-negative
// decimal number, digits with optionally a point and digits.
bool IsCreaseValue(const std::string& value);

// The checks before any file is touched, and the mesh name: false, with the
// verdict set, when the transfer must not run (an invalid value, the scene
// being the mesh, a file of the wrong kind (a Maya scene as the mesh; an
// OBJ mesh, an empty or a binary file as the scene; the two swapped), a
// name that names no mesh node or several, a scene that cannot be read for
// its meshes).
bool PrepareCreases(const CreaseOptions& options, CreaseOutcome& outcome);

// Stops the run before the transfer, as PrepareCreases does: for the
// caller's own checks (the program's preview).
void StopBefore(CreaseOutcome& outcome, int code, const std::string& error, const std::string& message);

// The transfer, by the rules, after PrepareCreases; `caller` (may be null) is
// made ready once the rules allow the scene to be written. Sets the verdict.
void TransferCreases(const CreaseOptions& options, CreaseOutcome& outcome, const CallerOutput* caller = nullptr);

// The caller's own file cannot be written: before the transfer (nothing was
// done), or after the scene was written. Sets the verdict again.
void CallerFailedBefore(const CreaseOptions& options, CreaseOutcome& outcome, const std::string& errorCode,
                        const std::string& problem);
void CallerFailedAfter(const CreaseOptions& options, CreaseOutcome& outcome, const std::string& errorCode,
                       const std::string& problem);

// Whether the verdict's code is a usage error: an option or a name the
// caller must change (the program's exit status 2).
bool IsUsageError(int code);

}  // namespace tools
