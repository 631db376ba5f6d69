#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "model/CycleStats.h"
#include "platform/DateTime.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace pimvesk {

class CycleChartView;
struct VeskState;

// 統計: her cycles in numbers and as a chart, and the sheet for her doctor.
class StatsPage : public QWidget {
public:
    explicit StatsPage(VeskState& state, QWidget* parent = nullptr);

    // Brings the figures and the chart up to date with the starts, the average
    // and today; while the page is not shown, when it is next shown.
    void Refresh();
    void StatsChartPaint(QPainter& painter, const QRect& rect);
    void SavePdfButtonClick();
    void PrintButtonClick();

    // The values of 周期の数, 平均, 中央値, 最短, 最長, ばらつき（標準偏差）,
    // 直近6周期の平均, in that order.
    std::array<QLabel*, 7> StatValueLabels{};
    QLabel* CycleDayLabel = nullptr;
    QLabel* NextStartLabel = nullptr;
    CycleChartView* StatsChart = nullptr;
    QLabel* StatsMissingLabel = nullptr;  // in the chart's place when there is no cycle
    QSpinBox* SheetMonthsUD = nullptr;    // months of calendars on the sheet
    QPushButton* SavePdfButton = nullptr;
    QPushButton* PrintButton = nullptr;
    // After PDFに保存…: where the file went, and a button that opens it.
    QLabel* SavedPdfLabel = nullptr;
    QPushButton* OpenPdfButton = nullptr;
    void OpenPdfButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowFigures();
    void ShowSavedPdf(const QString& path);

    VeskState& S;
    CycleStatistics stats_;               // as the page shows them
    std::vector<TDateTime> statsStarts_;  // the starts they come from, ascending
    bool stale_ = true;                   // changed while the page was not shown
    QString savedPdf_;                    // the sheet saved last
};

}  // namespace pimvesk
