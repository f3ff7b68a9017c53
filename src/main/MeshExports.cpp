// The mesh-file exports: pointer tests, then the worker.
#include "leanOBJ/leanOBJ.h"
#include "main/ExportGuard.h"
#include "pellando.h"

// The output path arrives in `buffer`; null pointers answer PELLANDO_NULL_POINTER before any file
// is touched.
float SmoothtoGroupOBJ(const char* text, double, char* buffer) {
    if (!text || !buffer) return PELLANDO_NULL_POINTER;
    return ExportGuarded([&] { return LeanSmoothtoGroupOBJ(text, buffer); });
}

// Here `buffer` names the target whose vertex lines are replaced.
float SwapVertices(const char* text, double, char* buffer) {
    if (!text || !buffer) return PELLANDO_NULL_POINTER;
    return ExportGuarded([&] { return LeanSwapVerts(text, buffer) ? PELLANDO_OK : PELLANDO_FAILED; });
}
