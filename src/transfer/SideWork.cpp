/*
 * Runs the work on its own thread when one can be started, otherwise inline at the first wait(),
 * and keeps what it throws for wait() to rethrow.
 */
#include "transfer/SideWork.h"

#include <system_error>
#include <utility>

namespace transfer {

SideWork::SideWork(std::function<void(const SideWork&)> work, bool ownThread) : work_(std::move(work)) {
    if (!ownThread) return;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread to be had (a process at its limit): wait() does the work.
    }
}

SideWork::~SideWork() {
    // Set before the join so that work which checks stopping() can end early.
    stop_.store(true, std::memory_order_relaxed);
    if (thread_.joinable()) thread_.join();
}

void SideWork::run() noexcept {
    try {
        work_(*this);
    } catch (...) {
        error_ = std::current_exception();
    }
}

void SideWork::wait() {
    if (thread_.joinable()) {
        thread_.join();
    } else if (!done_) {
        run();
    }
    done_ = true;
    // Cleared as it is thrown, so a later wait() does not throw it again.
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

}  // namespace transfer
