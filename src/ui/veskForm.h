#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QWidget>
#include <array>
#include <optional>
#include <string>

#include "model/CycleStats.h"
#include "model/Holidays.h"
#include "store/LoadReport.h"
#include "store/VeskState.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace pimvesk {

class CellGrid;
class ClickLabel;
class ColorShape;
class CycleChartView;
class CycleListBox;
class DayWatch;
class TMemoForm;

// The main window: the three pages, the state record and their handlers. The
// handlers are thin: they parse, call the core on `S`, and refresh.
class TForm1 : public QWidget {
public:
    // `programPath` is where the program file would lie; the settings file and
    // the memo directory are derived from it. Runs FormCreate.
    explicit TForm1(const std::string& programPath, QWidget* parent = nullptr);
    ~TForm1() override;

    void AttachMemoForm(TMemoForm* memoForm) { MemoForm = memoForm; }

    VeskState S;  // the state record

    // Start-up and close.
    void FormCreate();
    // Saves the settings and the month shown; false when a save failed, with
    // the messages in `problems`.
    bool FormDestroy(QString* problems = nullptr);
    // Closes as at the end of the session: saved as on any close, and closed
    // even when a save fails (that is reported, but nobody is asked).
    void CloseForShutdown();
    // What start-up could not load, shown in one error box once the window is up.
    const LoadReport& StartupReport() const { return startupReport_; }

    // Calendar page.
    void RefreshCalendar();
    void CalendarGridDrawCell(QPainter& painter, int col, int row, const QRect& rect);
    // With 記号を表示 on: the kind's symbol in a corner, and a flag for a memo.
    void DrawDayMarks(QPainter& painter, const QRect& rect, TDayKind kind,
                      std::optional<QColor> memoColor);
    void PrevLabelClick();
    void NextLabelClick();
    void CalendarGridKeyDown(int key);
    void CalendarGridSelectCell(int col, int row);
    void CalendarGridMouseMove(int x, int y);
    void CalendarGridDblClick();
    // Home in the grid: today's month, the current cell on today.
    void ShowTodaysMonth();
    // What a screen reader says for a cell of the grid.
    QString CalendarGridCellName(int col, int row) const;

    // Details page.
    void ShowEntryDate();
    void FillPastBox();
    void FillFutureBox();
    void FillCurrentBox(TDateTime start, int32_t count);
    void RefreshCycle();
    void AddButtonClick();
    void DeleteButtonClick();
    void AveEditChange();
    void PastBoxClick();
    void FutureBoxClick();
    void CurrentBoxClick();
    void CurrentBoxDrawItem(QPainter& painter, int index, const QRect& rect, const QString& text);

    // Options page.
    void AverageGroupClick();
    void FixAveEditChange();
    void FixOvuEditChange();
    void FixPeriodEditChange();
    void CategoryEditChange(int category);  // Edit1Change .. Edit5Change
    void ColorShapeMouseDown(ColorShape* shape, TColor& field);
    void SaveOptionButtonClick();
    void AboutClick();

    // Statistics page: brings the figures and the chart up to date with the
    // starts, the average and today; while the page is not shown, when it is.
    void RefreshStats();
    void StatsChartPaint(QPainter& painter, const QRect& rect);
    void SavePdfButtonClick();
    void PrintButtonClick();

    // Data page: shows the extra settings in its controls (start-up, and after
    // a change from elsewhere).
    void ShowExtraSettings();
    void MarksCheckClick();
    // The reminder before her next period: switched on, the autostart entry
    // that runs `pimvesk remind` at login is written; off, it is removed.
    void RemindCheckClick();
    void RemindDaysChange();
    // Shows the reminder from the window when it is due and has not been shown
    // today (by the window or by `pimvesk remind`).
    void RemindIfDue();

    // The local date changed while the window is open (midnight): today's
    // frame, the day the Details spin fields start from and the reminder
    // follow it; spin fields she has changed or is at stay as they are.
    void DayChanged(TDateTime today);
    // Data page: export, import, and the automatic backups.
    void ExportButtonClick();
    void ImportButtonClick();
    void RestoreMergeButtonClick();
    void RestoreReplaceButtonClick();
    void FillBackupList();

    // The frame.
    QTabWidget* PageControl1 = nullptr;
    QWidget* CalendarTab = nullptr;
    QWidget* MoreTab = nullptr;
    QWidget* OptionTab = nullptr;
    QWidget* StatsTab = nullptr;  // 統計
    QWidget* DataTab = nullptr;   // データ

    // Calendar page.
    QWidget* CalendarImage = nullptr;
    QLabel* TitleLabel = nullptr;
    ClickLabel* PrevLabel = nullptr;
    ClickLabel* NextLabel = nullptr;
    CellGrid* CalendarGrid = nullptr;

    // Details page. Each spin field is one spin box: its edit and its up-down.
    QSpinBox* YearUD = nullptr;
    QSpinBox* MonthUD = nullptr;
    QSpinBox* DateUD = nullptr;
    QLineEdit* AveEdit = nullptr;
    QPushButton* AddButton = nullptr;
    QListWidget* PastBox = nullptr;
    QPushButton* DeleteButton = nullptr;
    QListWidget* FutureBox = nullptr;
    CycleListBox* CurrentBox = nullptr;

    // Options page.
    QGroupBox* AverageGroup = nullptr;
    QButtonGroup* AverageItems = nullptr;  // item 0 "自動計算", item 1 "固定 : "
    QLineEdit* FixAveEdit = nullptr;
    QLineEdit* FixOvuEdit = nullptr;
    QLineEdit* FixPeriodEdit = nullptr;
    QPushButton* SaveOptionButton = nullptr;
    QPushButton* About = nullptr;
    QGroupBox* ColorGroup = nullptr;
    ColorShape* BackShape = nullptr;
    ColorShape* PeriodShape = nullptr;
    ColorShape* DangerShape = nullptr;
    ColorShape* DateShape = nullptr;
    ColorShape* SaturdayShape = nullptr;
    ColorShape* HolidayShape = nullptr;
    std::array<QLineEdit*, 5> CategoryEdits{};    // Edit1 .. Edit5
    std::array<ColorShape*, 5> CategoryShapes{};  // Shape1 .. Shape5

    // Statistics page. The values of 周期の数, 平均, 中央値, 最短, 最長,
    // ばらつき（標準偏差）, 直近6周期の平均, in that order.
    std::array<QLabel*, 7> StatValueLabels{};
    QLabel* CycleDayLabel = nullptr;
    QLabel* NextStartLabel = nullptr;
    CycleChartView* StatsChart = nullptr;
    QLabel* StatsMissingLabel = nullptr;  // in the chart's place when there is no cycle
    QSpinBox* SheetMonthsUD = nullptr;    // months of calendars on the sheet
    QPushButton* SavePdfButton = nullptr;
    QPushButton* PrintButton = nullptr;

    // Data page.
    QGroupBox* DataOptionsGroup = nullptr;  // the options the additions bring
    QCheckBox* MarksCheck = nullptr;        // 記号を表示
    QCheckBox* RemindCheck = nullptr;       // 生理予定日の前に知らせる
    QSpinBox* RemindDaysUD = nullptr;       // how many days before, 1 to 7

    // Watches the local date; tests give it their own clock.
    DayWatch* DayWatcher = nullptr;
    QPushButton* ExportButton = nullptr;
    QPushButton* ImportButton = nullptr;
    QListWidget* BackupList = nullptr;  // newest first; each item's data is its path
    QPushButton* RestoreMergeButton = nullptr;
    QPushButton* RestoreReplaceButton = nullptr;

    TMemoForm* MemoForm = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildCalendarTab();
    void BuildMoreTab();
    void BuildOptionTab();
    void BuildStatsTab();
    void BuildDataTab();
    void BuildReminderOption();
    void ShowStartupProblems();
    // The eleven colour squares of the options page, from the state.
    void ShowColorShapes();
    // Data page: brings every page up to date after an import or a restore.
    void ShowImported(bool settingsTaken);
    LoadReport BringPagesUpToDate(bool settingsTaken);
    void ShowAllSettings();
    void ImportFrom(const std::string& path);
    // At the close, after a save that landed: a backup when the data changed.
    void BackUpOnClose();
    // Brings MonthCells and the page in line with ViewDate after a month
    // change whose load could not finish.
    void ChangeMonth(int step);
    // Loads the memos of ViewDate's month and shows it (the end of a change of month).
    void LoadShownMonth();

    // The national holiday on a day of the month shown, when 祝日を表示 is on.
    const char* ShownHoliday(int32_t day) const;
    MonthHolidays shownHolidays_;

    // 記号を表示: the symbols' font and each symbol's ink, measured once.
    QFont marksFont_;
    std::array<QRect, 4> marksInk_{};

    std::string programPath_;
    LoadReport startupReport_;
    CycleStatistics stats_;               // as the statistics page shows them
    std::vector<TDateTime> statsStarts_;  // the starts they come from, ascending
    bool statsStale_ = true;              // changed while the page was not shown
    bool startupReported_ = false;
    bool closing_ = false;
    bool shutdown_ = false;
    bool reminderSending_ = false;
    bool reminderChecked_ = false;
};

}  // namespace pimvesk
