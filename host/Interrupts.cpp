#include "Interrupts.h"

#include "textio/Interruption.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <initializer_list>

#include <pthread.h>
#endif

namespace cli {

namespace {

namespace interruption = textio::interruption;

#ifdef _WIN32

// What the console's own handler ends a process with on Ctrl-C.
constexpr UINT kInterruptedExit = 0xC000013A;

void EndNow(int) {
    interruption::RemoveTemporaryFiles();
    ExitProcess(kInterruptedExit);
}

// Runs on a thread of its own. When a commit is in progress, the thread that
// ends it ends the process; this one waits for that, since the system ends
// the process as soon as a close event's handler returns.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (interruption::Interrupt(static_cast<int>(event))) EndNow(static_cast<int>(event));
    for (;;) Sleep(INFINITE);
}

#else

// Async-signal-safe: the temporary files go, then the signal's own action
// (the default, ending the process) is taken.
void EndNow(int signal) {
    interruption::RemoveTemporaryFiles();
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
    // Inside the handler the signal is blocked: let it through now.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void OnSignal(int signal) {
    if (interruption::Interrupt(signal)) EndNow(signal);
}

#endif

}  // namespace

void HandleInterrupts() {
    interruption::OnDeferredInterrupt(EndNow);
#ifdef _WIN32
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
    for (int signal : {SIGINT, SIGHUP, SIGTERM}) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        // Reads and writes go on after a deferred interrupt, as if none came.
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
#endif
}

}  // namespace cli
