#pragma once

#include <string>
#include <vector>

#include "model/CycleStats.h"
#include "model/TemperatureShift.h"

namespace pimvesk {

// The statistics as one JSON object, for scripts and other tools: a stable
// interface, described in the manual page. `cycles` holds every cycle from the
// first recorded start on, oldest first; temperatures in degrees with two
// decimals, unknown figures null.
std::string StatisticsJson(const CycleStatistics& stats,
                           const std::vector<CycleTemperature>& cycles,
                           const TemperatureSummary& summary);

}  // namespace pimvesk
