/*
 * Reads one month's memo file into a list of day memos sorted by date, without writing anything.
 * Each section name must be an integer day serial: a name that is not is reported and skipped, and
 * a day that falls in another month is dropped silently. A file that cannot be read is reported,
 * and an empty list is returned.
 */
#include "store/MemoReading.h"

#include <algorithm>

#include "platform/Cp932.h"
#include "platform/Error.h"
#include "platform/IntText.h"
#include "store/Paths.h"

namespace pimvesk {

MemoList ReadMonthMemos(const VeskState& state, int64_t year, unsigned month, LoadReport& report) {
    const std::string path = MonthMemoPath(state.IniPath, year, month);
    TIniFile file(path, *state.Files);
    MemoList memos;
    const std::vector<std::string> sections = file.ListSections();
    // The failure is checked after ListSections, so a file that cannot be read yields no memos at
    // all.
    if (auto failure = file.ReadFailure()) {
        report.Add(*failure);
        return memos;
    }
    for (const std::string& name : sections) {
        const auto day = TryStrToInt(name);
        if (!day) {
            report.Add(path + ": [" + ShownInMessage(Cp932ToUtf8(name)) + "] " +
                       NotAnIntegerMessage(Cp932ToUtf8(name)));
            continue;
        }
        // A serial whose civil date has another year or month belongs to that month's file.
        const CivilDate civil = CivilFromSerial(*day);
        if (civil.year != year || civil.month != month) {
            continue;
        }
        TDayMemo memo{static_cast<TDateTime>(*day), file.ReadNumber(name, "category", 0),
                      file.ReadText(name, "memo", "")};
        // As a load does: a later section of the same day replaces the earlier.
        const auto same = std::find_if(memos.begin(), memos.end(),
                                       [&](const TDayMemo& m) { return m.Date == memo.Date; });
        // Erasing the earlier memo before pushing means the last section read for a date wins.
        if (same != memos.end()) {
            memos.erase(same);
        }
        memos.push_back(std::move(memo));
    }
    std::sort(memos.begin(), memos.end(),
              [](const TDayMemo& a, const TDayMemo& b) { return a.Date < b.Date; });
    return memos;
}

}  // namespace pimvesk
