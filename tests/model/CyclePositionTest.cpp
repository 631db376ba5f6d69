/*
 * Checks PositionInCycle against ComputeCycleStatistics. When the shown month is today's month or
 * an earlier one, its cycle day, next start and days to next must equal the statistics exactly.
 * When the shown month is later, it must name the first projected start that falls inside that
 * month, or none, while the cycle day stays today's. Dates are TDateTime serials around kToday.
 * The file also calls it with extreme stored dates and checks where IsProjectedDate starts to
 * hold.
 */
#include "model/CyclePosition.h"

#include <gtest/gtest.h>

#include "model/CycleStats.h"

namespace pimvesk {
namespace {

// 2026/12/13, a Sunday, and the days around it as serials.
constexpr TDateTime kToday = 46369;
// kDec1 is 12 days before kToday, so kToday is day 13 of a cycle started on kDec1. kJan1 is kDec1
// + 31.
constexpr TDateTime kDec1 = 46357;
constexpr TDateTime kJan1 = 46388;
constexpr TDateTime kJul1 = 46569;

TEST(PositionInCycle, TheStatisticsRulesForTodaysMonth) {
    struct Case {
        const char* what;
        std::vector<TDateTime> starts;
        int32_t average;
        TDateTime shown;
    };
    const Case cases[] = {
        {"no start", {}, 28, kToday},
        {"one start", {kDec1}, 29, kToday},
        {"many starts", {kDec1 - 58, kDec1 - 29, kDec1}, 29, kToday},
        {"the start today", {kToday - 28, kToday}, 28, kToday},
        {"projections passed", {kDec1 - 400}, 28, kToday},
        {"the last start ahead", {kToday - 30, kToday + 5}, 28, kToday},
        {"an average of 0", {kDec1}, 0, kToday},
        {"a negative average", {kDec1}, -3, kToday},
        {"an earlier month shown", {kDec1}, 29, kDec1 - 100},
    };
    for (const Case& c : cases) {
        // Only PositionInCycle takes the shown date; the statistics depend on today alone.
        const CyclePosition position = PositionInCycle(c.starts, c.average, kToday, c.shown);
        const CycleStatistics stats = ComputeCycleStatistics(c.starts, c.average, kToday);
        EXPECT_EQ(position.anyStart, !c.starts.empty()) << c.what;
        // A projection needs at least one start and a positive average; 0 and −3 give none.
        EXPECT_EQ(position.projects, !c.starts.empty() && c.average > 0) << c.what;
        EXPECT_EQ(position.cycleDay, stats.CycleDay) << c.what;
        EXPECT_EQ(position.nextStart, stats.NextStart) << c.what;
        EXPECT_EQ(position.daysToNext, stats.DaysToNext) << c.what;
        EXPECT_FALSE(position.laterMonth) << c.what;
    }
    // The example: day 13, the next start 12/30, 17 days on.
    const CyclePosition example = PositionInCycle({kDec1}, 29, kToday, kToday);
    // 46369 − 46357 = 12 days after the start, counted from 1, gives day 13. The next start is
    // 46357 + 29 = 46386, and 46386 − 46369 = 17.
    EXPECT_EQ(example.cycleDay, 13);
    EXPECT_EQ(example.nextStart, kDec1 + 29);
    EXPECT_EQ(example.daysToNext, 17);
}

TEST(PositionInCycle, ALaterMonthNamesItsFirstProjectedStart) {
    struct Case {
        const char* what;
        std::vector<TDateTime> starts;
        int32_t average;
        TDateTime shown;
        std::optional<TDateTime> next;
        int64_t year;
        unsigned month;
    };
    // For January, kDec1 + 29 = 46386 falls before kJan1 = 46388, so the first start inside it is
    // kDec1 + 58 = 46415, 46 days from today. With an average of 14, both kDec1 + 42 and kDec1 +
    // 56 fall in January, and the earlier one is expected.
    const Case cases[] = {
        {"January", {kDec1}, 29, kJan1 + 10, kDec1 + 58, 2027, 1},
        {"the first of two in the month", {kDec1}, 14, kJan1, kDec1 + 42, 2027, 1},
        // Every 35 days: 6/29, then 8/3.
        {"none falls in it", {kDec1}, 35, kJul1 + 10, std::nullopt, 2027, 7},
        // The first one after 2027/12/1 is 2028/12/1: a December, but not this one.
        {"a year on, the same month", {kDec1}, 731, kDec1 + 370, std::nullopt, 2027, 12},
        {"a recorded start ahead", {kDec1, kJan1 + 3}, 28, kJan1, kJan1 + 3, 2027, 1},
    };
    for (const Case& c : cases) {
        const CyclePosition position = PositionInCycle(c.starts, c.average, kToday, c.shown);
        EXPECT_TRUE(position.laterMonth) << c.what;
        EXPECT_EQ(position.nextStart, c.next) << c.what;
        if (c.next) {
            // Days to next are counted from today, not from the shown month.
            EXPECT_EQ(position.daysToNext, WholeDay(*c.next) - WholeDay(kToday)) << c.what;
        } else {
            EXPECT_FALSE(position.daysToNext.has_value()) << c.what;
        }
        EXPECT_EQ(position.shownYear, c.year) << c.what;
        EXPECT_EQ(position.shownMonth, c.month) << c.what;
        // Today's, whatever is shown; none while the last start lies ahead.
        EXPECT_EQ(position.cycleDay,
                  c.starts.back() <= kToday ? std::optional<int64_t>(13) : std::nullopt)
            << c.what;
    }
    // Confirms that kJul1 lies in month 7, so "none falls in it" really looks at July.
    EXPECT_EQ(CivilFromSerial(WholeDay(kJul1)).month, 7u);
}

TEST(PositionInCycle, NoOverflowOnTheWildestStoredDates) {
    // Uses starts far outside any calendar range and averages up to INT32_MAX. The only
    // requirement is that the call returns with anyStart set.
    for (const TDateTime start : {-9.2e18, 9.2e18, -693593.0, 2958465.0}) {
        for (const int32_t average : {1, 28, 2147483647}) {
            const CyclePosition position = PositionInCycle({start}, average, kToday, kToday + 40);
            EXPECT_TRUE(position.anyStart);
        }
    }
}

TEST(IsProjectedDate, FromTheFirstProjectedStartOn) {
    const std::vector<TDateTime> starts{kDec1 - 28, kDec1};
    // The recorded starts and the days of the last recorded cycle (kDec1 to kDec1 + 27) are not
    // projected; projection begins at kDec1 + 28.
    EXPECT_FALSE(IsProjectedDate(kDec1 - 28, starts, 28));
    EXPECT_FALSE(IsProjectedDate(kDec1 + 5, starts, 28));  // the last recorded cycle
    EXPECT_FALSE(IsProjectedDate(kDec1 + 27, starts, 28));
    EXPECT_TRUE(IsProjectedDate(kDec1 + 28, starts, 28));  // the first projected start
    EXPECT_TRUE(IsProjectedDate(kDec1 + 400, starts, 28));
    EXPECT_FALSE(IsProjectedDate(kDec1 + 400, starts, 0));  // nothing is projected ahead
    EXPECT_FALSE(IsProjectedDate(kDec1 + 400, starts, -5));
    EXPECT_FALSE(IsProjectedDate(kDec1, {}, 28));
    // Extreme values must still give a result, here true.
    EXPECT_TRUE(IsProjectedDate(9.2e18, {-9.2e18}, 2147483647));
}

}  // namespace
}  // namespace pimvesk
