// A window left open across midnight: what depends on today follows the new day.
#include <QSpinBox>

#include "platform/DateTime.h"
#include "ui/DataPage.h"
#include "ui/StatsPage.h"
#include "ui/veskForm.h"

namespace pimvesk {

void TForm1::DayChanged(TDateTime today) {
    const TDateTime before = S.Today;
    if (WholeDay(today) == WholeDay(before)) {
        return;
    }
    S.Today = today;
    DecodeDate(S.Today, S.TodayYear, S.TodayMonth, S.TodayDay);

    // The spin fields start from today until she changes them: untouched and
    // not being edited, they move to the new day with the date they stand for.
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    DecodeDate(before, year, month, day);
    const bool untouched = YearUD->value() == year && MonthUD->value() == month &&
                           DateUD->value() == day && WholeDay(S.EntryDate) == WholeDay(before);
    const bool editing = YearUD->hasFocus() || MonthUD->hasFocus() || DateUD->hasFocus();
    if (untouched && !editing) {
        S.EntryDate = S.Today;
        ShowEntryDate();
    }
    RefreshCalendar();    // today's frame
    StatsTab->Refresh();  // the day of her cycle and the days to the next start
    DataTab->RemindIfDue();
}

}  // namespace pimvesk
