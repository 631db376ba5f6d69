#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/VeskState.h"

namespace pimvesk {

// Everything a settings file holds, as the program reads it. Texts are CP932.
struct SettingsRecord {
    bool FixedAverage = false;
    int32_t AverageDays = 28;
    int32_t PeriodDays = 6;
    int32_t OvulationDay = 14;
    TColor BackColor = 0;
    TColor PeriodColor = 0;
    TColor DangerColor = 0;
    TColor DateColor = 0;
    TColor SaturdayColor = 0;
    TColor HolidayColor = 0;
    std::array<std::string, 5> CategoryNames;
    std::array<TColor, 5> CategoryColors{};
    // The section "extra" as stored: every key, in file order, the values as
    // written, so that keys a later version adds travel too.
    std::vector<std::pair<std::string, std::string>> Extra;

    bool operator==(const SettingsRecord&) const = default;
};

// The defaults a data home without a settings file has.
SettingsRecord DefaultSettingsRecord();
SettingsRecord SettingsOf(const VeskState& state);
// Puts the record into the state; the extra settings as LoadExtraSettings
// would read them.
void PutSettings(const SettingsRecord& settings, VeskState& state);

struct MemoRecord {
    int32_t Day = 0;  // whole-day number
    int32_t Category = 0;
    std::string Text;  // CP932

    bool operator==(const MemoRecord&) const = default;
};

// What a data home holds, read with the program's own rules.
struct Holdings {
    std::optional<SettingsRecord> Settings;  // none without a settings file
    std::vector<int32_t> Starts;             // ascending
    std::vector<MemoRecord> Memos;           // ascending by day, one per day
    BodyDays Body;                           // temperatures and signs, by day
};

}  // namespace pimvesk
