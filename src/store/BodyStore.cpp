/*
 * Keeps the window's BodyJournal in step with the month files and reads each month at most once
 * per journal. ReadMonth is the one path to the files: it marks the month as read, then merges the
 * month's days in. ReadBodyDays reads the months a range of days touches, or every file when the
 * range is long. PutBodyDay reads a day's month before writing that day. ForgetBodyDays empties
 * the journal, so the next calls read again from the files.
 */
#include "store/BodyStore.h"

#include <algorithm>

#include "platform/DateTime.h"
#include "platform/Error.h"
#include "store/BodyFiles.h"

namespace pimvesk {

namespace {

using Month = std::pair<int64_t, unsigned>;

Month MonthOfDay(int64_t day) {
    const CivilDate civil = CivilFromSerial(day);
    return {civil.year, civil.month};
}

void ReadMonth(VeskState& state, const Month& month, LoadReport& report) {
    // The month is marked read before it is read, so a month whose reading failed (and was
    // reported) is not tried again until ForgetBodyDays.
    if (!state.Body.MonthsRead.insert(month).second) {
        return;
    }
    TIniFile file(BodyMonthPath(state.IniPath, month.first, month.second), *state.Files);
    BodyDays days = ReadBodyMonth(file, month.first, month.second, report);
    // std::map::merge leaves days already in the journal untouched, so a day held in memory wins
    // over the same day in the file.
    state.Body.Days.merge(days);
}

}  // namespace

void ReadBodyDays(VeskState& state, int32_t first, int32_t last, LoadReport& report) {
    if (state.Body.AllRead || last < first) {
        return;
    }
    // A span of years (a start far back, say) costs no more than the files there are.
    constexpr int32_t kMonthByMonth = 2 * 366;
    // Ranges longer than 732 days go to ReadAllBodyDays, which reads only the files that exist.
    // For example, 46000 to 46800 spans 800 days.
    if (int64_t{last} - first > kMonthByMonth) {
        ReadAllBodyDays(state, report);
        return;
    }
    // Months compare by year, then month, and December rolls over to January of the next year. A
    // range from November 2026 to January 2027 reads (2026,11), (2026,12) and (2027,1).
    for (Month month = MonthOfDay(first); month <= MonthOfDay(last);) {
        ReadMonth(state, month, report);
        month =
            month.second == 12 ? Month{month.first + 1, 1} : Month{month.first, month.second + 1};
    }
}

void ReadAllBodyDays(VeskState& state, LoadReport& report) {
    if (state.Body.AllRead) {
        return;
    }
    try {
        for (const Month& month : BodyMonthFilesIn(BodyFolderOf(state.IniPath))) {
            ReadMonth(state, month, report);
        }
    } catch (const Error& error) {
        report.Add(error.what());
        return;
    }
    state.Body.AllRead = true;
}

BodyDay BodyDayOf(const VeskState& state, int32_t day) {
    const auto found = state.Body.Days.find(day);
    // A day with no record is an empty BodyDay.
    return found == state.Body.Days.end() ? BodyDay{} : found->second;
}

void PutBodyDay(VeskState& state, int32_t dayNumber, const BodyDay& day) {
    const Month month = MonthOfDay(dayNumber);
    LoadReport ignored;  // a page that shows the day has read its month and told her
    // Reading the month first marks it as read, so the journal holds the month's other days beside
    // this one. Messages from that read are dropped.
    ReadMonth(state, month, ignored);
    TIniFile file(BodyMonthPath(state.IniPath, month.first, month.second), *state.Files);
    WriteBodyDay(file, dayNumber, day);
    // An empty day leaves the journal, just as its section leaves the file.
    if (day.Empty()) {
        state.Body.Days.erase(dayNumber);
    } else {
        state.Body.Days[dayNumber] = day;
    }
}

BodyDays ReadBodyDaysBetween(const VeskState& state, int32_t first, int32_t last,
                             LoadReport& report) {
    // A separate state with only the path and the files does the reading, so the caller's journal
    // is untouched. Whole months are read, so the result is then clipped to first..last.
    VeskState reader;
    reader.IniPath = state.IniPath;
    reader.Files = state.Files;
    ReadBodyDays(reader, first, last, report);
    BodyDays days;
    for (auto it = reader.Body.Days.lower_bound(first);
         it != reader.Body.Days.end() && it->first <= last; ++it) {
        days.insert(*it);
    }
    return days;
}

std::optional<TemperatureReading> RecordReading(VeskState& state, int32_t dayNumber,
                                                const TemperatureReading& reading,
                                                LoadReport& report) {
    ReadBodyDays(state, dayNumber, dayNumber, report);
    BodyDay day = BodyDayOf(state, dayNumber);
    // The earlier reading is returned so the caller can word a correction.
    const std::optional<TemperatureReading> before = day.Temperature;
    day.Temperature = reading;
    PutBodyDay(state, dayNumber, day);
    return before;
}

std::vector<int32_t> SortedStartDays(const VeskState& state) {
    std::vector<int32_t> days;
    days.reserve(state.Periods.size());
    for (TDateTime start : state.Periods) {
        // Period starts become whole-day numbers in ascending order for the evaluation.
        days.push_back(static_cast<int32_t>(WholeDay(start)));
    }
    std::sort(days.begin(), days.end());
    return days;
}

std::vector<CycleTemperature> EvaluateHerCycles(VeskState& state, LoadReport& report) {
    // Every month is read first, since the cycles cover her whole history.
    ReadAllBodyDays(state, report);
    return EvaluateCycles(SortedStartDays(state), static_cast<int32_t>(WholeDay(state.Today)),
                          state.Body.Days);
}

void ForgetBodyDays(VeskState& state) {
    state.Body = BodyJournal{};
}

}  // namespace pimvesk
