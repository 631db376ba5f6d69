/*
 * Table tests for ComputeCycleStatistics. Cycle lengths are the gaps between consecutive starts.
 * The figures are kept in tenths of a day with halves rounded up: the mean, the median (the mean
 * of the middle two for an even count), the extremes, the sample standard deviation and a recent
 * mean of the last six. A second table checks today's cycle day and the next projected start, and
 * that NextStartOnOrAfter agrees with it. A brute-force loop checks that same function against
 * ProjectedStart.
 */
#include "model/CycleStats.h"

#include <gtest/gtest.h>

#include <numeric>

#include "model/Cycle.h"

namespace pimvesk {
namespace {

// Starts given by their gaps, the first on day 40000 (2009-07-06).
std::vector<TDateTime> StartsWithGaps(std::initializer_list<int32_t> gaps) {
    // Each start is the previous one plus its gap, so {28, 29} gives 40000, 40028, 40057.
    std::vector<TDateTime> starts{40000};
    for (int32_t gap : gaps) {
        starts.push_back(starts.back() + gap);
    }
    return starts;
}

using Tenths = std::optional<int64_t>;

// Tenths of a day for the mean, the median, the deviation and the recent mean.
struct Figures {
    Tenths mean;
    Tenths median;
    std::optional<int32_t> shortest;
    std::optional<int32_t> longest;
    Tenths deviation;
    Tenths recent;
};

struct StatsCase {
    const char* name;
    std::vector<TDateTime> starts;
    std::vector<int32_t> lengths;
    Figures figures;
};

TEST(CycleStatistics, FiguresOfTheCompletedCycles) {
    constexpr std::nullopt_t none = std::nullopt;
    // Odd count {28, 29, 31}: mean 88 / 3 = 29.33 → 293. The squared differences sum to 4.67,
    // divided by n − 1 = 2 that is 2.33, and its root 1.53 → 15; dividing by n would give 12, so
    // one cycle has no deviation. Recent mean: five cycles give none, while seven give (5 × 28 +
    // 29) / 6 = 28.17 → 282. The largest gaps give a mean of 21474836470 tenths, beyond int32,
    // which is why Tenths holds int64.
    const StatsCase cases[] = {
        {"no start", {}, {}, {none, none, none, none, none, none}},
        {"one start", {40000}, {}, {none, none, none, none, none, none}},
        {"one cycle: no deviation", StartsWithGaps({29}), {29}, {290, 290, 29, 29, none, none}},
        {"odd count", StartsWithGaps({28, 29, 31}), {28, 29, 31}, {293, 290, 28, 31, 15, none}},
        {"even count: the median between the middle two",
         StartsWithGaps({31, 27, 30, 28}),
         {31, 27, 30, 28},
         {290, 290, 27, 31, 18, none}},
        {"two: the median is their mean",
         StartsWithGaps({27, 28}),
         {27, 28},
         {275, 275, 27, 28, 7, none}},
        {"a mean of 28.25 rounds up",
         StartsWithGaps({28, 28, 28, 29}),
         {28, 28, 28, 29},
         {283, 280, 28, 29, 5, none}},
        {"a start recorded twice is a cycle of 0",
         {40000, 40000, 40028},
         {0, 28},
         {140, 140, 0, 28, 198, none}},
        {"five cycles: no recent mean",
         StartsWithGaps({28, 28, 28, 28, 28}),
         std::vector<int32_t>(5, 28),
         {280, 280, 28, 28, 0, none}},
        {"the recent mean takes the last six",
         StartsWithGaps({40, 28, 28, 28, 28, 28, 29}),
         {40, 28, 28, 28, 28, 28, 29},
         {299, 280, 28, 40, 45, 282}},
        {"gaps of the largest stored days do not overflow",
         {0, 2147483647.0, 4294967294.0},
         {2147483647, 2147483647},
         {21474836470, 21474836470, 2147483647, 2147483647, 0, none}},
    };
    for (const StatsCase& c : cases) {
        // Lengths are checked along with every figure, so a duplicate start is kept as a cycle of
        // 0.
        const CycleStatistics stats = ComputeCycleStatistics(c.starts, 28, 40000);
        EXPECT_EQ(stats.Lengths, c.lengths) << c.name;
        EXPECT_EQ(stats.MeanTenths, c.figures.mean) << c.name;
        EXPECT_EQ(stats.MedianTenths, c.figures.median) << c.name;
        EXPECT_EQ(stats.Shortest, c.figures.shortest) << c.name;
        EXPECT_EQ(stats.Longest, c.figures.longest) << c.name;
        EXPECT_EQ(stats.DeviationTenths, c.figures.deviation) << c.name;
        EXPECT_EQ(stats.RecentMeanTenths, c.figures.recent) << c.name;
    }
}

struct TodayCase {
    const char* name;
    std::vector<TDateTime> starts;
    int32_t average;
    TDateTime today;
    std::optional<int64_t> cycleDay;
    std::optional<TDateTime> next;
    std::optional<int64_t> daysToNext;
};

TEST(CycleStatistics, TodayInTheCycleAndTheNextProjectedStart) {
    // Past several projections: 40000 + 4 × 28 = 40112 is the first not before 40100, 12 days
    // away, and 100 days after the start is day 101. Far beyond: 2958464 / 28 rounds up to 105660
    // steps, and 1 + 2958480 = 2958481. A start on today counts as the next start, 0 days away.
    const TodayCase cases[] = {
        {"no start", {}, 28, 40000, {}, {}, {}},
        {"today is the start", {40000}, 28, 40000, 1, 40000, 0},
        {"the day after", {40000}, 28, 40001, 2, 40028, 27},
        {"the last day of the cycle", {40000}, 28, 40027, 28, 40028, 1},
        {"exactly two averages on", {39900, 40000}, 28, 40056, 57, 40056, 0},
        {"past several projections", {40000}, 28, 40100, 101, 40112, 12},
        {"the last start lies ahead", {39972, 40000}, 28, 39990, {}, 40000, 10},
        {"an average of 0", {40000}, 0, 40010, 11, {}, {}},
        {"a negative average", {40000}, -28, 40010, 11, {}, {}},
        {"an average of one day", {40000}, 1, 40010, 11, 40010, 0},
        {"the largest average", {40000}, 2147483647, 40001, 2, 2147523647.0, 2147483646},
        {"today far beyond the last start", {1}, 28, 2958465, 2958465, 2958481, 16},
    };
    for (const TodayCase& c : cases) {
        const CycleStatistics stats = ComputeCycleStatistics(c.starts, c.average, c.today);
        EXPECT_EQ(stats.CycleDay, c.cycleDay) << c.name;
        EXPECT_EQ(stats.NextStart, c.next) << c.name;
        EXPECT_EQ(stats.DaysToNext, c.daysToNext) << c.name;
        // Must match NextStart, including no value for an average of 0 or less.
        EXPECT_EQ(NextStartOnOrAfter(c.starts, c.average, c.today), c.next) << c.name;
    }
}

TEST(CycleStatistics, TheNextProjectedStartIsTheFirstOfTheListedProjectionsNotBeforeToday) {
    // The projections the Details page lists: last + k * average.
    const std::vector<TDateTime> starts{40000};
    // Every average here is at least 1, so the k loop ends. Days 39990–40200 cover today before
    // the start, where k = 0 answers, and many cycles after it.
    for (int32_t average : {1, 5, 27, 28, 35}) {
        for (TDateTime today = 39990; today <= 40200; ++today) {
            std::optional<TDateTime> first;
            for (int32_t k = 0; !first; ++k) {
                const TDateTime projected = ProjectedStart(starts.back(), average, k);
                if (projected >= today) {
                    first = projected;
                }
            }
            EXPECT_EQ(NextStartOnOrAfter(starts, average, today), first)
                << "average " << average << " today " << today;
        }
    }
}

TEST(CycleLengths, GapsInOrder) {
    EXPECT_TRUE(CycleLengths({}).empty());
    EXPECT_TRUE(CycleLengths({40000}).empty());
    // A duplicate start gives a gap of 0; it is not dropped.
    EXPECT_EQ(CycleLengths({40000, 40028, 40028, 40060}), (std::vector<int32_t>{28, 0, 32}));
}

}  // namespace
}  // namespace pimvesk
