// Peak memory of one start-up's settings loads and the save at close, for a
// settings file of many starts, as a whole process:
//   pimvesk_starts_memory make FILE COUNT   writes the file (a process of its own)
//   pimvesk_starts_memory load FILE         loads and saves it once
// The load prints the file's size, the process's peak resident size before
// the load (its base) and after the save, and the growth over the base as a
// multiple of the file's size.
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "store/Settings.h"

namespace {

long PeakKiB() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int Make(const std::string& path, long count) {
    pimvesk::VeskState state;
    pimvesk::OpenDefaultState(state, path);
    for (long i = 0; i < count; ++i) {
        state.Periods.push_back(static_cast<pimvesk::TDateTime>(36000 + i * 28));
    }
    pimvesk::SaveSettings(state);
    pimvesk::SaveSettings(state);  // the second save settles the key order
    return 0;
}

int Load(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        std::fprintf(stderr, "no file %s\n", path.c_str());
        return 1;
    }
    const long base = PeakKiB();
    size_t starts = 0;
    {
        pimvesk::VeskState state;
        pimvesk::OpenDefaultState(state, path);
        pimvesk::LoadReport report;
        pimvesk::LoadSettings(state, report);
        state.FixedAverage = !state.FixedAverage;  // so that the save writes a new file
        pimvesk::SaveSettings(state);
        starts = state.Periods.size();
    }
    const long peak = PeakKiB();
    const double fileKiB = static_cast<double>(info.st_size) / 1024.0;
    std::printf(
        "starts=%zu file=%.0f KiB base=%ld KiB peak=%ld KiB growth=%ld KiB = %.2f x the file\n",
        starts, fileKiB, base, peak, peak - base, static_cast<double>(peak - base) / fileKiB);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string mode = argc > 2 ? argv[1] : "";
        if (mode == "make" && argc == 4) {
            return Make(argv[2], std::strtol(argv[3], nullptr, 10));
        }
        if (mode == "load" && argc == 3) {
            return Load(argv[2]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: pimvesk_starts_memory make FILE COUNT | load FILE\n");
    return 2;
}
