// The one place where failures stop on their way out of the tools, the C
// API and the program: nothing thrown inside crosses into the caller's code.
// (The exports have their own, main/ExportGuard.h.)
#pragma once

#include <new>

#include "pellando_tools.h"

namespace tools {

// Runs a function's work and answers its result; memory running out answers
// PELLANDO_TOOLS_NO_MEMORY, anything else thrown PELLANDO_TOOLS_FAILED. The
// files the work had open are closed and its temporary files removed on the
// way out, so nothing is left half-written.
template <class Work>
int ToolGuarded(Work&& work) noexcept {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return PELLANDO_TOOLS_NO_MEMORY;
    } catch (...) {
        return PELLANDO_TOOLS_FAILED;
    }
}

// Hands a report over, when the caller wants one. When memory runs out for
// the report alone, the work stays done: the caller gets its answer, and no
// report.
template <class Report, class Make>
void HandOver(Report** report, Make&& make) noexcept {
    if (!report) return;
    try {
        *report = make();
    } catch (...) {
        *report = nullptr;
    }
}

}  // namespace tools
