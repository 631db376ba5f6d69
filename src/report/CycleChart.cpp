#include "report/CycleChart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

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

    double largest = *std::max_element(input.lengths.begin(), input.lengths.end());
    if (input.mean) {
        largest = std::max(largest, *input.mean);
    }
    const double step = GridStep(std::max(largest, 10.0));
    const double top = std::ceil(std::max(largest, 10.0) / step) * step;

    const qreal axisWidth = metrics.horizontalAdvance(QString::number(top, 'f', 0)) + line * 0.4;
    const qreal dateLength = metrics.horizontalAdvance("12/28");
    const qreal gap = line * 0.3;
    // Two lines on top: the unit and the mean's legend, then the bars' values.
    QRectF plot =
        area.adjusted(axisWidth, line * 2.2, -line * 0.3, -(gap + dateLength + gap + line));
    const double slotCount = static_cast<double>(std::max(count, kMinSlots));
    const qreal slotWidth = plot.width() / slotCount;
    const auto yOf = [&](double days) { return plot.bottom() - days / top * plot.height(); };

    // The grid and its day numbers, the unit above them.
    painter.setPen(QPen(input.gridColor, 0));
    for (double days = step; days <= top; days += step) {
        const qreal y = yOf(days);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    painter.setPen(input.inkColor);
    for (double days = 0; days <= top; days += step) {
        const QRectF label(area.left(), yOf(days) - line / 2, axisWidth - line * 0.2, line);
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, QString::number(days, 'f', 0));
    }
    painter.drawText(QRectF(area.left(), area.top(), axisWidth * 3, line),
                     Qt::AlignLeft | Qt::AlignTop, "（日）");

    // The bars, with crisp edges so that their heights stay exact.
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const qreal barWidth = slotWidth * 0.7;
    qreal lastYearEnd = area.left() - 1;
    for (size_t i = 0; i < count; ++i) {
        const qreal left =
            plot.left() + slotWidth * static_cast<double>(i) + (slotWidth - barWidth) / 2;
        const qreal barTop = yOf(std::max(input.lengths[i], 0));
        painter.fillRect(QRectF(left, barTop, barWidth, plot.bottom() - barTop), input.barColor);

        const QString value = QString::number(input.lengths[i]);
        if (metrics.horizontalAdvance(value) <= slotWidth * 1.1) {
            painter.drawText(
                QRectF(left - slotWidth, barTop - line, barWidth + 2 * slotWidth, line),
                Qt::AlignHCenter | Qt::AlignBottom, value);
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

    if (input.mean) {
        const qreal y = yOf(*input.mean);
        painter.setPen(QPen(input.meanColor, input.meanWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.drawText(QRectF(plot.left(), area.top(), plot.width(), line),
                         Qt::AlignRight | Qt::AlignTop,
                         "平均 " + TenthsText(std::llround(*input.mean * 10)) + " 日");
    }
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.restore();
}

}  // namespace pimvesk
