/*
 * Builds one JSON text from cycle statistics, per-cycle temperature data and a temperature
 * summary. The model keeps figures as fixed-point integers: lengths in tenths of a day and
 * temperatures in hundredths of a degree. The helpers here turn these into decimals, and OrNull
 * writes null for any optional that is empty. The ordered_json type keeps keys in the order they
 * are assigned, so the output follows the order of the statements below. The result is indented by
 * two spaces and ends in a newline.
 */
#include "exchange/StatsJson.h"

#include <nlohmann/json.hpp>

#include "exchange/Dates.h"

namespace pimvesk {

namespace {

using Json = nlohmann::ordered_json;

// Calls `convert` only when a value is present, so an empty MeanTenths becomes null while 287
// becomes 28.7.
template <typename T, typename Convert>
Json OrNull(const std::optional<T>& value, Convert convert) {
    return value ? Json(convert(*value)) : Json(nullptr);
}

// Tenths of a day to a decimal: 287 gives 28.7.
double Tenths(int64_t tenths) {
    return static_cast<double>(tenths) / 10;
}

// Hundredths of a degree to degrees: 3665 gives 36.65.
double Degrees(int32_t hundredths) {
    return static_cast<double>(hundredths) / 100;
}

// The identity, so integer optionals can go through OrNull unchanged.
int64_t Whole(int64_t value) {
    return value;
}

// Turns a TDateTime into a day serial through WholeDay and formats that serial with IsoDate.
std::string Day(TDateTime date) {
    return IsoDate(static_cast<int32_t>(WholeDay(date)));
}

// A cycle with no shift gets null, not an empty object.
Json ShiftJson(const std::optional<TemperatureShift>& shift) {
    if (!shift) {
        return nullptr;
    }
    Json json;
    json["first_high"] = IsoDate(shift->FirstHighDay);
    json["complete"] = IsoDate(shift->CompleteDay);
    json["coverline"] = Degrees(shift->CoverLine);
    json["rule"] = ShiftRuleCode(shift->Rule);
    return json;
}

// "readings" is the number of readings, not the readings themselves. "length" is null whenever
// Span.Length() is empty.
Json CycleJson(const CycleTemperature& cycle) {
    Json json;
    json["start"] = IsoDate(cycle.Span.Start);
    json["length"] = OrNull(cycle.Span.Length(), Whole);
    Json temperature;
    temperature["readings"] = cycle.Readings.size();
    temperature["shift"] = ShiftJson(cycle.Shift);
    temperature["low_mean"] = OrNull(cycle.LowMean, Degrees);
    temperature["high_mean"] = OrNull(cycle.HighMean, Degrees);
    temperature["high_days"] = OrNull(cycle.HighDays, Whole);
    json["temperature"] = std::move(temperature);
    return json;
}

}  // namespace

std::string StatisticsJson(const CycleStatistics& stats,
                           const std::vector<CycleTemperature>& cycles,
                           const TemperatureSummary& summary) {
    Json document;
    Json list = Json::array();
    for (const CycleTemperature& cycle : cycles) {
        list.push_back(CycleJson(cycle));
    }
    document["cycles"] = std::move(list);
    // The count comes from stats.Lengths, not from `cycles`, so the two sizes are not tied
    // together.
    document["cycle_count"] = stats.Lengths.size();
    document["mean_length"] = OrNull(stats.MeanTenths, Tenths);
    document["median_length"] = OrNull(stats.MedianTenths, Tenths);
    document["shortest"] = OrNull(stats.Shortest, Whole);
    document["longest"] = OrNull(stats.Longest, Whole);
    document["deviation"] = OrNull(stats.DeviationTenths, Tenths);
    document["recent_mean"] = OrNull(stats.RecentMeanTenths, Tenths);
    document["cycle_day"] = OrNull(stats.CycleDay, Whole);
    document["next_start"] = OrNull(stats.NextStart, Day);
    document["days_to_next"] = OrNull(stats.DaysToNext, Whole);
    Json temperature;
    temperature["cycles_with_readings"] = summary.CyclesWithReadings;
    temperature["cycles_with_shift"] = summary.CyclesWithShift;
    // High days are averaged in tenths and the difference in hundredths of a degree, hence the two
    // different converters.
    temperature["high_days_mean"] = OrNull(summary.HighDaysTenths, Tenths);
    temperature["difference_mean"] = OrNull(summary.DifferenceMean, Degrees);
    document["temperature"] = std::move(temperature);
    // Indents by two spaces and adds a final newline.
    return document.dump(2) + "\n";
}

}  // namespace pimvesk
