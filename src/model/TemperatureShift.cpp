/*
 * Applies the temperature rules cycle by cycle. Readings are rounded to 0.05 ℃, a candidate must
 * top the highest of the kLowReadings readings before it, and RuleThatHolds gives the first rule
 * that completes. EvaluateCycles splits the sorted starts into spans, collects each span's
 * readings from the day map, finds the shift and derives phase means and high days.
 * SummarizeTemperatures then averages those figures over the cycles.
 */
#include "model/TemperatureShift.h"

#include <algorithm>
#include <numeric>

namespace pimvesk {

namespace {

// The candidate at `i` with its cover line `cover`, against the rounded
// readings after it. A rule that names more readings than there are does
// not hold; the exceptions are tried only when the regular rule fails, each
// on its own.
std::optional<ShiftRule> RuleThatHolds(const std::vector<int32_t>& rounded, size_t i,
                                       int32_t cover) {
    const size_t after = rounded.size() - 1 - i;
    const auto above = [&](size_t k) { return rounded[i + k] > cover; };
    const auto farAbove = [&](size_t k) { return rounded[i + k] - cover >= kShiftStep; };
    // For example, with cover 3650, readings of 3655 then 3670 complete the regular rule on the
    // second reading after the candidate.
    if (after >= 2 && above(1) && above(2) && farAbove(2)) {
        return ShiftRule::kRegular;
    }
    if (after >= 3 && above(1) && above(2) && above(3)) {
        return ShiftRule::kFirstException;
    }
    // Exactly one of the next two readings is above the line, and the third is at least kShiftStep
    // above it.
    if (after >= 3 && above(1) != above(2) && farAbove(3)) {
        return ShiftRule::kSecondException;
    }
    return std::nullopt;
}

int32_t MeanOf(std::span<const ValidReading> readings) {
    int64_t sum = 0;
    for (const ValidReading& reading : readings) {
        sum += reading.Hundredths;
    }
    // n is never zero here: the low phase holds at least kLowReadings readings, and the high phase
    // holds at least the first higher one.
    const auto n = static_cast<int64_t>(readings.size());
    // Half up; readings are positive, so the division truncates as a floor would.
    return static_cast<int32_t>((2 * sum + n) / (2 * n));
}

// The mean in tenths, rounded half up: 25 days over 2 cycles gives (500 + 2) / 4 = 125, that is
// 12.5 days.
int64_t HalfUpTenths(int64_t sum, int64_t count) {
    return (20 * sum + count) / (2 * count);
}

}  // namespace

int32_t RoundToTwentieth(int32_t hundredths) {
    // The remainder is brought into 0..4 for negatives too: -3 gives 2, so -3 rounds to -5.
    const int32_t remainder = ((hundredths % 5) + 5) % 5;
    return remainder <= 2 ? hundredths - remainder : hundredths + (5 - remainder);
}

std::optional<TemperatureShift> FindTemperatureShift(std::span<const ValidReading> readings) {
    std::vector<int32_t> rounded(readings.size());
    std::transform(readings.begin(), readings.end(), rounded.begin(),
                   [](const ValidReading& r) { return RoundToTwentieth(r.Hundredths); });
    // The cover line is the highest rounded reading among the kLowReadings just before i; a
    // candidate must lie strictly above it.
    for (size_t i = kLowReadings; i < rounded.size(); ++i) {
        const int32_t cover =
            *std::max_element(rounded.begin() + static_cast<std::ptrdiff_t>(i - kLowReadings),
                              rounded.begin() + static_cast<std::ptrdiff_t>(i));
        if (rounded[i] <= cover) {
            continue;
        }
        if (const auto rule = RuleThatHolds(rounded, i, cover)) {
            // The regular rule completes on the second reading after the candidate, and each
            // exception on the third; RuleThatHolds checked that this many readings follow.
            const size_t complete = i + (*rule == ShiftRule::kRegular ? 2 : 3);
            return TemperatureShift{i,     complete, readings[i].Day, readings[complete].Day,
                                    cover, *rule};
        }
    }
    return std::nullopt;
}

const char* ShiftRuleCode(ShiftRule rule) {
    switch (rule) {
        case ShiftRule::kFirstException:
            return "exception-1";
        case ShiftRule::kSecondException:
            return "exception-2";
        case ShiftRule::kRegular:
            break;
    }
    return "regular";
}

std::vector<CycleSpan> CycleSpansOf(const std::vector<int32_t>& sortedStarts, int32_t today) {
    std::vector<CycleSpan> spans;
    spans.reserve(sortedStarts.size());
    for (size_t i = 0; i < sortedStarts.size(); ++i) {
        CycleSpan span;
        span.Start = sortedStarts[i];
        if (i + 1 < sortedStarts.size()) {
            span.End = sortedStarts[i + 1] - 1;
        } else {
            span.Current = true;
            // A last start after today gets End = Start - 1, an empty cycle, just as a duplicate
            // start does in the branch above.
            span.End = std::max(today, span.Start - 1);
        }
        spans.push_back(span);
    }
    return spans;
}

CycleTemperature EvaluateCycle(const CycleSpan& span, const BodyDays& days) {
    CycleTemperature cycle;
    cycle.Span = span;
    // An empty span ends the walk at once, since every key from Start on exceeds End.
    for (auto it = days.lower_bound(span.Start); it != days.end() && it->first <= span.End; ++it) {
        const std::optional<TemperatureReading>& reading = it->second.Temperature;
        if (!reading) {
            continue;
        }
        if (reading->Counts()) {
            cycle.Readings.push_back({it->first, reading->Hundredths});
        } else {
            ++cycle.Disturbed;
        }
    }
    cycle.Shift = FindTemperatureShift(cycle.Readings);
    if (cycle.Shift) {
        const std::span<const ValidReading> all(cycle.Readings);
        cycle.LowMean = MeanOf(all.first(cycle.Shift->FirstHigh));
        cycle.HighMean = MeanOf(all.subspan(cycle.Shift->FirstHigh));
        // This counts calendar days, not readings: a first high on day 100 with End 112 gives 13.
        cycle.HighDays = span.End - cycle.Shift->FirstHighDay + 1;
    }
    return cycle;
}

std::vector<CycleTemperature> EvaluateCycles(const std::vector<int32_t>& sortedStarts,
                                             int32_t today, const BodyDays& days) {
    std::vector<CycleTemperature> cycles;
    for (const CycleSpan& span : CycleSpansOf(sortedStarts, today)) {
        cycles.push_back(EvaluateCycle(span, days));
    }
    return cycles;
}

TemperatureSummary SummarizeTemperatures(const std::vector<CycleTemperature>& cycles) {
    TemperatureSummary summary;
    int64_t highDays = 0;
    int64_t completed = 0;
    int64_t differences = 0;
    for (const CycleTemperature& cycle : cycles) {
        if (!cycle.Readings.empty() || cycle.Disturbed > 0) {
            ++summary.CyclesWithReadings;
        }
        if (!cycle.Shift) {
            continue;
        }
        ++summary.CyclesWithShift;
        differences += *cycle.Difference();
        // The current cycle's difference is averaged, but its high days are left out because they
        // are still growing.
        if (!cycle.Span.Current) {
            highDays += *cycle.HighDays;
            ++completed;
        }
    }
    if (completed > 0) {
        summary.HighDaysTenths = HalfUpTenths(highDays, completed);
    }
    if (summary.CyclesWithShift > 0) {
        const auto n = static_cast<int64_t>(summary.CyclesWithShift);
        // Half up, also for a mean below zero.
        const int64_t twice = 2 * differences + n;
        // For example, differences totalling -3 over 2 cycles give twice = -4, and -((4 + 3) / 4)
        // = -1, so -1.5 becomes -1.
        summary.DifferenceMean =
            static_cast<int32_t>(twice >= 0 ? twice / (2 * n) : -((-twice + 2 * n - 1) / (2 * n)));
    }
    return summary;
}

}  // namespace pimvesk
