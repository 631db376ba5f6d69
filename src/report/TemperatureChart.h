#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

#include "model/TemperatureShift.h"

class QPainter;

namespace pimvesk {

// A cycle's basal temperatures as a paper 基礎体温表 draws them: the days
// across with the day of the cycle, ℃ up the side, the readings joined, the
// cover line, the two phases shaded, the signs in rows under it. The window's
// 体温 page and the sheet for her doctor paint it alike.
struct TemperatureChartInput {
    // The days shown; Current when the cycle runs to today. Days before her
    // first start are no cycle: no day numbers, no evaluation.
    CycleSpan span;
    bool isCycle = true;
    CycleTemperature evaluation;     // of the span
    const BodyDays* days = nullptr;  // her records (those in the span are read)
    std::optional<int32_t> markedDay;
    QFont font;          // the axes, the rows and the notes
    bool print = false;  // black and white, for paper
};

// Where the parts of the chart lie in an area.
struct TemperatureChartLayout {
    QRectF plot;          // the temperature area
    int32_t lowest = 0;   // hundredths at the plot's bottom edge
    int32_t highest = 0;  // and at its top edge
    int32_t columns = 0;  // day columns across the plot
    qreal dayWidth = 0;
    QRectF dayRows;   // the day of the cycle and the date
    QRectF signRows;  // one row per sign
    qreal rowHeight = 0;

    qreal XOf(int32_t dayIndex) const;  // the middle of a day's column, 0 = the first day
    qreal YOf(int32_t hundredths) const;
};

TemperatureChartLayout LayOutTemperatureChart(QPainter& painter, const QRectF& area,
                                              const TemperatureChartInput& input);

void PaintTemperatureChart(QPainter& painter, const QRectF& area,
                           const TemperatureChartInput& input);

// The sign rows: their names, and the mark a day gets in each ("" for none).
QStringList SignRowNames();
QString SignMark(int row, const BodyDay& day);
// What the marks mean, one row per line: "出血　△少量 ○普通 ●多い ×不正出血 －なし".
QStringList SignLegend();

// "2026/11/15 からの周期（29 日）", "2026/11/15 からの今の周期（今日 12 日目）".
QString TemperatureChartTitle(const TemperatureChartInput& input);

// The chart in words, for a screen reader: the title, each day's reading,
// and the facts of the evaluation.
QString TemperatureChartText(const TemperatureChartInput& input);

}  // namespace pimvesk
