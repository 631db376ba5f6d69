#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "model/Holidays.h"
#include "store/LoadReport.h"
#include "store/VeskState.h"
#include "ui/DesignScale.h"
#include "ui/PageHost.h"

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace pimvesk {

class CalendarLegend;
class CellGrid;
class ClickLabel;
class ColorShape;
class CycleListBox;
class DataPage;
class DayWatch;
class StatsPage;
class TemperaturePage;
class TMemoForm;

// The main window: the three pages, the state record and their handlers. The
// handlers are thin: they parse, call the core on `S`, and refresh. The pages
// PimVesk adds are classes of their own that tell it what they changed.
class TForm1 : public QWidget, public PageHost {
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
    // With 記号を表示 on: the kind's symbol in a corner (a projected period
    // day's apart from a recorded one's), and a flag for a memo.
    void DrawDayMarks(QPainter& painter, const QRect& rect, TDayKind kind, bool projected,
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

    // What PimVesk adds to the calendar page and to recording starts.
    // The line under the grid (where she is in her cycle) and the legend.
    void ShowCycleLine();
    void ShowLegend();
    // A day's context menu: right button, the menu key or Shift+F10 on a cell.
    void ShowDayMenu(int col, int row, const QPoint& at);
    // Tab into the grid: today's cell when the month shown holds today, else the 1st.
    void CalendarGridTabIn();
    // Records a start on `day`, first asking when the day is recorded already,
    // lies ahead or is close to a recorded start; whether it went in.
    bool AddStart(TDateTime day);
    // Removes the start at `index` of the sorted starts; 元に戻す puts it back.
    void RemoveStart(size_t index);
    void UndoRemoveStart();

    // The local date changed while the window is open (midnight): today's
    // frame, the day the Details spin fields start from and the reminder
    // follow it; spin fields she has changed or is at stay as they are.
    void DayChanged(TDateTime today);

    // The frame.
    QTabWidget* PageControl1 = nullptr;
    QWidget* CalendarTab = nullptr;
    QWidget* MoreTab = nullptr;
    QWidget* OptionTab = nullptr;
    TemperaturePage* TemperatureTab = nullptr;  // 体温
    StatsPage* StatsTab = nullptr;              // 統計
    DataPage* DataTab = nullptr;                // データ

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

    // Calendar page additions: where she is in her cycle, the colours' legend,
    // and the day's context menu while it is open.
    QLabel* CycleLine = nullptr;
    CalendarLegend* Legend = nullptr;
    QMenu* DayMenu = nullptr;
    // 元に戻す (Ctrl+Z): the start removed last, put back; until the window
    // closes. The button on 詳細 shows while there is one.
    QAction* UndoAction = nullptr;
    QPushButton* UndoButton = nullptr;
    // Opens a page on a day (the 体温 page, where there is one): the day's
    // menu offers "体温…" only when this is set.
    std::function<void(TDateTime day)> OpenTemperatureOnDay;

    // Watches the local date; tests give it their own clock.
    DayWatch* DayWatcher = nullptr;
    TMemoForm* MemoForm = nullptr;

    // How large the design is shown: 1 at the designed size.
    double DesignFactor() const { return scale_.Factor(); }
    // The smallest client area that holds every page and the whole tab bar
    // with the current style and fonts: the designed 482 × 356, or more where
    // a style needs it.
    QSize DesignMinimum() const { return designMinimum_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildCalendarTab();
    void BuildMoreTab();
    void BuildOptionTab();
    void ShowStartupProblems();
    // The eleven colour squares of the options page, from the state.
    void ShowColorShapes();
    // What the pages PimVesk adds tell the window.
    LoadReport ShowChangedData(bool settingsTaken) override;
    void CalendarLookChanged() override;
    void BodyRecordsChanged() override;
    // The options page's controls from the state, after her data was replaced.
    void ShowAllSettings();
    // At the close, after a save that landed: a backup when the data changed.
    void BackUpOnClose();
    // Brings MonthCells and the page in line with ViewDate after a month
    // change whose load could not finish.
    void ChangeMonth(int step);
    // Loads the memos of ViewDate's month and shows it (the end of a change of month).
    void LoadShownMonth();
    void BuildCalendarAdditions();
    // After the starts changed: the average, the pages, and the file at once.
    void StartsChanged();
    void ShowUndo();
    // An option she confirmed reaches the file at once.
    void OptionConfirmed();

    // The window that grows: the design laid out at the designed size to find
    // what the style needs, the size she left it at, wholly on its screen.
    void FitDesign();
    void ScaleToWindow();
    void PlaceOnScreen();
    void KeepOnScreen();
    void RememberWindowSize();
    DesignScale scale_;
    QSize designMinimum_{kDesignWidth, kDesignHeight};
    int tabsWidening_ = 0;  // what the tab bar alone adds to the least width
    bool designFitted_ = false;

    // The national holiday on a day of the month shown, when 祝日を表示 is on.
    const char* ShownHoliday(int32_t day) const;
    MonthHolidays shownHolidays_;

    // 記号を表示: the symbols' font and each symbol's ink, measured once.
    QFont marksFont_;
    std::array<QRect, 5> marksInk_{};  // per kind, then a projected period day's
    int marksInkPixels_ = 0;           // the symbols' pixel size the ink was measured at

    std::optional<TDateTime> removedStart_;  // what 元に戻す puts back

    std::string programPath_;
    LoadReport startupReport_;
    bool startupReported_ = false;
    bool closing_ = false;
    bool shutdown_ = false;
    bool reminderChecked_ = false;
};

}  // namespace pimvesk
