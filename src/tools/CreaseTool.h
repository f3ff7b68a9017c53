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

#include "answers/Answers.h"
#include "maya/SceneMeshes.h"
#include "tools/FileKinds.h"
#include "tools/Verdict.h"
#include "transfer/CreaseReport.h"

namespace tools {

struct CreaseOutcome;

// A file the caller writes with the scene (the program's preview): checked
// and tried once the run's own checks passed, before anything is read (open
// answers why it cannot be, or Error::None); made ready once the rules let
// the scene be written; put in its own place after the scene took its own.
// Each gives the reason in `problem` when it cannot; ready and commit fail
// as Error::PreviewUnwritable.
struct CallerFile {
    std::function<answers::Error(std::string& problem)> open;
    std::function<bool(const CreaseOutcome& now, std::string& problem)> ready;
    std::function<bool(std::string& problem)> commit;
};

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
    bool listEdges = false;      // the report lists the crease edges written and dropped (and the hard edges)
    // What is written: the crease statement, the edges' hard and soft flags
    // from the mesh's smoothing, or both.
    bool creases = true;
    transfer::HardEdges hardEdges = transfer::HardEdges::None;
    OptionNames names;
    const CallerFile* caller = nullptr;  // the caller's own file, written with the scene
};

struct CreaseOutcome {
    // Before the transfer: the files' kinds, the mesh name.
    FileKind meshKind = FileKind::Other;
    FileKind sceneKind = FileKind::Other;
    std::int64_t node = -1;                   // the node written into, when named
    bool namedByOwnName = false;              // named by its own name (not only its parent's)
    maya::SceneMesh chosen;                   // that node as it was listed
    std::vector<maya::SceneMesh> candidates;  // no such mesh, or several: what the name may have meant

    // The transfer.
    transfer::CreaseReport report;
    bool transferred = false;
    answers::Status status = answers::Status::Done;  // how the transfer ended
    float result = 0;                                // what GetCreases answers for the same files
    int meshError = 0;                               // result -1 for the mesh: the errno of reading it
    bool sceneWritten = false;                       // the scene was replaced
    bool callerWritten = false;                      // the caller's file took its place
    std::vector<Warning> warnings;

    // The verdict.
    answers::Error failure = answers::Error::None;  // why the run did not do what was asked
    std::string detail;  // the words of a failure found before the transfer, or of the caller's file
    int code = 0;        // what the C API answers: the group count, or a PELLANDO_TOOLS_ code
    bool ok = false;
    std::string message;  // what happened, in words; "" when ok
    std::string meaning;  // `result` in words (when transferred)
    int systemError = 0;  // the system's error number (errno) behind the failure; 0 when none

    const char* error() const { return answers::CodeOf(failure); }  // "" when ok
    // Stopped by a safety rule, or by the caller's file, once the scene was read.
    bool refused() const;
    // The mesh was read (the transfer did not stop at it).
    bool meshRead() const;
    // The transfer did (or, a dry run, would do) what was asked of the files.
    bool done() const { return transferred && status == answers::Status::Done; }
    std::size_t dropped() const { return report.creaseEdges - report.written; }
};

// A crease value as the program and the API take it: a non-negative
// decimal number, digits with optionally a point and digits.
bool IsCreaseValue(const std::string& value);

// The whole run: the checks before any file is touched (an invalid value,
// the scene being the mesh, a file of the wrong kind: a Maya scene as the
// mesh, an OBJ mesh, an empty or a binary file as the scene, the two
// swapped; a name that names no mesh node or several), the caller's file
// tried, the transfer by the rules, the caller's file put in its place;
// then the verdict.
void RunCreases(const CreaseOptions& options, CreaseOutcome& outcome);

// A run stopped before anything was read by a check of the caller's own
// (the C API's options struct): the verdict for `failure`, in `message`.
void StopCreases(const CreaseOptions& options, CreaseOutcome& outcome, answers::Error failure,
                 const std::string& message);

// Whether a failure is a usage error: an option, a name or a file the caller
// must change (the program's exit status 2).
bool IsUsageError(answers::Error failure);

}  // namespace tools
