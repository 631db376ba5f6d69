// The data page: export, import, backups, and the options PimVesk adds to the
// Windows program's.
#include <QCheckBox>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QSpinBox>

#include "ui/CellGrid.h"
#include "ui/Guard.h"
#include "ui/veskForm.h"

namespace pimvesk {

// Builds the option group at the foot of the page; BuildReminderOption adds the reminder controls.
void TForm1::BuildDataTab() {
    DataOptionsGroup = new QGroupBox("オプション", DataTab);
    DataOptionsGroup->setGeometry(16, 232, 448, 84);

    MarksCheck = new QCheckBox("記号を表示", DataOptionsGroup);
    MarksCheck->setGeometry(16, 22, 200, 22);
    MarksCheck->setAccessibleDescription("カレンダーの日に種類の記号とメモの印を添えます");
    connect(MarksCheck, &QCheckBox::toggled, this,
            [this] { Guarded(this, [this] { MarksCheckClick(); }); });
    BuildReminderOption();
}

void TForm1::ShowExtraSettings() {
    // The signals are blocked so that loading values from S does not run the click handlers, which
    // would write them back.
    const QSignalBlocker marksBlocker(MarksCheck);
    const QSignalBlocker checkBlocker(RemindCheck);
    const QSignalBlocker daysBlocker(RemindDaysUD);
    MarksCheck->setChecked(S.Extra.Marks);
    RemindCheck->setChecked(S.Extra.Remind);
    RemindDaysUD->setValue(S.Extra.RemindDays);
    RemindDaysUD->setEnabled(S.Extra.Remind);
}

void TForm1::MarksCheckClick() {
    S.Extra.Marks = MarksCheck->isChecked();
    // update schedules a repaint, and CalendarGridDrawCell reads S.Extra.Marks afresh for each
    // cell.
    CalendarGrid->update();
}

}  // namespace pimvesk
