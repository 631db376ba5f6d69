// The data page: export, import, backups, and the options PimVesk adds to the
// Windows program's.
#include <QCheckBox>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QSpinBox>

#include "ui/veskForm.h"

namespace pimvesk {

void TForm1::BuildDataTab() {
    DataOptionsGroup = new QGroupBox("オプション", DataTab);
    DataOptionsGroup->setGeometry(16, 232, 448, 84);
    BuildReminderOption();
}

void TForm1::ShowExtraSettings() {
    {
        const QSignalBlocker checkBlocker(RemindCheck);
        const QSignalBlocker daysBlocker(RemindDaysUD);
        RemindCheck->setChecked(S.Extra.Remind);
        RemindDaysUD->setValue(S.Extra.RemindDays);
        RemindDaysUD->setEnabled(S.Extra.Remind);
    }
}

}  // namespace pimvesk
