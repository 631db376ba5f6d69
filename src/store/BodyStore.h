#pragma once

#include <cstdint>

#include "model/TemperatureShift.h"
#include "store/LoadReport.h"
#include "store/VeskState.h"

namespace pimvesk {

// Reads into state.Body the month files of the days `first` to `last` that
// are not read yet; what does not read goes into the report.
void ReadBodyDays(VeskState& state, int32_t first, int32_t last, LoadReport& report);

// Reads every month file of the body folder not read yet.
void ReadAllBodyDays(VeskState& state, LoadReport& report);

// The day as recorded (empty when nothing is), from the months read.
BodyDay BodyDayOf(const VeskState& state, int32_t day);

// Records the day at once: its month file is rewritten as one new file, and
// state.Body changes only when that has succeeded (Error otherwise).
void PutBodyDay(VeskState& state, int32_t dayNumber, const BodyDay& day);

// Records a reading for the day at once, keeping the day's signs (and
// reading its month first when it is not read yet). Returns the reading it
// replaced, if any.
std::optional<TemperatureReading> RecordReading(VeskState& state, int32_t dayNumber,
                                                const TemperatureReading& reading,
                                                LoadReport& report);

// The days `first` to `last` as the files hold them, read for a reader that
// keeps no record (the sheet): state.Body is not touched.
BodyDays ReadBodyDaysBetween(const VeskState& state, int32_t first, int32_t last,
                             LoadReport& report);

// Her recorded starts as whole days, ascending (a start recorded twice stays
// twice, as the statistics count it).
std::vector<int32_t> SortedStartDays(const VeskState& state);

// Reads every month file not read yet, then evaluates each cycle of her
// starts up to state.Today, oldest first.
std::vector<CycleTemperature> EvaluateHerCycles(VeskState& state, LoadReport& report);

// Forgets what was read, so that the next look reads the files again: after
// an import or a restore has written them.
void ForgetBodyDays(VeskState& state);

}  // namespace pimvesk
