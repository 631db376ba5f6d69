// pimvesk remind: run at each login by the reminder's autostart entry (and by
// hand). Reads her settings as last saved and shows one desktop notification
// when her next period is near, at most once a day.
#include "app/commands/Command.h"
#include "desktop/Reminder.h"
#include "desktop/XdgHomes.h"
#include "store/LoadReport.h"
#include "store/Paths.h"
#include "store/Settings.h"

namespace pimvesk {

namespace {

// How long the notification service may take to answer.
constexpr int kNotifyTimeoutMs = 10000;

QString DateText(TDateTime date) {
    return QString::fromStdString(DateToStr(date));
}

}  // namespace

int RunRemindCommand(const CommandContext& context) {
    const QStringList rest = context.arguments.mid(2);
    if (!rest.isEmpty()) {
        return WrongUse(QString("pimvesk remind: 「%1」は使えません").arg(rest.first()),
                        "pimvesk remind");
    }
    // An open window reminds her itself, from what it holds.
    const auto lock = LockHome(context, HomeUse::kReads);
    if (lock->Result() == InstanceLock::State::kTakenByAnother) {
        PrintOut(
            "PimVesk のウィンドウが開いています。生理予定日が近ければ、ウィンドウが知らせます");
        return kExitOk;
    }
    if (!MayRun(*lock)) {
        return RefuseWithoutLock(*lock, context, "remind", "");
    }
    VeskState state;
    OpenDefaultState(state, SettingsPathFor(ProgramPathIn(context.home)));
    LoadReport report;  // values that do not convert keep their defaults, as in the window
    LoadSettings(state, report);
    if (const auto failure = state.IniFile->ReadFailure()) {
        PrintError("pimvesk remind: " + QString::fromStdString(*failure));
        return kExitFailed;
    }

    const TDateTime today = Today();
    const std::string stateHome = StateHome();
    const ReminderCheck check = CheckReminder(state, today, stateHome);
    switch (check.state) {
        case ReminderState::kOff:
            PrintOut("お知らせはオフです（「データ」ページでオンにできます）");
            return kExitOk;
        case ReminderState::kNoProjection:
            PrintOut("生理予定日がわかりません（開始日の記録がないか、平均が 0 日以下です）");
            return kExitOk;
        case ReminderState::kNotYet:
            PrintOut(QString("次の生理予定日は %1、あと %2 日です（%3 日前から知らせます）")
                         .arg(DateText(check.nextStart))
                         .arg(check.daysLeft)
                         .arg(state.Extra.RemindDays));
            return kExitOk;
        case ReminderState::kShownToday:
            PrintOut("今日はもう知らせました");
            return kExitOk;
        case ReminderState::kDue:
            break;
    }
    // Without a session bus or a notification service there is nobody to tell:
    // that is said once, and the login goes on.
    if (const QString error = ShowNotice(check.notice, kNotifyTimeoutMs); !error.isEmpty()) {
        PrintError("pimvesk remind: " + error);
        return kExitOk;
    }
    RecordReminderDay(stateHome, today);
    PrintOut("知らせました: " + check.notice.summary);
    return kExitOk;
}

}  // namespace pimvesk
