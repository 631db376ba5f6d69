/*
 * Tests that loading and saving the settings INI file keeps every value, key order and unknown
 * key, and never damages the stored file. The tests run against the fixture's `state` and its file
 * system `fs`. Each test writes raw bytes to state.IniPath with Store, then loads them through
 * LoadSettings or one of its parts. It then checks the fields of state or the messages of the
 * LoadReport, saves with SaveSettings, and reads the bytes back with Stored. Text passed through J
 * is turned into CP932 first, so the expected bytes are in that encoding. fs can fail a chosen
 * call of one operation, and it counts the renames that replaced the file.
 */
#include "store/Settings.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/Error.h"
#include "support/StateFixture.h"
#include "support/StoredSettings.h"

namespace pimvesk {
namespace {

using test::J;
using test::ReadBytes;
using test::WriteBytes;

class SettingsTest : public ::testing::Test, protected test::StateFixture {
protected:
    // The messages LoadSettings adds go into a fresh report, so Empty() means this load reported
    // nothing.
    LoadReport LoadAll() {
        LoadReport report;
        LoadSettings(state, report);
        return report;
    }
    // WriteBytes writes with an ofstream, not through fs, so Store neither counts as a call nor
    // meets an injected fault.
    void Store(const std::string& bytes) { WriteBytes(state.IniPath, bytes); }
    std::string Stored() { return ReadBytes(state.IniPath); }
};

TEST_F(SettingsTest, FirstSaveLaysOutEveryKeyInOrder) {
    EXPECT_TRUE(LoadAll().Empty());
    EXPECT_EQ(state.OvulationDay, 14);
    EXPECT_EQ(state.PeriodDays, 6);
    EXPECT_FALSE(state.FixedAverage);
    EXPECT_EQ(state.AverageDays, 28);
    EXPECT_TRUE(state.Periods.empty());
    // The starts are given newest first; the expected bytes show them written in ascending order.
    state.Periods = {36022, 35994};
    SaveSettings(state);
    const std::string expected =
        J("[option]\r\nsetaverage=0\r\naverageday=28\r\nperiod=6\r\novuave=14\r\n"
          "[date]\r\n0=35994\r\n1=36022\r\ncount=2\r\n"
          "[color]\r\nback=16777215\r\nperiod=10653819\r\ndanger=11050975\r\ndate=0\r\n"
          "saturday=12854854\r\nholiday=4597444\r\n"
          "[memo]\r\ncat1=メモ1\r\ncat1col=8421631\r\ncat2=メモ2\r\ncat2col=8454143\r\n"
          "cat3=メモ3\r\ncat3col=8454016\r\ncat4=メモ4\r\ncat4col=16777088\r\n"
          "cat5=メモ5\r\ncat5col=12615935\r\n"
          "[extra]\r\nmarks=0\r\nremind=0\r\nreminddays=2\r\ndiscreet=0\r\nholidays=1\r\n"
          "width=482\r\nheight=356\r\nmaximized=0\r\n");
    EXPECT_EQ(Stored(), expected);
    // The first save replaced the file once.
    EXPECT_EQ(fs.Replacements(), 1);
    // The second save rewrites the starts after the count, as the removal of
    // the old keys leaves them; from then on a save that changes nothing
    // touches no file.
    SaveSettings(state);
    EXPECT_EQ(fs.Replacements(), 2);
    EXPECT_NE(Stored().find("[date]\r\ncount=2\r\n0=35994\r\n1=36022\r\n"), std::string::npos);
    SaveSettings(state);
    SaveSettings(state);
    EXPECT_EQ(fs.Replacements(), 2);
}

// A value that is not a number (ovuave=abc) or is empty (period=) keeps its default and is not
// reported. Any nonzero setaverage reads as true, and a negative averageday is kept as it stands.
// The flag is written back as 1, not as the 2 that was read.
TEST_F(SettingsTest, OptionsReadLeniently) {
    Store("[option]\r\novuave=abc\r\nperiod=\r\nsetaverage=2\r\naverageday=-30\r\n");
    EXPECT_TRUE(LoadAll().Empty());
    EXPECT_EQ(state.OvulationDay, 14);
    EXPECT_EQ(state.PeriodDays, 6);
    EXPECT_TRUE(state.FixedAverage);
    EXPECT_EQ(state.AverageDays, -30);
    SaveSettings(state);
    EXPECT_NE(Stored().find("setaverage=1\r\n"), std::string::npos);
    EXPECT_NE(Stored().find("period=6\r\n"), std::string::npos);
}

// One case for the [date] section: its name labels failures, and `saved` is the text between
// "[date]\r\n" and the next section.
struct StartsCase {
    const char* name;
    std::string date;  // the [date] section's lines
    std::vector<TDateTime> loaded;
    std::string saved;  // the [date] section after a save of what was loaded
};

// Only keys 0 to count-1 are read: gaps are skipped and the order of the keys is kept, while the
// save writes the starts in ascending order. For example, with count=5, the keys 0, 1 and 3 give
// {1, 2, 3}, while 5=9 and 7=8 are never read and stay in place. The save removes the keys it read
// and appends count, then 0=1, 1=2 and 2=3. Only plain decimal keys count: "00" and "+1" stay in
// the file, while " 2 = 7 " reads as key 2. A negative count loads nothing, and a huge count loads
// just the keys that are present.
TEST_F(SettingsTest, PeriodStartsLoadAndSaveAsTheKeyLoopWould) {
    const StartsCase cases[] = {
        {"gap in the keys",
         "0=35994\r\n2=36022\r\ncount=3\r\n",
         {35994, 36022},
         "count=2\r\n0=35994\r\n1=36022\r\n"},
        {"zero kept, negative skipped",
         "count=3\r\n0=0\r\n1=-1\r\n2=x\r\n",
         {0},
         "count=1\r\n0=0\r\n"},
        {"out of order",
         "0=36022\r\n1=35994\r\ncount=2\r\n",
         {36022, 35994},
         "count=2\r\n0=35994\r\n1=36022\r\n"},
        {"keys at or past the count stay",
         "0=1\r\n1=2\r\n3=3\r\n5=9\r\n7=8\r\ncount=5\r\n",
         {1, 2, 3},
         "5=9\r\n7=8\r\ncount=3\r\n0=1\r\n1=2\r\n2=3\r\n"},
        {"only canonical keys count",
         "00=5\r\n+1=6\r\n 2 = 7 \r\ncount=3\r\n",
         {7},
         "00=5\r\n+1=6\r\ncount=1\r\n0=7\r\n"},
        {"same day twice",
         "0=36022\r\n1=36022\r\ncount=2\r\n",
         {36022, 36022},
         "count=2\r\n0=36022\r\n1=36022\r\n"},
        {"huge count",
         "count=2147483647\r\n0=36022\r\n1=35994\r\n",
         {36022, 35994},
         "count=2\r\n0=35994\r\n1=36022\r\n"},
        {"negative count", "count=-1\r\n0=36022\r\n", {}, "count=0\r\n0=36022\r\n"},
    };
    for (const StartsCase& c : cases) {
        Store("[date]\r\n" + c.date);
        // Cleared so that each case starts from an empty list of starts.
        state.Periods.clear();
        LoadReport report;
        LoadPeriodStarts(state, report);
        EXPECT_EQ(state.Periods, c.loaded) << c.name;
        SaveSettings(state);
        const std::string stored = Stored();
        // The 8 is the length of "[date]\r\n". The slice ends at the '[' of the section the save
        // writes next.
        const size_t begin = stored.find("[date]\r\n") + 8;
        EXPECT_EQ(stored.substr(begin, stored.find('[', begin) - begin), c.saved) << c.name;
    }
}

// A colour that is not an integer is reported and keeps its default. A negative colour is kept,
// and "$FF" reads as hexadecimal 255. cat2col=1x is reported in the same way and keeps 0x80FFFF.
// So exactly two messages come in reading order, colours before memos, and the [date] section
// still loads.
TEST_F(SettingsTest, ABadColourIsReportedAndEverythingElseLoads) {
    Store(
        J("[color]\r\nback=abc\r\nperiod=-5\r\ndanger=$FF\r\n"
          "[memo]\r\ncat1=仕事\r\ncat2col=1x\r\ncat3col=255\r\n"
          "[date]\r\ncount=1\r\n0=36022\r\n"));
    const LoadReport report = LoadAll();
    ASSERT_EQ(report.Messages().size(), 2u);
    EXPECT_NE(report.Messages()[0].find("'abc' は整数ではありません"), std::string::npos);
    EXPECT_NE(report.Messages()[1].find("'1x' は整数ではありません"), std::string::npos);
    EXPECT_EQ(state.BackColor, 0xFFFFFF);  // kept
    EXPECT_EQ(state.PeriodColor, -5);
    EXPECT_EQ(state.DangerColor, 255);
    EXPECT_EQ(state.CategoryNames[0], J("仕事"));
    EXPECT_EQ(state.CategoryColors[1], 0x80FFFF);
    EXPECT_EQ(state.CategoryColors[2], 255);
    EXPECT_EQ(state.Periods, std::vector<TDateTime>{36022});
}

TEST_F(SettingsTest, CategoryNamesComeBackAsWritten) {
    // The names test blanks at both ends, quotes, a long value, an empty name and a name ending in
    // ']'.
    state.CategoryNames = {J(" 通院 "), "\"quoted\"", std::string(2000, 'x'), "", J("ゾ]")};
    SaveSettings(state);
    // A fresh VeskState reads the same path through fs, so the names come from the file and not
    // from memory.
    VeskState loaded;
    loaded.IniFile = std::make_unique<TIniFile>(state.IniPath, fs);
    // Defaults are set before loading, so that an empty stored name falls back to its default.
    SetDefaultCategories(loaded);
    LoadReport report;
    LoadCategories(loaded, report);
    EXPECT_EQ(loaded.CategoryNames[0], J(" 通院 "));
    EXPECT_EQ(loaded.CategoryNames[1], "\"quoted\"");
    EXPECT_EQ(loaded.CategoryNames[2], std::string(2000, 'x'));
    EXPECT_EQ(loaded.CategoryNames[3], J("メモ4"));  // an emptied name comes back as its default
    EXPECT_EQ(loaded.CategoryNames[4], J("ゾ]"));
}

struct ExtraCase {
    const char* name;
    std::string stored;  // the section "extra" as the file holds it
    // The fields in declaration order are Marks, Remind, RemindDays, Discreet, Holidays,
    // WindowWidth, WindowHeight and Maximized. Any field not listed takes its ExtraSettings
    // default, which is why "no section" expects Holidays on, a width of 482 and a height of 356.
    ExtraSettings loaded;
};

// RemindDays is clamped to 1..7 (99 gives 7, -3 gives 1), and a value that is not a number gives
// 2. Any nonzero flag is true. The width never drops below 482, and the height is capped at 16384.
// Unlike bad colours, bad values here leave the report empty.
TEST_F(SettingsTest, ExtraSettingsLoadWithTheirDefaultsAndRanges) {
    const ExtraCase cases[] = {
        {"no section", "", {false, false, 2}},
        {"all set", "[extra]\r\nmarks=1\r\nremind=1\r\nreminddays=7\r\n", {true, true, 7}},
        {"flags as numbers", "[extra]\r\nmarks=2\r\nremind=0\r\n", {true, false, 2}},
        {"too many days", "[extra]\r\nreminddays=99\r\n", {false, false, 7}},
        {"too few days", "[extra]\r\nreminddays=-3\r\n", {false, false, 1}},
        {"not numbers", "[extra]\r\nmarks=yes\r\nreminddays=abc\r\n", {false, false, 2}},
        {"discreet, holidays off",
         "[extra]\r\ndiscreet=1\r\nholidays=0\r\n",
         {false, false, 2, true, false}},
        {"holidays kept on by a bad value", "[extra]\r\nholidays=no\r\n", {false, false, 2}},
        {"a window size",
         "[extra]\r\nwidth=1000\r\nheight=700\r\nmaximized=1\r\n",
         {false, false, 2, false, true, 1000, 700, true}},
        {"never below the design nor absurdly large",
         "[extra]\r\nwidth=100\r\nheight=99999999\r\n",
         {false, false, 2, false, true, 482, 16384}},
    };
    for (const ExtraCase& c : cases) {
        Store(c.stored);
        // Reset so that one case's values cannot carry into the next.
        state.Extra = {};
        EXPECT_TRUE(LoadAll().Empty()) << c.name;
        EXPECT_EQ(state.Extra.Marks, c.loaded.Marks) << c.name;
        EXPECT_EQ(state.Extra.Remind, c.loaded.Remind) << c.name;
        EXPECT_EQ(state.Extra.RemindDays, c.loaded.RemindDays) << c.name;
        EXPECT_EQ(state.Extra.Discreet, c.loaded.Discreet) << c.name;
        EXPECT_EQ(state.Extra.Holidays, c.loaded.Holidays) << c.name;
        EXPECT_EQ(state.Extra.WindowWidth, c.loaded.WindowWidth) << c.name;
        EXPECT_EQ(state.Extra.WindowHeight, c.loaded.WindowHeight) << c.name;
        EXPECT_EQ(state.Extra.Maximized, c.loaded.Maximized) << c.name;
    }
}

TEST_F(SettingsTest, ExtraSettingsSaveAfterTheOtherSectionsAndKeepUnknownKeys) {
    // A later version's key, and the section placed first by hand.
    Store("[extra]\r\nfuture=abc\r\nremind=1\r\n[date]\r\ncount=0\r\n");
    LoadAll();
    state.Extra.Marks = true;
    state.Extra.RemindDays = 5;
    state.Extra.Discreet = true;
    state.Extra.Holidays = false;
    SaveSettings(state);
    const std::string stored = Stored();
    // Keys already in the section keep their place, unknown keys such as future are kept, and the
    // missing keys are appended after them.
    EXPECT_EQ(stored.substr(0, stored.find("[date]")),
              "[extra]\r\nfuture=abc\r\nremind=1\r\nmarks=1\r\nreminddays=5\r\ndiscreet=1\r\n"
              "holidays=0\r\nwidth=482\r\nheight=356\r\nmaximized=0\r\n");
    EXPECT_EQ(test::Stored(state.IniPath, "extra", "future"), "abc");
    EXPECT_EQ(test::Stored(state.IniPath, "extra", "marks"), "1");
    EXPECT_EQ(test::Stored(state.IniPath, "extra", "reminddays"), "5");

    // In a new file the section comes last.
    Store("");
    SaveSettings(state);
    const std::string fresh = Stored();
    EXPECT_LT(fresh.find("[memo]"), fresh.find("[extra]"));
    EXPECT_EQ(fresh.substr(fresh.find("[extra]")),
              "[extra]\r\nmarks=1\r\nremind=1\r\nreminddays=5\r\ndiscreet=1\r\nholidays=0\r\n"
              "width=482\r\nheight=356\r\nmaximized=0\r\n");
}

TEST_F(SettingsTest, AFailedSaveLeavesTheOldFileByteForByte) {
    Store("[date]\r\n0=35994\r\n1=36022\r\ncount=2\r\n");
    LoadAll();
    state.Periods.push_back(36050);
    // The first rename through fs fails with ENOSPC, so the save throws before the new file
    // replaces the old one.
    fs.FailAt(test::FaultyFileSystem::kRename, 1, ENOSPC);
    EXPECT_THROW(SaveSettings(state), Error);
    EXPECT_EQ(Stored(), "[date]\r\n0=35994\r\n1=36022\r\ncount=2\r\n");
    fs.Heal();
    SaveSettings(state);
    // Once the fault is healed, the next save writes all three starts, with the new one last.
    EXPECT_NE(Stored().find("[date]\r\ncount=3\r\n0=35994\r\n1=36022\r\n2=36050\r\n"),
              std::string::npos);
}

// A read fault for a moment after the load (a network home's EIO or ESTALE)
// fails the save it meets, with its cause; the next save, at the close say,
// lands once the fault has cleared.
TEST_F(SettingsTest, APassingReadFaultAfterTheLoadFailsOnlyThatSave) {
    struct Case {
        const char* name;
        test::FaultyFileSystem::Op op;
        int error;
        std::string cause;
    };
    const Case cases[] = {
        {"stat EIO", test::FaultyFileSystem::kStat, EIO, "（入出力エラーです）"},
        {"stat ESTALE", test::FaultyFileSystem::kStat, ESTALE, "（エラー番号 116）"},
        {"read EIO", test::FaultyFileSystem::kRead, EIO, "（入出力エラーです）"},
    };
    for (const Case& c : cases) {
        Store("[option]\r\novuave=20\r\n[date]\r\ncount=1\r\n0=35994\r\n");
        const std::string path = state.IniPath;
        // The state is rebuilt and reopened on the same path, so the load that follows is a fresh
        // one through fs.
        state = VeskState();
        OpenDefaultState(state, path, fs);
        ASSERT_TRUE(LoadAll().Empty()) << c.name;
        // Another program touches the file, so that the next look reads it.
        Store("[option]\r\novuave=20\r\n[date]\r\ncount=1\r\n0=35994\r\n\r\n");
        state.Periods.push_back(36022);
        // Only the very next call of that operation fails; the one after it succeeds.
        fs.FailAt(c.op, fs.Calls(c.op) + 1, c.error);
        try {
            SaveSettings(state);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Error& error) {
            // The message names the path, and the cause follows it in parentheses.
            EXPECT_EQ(error.what(), state.IniPath + " に書き込めません" + c.cause) << c.name;
        }
        EXPECT_EQ(Stored(), "[option]\r\novuave=20\r\n[date]\r\ncount=1\r\n0=35994\r\n\r\n")
            << c.name;
        fs.Heal();
        EXPECT_NO_THROW(SaveSettings(state)) << c.name;
        EXPECT_NE(Stored().find("0=35994\r\n1=36022\r\n"), std::string::npos) << c.name;
        // The value loaded before the fault, ovuave=20, survives the save that lands later.
        EXPECT_NE(Stored().find("ovuave=20\r\n"), std::string::npos) << c.name;
    }
}

TEST_F(SettingsTest, AnUnreadableFileIsReportedAndNeverSavedOver) {
    Store("[option]\r\novuave=20\r\n");
    // Every read from the first one onward fails with EACCES, until Heal.
    fs.FailFrom(test::FaultyFileSystem::kRead, 1, EACCES);
    const LoadReport report = LoadAll();
    ASSERT_FALSE(report.Empty());
    EXPECT_EQ(report.Messages()[0], state.IniPath + " を読み込めません（権限がありません）");
    EXPECT_EQ(state.OvulationDay, 14);
    // Because the file was never loaded, any save refuses to run, even after it becomes readable
    // again.
    EXPECT_THROW(SaveSettings(state), Error);
    // Readable again later in the session: still no save over what was never loaded.
    fs.Heal();
    EXPECT_THROW(SaveSettings(state), Error);
    EXPECT_EQ(Stored(), "[option]\r\novuave=20\r\n");
}

}  // namespace
}  // namespace pimvesk
