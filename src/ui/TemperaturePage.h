#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "model/TemperatureShift.h"
#include "platform/DateTime.h"
#include "report/TemperatureChart.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace pimvesk {

class PageHost;
class TemperatureChartView;
struct VeskState;

// 体温: her basal temperature and the day's signs, recorded in seconds, and
// the chart of the cycle with the facts of its evaluation.
class TemperaturePage : public QWidget {
public:
    TemperaturePage(VeskState& state, PageHost& host, QWidget* parent = nullptr);

    // Brings the page forward on `day`, the temperature field focused: what
    // the calendar's menu and a reading handed over from `pimvesk temp` use.
    void OpenOnDay(TDateTime day);
    // Records a reading given from outside the page (the command line) and
    // shows it on the page, with what it did in words; a reading that cannot
    // be recorded is shown with the reason, never in a box that waits.
    struct Outcome {
        bool recorded = false;
        QString message;
    };
    Outcome RecordFromOutside(int32_t day, const TemperatureReading& reading);

    // The handlers.
    void TemperatureEntered();    // Enter in the temperature field
    void MoveDay(int step);       // ◀ ▶, Page Up and Page Down
    void MoveCycle(int step);     // ← → on the chart, and its buttons
    void SignChanged();           // a sign's control changed by her
    void ReadingDetailChanged();  // the time or the reason, for a day with a reading

    int32_t ShownDay() const { return day_; }
    const CycleTemperature& ShownCycle() const { return shownCycle_; }
    // What the chart shows, and where its parts lie in the chart's widget.
    TemperatureChartInput ChartInput() const;
    TemperatureChartLayout ChartLayout() const;

    QToolButton* PrevDayButton = nullptr;
    QLabel* DayLabel = nullptr;
    QToolButton* NextDayButton = nullptr;
    QLineEdit* TemperatureEdit = nullptr;
    QLineEdit* TimeEdit = nullptr;
    QComboBox* DisturbedBox = nullptr;  // 判定に使う, or the reason it does not count
    QComboBox* BleedingBox = nullptr;   // each sign: "—" (not recorded), then its values
    QComboBox* MucusBox = nullptr;
    QComboBox* SexBox = nullptr;
    QComboBox* LhBox = nullptr;
    QCheckBox* MedicineCheck = nullptr;
    QCheckBox* ClinicCheck = nullptr;
    QLabel* StatusLabel = nullptr;  // what the last action did
    TemperatureChartView* Chart = nullptr;
    QToolButton* PrevCycleButton = nullptr;
    QToolButton* NextCycleButton = nullptr;
    QLabel* FactsLabel = nullptr;  // the evaluation's facts in words

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A button that moves by `step` with `move` (the day or the cycle).
    QToolButton* StepButton(const char* text, const char* name, QRect place, int step,
                            void (TemperaturePage::*move)(int));
    void BuildEntryRow();
    void BuildSignRows();
    void BuildChartRows();
    void ShowDay();
    void ShowChart();
    // Reads the months of those days not read yet; what does not read is shown.
    void ReadDays(int32_t first, int32_t last);
    QRectF ChartArea() const;
    BodyDay DayFromControls() const;
    void Record(const BodyDay& day);
    int32_t TodayNumber() const;

    VeskState& S;
    PageHost& host_;
    int32_t day_ = 0;
    std::vector<CycleSpan> spans_;     // of her starts, oldest first
    std::optional<size_t> shownSpan_;  // the cycle on the chart; none before the first start
    CycleTemperature shownCycle_;
    bool opened_ = false;  // shown once: the page opens on today
};

}  // namespace pimvesk
