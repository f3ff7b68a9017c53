// The report of `pellando creases`, in words (plain lines or one JSON
// object), its warnings and its failures.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "leanOBJ/CreaseReport.h"

namespace cli {

// Why a transfer that could have written wrote nothing.
enum class Refusal {
    None,
    VertexCounts,  // the mesh's vertex count differs from the scene mesh's, without --force
    Strict,        // --strict and a warning
    Preview,       // the preview cannot be written
};

// One run of `pellando creases`: what was asked and what came of it.
struct CreaseRun {
    std::string meshPath, scenePath, previewPath;
    bool smoothingGroups = false, dryRun = false, strict = false, force = false;
    creases::CreaseReport report;
    bool transferred = false;           // the transfer ran (it does not when the preview is refused first)
    float result = 0;                   // what GetCreases answers for the same files
    int meshError = 0;                  // result -1 for the mesh: the errno of reading it
    std::vector<std::string> warnings;
    Refusal refusal = Refusal::None;
    std::string previewProblem;         // why the preview cannot be written
    bool previewWritten = false;
    bool previewFailed = false;         // the scene was written, but the preview then could not be

    bool refused() const { return refusal != Refusal::None; }
    // The scene was rewritten by this run.
    bool sceneChanged() const { return result > 0 && !dryRun && !refused(); }
};

// What a user should know about a transfer that was found: crease edges
// that the scene's edge list lacks, vertex counts that differ, a scene
// rewritten in place. `run` gives the tense (done, or would be done).
std::vector<std::string> CreaseWarnings(const creases::CreaseReport& report, const CreaseRun& run);

// True when the mesh and the scene's mesh state different vertex counts.
bool VertexCountsDiffer(const creases::CreaseReport& report);

// The result in words ("scene written; number of groups", ...).
std::string CreaseResultMeaning(const CreaseRun& run);

// A failed run's short code for scripts ("scene-unreadable", ...) and its
// message; null and "" for a run that did what it was asked.
const char* CreaseErrorCode(const CreaseRun& run);
std::string CreaseErrorMessage(const CreaseRun& run);

void PrintCreaseReport(std::FILE* to, const CreaseRun& run);
void PrintCreaseJson(std::FILE* to, const CreaseRun& run);

}  // namespace cli
