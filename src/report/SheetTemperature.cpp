// The sheet's 基礎体温表: two cycles to a page, each as the 体温 page draws it,
// in black and white, with the facts of its evaluation under it and what the
// sign rows' marks mean at the foot.
#include "report/SheetParts.h"
#include "report/TemperatureChart.h"
#include "report/TemperatureText.h"

namespace pimvesk::sheet {

namespace {

const QString kChartTitle = QStringLiteral("基礎体温表");
constexpr qreal kFactsLine = kSmallSize * 1.4;
// Each cycle's share of the page under the title and above the legend.
constexpr qreal kTop = kTitleSize * 1.8;
constexpr qreal kLegendHeight = kSmallSize * 1.4 * 5 + kSmallSize;
constexpr qreal kCycleHeight = (kHeight - kTop - kLegendHeight - kSmallSize * 2) / 2;

void PaintCycle(QPainter& painter, const SheetCycle& cycle, qreal top) {
    TemperatureChartInput input;
    input.span = cycle.evaluation.Span;
    input.evaluation = cycle.evaluation;
    input.days = &cycle.days;
    input.font = Font(kSmallSize);
    input.print = true;
    const QStringList facts = CycleTemperatureLines(cycle.evaluation);
    const qreal factsHeight = kFactsLine * 3;
    PaintTemperatureChart(painter, QRectF(0, top, kWidth, kCycleHeight - factsHeight - kSmallSize),
                          input);
    painter.setPen(Qt::black);
    painter.setFont(Font(kSmallSize));
    // The facts in three lines: the readings and the shift, the cover line
    // and the means, the high phase.
    QStringList lines;
    if (facts.size() >= 6) {
        lines = {facts[0] + "　" + facts[1] + "　" + facts[2], facts[3] + "　" + facts[4],
                 facts[5]};
    } else {
        lines = facts;
    }
    qreal y = top + kCycleHeight - factsHeight;
    for (const QString& line : lines) {
        painter.drawText(QRectF(0, y, kWidth, kFactsLine), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += kFactsLine;
    }
}

}  // namespace

void PaintTemperaturePage(QPainter& painter, const SheetCycle& first, const SheetCycle* second) {
    painter.setPen(Qt::black);
    painter.setFont(Font(kTitleSize, true));
    painter.drawText(QRectF(0, 0, kWidth, kTitleSize * 1.4), Qt::AlignLeft | Qt::AlignTop,
                     kChartTitle);
    PaintCycle(painter, first, kTop);
    if (second != nullptr) {
        PaintCycle(painter, *second, kTop + kCycleHeight + kSmallSize);
    }
    painter.setPen(Qt::black);
    painter.setFont(Font(kSmallSize));
    qreal y = kHeight - kSmallSize * 2 - kLegendHeight + kSmallSize;
    for (const QString& line : SignLegend()) {
        painter.drawText(QRectF(0, y, kWidth, kSmallSize * 1.4), Qt::AlignLeft | Qt::AlignVCenter,
                         line);
        y += kSmallSize * 1.4;
    }
}

}  // namespace pimvesk::sheet
