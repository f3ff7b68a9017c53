// What a program needs in order to stop cleanly when it is interrupted while
// the library writes.
//
// The library never installs a signal handler: it runs inside the host's
// process, whose signals are the host's. It only keeps, for the whole
// process, the names of the temporary files its replacements are writing,
// and marks the steps that must not be cut short: creating such a file and
// committing a replacement (the rename, or the copy over the target where no
// temporary file may be made beside it). A program that handles interrupts
// (the pellando program does) calls Interrupt() from its handler:
//
//   - answered true: no such step runs. The handler calls
//     RemoveTemporaryFiles() and ends the process at once; the outputs keep
//     their old content.
//   - answered false: a step runs. Nothing more is started; the function set
//     by OnDeferredInterrupt() is called, on the thread that ends the last
//     step, when it has ended, and it ends the process the same way.
//
// Interrupt(), RemoveTemporaryFiles() and everything they touch are
// async-signal-safe: atomics and unlink() (DeleteFile on Windows, whose
// temporary files are opened for deletion by others). A process that never
// calls Interrupt() pays two atomic operations a step.
#pragma once

namespace platform {
namespace interruption {

// Marks an interrupt (by signal number) as pending. True when the caller is
// to clean up and end the process itself; false when a step in progress will
// call the deferred function instead (or already has).
bool Interrupt(int signal) noexcept;

// Removes every temporary file registered now. The replacements that wrote
// them fail from here on; their targets keep their old content.
void RemoveTemporaryFiles() noexcept;

// The function called, with the signal number, when the last step in
// progress ends after an interrupt was deferred. It is expected not to
// return (it ends the process); if it does, the step's caller sees its step
// answer as interrupted, and nothing later is started.
using DeferredInterrupt = void (*)(int signal);
void OnDeferredInterrupt(DeferredInterrupt function) noexcept;

// True once Interrupt() was called: a replacement starts nothing new.
bool Pending() noexcept;

// A step that an interrupt waits for, for as long as the object lives.
// interrupted() is true when an interrupt was already pending when it began:
// the step must then not be taken (its caller fails instead).
class CriticalStep {
public:
    CriticalStep() noexcept;
    ~CriticalStep();
    CriticalStep(const CriticalStep&) = delete;
    CriticalStep& operator=(const CriticalStep&) = delete;

    bool interrupted() const { return interrupted_; }

private:
    bool interrupted_;
};

// Registers the temporary file `path` for RemoveTemporaryFiles(); call it
// inside a CriticalStep, before the file is created. Answers a slot to
// release, or -1 when the path is too long or every slot is taken (the file
// is then not removed at an interrupt, nothing else changes).
int RegisterTemporary(const char* path) noexcept;

// The file of `slot` is gone or is no longer temporary (renamed over its
// target). -1 is ignored.
void ReleaseTemporary(int slot) noexcept;

// The files a program writes in a run, watched so that after an interrupt
// it can say which of them were written: a replacement of a watched path
// marks it as the last act of its commit step (see FileReplacer). Paths are
// compared as the program handed them to the library. Answers a number to
// ask about, or -1 when the path is too long or eight are watched already.
int WatchOutput(const char* path) noexcept;

// Whether the watched output was written (committed). Async-signal-safe.
bool OutputWritten(int watched) noexcept;

// A replacement of `path` committed: marks it if it is watched.
void MarkWritten(const char* path) noexcept;

}  // namespace interruption
}  // namespace platform
