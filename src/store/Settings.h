#pragma once

#include <string>
#include <utility>
#include <vector>

#include "store/LoadReport.h"
#include "store/VeskState.h"

namespace pimvesk {

// The settings file PIMVESK.ini, through state.IniFile. The loaders never stop
// half-way: what cannot be read is added to the report and skipped.
void LoadOptions(VeskState& state, LoadReport& report);
void LoadPeriodStarts(VeskState& state, LoadReport& report);
void LoadColors(VeskState& state, LoadReport& report);
void LoadCategories(VeskState& state, LoadReport& report);

// The section "extra": what PimVesk keeps beyond the Windows program's
// settings. Read after the categories; numbers out of range are brought in.
void LoadExtraSettings(VeskState& state, LoadReport& report);

// The section "extra" as SaveSettings writes it: each key and its value, in order.
std::vector<std::pair<std::string, std::string>> ExtraKeys(const ExtraSettings& extra);

// The four loads in start-up's order (options, starts, colours, categories),
// then the extra settings.
void LoadSettings(VeskState& state, LoadReport& report);

// Writes every key as one new file: it lands whole or not at all. The section
// "extra" comes after the four sections of the Windows program; keys there
// that this version does not know stay as they are.
void SaveSettings(VeskState& state);

}  // namespace pimvesk
