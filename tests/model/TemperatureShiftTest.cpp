// The symptothermal temperature rules, case by case: each rule, each
// exception, the exceptions never combined, a candidate dropped for a later
// one, too few readings, disturbed readings and gaps, and the rounding.
#include "model/TemperatureShift.h"

#include <gtest/gtest.h>

namespace pimvesk {
namespace {

// Six low readings whose highest, rounded, is 36.40: the cover line of a
// candidate right after them.
const std::vector<int32_t> kLow = {3630, 3620, 3640, 3635, 3625, 3630};

// The first appended reading is day 7, and the six readings before it round to a highest of 3640,
// the cover line.
std::vector<int32_t> Then(std::initializer_list<int32_t> more) {
    std::vector<int32_t> all = kLow;
    all.insert(all.end(), more);
    return all;
}

// Readings on consecutive days from day 1.
std::vector<ValidReading> Daily(const std::vector<int32_t>& temperatures) {
    // Day numbers start at 1, so reading i is day i+1; the test relies on this when it checks
    // FirstHigh against FirstHighDay-1.
    std::vector<ValidReading> readings;
    for (size_t i = 0; i < temperatures.size(); ++i) {
        readings.push_back({static_cast<int32_t>(i + 1), temperatures[i]});
    }
    return readings;
}

struct Expected {
    int32_t firstHighDay;
    int32_t completeDay;
    int32_t coverLine;
    ShiftRule rule;
};

struct ShiftCase {
    const char* name;
    std::vector<int32_t> temperatures;
    std::optional<Expected> shift;
};

TEST(TemperatureShift, TheRulesOnDailyReadings) {
    using enum ShiftRule;
    // Worked case: day 7 reads 3650, above 3640, so it is a candidate. Day 9 reads 3660, which is
    // 20 above, so the shift completes on day 9. In "a candidate dropped", days 8 and 9 fall
    // below. Day 10 reads 3660, and its six predecessors (days 4–9) give a cover line of 3650. Day
    // 12 reads 3680, which is 30 above, so the shift completes there.
    const ShiftCase cases[] = {
        {"regular: two more above, the third higher 0.20 above the cover line",
         Then({3650, 3655, 3660}), Expected{7, 9, 3640, kRegular}},
        {"regular: the first after need not be 0.20 above", Then({3645, 3645, 3660}),
         Expected{7, 9, 3640, kRegular}},
        {"regular holds though the fourth falls back", Then({3650, 3655, 3660, 3600}),
         Expected{7, 9, 3640, kRegular}},
        {"first exception: the third higher only 0.15 above, a fourth above it",
         Then({3650, 3655, 3655, 3645}), Expected{7, 10, 3640, kFirstException}},
        {"first exception fails when the fourth is back at the cover line",
         Then({3650, 3655, 3655, 3640}), std::nullopt},
        {"second exception: the first after at the cover line is ignored",
         Then({3650, 3640, 3660, 3660}), Expected{7, 10, 3640, kSecondException}},
        {"second exception: the second after below it is ignored", Then({3650, 3660, 3630, 3665}),
         Expected{7, 10, 3640, kSecondException}},
        {"second exception needs 0.20 on the third after", Then({3650, 3640, 3660, 3655}),
         std::nullopt},
        {"second exception: two of the next two low is not one", Then({3650, 3640, 3635, 3700}),
         std::nullopt},
        {"the exceptions are never combined: one low and no 0.20 step",
         Then({3650, 3660, 3640, 3655, 3655}), std::nullopt},
        {"a candidate dropped and a later one taken", Then({3650, 3635, 3635, 3660, 3670, 3680}),
         Expected{10, 12, 3650, kRegular}},
        {"the first shift found is the cycle's",
         Then({3650, 3655, 3660, 3600, 3600, 3600, 3600, 3600, 3600, 3700, 3710, 3720}),
         Expected{7, 9, 3640, kRegular}},
        {"a candidate needs six readings before it",
         {3630, 3620, 3640, 3635, 3625, 3680, 3690, 3700},
         std::nullopt},
        {"fewer than six readings in all", {3630, 3620, 3640, 3635, 3625}, std::nullopt},
        {"no reading", {}, std::nullopt},
        {"equal to the cover line is no candidate", Then({3640, 3640, 3640}), std::nullopt},
        {"regular needs two readings after the candidate", Then({3650, 3690}), std::nullopt},
        {"the first exception needs three after it", Then({3650, 3655, 3655}), std::nullopt},
        {"the second exception needs three after it", Then({3650, 3630, 3690}), std::nullopt},
        {"36.42 counts as 36.40: no candidate above a cover line of 36.40",
         Then({3642, 3660, 3665, 3670}), Expected{8, 10, 3640, kRegular}},
        {"36.43 counts as 36.45: a candidate, and 36.61 as 36.60 makes the 0.20",
         {3630, 3620, 3642, 3635, 3625, 3630, 3643, 3650, 3661},
         Expected{7, 9, 3640, kRegular}},
        {"36.44 counts as 36.45: no candidate above a cover line of 36.45 (36.43)",
         {3630, 3620, 3643, 3635, 3625, 3630, 3644, 3670, 3680, 3690},
         Expected{8, 10, 3645, kRegular}},
    };
    for (const ShiftCase& c : cases) {
        const auto shift = FindTemperatureShift(Daily(c.temperatures));
        // ASSERT stops the case when presence differs, so the fields below are read only from a
        // found shift.
        ASSERT_EQ(shift.has_value(), c.shift.has_value()) << c.name;
        if (!shift) {
            continue;
        }
        EXPECT_EQ(shift->FirstHighDay, c.shift->firstHighDay) << c.name;
        EXPECT_EQ(shift->CompleteDay, c.shift->completeDay) << c.name;
        EXPECT_EQ(shift->CoverLine, c.shift->coverLine) << c.name;
        EXPECT_EQ(shift->Rule, c.shift->rule) << c.name;
        // FirstHigh is the index into the readings, which for daily readings from day 1 is the day
        // minus one.
        EXPECT_EQ(shift->FirstHigh, static_cast<size_t>(c.shift->firstHighDay - 1)) << c.name;
    }
}

TEST(TemperatureShift, RoundsToTheNearestTwentiethInWholeHundredths) {
    // Values go to the nearest multiple of 5 hundredths: endings 1–2 go down, 3–4 go up, 6–7 go
    // down to 5 and 8–9 go up. For example, 3699 becomes 3700.
    const std::pair<int32_t, int32_t> cases[] = {{3640, 3640}, {3641, 3640}, {3642, 3640},
                                                 {3643, 3645}, {3644, 3645}, {3645, 3645},
                                                 {3647, 3645}, {3648, 3650}, {3699, 3700}};
    for (const auto& [reading, rounded] : cases) {
        EXPECT_EQ(RoundToTwentieth(reading), rounded) << reading;
    }
}

// Each tuple gives a day, its temperature in hundredths and its disturbance; later tuples for the
// same day overwrite earlier ones.
BodyDays DaysOf(std::initializer_list<std::tuple<int32_t, int32_t, Disturbance>> readings) {
    BodyDays days;
    for (const auto& [day, hundredths, disturbed] : readings) {
        days[day].Temperature = TemperatureReading{hundredths, disturbed, std::nullopt};
    }
    return days;
}

TEST(TemperatureShift, DisturbedReadingsAndDaysWithoutOneAreSkipped) {
    constexpr auto ok = Disturbance::kNone;
    // Counted, the fever's 37.00 on day 7 would be the first higher reading
    // and the shift would come a day early; day 8 has no reading at all.
    BodyDays days = DaysOf({{1, 3630, ok},
                            {2, 3620, ok},
                            {3, 3640, ok},
                            {4, 3635, ok},
                            {5, 3625, ok},
                            {6, 3630, ok},
                            {7, 3700, Disturbance::kFever},
                            {9, 3650, ok},
                            {10, 3655, ok},
                            {11, 3660, ok}});
    days[12].Bleed = Bleeding::kLight;  // signs without a reading change nothing
    // The span runs from day 1 to day 20 and is not current. Of ten readings, the disturbed one is
    // counted apart, which leaves nine. Days 1–6 give a cover line of 3640. Days 9, 10 and 11 then
    // read 3650, 3655 and 3660, so the shift completes on day 11.
    const CycleTemperature cycle = EvaluateCycle({1, 20, false}, days);
    EXPECT_EQ(cycle.Readings.size(), 9u);
    EXPECT_EQ(cycle.Disturbed, 1u);
    ASSERT_TRUE(cycle.Shift);
    EXPECT_EQ(cycle.Shift->FirstHighDay, 9);
    EXPECT_EQ(cycle.Shift->CompleteDay, 11);
    EXPECT_EQ(cycle.Shift->CoverLine, 3640);
    EXPECT_EQ(cycle.Shift->Rule, ShiftRule::kRegular);
}

TEST(TemperatureShift, PhaseMeansAndTheHighPhasesLength) {
    constexpr auto ok = Disturbance::kNone;
    // Only days 101–128 belong to the cycle, so days 99 and 130 are ignored. The disturbed reading
    // on day 110 is left out of the high mean.
    const BodyDays days = DaysOf({{99, 3500, ok},  // before the cycle: not in it
                                  {101, 3630, ok},
                                  {102, 3620, ok},
                                  {103, 3641, ok},
                                  {104, 3635, ok},
                                  {105, 3625, ok},
                                  {106, 3630, ok},
                                  {107, 3650, ok},
                                  {108, 3656, ok},
                                  {109, 3660, ok},
                                  {110, 3900, Disturbance::kAlcohol},
                                  {111, 3667, ok},
                                  {130, 3700, ok}});  // the next cycle's
    const CycleTemperature done = EvaluateCycle({101, 128, false}, days);
    ASSERT_TRUE(done.Shift);
    // (3630 + 3620 + 3641 + 3635 + 3625 + 3630) / 6 = 3630.17; the recorded
    // values, not the rounded ones.
    EXPECT_EQ(done.LowMean, 3630);
    // (3650 + 3656 + 3660 + 3667) / 4 = 3658.25.
    EXPECT_EQ(done.HighMean, 3658);
    // The difference is the high mean minus the low mean: 3658 - 3630 = 28.
    EXPECT_EQ(done.Difference(), 28);
    EXPECT_EQ(done.HighDays, 22);  // day 107 to day 128

    // The current cycle: its high phase so far, up to today.
    const CycleTemperature current = EvaluateCycle({101, 112, true}, days);
    EXPECT_EQ(current.HighDays, 6);
    EXPECT_FALSE(current.Span.Length());

    // A mean of .5 rounds up.
    const BodyDays half = DaysOf({{1, 3630, ok},
                                  {2, 3630, ok},
                                  {3, 3630, ok},
                                  {4, 3630, ok},
                                  {5, 3631, ok},
                                  {6, 3632, ok},
                                  {7, 3660, ok},
                                  {8, 3661, ok},
                                  {9, 3662, ok}});
    // Low: (4*3630 + 3631 + 3632) / 6 = 3630.5, which rounds to 3631. High: (3660 + 3661 + 3662) /
    // 3 = 3661. The cover line from 3632 rounds to 3630, and 3660 is 30 above it.
    const CycleTemperature rounded = EvaluateCycle({1, 9, false}, half);
    EXPECT_EQ(rounded.LowMean, 3631);  // 3630.5
    EXPECT_EQ(rounded.HighMean, 3661);

    // Five readings are too few for a cover line, so there is no shift, and the means and high
    // days stay empty as well.
    const CycleTemperature none = EvaluateCycle({1, 5, false}, half);
    EXPECT_FALSE(none.Shift);
    EXPECT_FALSE(none.LowMean);
    EXPECT_FALSE(none.HighMean);
    EXPECT_FALSE(none.HighDays);
}

TEST(TemperatureShift, CycleSpansFromTheStarts) {
    // Each span ends the day before the next start, and the last is the current one, ending today.
    // The duplicate 128 yields a span from 128 to 127 of length 0. The span from 128 to 159 has
    // length 32.
    const std::vector<CycleSpan> spans = CycleSpansOf({100, 128, 128, 160}, 170);
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans[0].Start, 100);
    EXPECT_EQ(spans[0].End, 127);
    EXPECT_EQ(spans[0].Length(), 28);
    EXPECT_EQ(spans[1].Length(), 0);  // a start recorded twice
    EXPECT_EQ(spans[2].Length(), 32);
    EXPECT_TRUE(spans[3].Current);
    EXPECT_EQ(spans[3].End, 170);
    EXPECT_FALSE(spans[3].Length());
    EXPECT_TRUE(CycleSpansOf({}, 170).empty());
    // A start after today: the current cycle is empty, never reversed.
    EXPECT_EQ(CycleSpansOf({200}, 170)[0].End, 199);
}

TEST(TemperatureShift, TheSummaryOverCycles) {
    // Only cycles with a shift enter the means. The current cycle's HighDays is excluded from the
    // length mean, so (13 + 12) / 2 = 12.5 is stored as 125 tenths. All three enter the difference
    // mean.
    CycleTemperature a;
    a.Span = {1, 28, false};
    a.Readings = {{1, 3630}};
    a.Shift = TemperatureShift{};
    a.LowMean = 3630;
    a.HighMean = 3665;
    a.HighDays = 13;
    CycleTemperature b = a;
    b.HighDays = 12;
    b.HighMean = 3660;
    CycleTemperature current = a;
    current.Span.Current = true;
    current.HighDays = 3;  // so far: not in the mean length
    CycleTemperature empty;
    const TemperatureSummary summary = SummarizeTemperatures({a, b, current, empty});
    // The empty cycle has no readings, so three of the four count.
    EXPECT_EQ(summary.CyclesWithReadings, 3u);
    EXPECT_EQ(summary.CyclesWithShift, 3u);
    EXPECT_EQ(summary.HighDaysTenths, 125);
    EXPECT_EQ(summary.DifferenceMean, 33);  // (35 + 30 + 35) / 3 = 33.3
    // With no completed cycle that has a shift, the length mean is empty rather than zero.
    EXPECT_FALSE(SummarizeTemperatures({empty}).HighDaysTenths);
}

}  // namespace
}  // namespace pimvesk
