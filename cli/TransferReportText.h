// The reports of `pellando creases` and `pellando hard-edges`, in words
// (plain lines or one JSON object). What they say comes from the tool layer
// (tools/CreaseTool.h, tools/CreaseFields.h); this only prints it.
#pragma once

#include <cstdio>
#include <string>

#include "tools/CreaseTool.h"

namespace cli {

// What the program adds to the transfer: the preview picture.
struct PreviewState {
    std::string path;  // "" when none was asked for
    bool written = false;
};

void PrintCreaseReport(std::FILE* to, const tools::CreaseOptions& options, const tools::CreaseOutcome& outcome,
                       const PreviewState& preview);
void PrintCreaseJson(std::FILE* to, const tools::CreaseOptions& options, const tools::CreaseOutcome& outcome,
                     const PreviewState& preview);
void PrintHardEdgeReport(std::FILE* to, const tools::CreaseOptions& options, const tools::CreaseOutcome& outcome,
                         const PreviewState& preview);
void PrintHardEdgeJson(std::FILE* to, const tools::CreaseOptions& options, const tools::CreaseOutcome& outcome,
                       const PreviewState& preview);

}  // namespace cli
