// Her temperatures and signs in body/<year>_<month>.ini: written at once
// through the store, read leniently, never beside the memo files' sections.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/DateTime.h"
#include "platform/Error.h"
#include "store/BodyFiles.h"
#include "store/BodyStore.h"
#include "store/Leftovers.h"
#include "support/StateFixture.h"

namespace pimvesk {
namespace {

// Tests use the fixture's state, its directory dir and its counting file system fs; BodyFile asks
// the store itself for a month's path, so each test checks the file the store really uses.
class BodyStoreTest : public ::testing::Test, protected test::StateFixture {
protected:
    std::string BodyFile(int year, int month) const {
        return BodyMonthPath(state.IniPath, year, static_cast<unsigned>(month));
    }
};

// 2026-12-01.
const int32_t kDecember1 = static_cast<int32_t>(SerialFromCivil(2026, 12, 1));

// Every field set away from its default, so one round trip shows each key written and parsed: 3642
// hundredths become temp=36.42 and 6 * 60 + 45 minutes become time=06:45.
BodyDay EveryField() {
    BodyDay day;
    day.Temperature = TemperatureReading{3642, Disturbance::kShortSleep, 6 * 60 + 45};
    day.Bleed = Bleeding::kLight;
    day.Discharge = Mucus::kStretchy;
    day.Sex = Intercourse::kYes;
    day.LhTest = OvulationTest::kPositive;
    day.Medicine = true;
    day.Clinic = true;
    return day;
}

TEST_F(BodyStoreTest, ADayIsWrittenAtOnceInItsOwnMonthFileAndReadsBack) {
    PutBodyDay(state, kDecember1, EveryField());
    BodyDay reading;
    reading.Temperature = TemperatureReading{3605, Disturbance::kNone, std::nullopt};
    // A day with only a reading, to show that unset fields write no keys.
    PutBodyDay(state, kDecember1 + 1, reading);

    const std::string path = BodyFile(2026, 12);
    EXPECT_EQ(path, dir.File("body/2026_12.ini"));
    // One section per day, named by its day serial (46357 for kDecember1, 46358 for the next),
    // with CRLF line ends and only the keys that were set.
    EXPECT_EQ(test::ReadBytes(path),
              "[46357]\r\ntemp=36.42\r\ndisturbed=sleep\r\ntime=06:45\r\nbleeding=light\r\n"
              "mucus=stretchy\r\nsex=yes\r\nlh=positive\r\nmedicine=1\r\nclinic=1\r\n"
              "[46358]\r\ntemp=36.05\r\n");
    // The month file is 0600 and the body folder 0700.
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600));
    EXPECT_EQ(std::filesystem::status(dir.File("body")).permissions(),
              std::filesystem::perms(0700));
    // Her other files are not touched: no settings file, no memo folder.
    EXPECT_EQ(test::ListDirectory(dir.Path()), "body");
    // Each PutBodyDay replaced the file once: two puts, two replacements.
    EXPECT_EQ(fs.Replacements(), 2);

    VeskState fresh;
    // A fresh state on the same settings path, so the days are read back from disk and not from
    // the record in memory.
    OpenDefaultState(fresh, state.IniPath);
    LoadReport report;
    ReadBodyDays(fresh, kDecember1, kDecember1 + 30, report);
    EXPECT_TRUE(report.Empty()) << report.Text();
    EXPECT_EQ(BodyDayOf(fresh, kDecember1), EveryField());
    EXPECT_EQ(BodyDayOf(fresh, kDecember1 + 1), reading);
    EXPECT_TRUE(BodyDayOf(fresh, kDecember1 + 2).Empty());
}

TEST_F(BodyStoreTest, AChangedDayKeepsKeysItDoesNotKnowAndAnEmptyDayGoes) {
    const std::string path = BodyFile(2026, 12);
    // A comment line and a key the store does not know, which must survive a rewrite.
    test::WriteBytes(path,
                     "; her notes\r\n[46357]\r\ntemp=36.42\r\nlater=kept\r\nbleeding=heavy\r\n"
                     "[46358]\r\ntemp=36.50\r\nsex=no\r\n");
    LoadReport report;
    // The day is read first so that its unknown key is in the record when it is changed.
    ReadBodyDays(state, kDecember1, kDecember1, report);
    BodyDay first = BodyDayOf(state, kDecember1);
    first.Temperature.reset();
    first.Bleed.reset();
    PutBodyDay(state, kDecember1, first);
    PutBodyDay(state, kDecember1 + 1, BodyDay{});
    // The comment and later=kept stay in section 46357 once its known keys go, while 46358, left
    // with nothing, loses its whole section.
    EXPECT_EQ(test::ReadBytes(path), "; her notes\r\n[46357]\r\nlater=kept\r\n");
    EXPECT_TRUE(BodyDayOf(state, kDecember1).Empty());
    EXPECT_TRUE(BodyDayOf(state, kDecember1 + 1).Empty());

    // Recording the same again writes nothing.
    const int before = fs.Replacements();
    // An unchanged day produces no replacement of the file.
    PutBodyDay(state, kDecember1, first);
    EXPECT_EQ(fs.Replacements(), before);
}

TEST_F(BodyStoreTest, ABadValueIsReportedAndSkippedAndTheRestOfTheMonthLoads) {
    const std::string path = BodyFile(2026, 12);
    // Bad values in several sections, plus a section that is not a number and one of another
    // month's day.
    const std::string bytes =
        "[46357]\r\ntemp=abc\r\nbleeding=normal\r\n"                  // the reading goes
        "[46358]\r\ntemp=36.40\r\ndisturbed=party\r\ntime=25:00\r\n"  // left out, no time
        "[46359]\r\ntemp=43.50\r\nmucus=much\r\nlh=maybe\r\nmedicine=2\r\nclinic=1\r\n"
        "[46360]\r\ndisturbed=fever\r\nsex=yes\r\n"
        "[tomorrow]\r\ntemp=36.50\r\n"
        "[46388]\r\ntemp=36.70\r\n"  // 2027-01-01: not this file's month
        "[46361]\r\ntemp=36.55\r\n";
    test::WriteBytes(path, bytes);
    LoadReport report;
    ReadBodyDays(state, kDecember1, kDecember1 + 30, report);

    // Day one keeps bleeding=normal but loses its unreadable reading.
    BodyDay first;
    first.Bleed = Bleeding::kNormal;
    EXPECT_EQ(BodyDayOf(state, kDecember1), first);
    BodyDay second;
    // The unknown disturbance is read as kOther and reported; the impossible time is dropped, so
    // the reading has no time.
    second.Temperature = TemperatureReading{3640, Disturbance::kOther, std::nullopt};
    EXPECT_EQ(BodyDayOf(state, kDecember1 + 1), second);
    // 43.50 is refused and reported, as are lh=maybe and medicine=2, while mucus and clinic on the
    // same day load.
    BodyDay third;
    third.Discharge = Mucus::kMuch;
    third.Clinic = true;
    EXPECT_EQ(BodyDayOf(state, kDecember1 + 2), third);
    BodyDay fourth;
    fourth.Sex = Intercourse::kYes;
    EXPECT_EQ(BodyDayOf(state, kDecember1 + 3), fourth);
    EXPECT_EQ(BodyDayOf(state, kDecember1 + 4).Temperature->Hundredths, 3655);
    // Five days load, 46357 to 46361; the [tomorrow] and 2027 sections add none.
    EXPECT_EQ(state.Body.Days.size(), 5u);

    const std::vector<std::string> expected = {"[46357] temp=abc",
                                               "[46358] disturbed=party",
                                               "[46358] time=25:00",
                                               "[46359] temp=43.50",
                                               "[46359] lh=maybe",
                                               "[46359] medicine=2",
                                               "[46360] disturbed=fever",
                                               "[tomorrow]",
                                               "[46388]"};
    // One message per rejected key or section, in file order, each naming the section, the
    // offending text and the month file.
    ASSERT_EQ(report.Messages().size(), expected.size()) << report.Text();
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NE(report.Messages()[i].find(expected[i]), std::string::npos)
            << report.Messages()[i];
        EXPECT_NE(report.Messages()[i].find("2026_12.ini"), std::string::npos);
    }
    EXPECT_EQ(test::ReadBytes(path), bytes);  // a read writes nothing
}

TEST_F(BodyStoreTest, AFileThatCannotBeReadIsReportedAndNeverWrittenOver) {
    const std::string path = BodyFile(2026, 12);
    // The length is given because the bytes contain NULs, which would end a plain C string early.
    const std::string bytes(
        "\xFF\xFE[\0"
        "4\0",
        6);  // UTF-16
    test::WriteBytes(path, bytes);
    LoadReport report;
    ReadBodyDays(state, kDecember1, kDecember1, report);
    ASSERT_EQ(report.Messages().size(), 1u);
    EXPECT_NE(report.Text().find("2026_12.ini"), std::string::npos) << report.Text();

    // A month file that could not be read is refused for writing instead of being overwritten with
    // only the new day.
    EXPECT_THROW(PutBodyDay(state, kDecember1, EveryField()), Error);
    EXPECT_EQ(test::ReadBytes(path), bytes);
    // The failed put leaves the record in memory empty too.
    EXPECT_TRUE(BodyDayOf(state, kDecember1).Empty());
}

TEST_F(BodyStoreTest, AFailedWriteChangesNeitherTheFileNorTheRecord) {
    BodyDay before;
    before.Temperature = TemperatureReading{3630, Disturbance::kNone, std::nullopt};
    PutBodyDay(state, kDecember1, before);
    const std::string bytes = test::ReadBytes(BodyFile(2026, 12));
    // Counts are reset so that the injected failure lands on the put below and not on the one
    // above.
    fs.ResetCounts();
    // The rename that would replace the file fails with ENOSPC.
    fs.FailAt(test::FaultyFileSystem::kRename, 1, ENOSPC);
    EXPECT_THROW(PutBodyDay(state, kDecember1, EveryField()), Error);
    EXPECT_EQ(test::ReadBytes(BodyFile(2026, 12)), bytes);
    // The record still holds the old day, not the one whose write failed.
    EXPECT_EQ(BodyDayOf(state, kDecember1), before);
}

TEST_F(BodyStoreTest, OnlyTheMonthsAskedForAreReadAndAllOfThemOnRequest) {
    // One day on the 10th of each month of 2025: twelve files.
    for (int month = 1; month <= 12; ++month) {
        BodyDay day;
        day.Medicine = true;
        PutBodyDay(state, static_cast<int32_t>(SerialFromCivil(2025, month, 10)), day);
    }
    // A file in the body folder that is not named as a month, which must be neither read nor
    // reported.
    test::WriteBytes(dir.File("body/notes.txt"), "not a month");
    VeskState fresh;
    OpenDefaultState(fresh, state.IniPath);
    LoadReport report;
    // March 31 to April 1 spans two months, so exactly those two files are read and one day comes
    // from each.
    ReadBodyDays(fresh, static_cast<int32_t>(SerialFromCivil(2025, 3, 31)),
                 static_cast<int32_t>(SerialFromCivil(2025, 4, 1)), report);
    EXPECT_EQ(fresh.Body.MonthsRead.size(), 2u);
    EXPECT_EQ(fresh.Body.Days.size(), 2u);
    ReadAllBodyDays(fresh, report);
    EXPECT_TRUE(fresh.Body.AllRead);
    EXPECT_EQ(fresh.Body.Days.size(), 12u);
    EXPECT_TRUE(report.Empty()) << report.Text();

    // A span of centuries reads the files there are, not a file a month.
    VeskState far;
    OpenDefaultState(far, state.IniPath);
    // The span reaches back centuries, yet only the twelve existing files are read.
    ReadBodyDays(far, static_cast<int32_t>(SerialFromCivil(1000, 1, 1)),
                 static_cast<int32_t>(SerialFromCivil(2025, 12, 31)), report);
    EXPECT_EQ(far.Body.MonthsRead.size(), 12u);
    EXPECT_EQ(far.Body.Days.size(), 12u);

    // Forgetting clears the days and the all-read flag, so later reads go back to the files.
    ForgetBodyDays(fresh);
    EXPECT_TRUE(fresh.Body.Days.empty());
    EXPECT_FALSE(fresh.Body.AllRead);
}

TEST_F(BodyStoreTest, LeftoversOfACutSaveInTheBodyFolderAreSwept) {
    PutBodyDay(state, kDecember1, EveryField());
    // A leftover temporary of a month file, as a cut save would leave it.
    test::WriteBytes(dir.File("body/.2026_12.ini.Ab12Cd.tmp"), "[46357]\r\ntemp=3");
    // A temporary of a name that is not a month file, which must be kept.
    test::WriteBytes(dir.File("body/.other.txt.Ab12Cd.tmp"), "not ours");
    EXPECT_EQ(RemoveLeftoverTemporaries(fs, state.IniPath),
              (std::vector<std::string>{dir.File("body/.2026_12.ini.Ab12Cd.tmp")}));
    // Only the month file's temporary was removed; the listing is sorted by name.
    EXPECT_EQ(test::ListDirectory(dir.File("body")), ".other.txt.Ab12Cd.tmp 2026_12.ini");
}

}  // namespace
}  // namespace pimvesk
