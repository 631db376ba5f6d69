// The symptothermal evaluation on any readings: never a crash, and whatever
// it finds holds by the rules, checked here on their own: the cover line is
// the highest of the six rounded readings before a first higher reading above
// it, the rule named holds on the readings after it, no rule holds for any
// candidate before it, and the phase means lie within the readings.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "model/TemperatureShift.h"

namespace pimvesk {
namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::cerr << "temperature fuzz: " << what << "\n";
    std::abort();
}

void Check(bool ok, const char* what) {
    if (!ok) {
        Fail(what);
    }
}

int32_t Rounded(const std::vector<ValidReading>& readings, size_t i) {
    // Whole hundredths to the nearest twentieth, by plain arithmetic.
    const int32_t value = readings[i].Hundredths;
    return (value + 2) / 5 * 5;
}

// Which rule completes a candidate at `i` with cover line `cover`, if any.
std::optional<ShiftRule> RuleAt(const std::vector<ValidReading>& r, size_t i, int32_t cover) {
    const size_t n = r.size();
    const auto above = [&](size_t k) { return Rounded(r, i + k) > cover; };
    const auto step = [&](size_t k) { return Rounded(r, i + k) - cover >= 20; };
    if (i + 2 < n && above(1) && above(2) && step(2)) {
        return ShiftRule::kRegular;
    }
    if (i + 3 < n && above(1) && above(2) && above(3)) {
        return ShiftRule::kFirstException;
    }
    if (i + 3 < n && (above(1) ? 1 : 0) + (above(2) ? 1 : 0) == 1 && step(3)) {
        return ShiftRule::kSecondException;
    }
    return std::nullopt;
}

int32_t CoverAt(const std::vector<ValidReading>& r, size_t i) {
    int32_t cover = Rounded(r, i - 6);
    for (size_t k = i - 5; k < i; ++k) {
        cover = std::max(cover, Rounded(r, k));
    }
    return cover;
}

}  // namespace
}  // namespace pimvesk

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pimvesk;
    FuzzedDataProvider input(data, size);
    BodyDays days;
    int32_t day = 45000;
    const int32_t start = day;
    while (input.remaining_bytes() > 0 && days.size() < 400) {
        day += input.ConsumeIntegralInRange<int32_t>(1, 3);  // gaps of days without a reading
        TemperatureReading reading;
        reading.Hundredths =
            input.ConsumeIntegralInRange<int32_t>(kMinTemperature, kMaxTemperature);
        reading.Disturbed =
            input.ConsumeIntegralInRange<int>(0, 7) == 0 ? Disturbance::kFever : Disturbance::kNone;
        days[day].Temperature = reading;
    }
    const CycleTemperature cycle = EvaluateCycle({start, day, false}, days);
    const std::vector<ValidReading>& r = cycle.Readings;
    const size_t last = cycle.Shift ? cycle.Shift->FirstHigh : r.size();
    for (size_t i = 6; i < last; ++i) {
        const int32_t cover = CoverAt(r, i);
        Check(Rounded(r, i) <= cover || !RuleAt(r, i, cover), "an earlier candidate held");
    }
    if (!cycle.Shift) {
        Check(!cycle.LowMean && !cycle.HighMean && !cycle.HighDays, "phases without a shift");
        return 0;
    }
    const TemperatureShift& shift = *cycle.Shift;
    Check(shift.FirstHigh >= 6 && shift.Complete < r.size(), "indexes out of place");
    Check(shift.CoverLine == CoverAt(r, shift.FirstHigh), "not the highest of the six");
    Check(Rounded(r, shift.FirstHigh) > shift.CoverLine, "the first higher is not higher");
    Check(RuleAt(r, shift.FirstHigh, shift.CoverLine) == shift.Rule, "another rule holds");
    Check(shift.Complete == shift.FirstHigh + (shift.Rule == ShiftRule::kRegular ? 2 : 3),
          "completed on the wrong reading");
    Check(
        shift.FirstHighDay == r[shift.FirstHigh].Day && shift.CompleteDay == r[shift.Complete].Day,
        "days not those of the readings");
    const auto [low, high] = std::minmax_element(
        r.begin(), r.end(),
        [](const ValidReading& a, const ValidReading& b) { return a.Hundredths < b.Hundredths; });
    Check(*cycle.LowMean >= low->Hundredths && *cycle.LowMean <= high->Hundredths &&
              *cycle.HighMean >= low->Hundredths && *cycle.HighMean <= high->Hundredths,
          "a mean outside the readings");
    Check(*cycle.HighDays == day - shift.FirstHighDay + 1, "the high phase's length");
    return 0;
}
