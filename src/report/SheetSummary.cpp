// The sheet's first page: when, how long and how regular, in numbers, in a
// table of the recorded starts and in a chart.
#include <algorithm>

#include "model/CycleStats.h"
#include "report/CycleChart.h"
#include "report/SheetParts.h"
#include "report/StatsText.h"

namespace pimvesk::sheet {

namespace {

// One text row is 1.45 text sizes: 38 × 1.45 = 55.1 units, about 5.5 mm.
constexpr qreal kLine = kTextSize * 1.45;
constexpr size_t kTableRows = 12;  // per column; two columns hold kChartCycles

QString MonthText(const SheetMonth& month) {
    return QString("%1年%2月").arg(month.year).arg(month.month);
}

// Draws a bold heading with an optional plain note after it, rules a 3-unit line under it, and
// returns the y where the next block starts.
qreal Heading(QPainter& painter, qreal y, const QString& text, const QString& note = {}) {
    painter.setPen(Qt::black);
    painter.setFont(Font(kHeadingSize, true));
    const QRectF place(0, y, kWidth, kHeadingSize * 1.4);
    painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter, text);
    if (!note.isEmpty()) {
        // The width is measured while the bold heading font is still set, and the note starts half
        // a heading size past it.
        const qreal after = painter.fontMetrics().horizontalAdvance(text) + kHeadingSize / 2;
        painter.setFont(Font(kTextSize));
        painter.drawText(place.adjusted(after, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, note);
    }
    painter.setPen(QPen(Qt::black, 3));
    painter.drawLine(QPointF(0, y + kHeadingSize * 1.45), QPointF(kWidth, y + kHeadingSize * 1.45));
    return y + kHeadingSize * 1.45 + kTextSize * 0.6;
}

void Pair(QPainter& painter, qreal x, qreal y, qreal labelWidth, const QString& label,
          const QString& value) {
    painter.drawText(QRectF(x, y, labelWidth, kLine), Qt::AlignLeft | Qt::AlignVCenter, label);
    painter.drawText(QRectF(x + labelWidth, y, kWidth - x - labelWidth, kLine),
                     Qt::AlignLeft | Qt::AlignVCenter, value);
}

qreal PaintHead(QPainter& painter, const SheetData& data, qreal y) {
    painter.setPen(Qt::black);
    painter.setFont(Font(kTitleSize, true));
    painter.drawText(QRectF(0, y, kWidth, kTitleSize * 1.4), Qt::AlignLeft | Qt::AlignTop, kTitle);
    y += kTitleSize * 1.7;
    painter.setFont(Font(kTextSize));
    QString range = "—";
    if (!data.starts.empty()) {
        // The range runs from the first start to the later of the last start and today, so a sheet
        // made after the last start still reaches today.
        range = DateText(data.starts.front()) + " 〜 " +
                DateText(std::max(data.starts.back(), data.today));
    }
    QString months = "—";
    if (!data.months.empty()) {
        months = QString("%1 〜 %2（%3 か月）")
                     .arg(MonthText(data.months.front()), MonthText(data.months.back()))
                     .arg(data.months.size());
    }
    const qreal labelWidth = kTextSize * 7;
    Pair(painter, 0, y, labelWidth, "作成日", DateText(data.today));
    Pair(painter, 0, y + kLine, labelWidth, "記録の期間", range);
    Pair(painter, 0, y + 2 * kLine, labelWidth, "カレンダー", months);
    return y + 3 * kLine + kTextSize;
}

qreal PaintFigures(QPainter& painter, const CycleStatistics& stats, TDateTime made, qreal y) {
    y = Heading(painter, y, "周期の統計");
    painter.setPen(Qt::black);
    painter.setFont(Font(kTextSize));
    const std::vector<StatFigure> figures = StatFigures(stats);
    // 周期の数 .. 最長 on the left; the spread, the recent mean and today on the right.
    for (size_t i = 0; i < figures.size(); ++i) {
        // Figures from index 5 onward restart at row 0 of the right half, whose label cell is 10.5
        // text sizes wide for its longer labels.
        const bool left = i < 5;
        const qreal x = left ? 0 : kWidth / 2;
        const qreal row = static_cast<qreal>(left ? i : i - 5);
        Pair(painter, x, y + row * kLine, left ? kTextSize * 5 : kTextSize * 10.5, figures[i].label,
             figures[i].value);
    }
    // The cycle day and the next start take the third and fourth right rows, under the two figures
    // after the fifth that StatFigures returns.
    painter.drawText(QRectF(kWidth / 2, y + 2 * kLine, kWidth / 2, kLine),
                     Qt::AlignLeft | Qt::AlignVCenter, SheetCycleDayText(stats, made));
    painter.drawText(QRectF(kWidth / 2, y + 3 * kLine, kWidth / 2, kLine),
                     Qt::AlignLeft | Qt::AlignVCenter, SheetNextStartText(stats));
    // Five rows are kept whatever the right column holds, then a text size of space.
    return y + 5 * kLine + kTextSize;
}

qreal PaintStarts(QPainter& painter, const SheetData& data, qreal y) {
    const size_t count = data.starts.size();
    // Only the latest kChartCycles starts are listed: with 30 starts, first is 6 and the table
    // shows starts 6 to 29.
    const size_t first = count > kChartCycles ? count - kChartCycles : 0;
    const QString note =
        first > 0 ? QString("（全 %1 回のうち最近の %2 回）").arg(count).arg(count - first)
                  : QString("（%1 回）").arg(count);
    y = Heading(painter, y, "生理の開始日", note);
    painter.setPen(Qt::black);
    if (count == 0) {
        painter.setFont(Font(kTextSize));
        painter.drawText(QRectF(0, y, kWidth, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                         "記録がありません");
        return y + kLine + kTextSize;
    }
    const qreal column = kWidth / 2;
    const qreal dateWidth = kTextSize * 8;
    const qreal lengthWidth = kTextSize * 7;
    const size_t shown = count - first;
    const size_t columns = shown > kTableRows ? 2 : 1;
    painter.setFont(Font(kSmallSize, true));
    for (size_t c = 0; c < columns; ++c) {
        const qreal x = static_cast<qreal>(c) * column;
        painter.drawText(QRectF(x, y, dateWidth, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                         "開始日");
        painter.drawText(QRectF(x + dateWidth, y, lengthWidth, kLine),
                         Qt::AlignRight | Qt::AlignVCenter, "周期（日）");
    }
    painter.setFont(Font(kTextSize));
    for (size_t k = 0; k < shown; ++k) {
        const size_t i = first + k;
        // Rows fill the first column before the second: with 24 shown, k = 13 lands in the second
        // column, two rows down counting the header (1 + 13 % 12).
        const qreal x = static_cast<qreal>(k / kTableRows) * column;
        const qreal rowY = y + kLine * static_cast<qreal>(1 + k % kTableRows);
        // Shading alternates from the first shown row, so the same rows are shaded in both
        // columns.
        if (k % 2 == 1) {
            painter.fillRect(QRectF(x, rowY, dateWidth + lengthWidth, kLine),
                             QColor(0xF0, 0xF0, 0xF0));
        }
        painter.drawText(QRectF(x, rowY, dateWidth, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                         DateText(data.starts[i]));
        // A start's cycle length is the whole days to the next start; the last start has no next
        // one and is marked ongoing.
        const QString length =
            i + 1 < count ? QString::number(TruncToInt32(data.starts[i + 1] - data.starts[i]))
                          : QString("（継続中）");
        painter.drawText(QRectF(x + dateWidth, rowY, lengthWidth, kLine),
                         Qt::AlignRight | Qt::AlignVCenter, length);
    }
    const size_t rows = std::min(shown, kTableRows);
    // The height follows the fuller column: the header plus at most twelve rows.
    return y + kLine * static_cast<qreal>(1 + rows) + kTextSize;
}

void PaintChart(QPainter& painter, const SheetData& data, const CycleStatistics& stats, qreal y) {
    const size_t cycles = stats.Lengths.size();
    const QString note =
        cycles > kChartCycles ? QString("（最近の %1 周期）").arg(kChartCycles) : QString();
    y = Heading(painter, y, "周期の長さ", note);
    // Not taller than this: a few cycles would otherwise stand as towers.
    constexpr qreal kChartHeight = 1000;
    // The area stops three small-text lines above the foot of the sheet, leaving room for the
    // footer, even when the 1000 cap is not reached.
    const QRectF area(0, y, kWidth, std::min(kChartHeight, kHeight - kSmallSize * 3 - y));
    if (cycles == 0) {
        painter.setPen(Qt::black);
        painter.setFont(Font(kTextSize));
        painter.drawText(area, Qt::AlignCenter, SheetMissingCyclesText(data.starts.size()));
        return;
    }
    ChartInput input = ChartOf(stats, data.starts, ColorOf(data.periodColor), Font(kSmallSize));
    input.meanWidth = 5;
    PaintCycleChart(painter, area, input);
}

}  // namespace

void PaintSummaryPage(QPainter& painter, const SheetData& data) {
    // The statistics are computed once and shared by the figures and the chart; each part returns
    // the y where the next starts, so the parts stack down the page.
    const CycleStatistics stats = ComputeCycleStatistics(data.starts, data.averageDays, data.today);
    qreal y = PaintHead(painter, data, 0);
    y = PaintFigures(painter, stats, data.today, y);
    y = PaintStarts(painter, data, y);
    PaintChart(painter, data, stats, y);
}

}  // namespace pimvesk::sheet
