// The data page: export, import, backups, and the options PimVesk adds to the
// Windows program's.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <ctime>

#include "desktop/Autostart.h"
#include "desktop/XdgHomes.h"
#include "exchange/Backups.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "platform/Error.h"
#include "store/HomePrivacy.h"
#include "store/Memos.h"
#include "store/Settings.h"
#include "store/VeskState.h"
#include "ui/DataPage.h"
#include "ui/Dialogs.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/PageHost.h"
#include "ui/SaveAtOnce.h"
#include "ui/UiText.h"

namespace pimvesk {

namespace {

// Places the button at a fixed pixel rectangle; the page lays out its controls by absolute
// geometry throughout.
QPushButton* PageButton(const char* text, QRect place, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(place);
    return button;
}

// Paths cross between std::string and QString in the local 8-bit encoding both ways, so a path
// stored in a list item converts back to the one ListBackups gave.
QString Local(const std::string& path) {
    return QString::fromLocal8Bit(path.c_str());
}

std::string LocalPath(const QString& path) {
    return path.toLocal8Bit().toStdString();
}

// What the backup was made before, as the list says it.
QString ReasonText(const BackupEntry& backup) {
    // kClose, and any value not listed, falls to the text for a backup made on closing.
    switch (backup.Reason) {
        case BackupReason::kImport:
            return "読み込む前・消すまで残します";
        case BackupReason::kReplace:
            return "置き換える前・消すまで残します";
        case BackupReason::kClose:
            break;
    }
    return "閉じたとき";
}

}  // namespace

DataPage::DataPage(VeskState& state, PageHost& host, QWidget* parent)
    : QWidget(parent), S(state), host_(host) {
    ExportButton = PageButton("書き出し…", {16, 16, 121, 25}, this);
    connect(ExportButton, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { ExportButtonClick(); }); });
    ImportButton = PageButton("読み込み…", {152, 16, 121, 25}, this);
    connect(ImportButton, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { ImportButtonClick(); }); });

    NoticeLabel = new QLabel(this);
    NoticeLabel->setGeometry(288, 10, 176, 38);
    NoticeLabel->setWordWrap(true);
    NoticeLabel->setFont(DesignFont(kPGothic, 12));
    // Hidden until ShowHomeMadePrivate has something to say.
    NoticeLabel->hide();

    auto* caption = new QLabel("自動バックアップ（閉じるとき・読み込む前・置き換える前）", this);
    caption->setGeometry(16, 52, 448, 17);
    BackupList = new QListWidget(this);
    BackupList->setGeometry(16, 72, 448, 86);
    // The restore and remove buttons act on the current item alone.
    BackupList->setSelectionMode(QAbstractItemView::SingleSelection);
    BackupList->setAccessibleName("自動バックアップ");
    RestoreMergeButton = PageButton("合わせて戻す…", {16, 166, 121, 25}, this);
    connect(RestoreMergeButton, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { RestoreMergeButtonClick(); }); });
    RestoreReplaceButton = PageButton("置き換えて戻す…", {152, 166, 121, 25}, this);
    connect(RestoreReplaceButton, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { RestoreReplaceButtonClick(); }); });
    RemoveBackupButton = PageButton("削除…", {288, 166, 121, 25}, this);
    connect(RemoveBackupButton, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { RemoveBackupButtonClick(); }); });

    // Three rows: how the calendar looks, the reminder, and how it speaks.
    DataOptionsGroup = new QGroupBox("オプション", this);
    DataOptionsGroup->setGeometry(16, 204, 448, 112);
    MarksCheck = new QCheckBox("記号を表示", DataOptionsGroup);
    MarksCheck->setGeometry(16, 22, 200, 22);
    MarksCheck->setAccessibleDescription("カレンダーの日に種類の記号とメモの印を添えます");
    connect(MarksCheck, &QCheckBox::toggled, this,
            [this] { Guarded(this, [this] { MarksCheckClick(); }); });
    HolidaysCheck = new QCheckBox("祝日を表示", DataOptionsGroup);
    HolidaysCheck->setGeometry(224, 22, 200, 22);
    HolidaysCheck->setAccessibleDescription("国民の祝日を日曜日の色で表示し、その名前を添えます");
    connect(HolidaysCheck, &QCheckBox::toggled, this,
            [this] { Guarded(this, [this] { HolidaysCheckClick(); }); });
    // Adds the second and third rows to DataOptionsGroup, so the group must already exist.
    BuildReminderOption();
}

void DataPage::ShowExtraSettings() {
    // Signals are blocked while values are loaded from S, so loading does not run the handlers
    // that save settings or rewrite the autostart entry.
    const QSignalBlocker marksBlocker(MarksCheck);
    const QSignalBlocker checkBlocker(RemindCheck);
    const QSignalBlocker daysBlocker(RemindDaysUD);
    const QSignalBlocker holidaysBlocker(HolidaysCheck);
    const QSignalBlocker discreetBlocker(DiscreetCheck);
    MarksCheck->setChecked(S.Extra.Marks);
    RemindCheck->setChecked(S.Extra.Remind);
    RemindDaysUD->setValue(S.Extra.RemindDays);
    // The days box and the discreet box are usable only while the reminder is on, as
    // RemindCheckClick keeps them too.
    RemindDaysUD->setEnabled(S.Extra.Remind);
    HolidaysCheck->setChecked(S.Extra.Holidays);
    DiscreetCheck->setChecked(S.Extra.Discreet);
    DiscreetCheck->setEnabled(S.Extra.Remind);
}

void DataPage::MarksCheckClick() {
    S.Extra.Marks = MarksCheck->isChecked();
    host_.CalendarLookChanged();
    SaveSettingsAtOnce(this, S);
}

void DataPage::HolidaysCheckClick() {
    S.Extra.Holidays = HolidaysCheck->isChecked();
    host_.CalendarLookChanged();
    SaveSettingsAtOnce(this, S);
}

void DataPage::FillBackupList() {
    // Blocked so that clearing and refilling the list emits no selection signals.
    const QSignalBlocker blocker(BackupList);
    BackupList->clear();
    for (const BackupEntry& backup : ListBackups(BackupsFolderOf(S.IniPath))) {
        // The year is padded to four digits and every other field to two with zeros, then the
        // reason follows in full-width parentheses.
        const QString text = QString("%1/%2/%3 %4:%5:%6（%7）")
                                 .arg(backup.Year, 4, 10, QChar('0'))
                                 .arg(backup.Month, 2, 10, QChar('0'))
                                 .arg(backup.Day, 2, 10, QChar('0'))
                                 .arg(backup.Hour, 2, 10, QChar('0'))
                                 .arg(backup.Minute, 2, 10, QChar('0'))
                                 .arg(backup.Second, 2, 10, QChar('0'))
                                 .arg(ReasonText(backup));
        auto* item = new QListWidgetItem(text, BackupList);
        // The backup's path rides in UserRole; the restore and remove handlers read it back from
        // there.
        item->setData(Qt::UserRole, Local(backup.Path));
    }
    // With no backups, the three buttons that act on one are disabled; with backups but none
    // current, their handlers return early.
    const bool any = BackupList->count() > 0;
    RestoreMergeButton->setEnabled(any);
    RestoreReplaceButton->setEnabled(any);
    RemoveBackupButton->setEnabled(any);
}

void DataPage::ExportButtonClick() {
    const QString suggested =
        QDir::homePath() + "/pimvesk-" + QDate::currentDate().toString("yyyyMMdd") + ".csv";
    const QString path = CurrentDialogs().AskSaveFile(
        this, "書き出し", suggested,
        {"表計算ソフト用 CSV (*.csv)", "すべてのデータのバックアップ JSON (*.json)",
         "カレンダー用 iCalendar (*.ics)"});
    // An empty path means the dialog gave no file, and nothing is written.
    if (path.isEmpty()) {
        return;
    }
    // What she sees is what goes out: the settings and the month as they are now.
    SaveSettings(S);
    SaveMonthMemos(S);
    LoadReport warnings;
    // Export problems are gathered into warnings rather than thrown, and shown after the path.
    ExportHome(HomeFilesFor(S.IniPath), LocalPath(path), warnings);
    QString text = "書き出しました: " + path;
    if (!warnings.Empty()) {
        text += "\n\n" + QString::fromStdString(warnings.Text());
    }
    CurrentDialogs().ShowMessage(this, text);
}

void DataPage::ImportFrom(const std::string& path) {
    // The plan is made and summarised first; RunImport runs only after she confirms, and not at
    // all when the plan changes nothing.
    const ImportPlan plan = PrepareImport(path, S);
    const QString summary = QString::fromStdString(ImportSummary(plan));
    // Nothing would change, so the summary is shown with nothing to confirm.
    if (plan.ChangesNothing()) {
        CurrentDialogs().ShowMessage(this, summary);
        return;
    }
    if (!CurrentDialogs().AskConfirm(this, summary, "読み込む")) {
        return;
    }
    try {
        RunImport(plan, S);
    } catch (const Error&) {
        // Part of it may have landed: the pages show what is there now.
        ShowChangedData(plan.Settings.has_value(), nullptr);
        throw;
    }
    ShowImported(plan.Settings.has_value());
}

void DataPage::ImportButtonClick() {
    const QString path = CurrentDialogs().AskOpenPath(this, "読み込み");
    if (!path.isEmpty()) {
        ImportFrom(LocalPath(path));
    }
}

void DataPage::RestoreMergeButtonClick() {
    QListWidgetItem* item = BackupList->currentItem();
    if (item != nullptr) {
        // A merge restore is an ordinary import from the backup file, with the same summary and
        // confirmation.
        ImportFrom(LocalPath(item->data(Qt::UserRole).toString()));
    }
}

void DataPage::RestoreReplaceButtonClick() {
    QListWidgetItem* item = BackupList->currentItem();
    if (item == nullptr) {
        return;
    }
    const std::string path = LocalPath(item->data(Qt::UserRole).toString());
    if (!CurrentDialogs().AskConfirm(
            this,
            item->text() +
                " のバックアップで、今のデータ（生理開始日、メモ、設定）を置き換えます。\n"
                "今のデータは、置き換える前にバックアップします。",
            "置き換える")) {
        return;
    }
    // Order: read the chosen backup, write the current settings and month memos, back up those
    // files, then replace, so the new backup holds what is in memory now.
    const Incoming backup = ReadSourceFor(path, S.IniPath);
    SaveSettings(S);
    SaveMonthMemos(S);
    // What she has now may be found nowhere else: kept until she removes it.
    BackUpHome(HomeFilesFor(S.IniPath), BackupsFolderOf(S.IniPath), std::time(nullptr),
               BackupReason::kReplace);
    try {
        ReplaceHome(backup, S);
    } catch (const Error&) {
        // A replace takes the settings as well, so the refresh reloads them even after a partial
        // failure.
        ShowChangedData(true, nullptr);
        throw;
    }
    // What the backup holds that no home can (a memo of none of the five
    // categories, say) is named, never dropped in silence.
    ShowImported(true, backup.Skipped);
}

void DataPage::RemoveBackupButtonClick() {
    QListWidgetItem* item = BackupList->currentItem();
    if (item == nullptr) {
        return;
    }
    const std::string path = LocalPath(item->data(Qt::UserRole).toString());
    if (!CurrentDialogs().AskConfirm(
            this, item->text() + " のバックアップを消します。消したバックアップは戻せません。",
            "消す")) {
        return;
    }
    // Removes every listed entry whose path matches; when none does, nothing is removed and the
    // list is just refilled.
    for (const BackupEntry& backup : ListBackups(BackupsFolderOf(S.IniPath))) {
        if (backup.Path == path) {
            RemoveBackup(backup);
        }
    }
    FillBackupList();
}

void DataPage::ShowHomeMadePrivate(const std::vector<std::string>& changed) {
    // Nothing changed, so the label stays hidden.
    if (changed.empty()) {
        return;
    }
    // The message depends only on how many paths were changed.
    NoticeLabel->setText(QString::fromStdString(HomeMadePrivateMessage(changed.size())));
    NoticeLabel->show();
}

void DataPage::ShowChangedData(bool settingsTaken, QString* problems) {
    // The host's report of what it could not load goes first among the problems.
    const LoadReport report = host_.ShowChangedData(settingsTaken);
    QStringList said;
    if (!report.Empty()) {
        said << QString::fromStdString(report.Text());
    }
    // Only when the settings came in are the option controls reloaded and the autostart entry set
    // to the new reminder choice; a failure there is added to the problems, not thrown.
    if (settingsTaken) {
        ShowExtraSettings();
        try {
            ApplyReminderAutostart(S.Extra.Remind, AutostartFolder());
        } catch (const Error& error) {
            said << QString::fromUtf8(error.what());
        }
    }
    // Refilled each time, since a replace makes a backup before it runs.
    FillBackupList();
    // With a null pointer, as after a failed import or replace, the gathered texts go nowhere.
    if (problems != nullptr) {
        *problems = said.join('\n');
    }
}

void DataPage::ShowImported(bool settingsTaken, const std::vector<std::string>& leftOut) {
    QString problems;
    ShowChangedData(settingsTaken, &problems);
    QString text = "読み込みました";
    // Each thing a restore could not put back gets its own indented line under a heading.
    if (!leftOut.empty()) {
        text += "\n\n戻せなかったもの:";
        for (const std::string& what : leftOut) {
            text += "\n  " + QString::fromStdString(what);
        }
    }
    if (!problems.isEmpty()) {
        text += "\n\n" + problems;
    }
    CurrentDialogs().ShowMessage(this, text);
}

}  // namespace pimvesk
