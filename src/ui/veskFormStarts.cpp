// Recording and removing starts wherever the window does it (詳細 and the
// day's menu): the questions before a start goes in, 元に戻す for the last
// removal, and the settings file written at once after every change.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "model/StartCheck.h"
#include "platform/DateTime.h"
#include "ui/CellGrid.h"
#include "ui/CycleLine.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"
#include "ui/SaveAtOnce.h"
#include "ui/StatsPage.h"
#include "ui/memo.h"
#include "ui/veskForm.h"

namespace pimvesk {

namespace {

// Where `day` stands among the sorted starts, if it is one.
std::optional<size_t> IndexOfStart(const std::vector<TDateTime>& sortedStarts, TDateTime day) {
    // lower_bound needs sortedStarts in ascending order. The found start must fall on the same
    // whole day as day, or nullopt is returned; the result is an index into that sorted order.
    const auto at = std::lower_bound(sortedStarts.begin(), sortedStarts.end(), day);
    if (at == sortedStarts.end() || WholeDay(*at) != WholeDay(day)) {
        return std::nullopt;
    }
    return static_cast<size_t>(at - sortedStarts.begin());
}

}  // namespace

// The starts are sorted first so CheckNewStart sees them in order. The new day is appended,
// leaving the list unsorted until the next SortDates. The function returns false only when she
// declines the question.
bool TForm1::AddStart(TDateTime day) {
    SortDates(S.Periods);
    const StartConcerns concerns = CheckNewStart(S.Periods, day, S.Today);
    if (concerns.Any() && !CurrentDialogs().AskYesNo(this, NewStartQuestion(concerns, day))) {
        return false;
    }
    S.Periods.push_back(day);
    FillPastBox();
    StartsChanged();
    return true;
}

void TForm1::RemoveStart(size_t index) {
    // The index refers to the sorted order, the same order IndexOfStart returns, so sorting here
    // keeps both sides in agreement. An out-of-range index changes nothing.
    SortDates(S.Periods);
    if (index >= S.Periods.size()) {
        return;
    }
    // Only the latest removal is kept, so each removal replaces the one before it for undo.
    removedStart_ = S.Periods[index];
    S.Periods.erase(S.Periods.begin() + static_cast<std::ptrdiff_t>(index));
    FillPastBox();
    StartsChanged();
}

void TForm1::UndoRemoveStart() {
    if (!removedStart_) {
        return;
    }
    // The restored day is appended unsorted, and later users sort the list before they search it.
    // Clearing the optional afterwards means undo works once per removal.
    S.Periods.push_back(*removedStart_);
    removedStart_.reset();
    FillPastBox();
    StartsChanged();
}

// The average is recomputed before the save, so the file holds the average for the new starts. The
// display is updated afterwards, and AveEdit changes only in computed mode.
void TForm1::StartsChanged() {
    if (!S.FixedAverage) {
        S.AverageDays = CalcAverage(S.Periods);
    }
    SaveSettingsAtOnce(this, S);
    if (!S.FixedAverage) {
        AveEdit->setText(QString::number(S.AverageDays));
    }
    FillFutureBox();
    StatsTab->Refresh();
    ShowCycleLine();
    ShowUndo();
    CalendarGrid->update();
}

void TForm1::ShowUndo() {
    const QString text = removedStart_ ? QString("元に戻す（%1 を開始日に戻す）")
                                             .arg(QString::fromStdString(DateToStr(*removedStart_)))
                                       : QString("元に戻す");
    UndoAction->setText(text);
    UndoAction->setEnabled(removedStart_.has_value());
    UndoButton->setVisible(removedStart_.has_value());
    UndoButton->setAccessibleDescription(text);
}

void TForm1::OptionConfirmed() {
    SaveSettingsAtOnce(this, S);
}

void TForm1::ShowDayMenu(int col, int row, const QPoint& at) {
    // Row 0 holds no days, so a request there opens no menu.
    if (DayMenu->isVisible() || row < 1) {
        return;  // one menu at a time (the menu key may also come as a menu request)
    }
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t ignored = 0;
    DecodeDate(S.ViewDate, year, month, ignored);
    // Cells outside the month give a day number below 1, and an impossible date fails
    // TryEncodeDate; either way no menu opens.
    const int32_t dayNumber = CellDay(S.MonthCells, col, row);
    const auto day = dayNumber >= 1 ? TryEncodeDate(year, month, dayNumber) : std::nullopt;
    if (!day) {
        return;
    }
    CalendarGrid->SetCurrentCell(col, row);
    S.ViewDate = *day;  // the day the memo dialog opens on, as a double-click sets it
    const TDateTime date = *day;

    DayMenu->clear();
    DayMenu->setAccessibleName(MonthDayWeekday(date));
    SortDates(S.Periods);
    if (const auto index = IndexOfStart(S.Periods, date)) {
        QAction* remove = DayMenu->addAction("生理開始日から外す");
        connect(remove, &QAction::triggered, this, [this, date] {
            Guarded(this, [this, date] {
                // The start is looked up again when the item is chosen, because the list may have
                // changed since the menu was filled.
                if (const auto at = IndexOfStart(S.Periods, date)) {
                    RemoveStart(*at);
                }
            });
        });
    } else {
        QAction* add = DayMenu->addAction("この日を生理開始日にする");
        connect(add, &QAction::triggered, this,
                [this, date] { Guarded(this, [this, date] { AddStart(date); }); });
    }
    QAction* memo = DayMenu->addAction("メモ…");
    connect(memo, &QAction::triggered, this, [this, date] {
        S.ViewDate = date;
        if (MemoForm != nullptr) {
            MemoForm->show();
        }
    });
    // The temperature item appears only when a handler has been set.
    if (OpenTemperatureOnDay) {
        QAction* temperature = DayMenu->addAction("体温…");
        connect(temperature, &QAction::triggered, this,
                [this, date] { Guarded(this, [this, date] { OpenTemperatureOnDay(date); }); });
    }
    // The shared UndoAction, whose text ShowUndo keeps current, is offered only while a removal is
    // remembered.
    if (removedStart_) {
        DayMenu->addSeparator();
        DayMenu->addAction(UndoAction);
    }
    // popup returns at once, which is why the isVisible check at the top is needed.
    DayMenu->popup(at);
}

}  // namespace pimvesk
