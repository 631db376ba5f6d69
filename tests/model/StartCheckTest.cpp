/*
 * Tests CheckNewStart. It judges a day about to be recorded as a cycle start against the stored
 * starts and today. It reports whether that day is already recorded and whether it is after today.
 * When the nearest stored start is fewer than 15 days away, it also gives that start and the
 * distance. Any() is true when at least one of these holds.
 */
#include "model/StartCheck.h"

#include <gtest/gtest.h>

namespace pimvesk {
namespace {

constexpr TDateTime kToday = 46369;  // 2026/12/13

TEST(CheckNewStart, EachReasonToAskFirst) {
    // Three stored starts, at 100, 60 and 2 days before today.
    const std::vector<TDateTime> starts{kToday - 100, kToday - 60, kToday - 2};
    struct Case {
        const char* what;
        TDateTime day;
        bool recorded;
        bool afterToday;
        std::optional<TDateTime> near;
        int64_t apart;
    };
    // For example, kToday-86 is 14 days after kToday-100 and 26 before kToday-60, so it is flagged
    // with kToday-100 at 14 apart. kToday-85 is 15 days after, which is not flagged.
    const Case cases[] = {
        {"20 days from both neighbours", kToday - 80, false, false, std::nullopt, 0},
        {"exactly 15 days after one", kToday - 85, false, false, std::nullopt, 0},
        {"14 days after one", kToday - 86, false, false, kToday - 100, 14},
        {"10 days before one", kToday - 70, false, false, kToday - 60, 10},
        {"before the first start", kToday - 110, false, false, kToday - 100, 10},
        {"recorded", kToday - 60, true, false, std::nullopt, 0},
        {"today, two days after the last", kToday, false, false, kToday - 2, 2},
        {"tomorrow, three days after the last", kToday + 1, false, true, kToday - 2, 3},
        {"after today, far from every start", kToday + 40, false, true, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const StartConcerns concerns = CheckNewStart(starts, c.day, kToday);
        EXPECT_EQ(concerns.recorded, c.recorded) << c.what;
        EXPECT_EQ(concerns.afterToday, c.afterToday) << c.what;
        // For a day already recorded, nearStart is not checked.
        if (!c.recorded) {
            EXPECT_EQ(concerns.nearStart, c.near) << c.what;
        }
        if (c.near) {
            // daysApart is checked only where a near start is expected.
            EXPECT_EQ(concerns.daysApart, c.apart) << c.what;
        }
        EXPECT_EQ(concerns.Any(), c.recorded || c.afterToday || c.near.has_value()) << c.what;
    }
}

TEST(CheckNewStart, NoStartsAndTheWildestDates) {
    EXPECT_FALSE(CheckNewStart({}, kToday, kToday).Any());
    EXPECT_TRUE(CheckNewStart({}, kToday + 1, kToday).afterToday);
    // Starts of ±9.2e18 are so far from day 0 that neither matches it nor counts as near.
    const StartConcerns far = CheckNewStart({-9.2e18, 9.2e18}, 0, kToday);
    EXPECT_FALSE(far.recorded);
    EXPECT_FALSE(far.nearStart.has_value());
    // A start recorded twice is still one reason, not two.
    const StartConcerns twice = CheckNewStart({kToday - 5, kToday - 5}, kToday - 5, kToday);
    EXPECT_TRUE(twice.recorded);
}

}  // namespace
}  // namespace pimvesk
