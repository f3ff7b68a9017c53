// A scene's mesh taken out as OBJ, as tools offer it: the mesh chosen by
// name (or the one GetCreases writes into), the checks before anything is
// read (the output being the scene, files of the wrong kind), the refusal of
// a mesh whose geometry comes from construction history, the warnings
// (holes, creases and hard edges the OBJ file cannot carry) and the verdict.
// The pellando program prints it; the C API hands it out.
#pragma once

#include <string>
#include <vector>

#include "answers/Answers.h"
#include "maya/SceneMeshes.h"
#include "tools/Verdict.h"
#include "transfer/SceneToObj.h"

namespace tools {

struct ObjOptions {
    std::string scenePath, objPath;
    bool meshNamed = false;  // meshName names the mesh node; else the one GetCreases writes into
    std::string meshName;
    bool groups = true;     // crease regions as groups
    bool smoothing = true;  // hard-edged regions as smoothing groups
    bool uvs = false;       // UV set 0 as `vt` lines
    bool dryRun = false;    // read and report; nothing is written or created
    bool force = false;     // replace an existing output that was not written from a scene
    OptionNames names;
};

struct ObjOutcome {
    maya::SceneMesh chosen;  // the mesh node read, once chosen
    bool meshChosen = false;
    std::vector<maya::SceneMesh> candidates;  // no such mesh, or several: what the name may have meant
    transfer::ObjReport report;
    std::vector<Warning> warnings;

    answers::Error failure = answers::Error::None;
    std::string message;  // what happened, in words; "" when ok
    int code = 0;         // what the C API answers: PELLANDO_TOOLS_OK or a failure code
    bool ok = false;
    bool written = false;        // the OBJ file was replaced
    bool upToDate = false;       // it held that content already: left alone
    bool replacedOther = false;  // an output not written from a scene was there (forced, or refused)
    int systemError = 0;         // the system's error number (errno) behind a failure; 0 when none

    const char* error() const { return answers::CodeOf(failure); }  // "" when ok
};

void RunSceneToObj(const ObjOptions& options, ObjOutcome& outcome);

// A run stopped before anything was read by a check of the caller's own.
void StopSceneToObj(ObjOutcome& outcome, answers::Error failure, const std::string& message);

}  // namespace tools
