#pragma once

#include <cstdint>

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

// Forgets what was read, so that the next look reads the files again: after
// an import or a restore has written them.
void ForgetBodyDays(VeskState& state);

}  // namespace pimvesk
