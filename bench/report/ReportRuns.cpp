// `pimvesk report FILE.pdf --months 12` timed as a whole process, from fork to
// exit, over a data home of years of use with a memo on every day of the 12
// months. report_runs [RUNS] [STARTS]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Clock.h"
#include "DataSet.h"
#include "platform/Cp932.h"
#include "platform/DateTime.h"
#include "store/Memos.h"
#include "store/Paths.h"

namespace {

using namespace pimvesk;

// The eleven months before this one, a memo a day (this month and the next
// are in the data set already).
void WriteEarlierMemos(const std::string& home) {
    VeskState state;
    OpenDefaultState(state, SettingsPathFor(ProgramPathIn(home)));
    const CivilDate today = CivilFromSerial(WholeDay(Today()));
    int64_t index = today.year * 12 + (today.month - 1);
    for (int k = 1; k <= 11; ++k) {
        --index;
        const int year = static_cast<int>(index / 12);
        const int month = static_cast<int>(index % 12) + 1;
        state.ViewDate = EncodeDate(year, month, 1);
        state.Memos.clear();
        for (int day = 1; day <= 31; ++day) {
            if (const auto date = TryEncodeDate(year, month, day)) {
                state.Memos.push_back({*date, day % 5, *Utf8ToCp932("婦人科 10:30 の予約")});
            }
        }
        SaveMonthMemos(state);
    }
}

// Milliseconds from fork to a successful exit; negative when it failed.
double RunOnce(const std::string& xdgDataHome, const std::string& pdf) {
    const int64_t begin = bench::MonotonicNs();
    const pid_t child = fork();
    if (child == 0) {
        setenv("XDG_DATA_HOME", xdgDataHome.c_str(), 1);
        if (freopen("/dev/null", "w", stdout) == nullptr) {
            _exit(126);
        }
        execl(PIMVESK_EXE, PIMVESK_EXE, "report", pdf.c_str(), "--months", "12",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return static_cast<double>(bench::MonotonicNs() - begin) / 1e6;
}

double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
    const int starts = argc > 2 ? std::atoi(argv[2]) : 300;
    const std::string scratch = bench::MakeScratchHome();
    const std::string home = scratch + "pimvesk/";
    bench::WriteDataSet(home, starts);
    WriteEarlierMemos(home);
    const std::string pdf = scratch + "sheet.pdf";
    std::vector<double> ms;
    for (int i = -2; i < runs; ++i) {  // two warm-up runs, not counted
        const double run = RunOnce(scratch, pdf);
        if (run < 0) {
            std::fprintf(stderr, "pimvesk report failed\n");
            bench::RemoveScratchHome(scratch);
            return 1;
        }
        if (i >= 0) {
            ms.push_back(run);
        }
    }
    bench::RemoveScratchHome(scratch);
    std::printf(
        "pimvesk report FILE.pdf --months 12, whole process, %d runs, %d starts, "
        "a memo every day\n",
        runs, starts);
    std::printf("  median %.0f ms  (quartiles %.0f .. %.0f; goal at most 1000 ms)\n",
                Quantile(ms, 0.5), Quantile(ms, 0.25), Quantile(ms, 0.75));
    return 0;
}
