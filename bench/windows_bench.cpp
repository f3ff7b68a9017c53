// One measurement a start, timed inside this process so that wine's start-up
// is not counted; bench/wine-bench.sh starts it under wine, in turn with the
// other contenders, once a round.
//
//   windows_bench creases DLL MESH.obj SCENE.ma
//       loads DLL, binds GetCreases and calls it once with mode 0, as a host
//       does; prints "result R call_s T peak_mib M", T the call alone.
//   windows_bench read MESH.obj SCENE.ma
//       reads both files whole in large chunks, summing their bytes as 64-bit
//       words so that nothing is left out; prints
//       "bytes B sum S call_s T peak_mib M".
//   windows_bench copy SCENE.ma COPY.ma
//       copies the scene in large chunks to a new file and puts it on the disk
//       (_commit), as any safe rewrite of it must at least; prints
//       "bytes B call_s T peak_mib M".
//
// Paths are handed to the DLL and the C runtime as given (under wine,
// Z:\path\to\file names a file under /). M is the process's peak working set,
// wine's own memory included. Exit status 0, 1 when a step fails, 2 on wrong
// arguments.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#define PSAPI_VERSION 2  // GetProcessMemoryInfo from KERNEL32, no psapi.dll
#include <windows.h>
#include <psapi.h>

#include <io.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pellando.h"

namespace {

double Now() {
    static const double ticksPerSecond = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart);
    }();
    LARGE_INTEGER ticks;
    QueryPerformanceCounter(&ticks);
    return static_cast<double>(ticks.QuadPart) / ticksPerSecond;
}

double PeakMiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return static_cast<double>(counters.PeakWorkingSetSize) / 1048576.0;
}

int Creases(const char* dllPath, const char* objPath, const char* scenePath) {
    HMODULE library = LoadLibraryA(dllPath);
    if (!library) {
        std::fprintf(stderr, "windows_bench: cannot load %s (error %lu)\n", dllPath, GetLastError());
        return 1;
    }
    auto getCreases = reinterpret_cast<PellandoExport>(reinterpret_cast<void*>(GetProcAddress(library, "GetCreases")));
    if (!getCreases) {
        std::fprintf(stderr, "windows_bench: %s has no export GetCreases\n", dllPath);
        return 1;
    }
    // The host hands a writable buffer; the export only reads the path in it.
    std::vector<char> buffer(scenePath, scenePath + std::strlen(scenePath) + 1);
    const double start = Now();
    const float result = getCreases(objPath, 0.0, buffer.data());
    const double seconds = Now() - start;
    std::printf("result %g call_s %.6f peak_mib %.1f\n", static_cast<double>(result), seconds, PeakMiB());
    return 0;
}

// Adds the file's bytes to `bytes` and, as 64-bit words (a chunk's last one
// padded with zeros), to `sum`. `chunk` holds 8 bytes more than it reads.
bool ReadWhole(const char* path, std::vector<unsigned char>& chunk, std::uint64_t& bytes, std::uint64_t& sum) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "windows_bench: cannot open %s\n", path);
        return false;
    }
    for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size() - 8, file)) > 0;) {
        std::memset(chunk.data() + n, 0, 7);
        for (std::size_t i = 0; i < n; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, chunk.data() + i, 8);
            sum += word;
        }
        bytes += n;
    }
    const bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok) std::fprintf(stderr, "windows_bench: cannot read %s\n", path);
    return ok;
}

int Read(const char* objPath, const char* scenePath) {
    // The chunk has room for one padded last word.
    std::vector<unsigned char> chunk((1u << 20) + 8);
    std::uint64_t bytes = 0, sum = 0;
    const double start = Now();
    const bool ok = ReadWhole(objPath, chunk, bytes, sum) && ReadWhole(scenePath, chunk, bytes, sum);
    const double seconds = Now() - start;
    if (!ok) return 1;
    std::printf("bytes %llu sum %016llx call_s %.6f peak_mib %.1f\n", static_cast<unsigned long long>(bytes),
                static_cast<unsigned long long>(sum), seconds, PeakMiB());
    return 0;
}

int Copy(const char* scenePath, const char* copyPath) {
    std::vector<char> chunk(1u << 20);
    const double start = Now();
    std::FILE* in = std::fopen(scenePath, "rb");
    std::FILE* out = std::fopen(copyPath, "wb");
    if (!in || !out) {
        std::fprintf(stderr, "windows_bench: cannot open %s or %s\n", scenePath, copyPath);
        return 1;
    }
    std::uint64_t bytes = 0;
    bool ok = true;
    for (std::size_t n; ok && (n = std::fread(chunk.data(), 1, chunk.size(), in)) > 0; bytes += n)
        ok = std::fwrite(chunk.data(), 1, n, out) == n;
    ok = ok && !std::ferror(in) && std::fflush(out) == 0 && _commit(_fileno(out)) == 0;
    std::fclose(in);
    ok = std::fclose(out) == 0 && ok;
    const double seconds = Now() - start;
    if (!ok) {
        std::fprintf(stderr, "windows_bench: cannot copy %s to %s\n", scenePath, copyPath);
        return 1;
    }
    std::printf("bytes %llu call_s %.6f peak_mib %.1f\n", static_cast<unsigned long long>(bytes), seconds, PeakMiB());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "creases" && argc == 5) return Creases(argv[2], argv[3], argv[4]);
    if (command == "read" && argc == 4) return Read(argv[2], argv[3]);
    if (command == "copy" && argc == 4) return Copy(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: windows_bench creases DLL MESH.obj SCENE.ma\n"
                 "       windows_bench read MESH.obj SCENE.ma\n"
                 "       windows_bench copy SCENE.ma COPY.ma\n");
    return 2;
}
