// The reminder before her next period: its option on the data page, the
// autostart entry that follows it, and the notification from the window.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

#include "desktop/Autostart.h"
#include "desktop/Reminder.h"
#include "desktop/XdgHomes.h"
#include "store/VeskState.h"
#include "ui/DataPage.h"
#include "ui/Guard.h"
#include "ui/SaveAtOnce.h"

namespace pimvesk {

void DataPage::BuildReminderOption() {
    // The second row of the options group.
    RemindCheck = new QCheckBox("生理予定日の前に知らせる", DataOptionsGroup);
    RemindCheck->setGeometry(16, 50, 200, 21);
    connect(RemindCheck, &QCheckBox::clicked, this,
            [this] { Guarded(this, [this] { RemindCheckClick(); }); });

    RemindDaysUD = new QSpinBox(DataOptionsGroup);
    RemindDaysUD->setGeometry(220, 49, 41, 23);
    RemindDaysUD->setRange(kMinRemindDays, kMaxRemindDays);
    RemindDaysUD->setValue(ExtraSettings{}.RemindDays);
    RemindDaysUD->setEnabled(false);
    connect(RemindDaysUD, &QSpinBox::valueChanged, this,
            [this] { Guarded(this, [this] { RemindDaysChange(); }); });

    auto* daysLabel = new QLabel("日前", DataOptionsGroup);
    daysLabel->setGeometry(268, 53, 40, 15);
    daysLabel->setBuddy(RemindDaysUD);

    // The third row, under the reminder it belongs to.
    DiscreetCheck = new QCheckBox("通知に内容を出さない", DataOptionsGroup);
    DiscreetCheck->setGeometry(36, 78, 300, 22);
    DiscreetCheck->setAccessibleDescription(
        "お知らせには「PimVesk」と「お知らせがあります」だけを出します");
    DiscreetCheck->setEnabled(false);
    connect(DiscreetCheck, &QCheckBox::toggled, this,
            [this] { Guarded(this, [this] { DiscreetCheckClick(); }); });
}

void DataPage::DiscreetCheckClick() {
    S.Extra.Discreet = DiscreetCheck->isChecked();
    // In the file at once, where `pimvesk remind` at the next login reads it.
    SaveSettingsAtOnce(this, S);
}

void DataPage::RemindCheckClick() {
    const bool on = RemindCheck->isChecked();
    // Her choice stands even when the entry cannot be written: the window
    // still reminds her while it is open, and the box says what failed.
    S.Extra.Remind = on;
    RemindDaysUD->setEnabled(on);
    DiscreetCheck->setEnabled(on);
    // In the file at once, where `pimvesk remind` at the next login reads it.
    SaveSettingsAtOnce(this, S);
    ApplyReminderAutostart(on, AutostartFolder());
    RemindIfDue();
}

void DataPage::RemindDaysChange() {
    S.Extra.RemindDays = RemindDaysUD->value();
    SaveSettingsAtOnce(this, S);
    RemindIfDue();
}

void DataPage::RemindIfDue() {
    if (reminderSending_ || !S.Extra.Remind) {
        return;
    }
    const std::string stateHome = StateHome();
    const ReminderCheck check = CheckReminder(S, S.Today, stateHome);
    if (check.state != ReminderState::kDue) {
        return;
    }
    reminderSending_ = true;
    const TDateTime day = S.Today;
    CurrentNoticeSender().Send(check.notice, this, [this, day, stateHome](const QString& error) {
        reminderSending_ = false;
        // Without a notification service there is nobody to tell; the next
        // check (a new day, the option changed) tries again.
        if (error.isEmpty()) {
            Guarded(this, [&] { RecordReminderDay(stateHome, day); });
        }
    });
}

}  // namespace pimvesk
