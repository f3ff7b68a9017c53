// The C reports of pellando_tools.h, made from the tool layer's outcomes.
// Each report is one C struct whose texts and arrays live in a store that
// the struct owns: a pointer to the struct is all the caller keeps, and the
// matching Free gives everything back.
#pragma once

#include "pellando_tools.h"
#include "tools/CreaseTool.h"
#include "tools/MeshChoice.h"
#include "tools/ObjTool.h"
#include "tools/RewriteTools.h"

namespace toolapi {

// Each throws std::bad_alloc when memory runs out (nothing is then kept).
PellandoCreaseReport* MakeCreaseReport(int result, const tools::CreaseOptions& options,
                                       const tools::CreaseOutcome& outcome);
PellandoHardEdgeReport* MakeHardEdgeReport(int result, const tools::CreaseOptions& options,
                                           const tools::CreaseOutcome& outcome);
PellandoObjReport* MakeObjReport(int result, const tools::ObjOptions& options, const tools::ObjOutcome& outcome);
PellandoMeshList* MakeMeshList(const tools::MeshListing& listing);
PellandoSmoothReport* MakeSmoothReport(const tools::SmoothOutcome& outcome);
PellandoSwapReport* MakeSwapReport(const tools::SwapOutcome& outcome);

// Null is no report.
void Free(PellandoCreaseReport* report) noexcept;
void Free(PellandoHardEdgeReport* report) noexcept;
void Free(PellandoObjReport* report) noexcept;
void Free(PellandoMeshList* list) noexcept;
void Free(PellandoSmoothReport* report) noexcept;
void Free(PellandoSwapReport* report) noexcept;

}  // namespace toolapi
