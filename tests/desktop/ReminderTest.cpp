/*
 * Tests the reminder decision and its day file. CheckReminder classifies a state for a given day
 * from the latest start, the average, the on flag, the days of notice and the day last shown.
 * ReminderNotice builds the notice text, and RecordReminderDay and LastReminderDay write and read
 * the shown day in a file named reminded under a state folder. Each Fixture has its own temporary
 * folder, so no record carries over between cases.
 */
#include "desktop/Reminder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TestFiles.h"

namespace pimvesk {
namespace {

using test::TempDir;

// 2026/12/12, a Saturday.
constexpr TDateTime kToday = 46368;

// Sets only the starts, the average, the on flag and the days of notice; every other field keeps
// VeskState's default.
struct Fixture {
    TempDir dir;
    VeskState state;
    // Not created here; RecordReminderDay makes it when it first writes.
    std::string StateHome() const { return dir.Path() + "/state/pimvesk/"; }

    explicit Fixture(std::vector<TDateTime> starts, bool on = true, int32_t days = 2,
                     int32_t average = 28) {
        state.Periods = std::move(starts);
        state.AverageDays = average;
        state.Extra.Remind = on;
        state.Extra.RemindDays = days;
    }
};

TEST(CheckReminder, DueOnlyWhenOnNearAndNotShownToday) {
    struct Case {
        const char* what;
        std::vector<TDateTime> starts;
        bool on;
        int32_t days;
        int32_t average;
        ReminderState state;
        int32_t daysLeft;
    };
    // daysLeft is the latest start plus the average minus today: kToday - 26 + 28 gives 2, which
    // is due with 2 days of notice, while kToday - 25 gives 3, not yet. Off and no-projection
    // cases report 0. In the unsorted case, the later start comes first in the list and still
    // decides.
    const Case cases[] = {
        {"two days before", {kToday - 26}, true, 2, 28, ReminderState::kDue, 2},
        {"on the day", {kToday - 28}, true, 2, 28, ReminderState::kDue, 0},
        {"a week before with 7", {kToday - 21}, true, 7, 28, ReminderState::kDue, 7},
        {"three days before with 2", {kToday - 25}, true, 2, 28, ReminderState::kNotYet, 3},
        {"off", {kToday - 26}, false, 2, 28, ReminderState::kOff, 0},
        {"no start", {}, true, 2, 28, ReminderState::kNoProjection, 0},
        {"an average of 0", {kToday - 26}, true, 2, 0, ReminderState::kNoProjection, 0},
        {"the last start unsorted",
         {kToday - 26, kToday - 60},
         true,
         2,
         28,
         ReminderState::kDue,
         2},
    };
    for (const Case& c : cases) {
        Fixture f(c.starts, c.on, c.days, c.average);
        const ReminderCheck check = CheckReminder(f.state, kToday, f.StateHome());
        EXPECT_EQ(check.state, c.state) << c.what;
        EXPECT_EQ(check.daysLeft, c.daysLeft) << c.what;
    }
}

TEST(CheckReminder, OnceADay) {
    Fixture f({kToday - 27});
    // A day recorded yesterday leaves today due; one recorded today gives kShownToday; the next
    // day is due again.
    RecordReminderDay(f.StateHome(), kToday - 1);  // yesterday's does not count today
    EXPECT_EQ(CheckReminder(f.state, kToday, f.StateHome()).state, ReminderState::kDue);
    RecordReminderDay(f.StateHome(), kToday);
    EXPECT_EQ(CheckReminder(f.state, kToday, f.StateHome()).state, ReminderState::kShownToday);
    EXPECT_EQ(CheckReminder(f.state, kToday + 1, f.StateHome()).state, ReminderState::kDue);
}

TEST(ReminderNotice, SaysHowManyDaysAndTheDate) {
    Notice notice = ReminderNotice(kToday + 2, 2);
    EXPECT_EQ(notice.summary, "生理予定日まで あと 2 日");
    EXPECT_EQ(notice.body, "生理予定日は 2026/12/14（月）です。");
    // On the day itself, the summary uses its own wording instead of a count of 0.
    notice = ReminderNotice(kToday, 0);
    EXPECT_EQ(notice.summary, "今日は生理予定日です");
    EXPECT_EQ(notice.body, "生理予定日は 2026/12/12（土）です。");
}

// Discreet: the same rule decides, and the notice tells nothing of a period.
TEST(CheckReminder, DiscreetSaysOnlyThatThereIsSomething) {
    // Each daysAgo is checked twice, with and without Discreet; state, days left and next start
    // must agree.
    for (const int32_t daysAgo : {26, 28, 25}) {  // due in 2, due today, not yet
        Fixture plain({kToday - daysAgo});
        Fixture discreet({kToday - daysAgo});
        discreet.state.Extra.Discreet = true;
        const ReminderCheck open = CheckReminder(plain.state, kToday, plain.StateHome());
        const ReminderCheck quiet = CheckReminder(discreet.state, kToday, discreet.StateHome());
        EXPECT_EQ(quiet.state, open.state) << daysAgo;
        EXPECT_EQ(quiet.daysLeft, open.daysLeft) << daysAgo;
        EXPECT_EQ(quiet.nextStart, open.nextStart) << daysAgo;
        if (quiet.state == ReminderState::kDue) {
            EXPECT_EQ(quiet.notice.summary, "PimVesk");
            EXPECT_EQ(quiet.notice.body, "お知らせがあります");
            // Only the plain summary must contain the word that the discreet one leaves out.
            EXPECT_TRUE(open.notice.summary.contains("生理"));
        }
    }
}

TEST(ReminderDay, KeptPrivatelyAndReadBack) {
    TempDir dir;
    const std::string home = dir.Path() + "/state/pimvesk/";
    // No file yet reads as no day.
    EXPECT_FALSE(LastReminderDay(home));
    RecordReminderDay(home, kToday);
    // Written as yyyy-mm-dd followed by a newline.
    EXPECT_EQ(test::ReadBytes(home + "reminded"), "2026-12-12\n");
    struct stat info {};
    ASSERT_EQ(::stat((home + "reminded").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(LastReminderDay(home), kToday);

    // An empty file, a non-date, month 13 and February 30 each read as no day, not as an error or
    // a date rolled over.
    for (const char* bad : {"", "yesterday\n", "2026-13-01\n", "2026-02-30\n"}) {
        test::WriteBytes(home + "reminded", bad);
        EXPECT_FALSE(LastReminderDay(home)) << bad;
    }
}

// The state file holds one date: a few bytes are read, whatever its size (a
// sparse file of two terabytes here).
TEST(ReminderDay, OnlyTheFirstFewBytesAreRead) {
    TempDir dir;
    const std::string home = dir.Path() + "/";
    test::WriteBytes(home + "reminded", "2026-12-12\n");
    // The file is extended to 2^41 bytes by a hole after the date's eleven bytes, so the date
    // still reads back while the size is huge.
    ASSERT_EQ(::truncate((home + "reminded").c_str(), off_t{1} << 41), 0);
    EXPECT_EQ(LastReminderDay(home), kToday);
}

}  // namespace
}  // namespace pimvesk
