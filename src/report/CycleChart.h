#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <optional>
#include <vector>

#include "model/CycleStats.h"

class QPainter;

namespace pimvesk {

// What the bar chart of cycle lengths shows, oldest cycle first.
struct ChartInput {
    std::vector<int32_t> lengths;
    std::vector<TDateTime> starts;  // the start of each cycle, labelling its bar
    std::optional<double> mean;     // days, drawn as a line across the bars
    QColor barColor;
    QColor inkColor = Qt::black;
    QColor gridColor = QColor(0xC8, 0xC8, 0xC8);
    QColor meanColor = QColor(0xC8, 0x10, 0x28);
    QFont font;           // axis and bar labels
    qreal meanWidth = 2;  // in the painter's units
};

// The last kChartCycles cycles of the statistics, with the mean of all cycles.
ChartInput ChartOf(const CycleStatistics& stats, const std::vector<TDateTime>& sortedStarts,
                   const QColor& barColor, const QFont& font);

// Bars on a value axis that starts a little below the shortest cycle shown
// (with a break drawn in the axis when that is above zero), each labelled by
// the month and day of its start (the year under the first bar of each year),
// the value on top; a grid every few days and the mean as a line that never
// covers a value. Paints nothing without a cycle.
void PaintCycleChart(QPainter& painter, const QRectF& area, const ChartInput& input);

}  // namespace pimvesk
