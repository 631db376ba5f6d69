// Automatic backups: written only after a change, kept by the rule, private
// to her; and a restore that replaces her data with a backup's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "HomeFixture.h"
#include "exchange/Backups.h"
#include "exchange/Import.h"
#include "store/BodyStore.h"
#include "store/Memos.h"
#include "store/Settings.h"

namespace pimvesk {
namespace {

using test::HomeFixture;
using test::J;
using test::WriteBytes;

BackupEntry At(int year, int month, int day, int hour = 12) {
    BackupEntry entry;
    entry.Year = year;
    entry.Month = month;
    entry.Day = day;
    entry.Hour = hour;
    char name[64];
    std::snprintf(name, sizeof name, "pimvesk-%04d%02d%02d-%02d0000.json", year, month, day, hour);
    entry.Name = name;
    return entry;
}

std::vector<std::string> Names(const std::vector<BackupEntry>& entries) {
    std::vector<std::string> names;
    for (const BackupEntry& entry : entries) {
        names.push_back(entry.Name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Backups, KeepTheLastTenAndTheNewestOfEachOfTheLastTwelveMonths) {
    // Today is 2024-06-20. Twelve backups this month, two a month before,
    // one in June 2023 (13 months ago) and one from 2022.
    std::vector<BackupEntry> backups;
    for (int day = 1; day <= 12; ++day) {
        backups.push_back(At(2024, 6, day));
    }
    for (int month = 1; month <= 5; ++month) {
        backups.push_back(At(2024, month, 3));
        backups.push_back(At(2024, month, 20));
    }
    backups.push_back(At(2023, 7, 1));
    backups.push_back(At(2023, 7, 9));
    backups.push_back(At(2023, 6, 30));
    backups.push_back(At(2022, 1, 1));

    const auto removed = Names(BackupsToRemove(backups, 2024, 6));
    // Kept: June 3..12 (the last ten; the newest of June among them), the
    // 20th of January to May, 2023-07-09 (July 2023 is the 12th month).
    const std::vector<std::string> expected =
        Names({At(2024, 6, 1), At(2024, 6, 2), At(2024, 1, 3), At(2024, 2, 3), At(2024, 3, 3),
               At(2024, 4, 3), At(2024, 5, 3), At(2023, 7, 1), At(2023, 6, 30), At(2022, 1, 1)});
    EXPECT_EQ(removed, expected);

    // Fewer than eleven: nothing goes, however old.
    EXPECT_TRUE(BackupsToRemove({At(2001, 1, 1), At(2002, 2, 2)}, 2024, 6).empty());

    // One made before a replace or an import never goes, nor counts among the ten.
    for (BackupReason reason : {BackupReason::kImport, BackupReason::kReplace}) {
        std::vector<BackupEntry> withKept = backups;
        BackupEntry kept = At(2022, 1, 2);
        kept.Reason = reason;
        withKept.push_back(kept);
        withKept.push_back(At(2024, 6, 12, 13));
        withKept.back().Reason = reason;
        EXPECT_EQ(Names(BackupsToRemove(withKept, 2024, 6)), expected);
    }
}

TEST(Backups, TheNameSaysWhatEachWasMadeBefore) {
    test::TempDir dir;
    const std::string folder = dir.Path() + "/";
    struct Case {
        const char* name;
        bool listed;
        BackupReason reason;
        int serial;
    };
    const Case cases[] = {
        {"pimvesk-20240620-120000.json", true, BackupReason::kClose, 0},
        {"pimvesk-20240620-120000-2.json", true, BackupReason::kClose, 2},
        {"pimvesk-20240620-120001-before-import.json", true, BackupReason::kImport, 0},
        {"pimvesk-20240620-120001-3-before-replace.json", true, BackupReason::kReplace, 3},
        {"pimvesk-20240620-120000-before-close.json", false, BackupReason::kClose, 0},
        {"pimvesk-20240620-120000-1.json", false, BackupReason::kClose, 0},
        {"pimvesk-20240620-120000-before-import-2.json", false, BackupReason::kClose, 0},
        {"pimvesk-20240620-120000.json.before-import", false, BackupReason::kClose, 0},
    };
    for (const Case& c : cases) {
        WriteBytes(folder + c.name, "{}");
    }
    const std::vector<BackupEntry> listed = ListBackups(folder);
    for (const Case& c : cases) {
        const auto found = std::find_if(listed.begin(), listed.end(),
                                        [&c](const BackupEntry& e) { return e.Name == c.name; });
        EXPECT_EQ(found != listed.end(), c.listed) << c.name;
        if (found != listed.end()) {
            EXPECT_EQ(found->Reason, c.reason) << c.name;
            EXPECT_EQ(found->Serial, c.serial) << c.name;
        }
    }
}

TEST(Backups, WrittenOnlyWhenTheDataChangedPrivateToHer) {
    HomeFixture home;
    const std::string folder = BackupsFolderOf(home.Ini());
    EXPECT_EQ(BackUpHome(home.Files(), folder, 1700000000), "") << "an empty home has nothing";

    // The first close of a new home writes the settings with every default:
    // still nothing of hers to keep.
    VeskState state;
    home.Open(state);
    SaveSettings(state);
    EXPECT_EQ(BackUpHome(home.Files(), folder, 1700000000), "") << "only the defaults";
    EXPECT_FALSE(test::Exists(folder));

    state.Periods = {36022};
    SaveSettings(state);
    const std::string first = BackUpHome(home.Files(), folder, 1700000000);
    ASSERT_FALSE(first.empty());
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(first.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Nothing changed: no new backup, however much later.
    EXPECT_EQ(BackUpHome(home.Files(), folder, 1700090000), "");
    PutMemo(state, 36022, 0, J("頭痛"));
    const std::string second = BackUpHome(home.Files(), folder, 1700000000);  // same second
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second, first);
    const auto listed = ListBackups(folder);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].Path, second);  // newest first
    const auto document = nlohmann::json::parse(test::ReadBytes(second));
    EXPECT_EQ(document["memos"][0]["text"], "頭痛");
}

// A backup cut off by a kill leaves its temporary file: the next backup
// sweeps those of our own pattern, and nothing else.
TEST(Backups, TemporaryFilesLeftByAKillAreSwept) {
    HomeFixture home;
    const std::string folder = BackupsFolderOf(home.Ini());
    WriteBytes(folder + "pimvesk-20231114-221320.json", "{}");
    WriteBytes(folder + "pimvesk-20231114-221320.json.Ab12Cd", "{\"format\"");
    WriteBytes(folder + "pimvesk-20231115-080000-2.json.x9Y8z7", "");
    WriteBytes(folder + "notes.json.Ab12Cd", "hers");
    WriteBytes(folder + "pimvesk-20231114-221320.json.bak", "hers");
    EXPECT_EQ(BackUpHome(home.Files(), folder, 1700000000), "");  // nothing of hers to back up
    EXPECT_EQ(test::ListDirectory(folder),
              "notes.json.Ab12Cd pimvesk-20231114-221320.json pimvesk-20231114-221320.json.bak");
}

TEST(Backups, ReplacingHerDataWithABackup) {
    HomeFixture home;
    VeskState state;
    home.Open(state);
    state.Periods = {36022};
    state.CategoryNames[0] = J("日記");
    SaveSettings(state);
    PutMemo(state, 36022, 0, J("八月"));
    BodyDay august;
    august.Temperature = TemperatureReading{3642, Disturbance::kNone, {}};
    august.Bleed = Bleeding::kHeavy;
    PutBodyDay(state, 36022, august);
    const std::string folder = BackupsFolderOf(home.Ini());
    const std::string saved = BackUpHome(home.Files(), folder, 1700000000);

    // Then she deletes the start and the memo by mistake and adds others.
    state.Periods = {36100};
    state.CategoryNames[0] = J("別名");
    SaveSettings(state);
    DeleteMemo(state, 36022);
    PutMemo(state, 36130, 1, J("十一月"));
    WriteBytes(home.dir.File("data/1998_9.pim"), "[036040]\r\nmemo=hand-edited\r\n");
    PutBodyDay(state, 36022, BodyDay{});
    BodyDay october;
    october.Medicine = true;
    PutBodyDay(state, 36080, october);

    VeskState current;
    home.Open(current);
    const auto written = ReplaceHome(ReadSource(saved), current);
    EXPECT_FALSE(written.empty());
    LoadReport warnings;
    const Holdings after = ReadHome(home.Files(), warnings);
    EXPECT_EQ(after.Starts, (std::vector<int32_t>{36022}));
    EXPECT_EQ(after.Memos, (std::vector<MemoRecord>{{36022, 0, J("八月")}}));
    EXPECT_EQ(after.Settings->CategoryNames[0], J("日記"));
    EXPECT_EQ(test::ListDirectory(home.dir.File("data")), "1998_8.pim");
    EXPECT_EQ(after.Body, (BodyDays{{36022, august}}));
    EXPECT_EQ(test::ListDirectory(home.dir.File("body")), "1998_8.ini");
}

TEST(Backups, AHomeWithOnlyATemperatureIsBackedUp) {
    HomeFixture home;
    VeskState state;
    home.Open(state);
    BodyDay day;
    day.Temperature = TemperatureReading{3650, Disturbance::kNone, {}};
    PutBodyDay(state, 36022, day);
    const std::string saved = BackUpHome(home.Files(), BackupsFolderOf(home.Ini()), 1700000000);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(nlohmann::json::parse(test::ReadBytes(saved))["body"][0]["temperature"], 36.5);
}

}  // namespace
}  // namespace pimvesk
