#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace pimvesk {

class PageHost;
struct VeskState;

// データ: export, import, the automatic backups, and the options that PimVesk
// adds to the Windows program's.
class DataPage : public QWidget {
public:
    DataPage(VeskState& state, PageHost& host, QWidget* parent = nullptr);

    // Shows the extra settings in the controls (start-up, and after a change
    // from elsewhere).
    void ShowExtraSettings();
    void FillBackupList();
    void MarksCheckClick();
    void HolidaysCheckClick();
    // The reminder before her next period: switched on, the autostart entry
    // that runs `pimvesk remind` at login is written; off, it is removed.
    void RemindCheckClick();
    void RemindDaysChange();
    // 通知に内容を出さない: the next notification says only that there is one.
    void DiscreetCheckClick();
    // Shows the reminder from the window when it is due and has not been shown
    // today (by the window or by `pimvesk remind`).
    void RemindIfDue();
    void ExportButtonClick();
    void ImportButtonClick();
    void RestoreMergeButtonClick();
    void RestoreReplaceButtonClick();
    // Removes the chosen backup after she confirms: those made before a
    // replace or an import stay until she does.
    void RemoveBackupButtonClick();
    // Tells her, once, that start-up made her data home hers alone (the
    // paths it changed; nothing to say when none).
    void ShowHomeMadePrivate(const std::vector<std::string>& changed);

    QPushButton* ExportButton = nullptr;
    QPushButton* ImportButton = nullptr;
    QListWidget* BackupList = nullptr;  // newest first; each item's data is its path
    QPushButton* RestoreMergeButton = nullptr;
    QPushButton* RestoreReplaceButton = nullptr;
    QPushButton* RemoveBackupButton = nullptr;
    QLabel* NoticeLabel = nullptr;          // what start-up did to her home, when it did anything
    QGroupBox* DataOptionsGroup = nullptr;  // the options the additions bring
    QCheckBox* MarksCheck = nullptr;        // 記号を表示
    QCheckBox* HolidaysCheck = nullptr;     // 祝日を表示
    QCheckBox* RemindCheck = nullptr;       // 生理予定日の前に知らせる
    QSpinBox* RemindDaysUD = nullptr;       // how many days before, 1 to 7
    QCheckBox* DiscreetCheck = nullptr;     // 通知に内容を出さない

private:
    void BuildReminderOption();
    void ImportFrom(const std::string& path);
    // After an import or a restore: every page shows what is there now.
    // `leftOut`: what a restore could not put back, each with its reason.
    void ShowImported(bool settingsTaken, const std::vector<std::string>& leftOut = {});
    // With `settingsTaken` the options came from the file too, the reminder's
    // among them: it is applied as if she had set it here.
    void ShowChangedData(bool settingsTaken, QString* problems);

    VeskState& S;
    PageHost& host_;
    bool reminderSending_ = false;
};

}  // namespace pimvesk
