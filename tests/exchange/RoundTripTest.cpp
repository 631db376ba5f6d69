// A backup brought into an empty home gives the same data, and exported again
// the same document; the spreadsheet brings back the same starts and memos.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HomeFixture.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "store/BodyStore.h"
#include "store/Memos.h"
#include "store/Settings.h"

namespace pimvesk {
namespace {

using test::HomeFixture;
using test::J;
using test::WriteBytes;

// A home as the window leaves it: saved by the store's own routines, with a
// key of "extra" from a later version and a memo byte that does not decode.
void WriteRichHome(const HomeFixture& home) {
    VeskState state;
    OpenDefaultState(state, home.Ini());
    state.FixedAverage = true;
    state.AverageDays = 30;
    state.PeriodDays = 5;
    state.OvulationDay = 15;
    state.BackColor = 0x123456;
    state.CategoryNames = {J("日記"), J("通院"), J("体温"), J("予定"), J("その他")};
    state.CategoryColors[4] = 0x010203;
    state.Extra.Marks = true;
    state.Extra.RemindDays = 4;
    state.Periods = {35994, 36022, 36050, 36079};
    SaveSettings(state);
    state.IniFile->WriteText("extra", "later", "kept");
    PutMemo(state, 36022, 1, J("婦人科 10:30, \"予約\""));
    PutMemo(state, 36023, 4, "");
    PutMemo(state, 36100, 0, "bad \x82 byte");
    PutMemo(state, 36500, 2, J("翌年"));
    BodyDay full;
    full.Temperature = TemperatureReading{3642, Disturbance::kTimeShift, 6 * 60 + 5};
    full.Bleed = Bleeding::kIrregular;
    full.Discharge = Mucus::kLittle;
    full.Sex = Intercourse::kNo;
    full.LhTest = OvulationTest::kNegative;
    full.Medicine = true;
    full.Clinic = true;
    PutBodyDay(state, 36022, full);
    BodyDay reading;
    reading.Temperature = TemperatureReading{3605, Disturbance::kNone, {}};
    PutBodyDay(state, 36023, reading);
    PutBodyDay(state, 36501, reading);
}

nlohmann::json WithoutStamp(const std::string& path) {
    auto document = nlohmann::json::parse(test::ReadBytes(path));
    document.erase("exported");
    return document;
}

TEST(RoundTrip, TheBackupIntoAnEmptyHomeGivesTheSameFilesAndDocument) {
    HomeFixture first;
    WriteRichHome(first);
    test::TempDir out;
    LoadReport warnings;
    ExportHome(first.Files(), out.File("backup.json"), warnings);
    EXPECT_TRUE(warnings.Empty());

    HomeFixture second;
    VeskState state;
    second.Open(state);
    const ImportPlan plan = PrepareImport(out.File("backup.json"), state);
    ASSERT_TRUE(plan.Settings);
    EXPECT_EQ(plan.NewStarts.size(), 4u);
    EXPECT_EQ(plan.NewMemos.size(), 4u);
    EXPECT_EQ(plan.NewReadings, 3u);
    EXPECT_EQ(plan.NewSigns, 6u);
    ApplyImport(plan, state);

    // The same files, byte for byte: what the store writes for the same data.
    for (const std::string& name :
         {std::string("PIMVESK.ini"), std::string("data/1998_8.pim"),
          std::string("data/1998_11.pim"), std::string("data/1999_12.pim"),
          std::string("body/1998_8.ini"), std::string("body/1999_12.ini")}) {
        EXPECT_EQ(test::ReadBytes(second.dir.File(name)), test::ReadBytes(first.dir.File(name)))
            << name;
    }
    EXPECT_EQ(test::ListDirectory(second.dir.File("data")),
              test::ListDirectory(first.dir.File("data")));
    EXPECT_EQ(test::ListDirectory(second.dir.File("body")),
              test::ListDirectory(first.dir.File("body")));
    // Every file and folder, with its mode: nothing more, nothing less.
    const auto tree = [](const HomeFixture& home) {
        std::string snapshot = test::Snapshot(home.dir.Path());
        for (size_t at; (at = snapshot.find(home.dir.Path())) != std::string::npos;) {
            snapshot.erase(at, home.dir.Path().size());
        }
        return snapshot;
    };
    EXPECT_EQ(tree(second), tree(first));

    ExportHome(second.Files(), out.File("again.json"), warnings);
    EXPECT_EQ(WithoutStamp(out.File("again.json")), WithoutStamp(out.File("backup.json")));
}

TEST(RoundTrip, TheSpreadsheetBringsBackTheSameStartsAndMemos) {
    HomeFixture first;
    WriteRichHome(first);
    test::TempDir out;
    LoadReport warnings;
    ExportHome(first.Files(), out.File("sheet.csv"), warnings);

    HomeFixture second;
    VeskState state;
    second.Open(state);
    const ImportPlan plan = PrepareImport(out.File("sheet.csv"), state);
    EXPECT_FALSE(plan.Settings);
    ApplyImport(plan, state);

    // The one text that does not decode cannot travel through a spreadsheet:
    // it is reported and left out; everything else comes back the same.
    ASSERT_EQ(plan.Skipped.size(), 1u);
    EXPECT_NE(plan.Skipped[0].find("1998/11/01"), std::string::npos) << plan.Skipped[0];
    const Holdings a = ReadHome(first.Files(), warnings);
    const Holdings b = ReadHome(second.Files(), warnings);
    EXPECT_EQ(b.Starts, a.Starts);
    std::vector<MemoRecord> expected;
    for (const MemoRecord& memo : a.Memos) {
        if (memo.Day != 36100) {
            expected.push_back(memo);
        }
    }
    EXPECT_EQ(b.Memos, expected);
    EXPECT_EQ(b.Body, a.Body);
}

TEST(RoundTrip, AVersionOneBackupStillReads) {
    test::TempDir out;
    WriteBytes(out.File("old.json"),
               R"({"format": "pimvesk-backup", "version": 1, "exported": "2024-05-01T00:00:00Z",
                   "settings": null, "starts": ["1998-08-15"],
                   "memos": [{"date": "1998-08-16", "category": 1, "text": "通院"}]})");
    HomeFixture home;
    VeskState state;
    home.Open(state);
    const ImportPlan plan = PrepareImport(out.File("old.json"), state);
    EXPECT_EQ(plan.NewStarts.size(), 1u);
    EXPECT_EQ(plan.NewMemos.size(), 1u);
    EXPECT_TRUE(plan.NewBody.empty());
}

}  // namespace
}  // namespace pimvesk
