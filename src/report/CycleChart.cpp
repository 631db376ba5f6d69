#include "report/CycleChart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/DateTime.h"
#include "report/StatsText.h"

namespace pimvesk {

namespace {

// Fewer cycles than this keep the width of a bar as if there were this many.
constexpr size_t kMinSlots = 12;

// A grid step of 1, 2 or 5 times a power of ten giving at most five lines.
double GridStep(double top) {
    double step = 1;
    for (;;) {
        for (double factor : {1.0, 2.0, 5.0}) {
            if (top / (step * factor) <= 5) {
                return step * factor;
            }
        }
        step *= 10;
    }
}

// The value axis: from `base` to `top` in steps of `step`.
struct Axis {
    double base = 0;
    double step = 1;
    double top = 10;
};

// From a little below the shortest cycle shown, a whole step under it (never
// below zero), to the longest or the mean: cycles of 26 and 32 days then look
// as different as they are. At least ten days, or four, are spanned.
Axis AxisFor(const ChartInput& input) {
    const auto [low, high] = std::minmax_element(input.lengths.begin(), input.lengths.end());
    const double shortest = std::max(*low, 0);
    double largest = std::max(*high, 0);
    if (input.mean) {
        largest = std::max(largest, *input.mean);
    }
    Axis axis;
    const double span = std::max(largest - shortest, 4.0);
    axis.step = GridStep(span * 1.5);  // a few lines, not one a day
    axis.base = std::max(0.0, (std::ceil(shortest / axis.step) - 1) * axis.step);
    if (axis.base == 0) {
        // From zero, as tall as ten days at least, as the axis always was.
        axis.step = GridStep(std::max(largest, 10.0));
        axis.top = std::ceil(std::max(largest, 10.0) / axis.step) * axis.step;
        return axis;
    }
    axis.top = std::max(std::ceil(largest / axis.step) * axis.step,
                        axis.base + std::ceil(span / axis.step) * axis.step);
    return axis;
}

// The sign that the value axis does not start at zero: the axis drawn with a
// zigzag in it, between the foot and the first grid line above it.
void PaintAxisBreak(QPainter& painter, const QRectF& plot, qreal firstLine, qreal line) {
    const qreal x = plot.left();
    const qreal foot = plot.bottom();
    const qreal middle = (foot + firstLine) / 2;
    const qreal h = std::min((foot - firstLine) * 0.6, line * 0.8) / 6;
    const qreal w = line * 0.3;
    const qreal from = middle + 3 * h;
    const QPointF zigzag[] = {
        {x, foot},
        {x, from},
        {x - w, from - h},
        {x + w, from - 3 * h},
        {x - w, from - 5 * h},
        {x, from - 6 * h},
        {x, plot.top()},
    };
    painter.drawPolyline(zigzag, std::size(zigzag));
}

QString MonthDay(TDateTime date) {
    const CivilDate civil = CivilFromSerial(WholeDay(date));
    return QString("%1/%2").arg(civil.month).arg(civil.day);
}

int64_t YearOf(TDateTime date) {
    return CivilFromSerial(WholeDay(date)).year;
}

}  // namespace

ChartInput ChartOf(const CycleStatistics& stats, const std::vector<TDateTime>& sortedStarts,
                   const QColor& barColor, const QFont& font) {
    ChartInput input;
    const size_t count = stats.Lengths.size();
    const size_t first = count > kChartCycles ? count - kChartCycles : 0;
    input.lengths.assign(stats.Lengths.begin() + static_cast<std::ptrdiff_t>(first),
                         stats.Lengths.end());
    for (size_t i = first; i < count && i < sortedStarts.size(); ++i) {
        input.starts.push_back(sortedStarts[i]);
    }
    if (stats.MeanTenths) {
        input.mean = static_cast<double>(*stats.MeanTenths) / 10;
    }
    input.barColor = barColor;
    input.font = font;
    return input;
}

void PaintCycleChart(QPainter& painter, const QRectF& area, const ChartInput& input) {
    const size_t count = input.lengths.size();
    if (count == 0) {
        return;
    }
    painter.save();
    painter.setFont(input.font);
    const QFontMetricsF metrics(input.font, painter.device());
    const qreal line = metrics.height();

    const Axis axis = AxisFor(input);
    const double base = axis.base;
    const double step = axis.step;
    const double top = axis.top;

    // With a break, the axis's numbers stand further off, clear of it.
    const qreal labelGap = base > 0 ? line * 0.55 : line * 0.2;
    const qreal axisWidth =
        metrics.horizontalAdvance(QString::number(top, 'f', 0)) + labelGap + line * 0.2;
    const qreal dateLength = metrics.horizontalAdvance("12/28");
    const qreal gap = line * 0.3;
    // Two lines on top: the unit and the mean's legend, then the bars' values.
    QRectF plot =
        area.adjusted(axisWidth, line * 2.2, -line * 0.3, -(gap + dateLength + gap + line));
    const double slotCount = static_cast<double>(std::max(count, kMinSlots));
    const qreal slotWidth = plot.width() / slotCount;
    const auto yOf = [&](double days) {
        return plot.bottom() - (days - base) / (top - base) * plot.height();
    };

    // The grid and its day numbers, the unit above them.
    painter.setPen(QPen(input.gridColor, 0));
    for (double days = base + step; days <= top; days += step) {
        const qreal y = yOf(days);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    painter.setPen(input.inkColor);
    for (double days = base; days <= top; days += step) {
        const QRectF label(area.left(), yOf(days) - line / 2, axisWidth - labelGap, line);
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, QString::number(days, 'f', 0));
    }
    painter.drawText(QRectF(area.left(), area.top(), axisWidth * 3, line),
                     Qt::AlignLeft | Qt::AlignTop, "（日）");

    // The bars, with crisp edges so that their heights stay exact.
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const qreal barWidth = slotWidth * 0.7;
    qreal lastYearEnd = area.left() - 1;
    QRegion valueLabels;  // where the mean line must not go
    for (size_t i = 0; i < count; ++i) {
        const qreal left =
            plot.left() + slotWidth * static_cast<double>(i) + (slotWidth - barWidth) / 2;
        const qreal barTop = yOf(std::max<double>(input.lengths[i], base));
        painter.fillRect(QRectF(left, barTop, barWidth, plot.bottom() - barTop), input.barColor);

        const QString value = QString::number(input.lengths[i]);
        const qreal valueWidth = metrics.horizontalAdvance(value);
        if (valueWidth <= slotWidth * 1.1) {
            const QRectF label(left + barWidth / 2 - valueWidth / 2, barTop - line, valueWidth,
                               line);
            painter.drawText(label, Qt::AlignHCenter | Qt::AlignBottom, value);
            valueLabels += label.adjusted(-line * 0.1, 0, line * 0.1, 0).toAlignedRect();
        }
        if (i >= input.starts.size()) {
            continue;
        }
        // The start's month and day, read upwards, ending at the axis.
        painter.save();
        painter.translate(left + barWidth / 2, plot.bottom() + gap);
        painter.rotate(-90);
        painter.drawText(QRectF(-dateLength, -line / 2, dateLength, line),
                         Qt::AlignRight | Qt::AlignVCenter, MonthDay(input.starts[i]));
        painter.restore();
        const int64_t year = YearOf(input.starts[i]);
        if (i == 0 || year != YearOf(input.starts[i - 1])) {
            const QString text = QString::number(year);
            const qreal x = left + barWidth / 2 - metrics.horizontalAdvance(text) / 2;
            if (x > lastYearEnd) {
                const qreal y = plot.bottom() + gap + dateLength + gap;
                painter.drawText(QPointF(std::max(x, area.left()), y + metrics.ascent()), text);
                lastYearEnd = x + metrics.horizontalAdvance(text) + line * 0.3;
            }
        }
    }
    painter.setPen(QPen(input.inkColor, 0));
    painter.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));
    if (base > 0) {
        PaintAxisBreak(painter, plot, yOf(base + step), line);
    }

    if (input.mean) {
        const qreal y = yOf(*input.mean);
        painter.setPen(QPen(input.meanColor, input.meanWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawText(QRectF(plot.left(), area.top(), plot.width(), line),
                         Qt::AlignRight | Qt::AlignTop,
                         "平均 " + TenthsText(std::llround(*input.mean * 10)) + " 日");
        // Broken where a bar's value stands, so that the line never hides one.
        painter.save();
        painter.setClipRegion(QRegion(area.toAlignedRect()).subtracted(valueLabels));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.restore();
    }
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.restore();
}

}  // namespace pimvesk
