/*
 * Table tests for NextStartOnOrAfter and StartDueWithin. NextStartOnOrAfter projects the last
 * recorded start forward by whole multiples of an average cycle length to the first day on or
 * after today. StartDueWithin reports that projected start, and how many days away it is, when it
 * falls within a chosen number of days. The cases cover no starts, non-positive averages, the
 * largest int32 average and stored serials far from today, where a result must still exist and not
 * lie before today.
 */
#include "model/Reminder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pimvesk {
namespace {

// 2026/12/12 as a serial.
constexpr TDateTime kToday = 46368;

TEST(NextStartOnOrAfter, TheFirstProjectedStartThatReachesToday) {
    struct Case {
        const char* what;
        std::vector<TDateTime> starts;
        int32_t average;
        std::optional<TDateTime> next;
    };
    // Worked cases: "one cycle on was yesterday" gives today-29+28 = today-1, which is before
    // today, so one more cycle gives today+27. For "many cycles on", 283 = 28*10+3, so ten cycles
    // reach today-3 and an eleventh reaches today+25.
    const Case cases[] = {
        {"no start", {}, 28, std::nullopt},
        {"an average of 0", {kToday - 3}, 0, std::nullopt},
        {"a negative average", {kToday - 3}, -28, std::nullopt},
        {"the last start today", {kToday - 28, kToday}, 28, kToday},
        {"the last start ahead", {kToday + 5}, 28, kToday + 5},
        {"one cycle on lands today", {kToday - 28}, 28, kToday},
        {"one cycle on is ahead", {kToday - 26}, 28, kToday + 2},
        {"one cycle on was yesterday", {kToday - 29}, 28, kToday + 27},
        {"many cycles on", {kToday - 28 * 10 - 3}, 28, kToday + 25},
        {"the last start counts", {kToday - 100, kToday - 20}, 30, kToday + 10},
        {"an average of one day", {kToday - 500}, 1, kToday},
        {"an average larger than any gap", {kToday - 1}, 2147483647, kToday - 1 + 2147483647.0},
        {"a start stored from the year 1", {-693593}, 28, kToday + 23},  // 739,961 = 28k - 23
    };
    // The optionals are compared whole, so an empty result where a day is expected fails, and the
    // reverse fails too.
    for (const Case& c : cases) {
        EXPECT_EQ(NextStartOnOrAfter(c.starts, c.average, kToday), c.next) << c.what;
    }
}

TEST(NextStartOnOrAfter, NoOverflowOnTheWildestStoredDates) {
    const double huge = std::numeric_limits<double>::max();
    // Starts of ±max double, NaN and ±9.2e18 with the largest average must still yield a start,
    // and it must not be before today.
    for (TDateTime start : {-huge, huge, std::nan(""), -9.2e18, 9.2e18}) {
        const auto next = NextStartOnOrAfter({start}, 2147483647, kToday);
        ASSERT_TRUE(next.has_value()) << start;
        EXPECT_GE(*next, kToday) << start;
    }
    // And from a today as wild as the start.
    EXPECT_TRUE(NextStartOnOrAfter({-9.2e18}, 1, 9.2e18).has_value());
}

TEST(StartDueWithin, AtMostTheChosenNumberOfDaysAway) {
    struct Case {
        TDateTime last;
        int32_t daysBefore;
        std::optional<int32_t> daysLeft;
    };
    // Cycles are 28 days. The window includes daysBefore itself, so a start exactly daysBefore
    // days away counts, and one a day further does not.
    const Case cases[] = {
        {kToday - 28, 2, 0},             // due today
        {kToday - 27, 2, 1},             // tomorrow
        {kToday - 26, 2, 2},             // the last day of the window
        {kToday - 25, 2, std::nullopt},  // one day too early
        {kToday - 21, 7, 7},             // a week before, with 7
        {kToday - 20, 7, std::nullopt},  // eight days
        {kToday - 29, 7, std::nullopt},  // just passed: the next is 27 days away
        {kToday - 29 - 24, 7, 3},        // two cycles on
    };
    for (const Case& c : cases) {
        const auto due = StartDueWithin({c.last}, 28, kToday, c.daysBefore);
        ASSERT_EQ(due.has_value(), c.daysLeft.has_value()) << kToday - c.last;
        if (due) {
            EXPECT_EQ(due->daysLeft, *c.daysLeft) << kToday - c.last;
            // The reported start is always today plus the days left.
            EXPECT_EQ(due->start, kToday + *c.daysLeft);
        }
    }
    // With no start, or with an average of 0, nothing is due.
    EXPECT_FALSE(StartDueWithin({}, 28, kToday, 7));
    EXPECT_FALSE(StartDueWithin({kToday - 26}, 0, kToday, 7));
}

}  // namespace
}  // namespace pimvesk
