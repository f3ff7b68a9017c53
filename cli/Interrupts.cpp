#include "Interrupts.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "Text.h"
#include "platform/Interruption.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <csignal>
#include <initializer_list>

#include <pthread.h>
#include <unistd.h>
#endif

namespace cli {

namespace {

namespace interruption = platform::interruption;

// What the words of an interrupt need, made before any signal can come: the
// handler only reads it. Plain arrays, which the program's exit does not
// destroy: a signal may come while the program ends.
constexpr int kOutputs = 4;
constexpr std::size_t kRoom = 16384;
struct Output {
    int watched = -1;  // its number in platform::interruption's watch list
    char role[16];     // "scene"
    char json[kRoom];  // its path as a JSON string
};
Output outputs[kOutputs];
std::atomic<int> outputCount{0};
char command[64] = "pellando";  // "pellando creases"
std::atomic<bool> json{false};

// Copies `text` into `room` of `size` bytes, cut short where it does not fit.
void Keep(char* room, std::size_t size, const std::string& text) {
    const std::size_t n = std::min(size - 1, text.size());
    std::memcpy(room, text.data(), n);
    room[n] = '\0';
}

// Words put together without the heap, in a signal handler.
class Words {
public:
    Words& operator<<(const char* text) {
        for (; *text && used_ < sizeof text_; ++text) text_[used_++] = *text;
        return *this;
    }
    void writeTo(int fd) const {
        std::size_t done = 0;
        while (done < used_) {
#ifdef _WIN32
            const int n = _write(fd, text_ + done, static_cast<unsigned>(used_ - done));
#else
            const ssize_t n = ::write(fd, text_ + done, used_ - done);
#endif
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

private:
    char text_[16384];
    std::size_t used_ = 0;
};

const char* SignalName(int signal) {
#ifdef _WIN32
    switch (signal) {
    case CTRL_C_EVENT: return "Ctrl-C";
    case CTRL_BREAK_EVENT: return "Ctrl-Break";
    case CTRL_CLOSE_EVENT: return "console closed";
    default: return "logoff or shutdown";
    }
#else
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
#endif
}

// "scene written, preview not written"
void Outcome(Words& words) {
    const int count = outputCount.load();
    if (count == 0) words << "nothing was being written";
    for (int i = 0; i < count; ++i)
        words << (i ? ", " : "") << outputs[i].role
              << (interruption::OutputWritten(outputs[i].watched) ? " written" : " not written");
}

// The words of an interrupt (async-signal-safe): one line on standard error
// and, for --json, the object on standard output.
Words line, object;  // at namespace scope: a function's static would be made under a lock

void SayInterrupted(int signal) {
    line << command << ": interrupted (" << SignalName(signal) << "): ";
    Outcome(line);
    line << "; every file is whole, and no temporary file is left\n";
    line.writeTo(2);
    if (!json.load()) return;
    object << "{\n  \"ok\": false,\n  \"error\": \"interrupted\",\n  \"message\": \"interrupted (" << SignalName(signal)
           << "): ";
    Outcome(object);
    object << "\",\n  \"signal\": \"" << SignalName(signal) << "\",\n  \"files\": [";
    const int count = outputCount.load();
    for (int i = 0; i < count; ++i)
        object << (i ? ", " : "") << "{\"role\": \"" << outputs[i].role << "\", \"path\": " << outputs[i].json
               << ", \"written\": " << (interruption::OutputWritten(outputs[i].watched) ? "true" : "false") << "}";
    object << "]\n}\n";
    object.writeTo(1);
}

#ifdef _WIN32

// What the console's own handler ends a process with on Ctrl-C.
constexpr UINT kInterruptedExit = 0xC000013A;

void EndNow(int signal) {
    interruption::RemoveTemporaryFiles();
    SayInterrupted(signal);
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

// Async-signal-safe: the temporary files go, the words are said, then the
// signal's own action (the default, ending the process) is taken.
void EndNow(int signal) {
    interruption::RemoveTemporaryFiles();
    SayInterrupted(signal);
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

void ReportInterruptsFor(const std::string& name, bool asJson) {
    Keep(command, sizeof command, "pellando " + name);
    json.store(asJson);
}

void WatchOutput(const std::string& role, const std::string& path) {
    const int count = outputCount.load();
    const std::string quoted = JsonString(path);
    if (count == kOutputs || quoted.size() >= kRoom) return;
    outputs[count].watched = interruption::WatchOutput(path.c_str());
    Keep(outputs[count].role, sizeof outputs[count].role, role);
    Keep(outputs[count].json, sizeof outputs[count].json, quoted);
    outputCount.store(count + 1);
}

}  // namespace cli
