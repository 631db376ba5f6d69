// Export and import of ten years of data as whole processes of the real
// program: 130 starts and 3,650 memos in 120 month files. Each run is timed
// from fork to exit; the medians are printed beside their goals.
// exchange_runs PIMVESK [RUNS]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "store/Memos.h"
#include "store/Paths.h"
#include "store/Settings.h"

namespace {

using namespace pimvesk;

// mkdtemp replaces the trailing XXXXXX in place, so the pattern string becomes the new directory's
// path. With no scratch directory nothing can be measured, so the whole program exits with status
// 1.
std::string ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pimvesk-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

// Ten years from 2015-01-01: a start every 28 days (130 of them), a memo on
// each of the first 3,650 days, each month written in one save.
void WriteTenYears(const std::string& xdgDataHome) {
    VeskState state;
    // The data lives under xdgDataHome + "/pimvesk/", and the same home is later handed to each
    // child process as XDG_DATA_HOME.
    OpenDefaultState(state, SettingsPathFor(ProgramPathIn(xdgDataHome + "/pimvesk/")));
    const int64_t first = SerialFromCivil(2015, 1, 1);
    // 130 starts 28 days apart span 3,612 days, which lies inside the 3,650 days that carry memos.
    for (int k = 0; k < 130; ++k) {
        state.Periods.push_back(static_cast<TDateTime>(first + 28 * k));
    }
    state.AverageDays = 28;
    SaveSettings(state);
    const char* texts[] = {"\x93\xAA\x92\xC9", "\x95\x61\x89\x40 10:30", "36.7", "memo"};
    // Each pass covers one calendar month. The inner loop advances day until the month changes or
    // the 3,650 days run out. Starting on 2015-01-01, this gives 120 saves.
    for (int64_t day = first; day < first + 3650;) {
        const CivilDate civil = CivilFromSerial(day);
        state.ViewDate = static_cast<TDateTime>(day);
        state.Memos.clear();
        for (; day < first + 3650 && CivilFromSerial(day).month == civil.month; ++day) {
            // The category cycles through 0 to 4 with day % 5, and the text cycles through the
            // four entries with day % 4.
            state.Memos.push_back(
                {static_cast<TDateTime>(day), static_cast<int32_t>(day % 5), texts[day % 4]});
        }
        SaveMonthMemos(state);
    }
}

// One whole process; its wall time in ms, or a negative number when it failed.
double TimedRun(const std::vector<std::string>& args, const std::string& xdgDataHome) {
    const auto start = std::chrono::steady_clock::now();
    // The clock starts before the fork, so each timing covers fork, exec, the program's whole run
    // and the wait.
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("XDG_DATA_HOME", xdgDataHome.c_str(), 1);
        // The program's output is discarded, so that terminal output adds nothing to the time.
        std::freopen("/dev/null", "w", stdout);
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            // execv takes a mutable, null-terminated char* array. The strings stay valid because
            // the child replaces itself or exits right away.
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A nonzero exit, death by a signal, and the 127 returned after a failed exec all give -1.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // For an even count the two middle values are averaged: {3, 1, 4, 2} sorts to 1, 2, 3, 4,
    // giving (2 + 3) / 2 = 2.5.
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: exchange_runs PIMVESK [RUNS]\n");
        return 2;
    }
    const std::string program = argv[1];
    // A RUNS below 1, or one that does not parse (atoi gives 0), becomes 1.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
    const std::string scratch = ScratchDir();
    const std::string full = scratch + "/full";
    WriteTenYears(full);
    const std::string backup = scratch + "/ten-years.json";

    struct Measure {
        const char* name;
        double goalMs;
        std::vector<double> ms;
    };
    Measure exportJson{"export .json (10 years)", 100, {}};
    Measure exportCsv{"export .csv (10 years)", 100, {}};
    Measure importEmpty{"import .json into an empty home", 300, {}};
    Measure importAgain{"import .json into the same home (all duplicates)", 300, {}};
    for (int i = 0; i < runs; ++i) {
        // The first export of each round writes the backup file that both imports then read.
        exportJson.ms.push_back(TimedRun({program, "export", backup}, full));
        exportCsv.ms.push_back(TimedRun({program, "export", scratch + "/ten-years.csv"}, full));
        // Every round imports into a new, empty home, which is removed afterwards. The second
        // import goes into full, which already holds the same data.
        const std::string empty = scratch + "/empty-" + std::to_string(i);
        importEmpty.ms.push_back(TimedRun({program, "import", backup, "--yes"}, empty));
        importAgain.ms.push_back(TimedRun({program, "import", backup, "--yes"}, full));
        std::filesystem::remove_all(empty);
    }
    bool ok = true;
    std::printf("%d runs each, whole processes, medians:\n", runs);
    for (const Measure* m : {&exportJson, &exportCsv, &importEmpty, &importAgain}) {
        // A measure with any failed run prints no timings and makes the exit status 1.
        if (std::any_of(m->ms.begin(), m->ms.end(), [](double ms) { return ms < 0; })) {
            std::printf("%s: a run failed\n", m->name);
            ok = false;
            continue;
        }
        std::printf("%-52s %7.1f ms (min %.1f, max %.1f; goal <= %.0f ms)\n", m->name,
                    Median(m->ms), *std::min_element(m->ms.begin(), m->ms.end()),
                    *std::max_element(m->ms.begin(), m->ms.end()), m->goalMs);
    }
    std::filesystem::remove_all(scratch);
    return ok ? 0 : 1;
}
