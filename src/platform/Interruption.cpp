#include "platform/Interruption.h"

#include <atomic>
#include <cstring>

#include "platform/Platform.h"

namespace platform {
namespace interruption {

namespace {

// Fixed room, so that a signal handler finds the names without the heap: as
// many temporary files at once as a busy host makes, paths as long as a
// POSIX system takes.
constexpr int kSlots = 64;
constexpr std::size_t kPathRoom = 4096;

enum SlotState : int { kFree = 0, kFilling = 1, kLive = 2 };

struct Slot {
    std::atomic<int> state{kFree};
    char path[kPathRoom];
};

Slot slots[kSlots];

constexpr int kWatched = 8;
struct Watched {
    std::atomic<int> state{kFree};
    std::atomic<bool> written{false};
    char path[kPathRoom];
};
Watched watched[kWatched];
std::atomic<int> steps{0};         // critical steps in progress
std::atomic<int> pending{0};       // the first interrupt's signal + 1 (a console event may be 0); 0 for none
std::atomic<bool> claimed{false};  // someone is ending the process
std::atomic<DeferredInterrupt> deferred{nullptr};

}  // namespace

bool Interrupt(int signal) noexcept {
    int none = 0;
    pending.compare_exchange_strong(none, signal + 1);
    // Sequentially consistent with the steps' own count and check: either
    // this sees a step in progress, or that step sees the interrupt.
    if (steps.load() != 0) return false;
    return !claimed.exchange(true);
}

void RemoveTemporaryFiles() noexcept {
    for (Slot& slot : slots) {
        if (slot.state.load() != kLive) continue;
        RemoveFile(slot.path);
    }
}

void OnDeferredInterrupt(DeferredInterrupt function) noexcept { deferred.store(function); }

bool Pending() noexcept { return pending.load() != 0; }

CriticalStep::CriticalStep() noexcept {
    steps.fetch_add(1);
    interrupted_ = pending.load() != 0;
}

CriticalStep::~CriticalStep() {
    if (steps.fetch_sub(1) != 1) return;
    const int signal = pending.load();
    if (signal == 0 || claimed.exchange(true)) return;
    if (DeferredInterrupt function = deferred.load()) function(signal - 1);
}

int RegisterTemporary(const char* path) noexcept {
    const std::size_t length = std::strlen(path);
    if (length >= kPathRoom) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(slots[i].path, path, length + 1);
        slots[i].state.store(kLive);
        return i;
    }
    return -1;
}

void ReleaseTemporary(int slot) noexcept {
    if (slot >= 0 && slot < kSlots) slots[slot].state.store(kFree);
}

int WatchOutput(const char* path) noexcept {
    const std::size_t length = std::strlen(path);
    if (length >= kPathRoom) return -1;
    for (int i = 0; i < kWatched; ++i) {
        int expected = kFree;
        if (!watched[i].state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(watched[i].path, path, length + 1);
        watched[i].written.store(false);
        watched[i].state.store(kLive);
        return i;
    }
    return -1;
}

bool OutputWritten(int slot) noexcept { return slot >= 0 && slot < kWatched && watched[slot].written.load(); }

void MarkWritten(const char* path) noexcept {
    for (Watched& output : watched)
        if (output.state.load() == kLive && std::strcmp(output.path, path) == 0) output.written.store(true);
}

}  // namespace interruption
}  // namespace platform
