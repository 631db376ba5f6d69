// What PimVesk adds to the calendar page, in the free space under the grid:
// the line that says where she is in her cycle, the legend of the colours and
// marks; and where Tab into the grid lands.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "model/CyclePosition.h"
#include "platform/DateTime.h"
#include "ui/CalendarLegend.h"
#include "ui/CellGrid.h"
#include "ui/CycleLine.h"
#include "ui/DayText.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/UiText.h"
#include "ui/veskForm.h"

namespace pimvesk {

void TForm1::BuildCalendarAdditions() {
    // Under the grid (which ends at 280), in the window's font.
    CycleLine = new QLabel(CalendarImage);
    CycleLine->setGeometry(56, 283, 418, 20);
    CycleLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Legend = new CalendarLegend(CalendarImage);
    Legend->setGeometry(56, 304, 418, 20);
    Legend->symbolFont = marksFont_;

    CalendarGrid->onContextMenu = [this](int col, int row, const QPoint& at) {
        Guarded(this, [this, col, row, at] { ShowDayMenu(col, row, at); });
    };
    CalendarGrid->onTabIn = [this] { Guarded(this, [this] { CalendarGridTabIn(); }); };
    DayMenu = new QMenu(this);
    DayMenu->setFont(font());  // a popup takes the application's font, not the window's

    UndoAction = new QAction("元に戻す", this);
    UndoAction->setShortcut(QKeySequence::Undo);
    UndoAction->setShortcutContext(Qt::WindowShortcut);
    UndoAction->setEnabled(false);
    addAction(UndoAction);
    connect(UndoAction, &QAction::triggered, this,
            [this] { Guarded(this, [this] { UndoRemoveStart(); }); });
}

void TForm1::ShowCycleLine() {
    SortDates(S.Periods);  // one look when sorted, as it is kept
    const CyclePosition position = PositionInCycle(S.Periods, S.AverageDays, S.Today, S.ViewDate);
    const QString line = CycleLineText(position, S.Today);
    CycleLine->setText(line);  // a screen reader hears the change
    // Said with the grid too, so that she hears it where the keys are.
    if (CalendarGrid->accessibleDescription() != line) {
        CalendarGrid->setAccessibleDescription(line);
    }
}

void TForm1::ShowLegend() {
    const QColor ink = ToQColor(S.DateColor);
    QPalette palette = CycleLine->palette();
    palette.setColor(QPalette::WindowText, ink);
    CycleLine->setPalette(palette);
    Legend->setPalette(palette);
    const QColor period = ToQColor(S.PeriodColor);
    const QColor danger = ToQColor(S.DangerColor);
    std::vector<CalendarLegend::Entry> entries;
    if (S.Extra.Marks) {
        entries = {{period, DaySymbol(dkPeriod, false), false, "生理日"},
                   {period, DaySymbol(dkPeriod, true), false, "生理予定日"},
                   {danger, DaySymbol(dkDanger, false), false, "危険日"},
                   {danger, DaySymbol(dkOvulation, false), false, "排卵日"},
                   {ToQColor(S.BackColor), {}, true, "メモ"}};
    } else {
        // Without the marks the ovulation day has the danger days' colour.
        entries = {{period, {}, false, "生理日"}, {danger, {}, false, "危険日・排卵日"}};
    }
    Legend->Show(entries, ink, ToQColor(S.CategoryColors[0]));
}

void TForm1::CalendarGridTabIn() {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    DecodeDate(S.ViewDate, year, month, day);
    const int32_t wanted = year == S.TodayYear && month == S.TodayMonth ? S.TodayDay : 1;
    int32_t col = 0;
    int32_t row = 0;
    if (FindDayCell(S.MonthCells, wanted, col, row)) {
        CalendarGrid->SetCurrentCell(col, row);
    }
}

}  // namespace pimvesk
