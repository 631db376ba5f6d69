// Power cuts during real saves: every state that a cut could leave on the disk
// (see PowerLoss.h) must load, file by file, as exactly the content before
// the save or exactly the content after it. And the exploration finds the
// states a save without its fsync before the rename would leave.
//
// PIMVESK_POWER_ROUNDS (default 1): saves recorded one after the other in
// each scenario. PIMVESK_POWER_STEP (default 0): cut each pending write every
// so many bytes as well as at its first, middle and last byte.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>

#include "PowerLoss.h"
#include "store/BodyFiles.h"
#include "store/BodyStore.h"
#include "store/Memos.h"
#include "store/Paths.h"
#include "store/Settings.h"
#include "support/TestFiles.h"

namespace pimvesk::power {
namespace {

using test::TempDir;

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

// Loads as start-up would, but every write is refused, so that the state
// stays as the cut left it.
class NoWriteFileSystem : public FileSystem {
public:
    int CreateFile(const std::string&, mode_t, int& fd) override {
        fd = -1;
        return EROFS;
    }
    int MakeDirectory(const std::string&) override { return EROFS; }
};

struct Month {
    int year;
    int month;
};

// Where a scenario's files are, below the root of its directory.
struct Layout {
    std::string home;  // the data home, relative
    std::vector<Month> months;
    std::vector<Month> bodyMonths = {};  // files of temperatures and signs

    std::string IniPath(const std::string& root) const {
        return SettingsPathFor(ProgramPathIn(root + "/" + home));
    }
};

// What each file loads as, one text per file: the settings, then each month.
std::vector<std::string> LoadedAs(const std::string& root, const Layout& layout) {
    NoWriteFileSystem fs;
    VeskState state;
    OpenDefaultState(state, layout.IniPath(root), fs);
    LoadReport report;
    LoadSettings(state, report);
    std::ostringstream settings;
    settings << state.OvulationDay << ' ' << state.PeriodDays << ' ' << state.FixedAverage << ' '
             << state.AverageDays << " starts";
    for (TDateTime day : state.Periods) {
        settings << ' ' << day;
    }
    settings << " colours " << state.BackColor << ' ' << state.PeriodColor << ' '
             << state.DangerColor << ' ' << state.DateColor << ' ' << state.HolidayColor << ' '
             << state.SaturdayColor << " categories";
    for (size_t k = 0; k < 5; ++k) {
        settings << ' ' << state.CategoryNames[k] << '/' << state.CategoryColors[k];
    }
    settings << " report: " << report.Text();
    std::vector<std::string> loaded = {settings.str()};
    for (const Month& month : layout.months) {
        LoadReport monthReport;
        state.ViewDate = EncodeDate(month.year, month.month, 1);
        LoadMonthMemos(state, monthReport);
        std::ostringstream memos;
        for (const TDayMemo& memo : state.Memos) {
            memos << memo.Date << '/' << memo.Category << '/' << memo.Text << ' ';
        }
        memos << "report: " << monthReport.Text();
        loaded.push_back(memos.str());
    }
    for (const Month& month : layout.bodyMonths) {
        LoadReport bodyReport;
        TIniFile file(BodyMonthPath(state.IniPath, month.year, static_cast<unsigned>(month.month)),
                      fs);
        std::ostringstream days;
        for (const auto& [day, body] :
             ReadBodyMonth(file, month.year, static_cast<unsigned>(month.month), bodyReport)) {
            days << day << '/' << (body.Temperature ? body.Temperature->Hundredths : 0) << '/'
                 << body.Medicine << ' ';
        }
        days << "report: " << bodyReport.Text();
        loaded.push_back(days.str());
    }
    return loaded;
}

// Two contents to alternate between, each many kilobytes long.
void SetSettings(VeskState& state, int round) {
    const bool second = round % 2 == 0;
    state.Periods.clear();
    const int count = second ? 437 : 400;
    for (int i = 0; i < count; ++i) {
        state.Periods.push_back(static_cast<TDateTime>(20000 + i * 28 + (second ? i % 3 : 0)));
    }
    state.OvulationDay = second ? 15 : 14;
    state.FixedAverage = second;
    state.BackColor = second ? 0xEEEEEE : 0xFFFFFF;
    state.CategoryNames[0] = second ? test::J("通院") : test::J("記録");
}

MemoList MonthMemos(int round) {
    const bool second = round % 2 == 0;
    MemoList memos;
    const TDateTime first = EncodeDate(2024, 1, 1);
    for (int day = 0; day < 31; ++day) {
        const std::string text = second ? test::J("通院") + " B " + std::string(day * 3, 'b')
                                        : test::J("記録") + " A" + std::to_string(day);
        memos.push_back({first + day, (day + (second ? 2 : 0)) % 5, text});
    }
    return memos;
}

VeskState Open(const std::string& iniPath, FileSystem& fs) {
    VeskState state;
    OpenDefaultState(state, iniPath, fs);
    LoadReport report;
    LoadSettings(state, report);
    return state;
}

// A data home with its settings file and nothing else.
void SettingsOnly(const std::string& iniPath) {
    VeskState state = Open(iniPath, DefaultFileSystem());
    SetSettings(state, 1);
    SaveSettings(state);
}

struct Scenario {
    const char* name;
    Layout layout;
    std::function<void(const std::string& iniPath)> prepare;  // on the real disk
    std::function<void(const std::string& iniPath, FileSystem& fs, int round)> save;
};

const Scenario kScenarios[] = {
    {"settings with many starts",
     {"pimvesk", {}},
     [](const std::string& iniPath) {
         VeskState state = Open(iniPath, DefaultFileSystem());
         SetSettings(state, 1);
         SaveSettings(state);
         SaveSettings(state);  // the layout that saves keep from then on
     },
     [](const std::string& iniPath, FileSystem& fs, int round) {
         VeskState state = Open(iniPath, fs);
         SetSettings(state, round);
         SaveSettings(state);
     }},
    {"a month of memos",
     {"pimvesk", {{2024, 1}}},
     [](const std::string& iniPath) {
         VeskState state = Open(iniPath, DefaultFileSystem());
         state.ViewDate = EncodeDate(2024, 1, 1);
         state.Memos = MonthMemos(1);
         SaveMonthMemos(state);
     },
     [](const std::string& iniPath, FileSystem& fs, int round) {
         VeskState state = Open(iniPath, fs);
         state.ViewDate = EncodeDate(2024, 1, 1);
         LoadReport report;
         LoadMonthMemos(state, report);
         state.Memos = MonthMemos(round);
         SaveMonthMemos(state);
     }},
    {"the first save into a new data home",
     {"home/.local/share/pimvesk", {}},
     [](const std::string&) {},
     [](const std::string& iniPath, FileSystem& fs, int round) {
         VeskState state = Open(iniPath, fs);
         SetSettings(state, round);
         SaveSettings(state);
     }},
    {"the first memo into a new data folder",
     {"pimvesk", {{2024, 2}}},
     SettingsOnly,
     [](const std::string& iniPath, FileSystem& fs, int round) {
         VeskState state = Open(iniPath, fs);
         state.ViewDate = EncodeDate(2024, 2, 1);
         PutMemo(state, EncodeDate(2024, 2, 14), round % 5,
                 test::J("通院") + " " + std::string(40 + round, 'x'));
     }},
    {"a temperature into a new body folder",
     {"pimvesk", {}, {{2024, 3}}},
     SettingsOnly,
     [](const std::string& iniPath, FileSystem& fs, int round) {
         VeskState state = Open(iniPath, fs);
         BodyDay body;
         body.Temperature = TemperatureReading{3610 + round, Disturbance::kNone, {}};
         body.Medicine = round % 2 == 0;
         PutBodyDay(state, static_cast<int32_t>(EncodeDate(2024, 3, 1 + round % 3)), body);
     }},
};

struct Recorded {
    std::vector<Op> ops;
    Exploration exploration;
};

// Records `rounds` saves of the scenario, then explores every cut of them:
// each file must load as one of the contents it had between the saves.
Recorded Explored(const Scenario& scenario, bool fileSyncs, long rounds, const Cuts& cuts) {
    TempDir scratch;
    const std::string root = scratch.File("disk");
    std::filesystem::create_directories(root);
    const std::string iniPath = scenario.layout.IniPath(root);
    scenario.prepare(iniPath);
    const Tree before = ReadTree(root);
    std::vector<std::vector<std::string>> allowed = {LoadedAs(root, scenario.layout)};
    RecordingFileSystem fs(root, fileSyncs);
    for (long round = 0; round < rounds; ++round) {
        scenario.save(iniPath, fs, static_cast<int>(round));
        allowed.push_back(LoadedAs(root, scenario.layout));
    }

    const std::string probe = scratch.File("state");
    Recorded run{fs.Ops(), {}};
    run.exploration = Explore(before, run.ops, cuts, [&](const Tree& tree) {
        std::filesystem::remove_all(probe);
        WriteTree(tree, probe);
        const std::vector<std::string> loaded = LoadedAs(probe, scenario.layout);
        std::string why;
        for (size_t file = 0; file < loaded.size(); ++file) {
            bool known = false;
            for (const std::vector<std::string>& content : allowed) {
                known = known || content[file] == loaded[file];
            }
            if (!known) {
                why += (file == 0 ? std::string("the settings") : "a month") +
                       " load as neither content: " + loaded[file].substr(0, 120) + "; ";
            }
        }
        return why;
    });
    return run;
}

void Print(const char* what, const Scenario& scenario, const Recorded& run) {
    std::cout << "[power] " << what << scenario.name << ": operations=" << run.ops.size()
              << " states=" << run.exploration.states << " distinct=" << run.exploration.distinct
              << " bad=" << run.exploration.bad << std::endl;
}

class PowerLoss : public ::testing::TestWithParam<size_t> {};

TEST_P(PowerLoss, EveryCutLoadsAsTheOldOrTheNewContent) {
    const Scenario& scenario = kScenarios[GetParam()];
    const Cuts cuts{static_cast<size_t>(EnvNumber("PIMVESK_POWER_STEP", 0))};
    const Recorded run = Explored(scenario, true, EnvNumber("PIMVESK_POWER_ROUNDS", 1), cuts);
    Print("", scenario, run);
    ASSERT_FALSE(run.ops.empty());
    EXPECT_GT(run.exploration.distinct, 3);
    EXPECT_EQ(run.exploration.bad, 0);
    for (const std::string& example : run.exploration.examples) {
        ADD_FAILURE() << example;
    }
}

// The same saves with the fsync of the temporary file left out: a cut after
// the rename can then leave her file empty or cut short, and it must be seen.
TEST_P(PowerLoss, WithoutTheFsyncBeforeTheRenameBadStatesAreFound) {
    const Scenario& scenario = kScenarios[GetParam()];
    // One save: without fsyncs no write ever becomes durable, and the fates
    // of every write of several saves would multiply beyond counting.
    const Cuts cuts{static_cast<size_t>(EnvNumber("PIMVESK_POWER_STEP", 0))};
    const Recorded run = Explored(scenario, false, 1, cuts);
    Print("without the file fsync: ", scenario, run);
    EXPECT_GT(run.exploration.bad, 0);
    if (!run.exploration.examples.empty()) {
        std::cout << "[power]   for one: " << run.exploration.examples.front() << std::endl;
    }
}

std::string ScenarioName(const ::testing::TestParamInfo<size_t>& info) {
    static const char* const kNames[] = {"ManyStarts", "MonthOfMemos", "NewDataHome",
                                         "NewDataFolder", "NewBodyFolder"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Scenarios, PowerLoss, ::testing::Range<size_t>(0, std::size(kScenarios)),
                         ScenarioName);

}  // namespace
}  // namespace pimvesk::power
