#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/BodyRecord.h"

namespace pimvesk {

// The symptothermal temperature rules, on readings in whole hundredths of a
// degree. Each reading is compared after rounding to the nearest 0.05 ℃.

// How many valid readings must come before a candidate first higher reading.
constexpr size_t kLowReadings = 6;
// How far above the cover line the reading that completes the shift must be
// (the regular rule and the second exception).
constexpr int32_t kShiftStep = 20;

// 3642 -> 3640, 3643 -> 3645: to the nearest 0.05 ℃ (no ties in hundredths).
int32_t RoundToTwentieth(int32_t hundredths);

// One valid reading: a day with a reading that is not disturbed.
struct ValidReading {
    int32_t Day = 0;
    int32_t Hundredths = 0;
};

enum class ShiftRule : uint8_t { kRegular, kFirstException, kSecondException };

struct TemperatureShift {
    size_t FirstHigh = 0;  // index of the first higher reading
    size_t Complete = 0;   // index of the reading on which the shift is complete
    int32_t FirstHighDay = 0;
    int32_t CompleteDay = 0;
    int32_t CoverLine = 0;  // hundredths, a multiple of 5
    ShiftRule Rule = ShiftRule::kRegular;

    bool operator==(const TemperatureShift&) const = default;
};

// Walks the readings (valid only, in date order) and returns the first shift
// found: a candidate that none of the rules completes is dropped and the walk
// goes on with the next reading.
std::optional<TemperatureShift> FindTemperatureShift(std::span<const ValidReading> readings);

// "regular", "exception-1", "exception-2".
const char* ShiftRuleCode(ShiftRule rule);

// One cycle: from a recorded start to the day before the next, or to today
// for the last one.
struct CycleSpan {
    int32_t Start = 0;
    int32_t End = 0;  // the last day, inclusive; before Start when the cycle is empty
    bool Current = false;

    std::optional<int32_t> Length() const {
        return Current ? std::nullopt : std::optional<int32_t>(End - Start + 1);
    }
};

// Every cycle from the first start on, oldest first. `sortedStarts` ascends;
// a start recorded twice gives an empty cycle, as the statistics count it.
std::vector<CycleSpan> CycleSpansOf(const std::vector<int32_t>& sortedStarts, int32_t today);

// What the temperature readings of one cycle show.
struct CycleTemperature {
    CycleSpan Span;
    std::vector<ValidReading> Readings;  // the valid ones, in date order
    size_t Disturbed = 0;                // readings left out
    std::optional<TemperatureShift> Shift;
    // In hundredths, rounded half up; only with a shift. The low phase is the
    // readings before the first higher one; the high phase is that one and the
    // rest of the cycle.
    std::optional<int32_t> LowMean;
    std::optional<int32_t> HighMean;
    // From the first higher reading to the cycle's last day (today, "so far",
    // in the current one).
    std::optional<int32_t> HighDays;

    std::optional<int32_t> Difference() const {
        return LowMean && HighMean ? std::optional<int32_t>(*HighMean - *LowMean) : std::nullopt;
    }
};

CycleTemperature EvaluateCycle(const CycleSpan& span, const BodyDays& days);

// Every cycle from the first start on, oldest first, each evaluated.
std::vector<CycleTemperature> EvaluateCycles(const std::vector<int32_t>& sortedStarts,
                                             int32_t today, const BodyDays& days);

// The figures over every cycle that the 統計 page shows for her temperatures.
struct TemperatureSummary {
    size_t CyclesWithReadings = 0;
    size_t CyclesWithShift = 0;
    // Means over the completed cycles with a shift, in tenths of a day and in
    // hundredths of a degree, rounded half up.
    std::optional<int64_t> HighDaysTenths;
    std::optional<int32_t> DifferenceMean;
};

TemperatureSummary SummarizeTemperatures(const std::vector<CycleTemperature>& cycles);

}  // namespace pimvesk
