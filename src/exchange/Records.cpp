/*
 * Copies settings between the fields of a VeskState and a SettingsRecord. DefaultSettingsRecord
 * fills a scratch state with the store's default colours and categories plus fixed numbers, then
 * copies it out with SettingsOf. SettingsOf does not copy state.Extra. PutSettings copies the
 * fields back, then passes the record's extra keys through the store's own extra loader, using an
 * in-memory scratch document, so state.Extra holds only what that loader accepts.
 */
#include "exchange/Records.h"

#include "platform/Error.h"
#include "store/Settings.h"

namespace pimvesk {

SettingsRecord DefaultSettingsRecord() {
    VeskState state;
    SetDefaultColors(state);
    SetDefaultCategories(state);
    state.FixedAverage = false;
    state.AverageDays = 28;
    state.PeriodDays = 6;
    state.OvulationDay = 14;
    SettingsRecord record = SettingsOf(state);
    // Cleared so the default record carries no extra keys.
    record.Extra.clear();
    return record;
}

SettingsRecord SettingsOf(const VeskState& state) {
    SettingsRecord record;
    record.FixedAverage = state.FixedAverage;
    record.AverageDays = state.AverageDays;
    record.PeriodDays = state.PeriodDays;
    record.OvulationDay = state.OvulationDay;
    record.BackColor = state.BackColor;
    record.PeriodColor = state.PeriodColor;
    record.DangerColor = state.DangerColor;
    record.DateColor = state.DateColor;
    record.SaturdayColor = state.SaturdayColor;
    record.HolidayColor = state.HolidayColor;
    record.CategoryNames = state.CategoryNames;
    record.CategoryColors = state.CategoryColors;
    return record;
}

void PutSettings(const SettingsRecord& settings, VeskState& state) {
    state.FixedAverage = settings.FixedAverage;
    state.AverageDays = settings.AverageDays;
    state.PeriodDays = settings.PeriodDays;
    state.OvulationDay = settings.OvulationDay;
    state.BackColor = settings.BackColor;
    state.PeriodColor = settings.PeriodColor;
    state.DangerColor = settings.DangerColor;
    state.DateColor = settings.DateColor;
    state.SaturdayColor = settings.SaturdayColor;
    state.HolidayColor = settings.HolidayColor;
    state.CategoryNames = settings.CategoryNames;
    state.CategoryColors = settings.CategoryColors;
    // The extra settings are read by the store's own reader, from a scratch
    // document holding the stored keys.
    VeskState scratch;
    // The batch begun right after keeps every write in memory, and DiscardBatch drops them, so
    // nothing is written to this path.
    scratch.IniFile = std::make_unique<TIniFile>("/nonexistent/pimvesk-scratch.ini");
    scratch.IniFile->BeginBatch();
    for (const auto& [key, value] : settings.Extra) {
        try {
            scratch.IniFile->WriteText("extra", key, value);
        } catch (const Error&) {
            // a key or value no settings file can hold is not a setting
        }
    }
    LoadReport ignored;
    // Parses the keys as a load would; its warnings are dropped.
    LoadExtraSettings(scratch, ignored);
    scratch.IniFile->DiscardBatch();
    // Replaces state.Extra with what the loader parsed, whatever it held before.
    state.Extra = scratch.Extra;
}

}  // namespace pimvesk
