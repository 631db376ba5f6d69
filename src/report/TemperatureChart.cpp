/*
 * Draws a basal body temperature chart for one span of days into a given rectangle, and builds its
 * title and a spoken description. LayOutTemperatureChart takes the temperature range from the
 * readings and any cover line. It then splits the area into a plot, two rows of day numbers and
 * dates, and six sign rows. PaintTemperatureChart paints phases, grid, cover line, readings and
 * marks into that layout, saving and restoring the painter around the work. Labels keeps laid-out
 * text per font and resolution across paints, and a print flag picks a grey palette over the
 * coloured one.
 */
#include "report/TemperatureChart.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QStaticText>
#include <algorithm>
#include <unordered_map>

#include "report/StatsText.h"
#include "report/TemperatureText.h"

namespace pimvesk {

namespace {

// A short cycle keeps the width of a day as if it had this many.
constexpr int32_t kMinSlots = 28;
// The chart shows at least this span of temperatures.
constexpr int32_t kMinRange = 100;
// Matches the six names SignRowNames returns and the six rows SignMark knows.
constexpr int kSignRows = 6;

struct Palette {
    QColor ink;
    QColor line;
    QColor coverLine;
    QColor lowPhase;
    QColor highPhase;
    QColor gridFine;  // every 0.05 ℃
    QColor gridTenth;
    QColor gridHalf;
    QColor marked;
};

// In print every line is black and the phases and grid are greys; marked is white, so a marked day
// leaves the paper blank.
Palette PaletteFor(bool print) {
    if (print) {
        return {Qt::black,
                Qt::black,
                Qt::black,
                QColor(0xF4, 0xF4, 0xF4),
                QColor(0xDC, 0xDC, 0xDC),
                QColor(0xE2, 0xE2, 0xE2),
                QColor(0xB8, 0xB8, 0xB8),
                QColor(0x80, 0x80, 0x80),
                QColor(0xFF, 0xFF, 0xFF)};
    }
    return {Qt::black,
            QColor(0x1F, 0x4E, 0x9A),
            QColor(0xC8, 0x10, 0x28),
            QColor(0xE4, 0xEE, 0xFA),
            QColor(0xFC, 0xE4, 0xE9),
            QColor(0xE6, 0xE6, 0xE6),
            QColor(0xC4, 0xC4, 0xC4),
            QColor(0x90, 0x90, 0x90),
            QColor(0xFF, 0xF0, 0x9C)};
}

int32_t FloorTo(int32_t value, int32_t step) {
    // Floors toward minus infinity, unlike integer division: FloorTo(3647, 10) is 3640 and
    // FloorTo(-5, 10) is -10.
    return value >= 0 ? value / step * step : -((-value + step - 1) / step * step);
}

int32_t CeilTo(int32_t value, int32_t step) {
    // A ceiling through negation: CeilTo(3651, 10) = -FloorTo(-3651, 10) = -(-3660) = 3660.
    return -FloorTo(-value, step);
}

int32_t DayCount(const CycleSpan& span) {
    // End minus Start plus one, so a one-day span counts 1, and an end before the start also
    // counts as 1.
    return std::max<int32_t>(span.End - span.Start + 1, 1);
}

template <typename Visit>
void ForEachDay(const TemperatureChartInput& input, Visit visit) {
    // With no days map nothing is visited, and the chart still paints its grid and axes.
    if (input.days == nullptr) {
        return;
    }
    // lower_bound finds the first recorded day at or after Start, and the loop stops once past
    // End, so only days inside the span are visited, in key order.
    for (auto it = input.days->lower_bound(input.span.Start);
         it != input.days->end() && it->first <= input.span.End; ++it) {
        visit(it->first, it->second);
    }
}

QString MonthDay(int32_t day) {
    const CivilDate civil = CivilFromSerial(day);
    return QString("%1/%2").arg(civil.month).arg(civil.day);
}

// The chart's labels, laid out once and kept between paints: a chart draws
// the same few dozen numbers and words at every paint, and laying each out
// again costs more than all the rest of its painting.
class Labels {
public:
    Labels(QPainter& painter, const QFont& font)
        : painter_(painter), texts_(CacheFor(painter, font)) {
        painter_.setFont(font);
    }

    qreal Width(const QString& text) { return Laid(text).size().width(); }

    // As QPainter::drawText with a box and an alignment, for one line.
    void Draw(const QRectF& box, Qt::Alignment align, const QString& text) {
        // Empty text draws nothing, which leaves sign cells without a mark blank.
        if (text.isEmpty()) {
            return;
        }
        const QStaticText& laid = Laid(text);
        const QSizeF size = laid.size();
        qreal x = box.left();
        // Right takes precedence over centre, and with neither the text starts at the left edge;
        // vertically, bottom takes precedence over centre in the same way.
        if (align & Qt::AlignRight) {
            x = box.right() - size.width();
        } else if (align & Qt::AlignHCenter) {
            x = box.left() + (box.width() - size.width()) / 2;
        }
        qreal y = box.top();
        if (align & Qt::AlignBottom) {
            y = box.bottom() - size.height();
        } else if (align & Qt::AlignVCenter) {
            y = box.top() + (box.height() - size.height()) / 2;
        }
        painter_.drawStaticText(QPointF(x, y), laid);
    }

private:
    using Cache = QHash<QString, QStaticText>;
    static constexpr qsizetype kMostKept = 4096;

    static Cache& CacheFor(QPainter& painter, const QFont& font) {
        // One cache per font key and logical vertical dpi, since laid-out text depends on both; it
        // lasts for the program's life and is shared by every Labels with the same pair.
        static std::unordered_map<std::string, Cache> caches;
        // A painter with no device keys its cache with dpi 0.
        const int dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 0;
        Cache& cache = caches[(font.key() + QString::number(dpi)).toStdString()];
        // Past 4096 entries the whole cache is emptied rather than trimmed.
        if (cache.size() > kMostKept) {
            cache.clear();  // a long session of many cycles: start again
        }
        return cache;
    }

    const QStaticText& Laid(const QString& text) {
        auto found = texts_.find(text);
        if (found == texts_.end()) {
            QStaticText laid(text);
            laid.setTextFormat(Qt::PlainText);
            // Laid out with an identity transform and the painter's current font, which the
            // constructor set to the font this cache is keyed by.
            laid.prepare(QTransform(), painter_.font());
            found = texts_.insert(text, laid);
        }
        return *found;
    }

    QPainter& painter_;
    Cache& texts_;
};

}  // namespace

qreal TemperatureChartLayout::XOf(int32_t dayIndex) const {
    // The centre of a day's column: index 0 sits half a day width in from the plot's left edge.
    return plot.left() + dayWidth * (dayIndex + 0.5);
}

qreal TemperatureChartLayout::YOf(int32_t hundredths) const {
    // Linear from lowest at the plot's bottom to highest at its top: between 3600 and 3700, a 3650
    // reading sits halfway up.
    return plot.bottom() -
           static_cast<qreal>(hundredths - lowest) / (highest - lowest) * plot.height();
}

QStringList SignRowNames() {
    return {"出血", "おりもの", "性交", "検査薬", "服薬", "通院"};
}

QString SignMark(int row, const BodyDay& day) {
    switch (row) {
        case 0:
            if (!day.Bleed) {
                return {};
            }
            switch (*day.Bleed) {
                case Bleeding::kLight:
                    return "△";
                case Bleeding::kNormal:
                    return "○";
                case Bleeding::kHeavy:
                    return "●";
                case Bleeding::kIrregular:
                    return "×";
                case Bleeding::kNone:
                    break;
            }
            // A recorded none, or any value not listed above, gives a dash.
            return "－";
        case 1:
            if (!day.Discharge) {
                return {};
            }
            switch (*day.Discharge) {
                case Mucus::kLittle:
                    return "△";
                case Mucus::kMuch:
                    return "○";
                case Mucus::kStretchy:
                    return "◎";
                case Mucus::kNone:
                    break;
            }
            return "－";
        case 2:
            // No record gives a blank, a yes gives a circle, and any other value gives a dash.
            return !day.Sex ? QString() : *day.Sex == Intercourse::kYes ? "○" : "－";
        case 3:
            // A test not taken leaves the cell blank, the same as no record.
            if (!day.LhTest || *day.LhTest == OvulationTest::kNotTaken) {
                return {};
            }
            return *day.LhTest == OvulationTest::kPositive ? "＋" : "－";
        case 4:
            return day.Medicine ? "○" : "";
        case 5:
            return day.Clinic ? "○" : "";
        default:
            return {};
    }
}

QStringList SignLegend() {
    return {"出血　△少量 ○普通 ●多い ×不正出血 －なし", "おりもの　△少ない ○多い ◎のびる －なし",
            "性交　○あり －なし", "排卵検査薬　＋陽性 －陰性", "服薬・通院　○あり"};
}

QString TemperatureChartTitle(const TemperatureChartInput& input) {
    const QString start = DateText(input.span.Start);
    if (!input.isCycle) {
        return QString("%1〜%2（生理の開始日の前）").arg(start, DateText(input.span.End));
    }
    if (input.span.Current) {
        // The current cycle shows its day count as today's day: a 12-day span reads as day 12.
        return QString("%1 からの今の周期（今日 %2 日目）").arg(start).arg(DayCount(input.span));
    }
    return QString("%1 からの周期（%2 日）").arg(start).arg(DayCount(input.span));
}

QString TemperatureChartText(const TemperatureChartInput& input) {
    QStringList parts;
    parts << "基礎体温のグラフ、" + TemperatureChartTitle(input) + "。";
    QStringList readings;
    // Each reading is listed with its month and day; one that does not count also gives the reason
    // it is set aside.
    ForEachDay(input, [&](int32_t day, const BodyDay& body) {
        if (!body.Temperature) {
            return;
        }
        QString text = MonthDay(day) + " " + DegreesText(body.Temperature->Hundredths);
        if (!body.Temperature->Counts()) {
            const std::string_view reason = DisturbanceLabel(body.Temperature->Disturbed);
            text +=
                QString("（%1のため判定に使わない）")
                    .arg(QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size())));
        }
        readings << text;
    });
    parts << (readings.isEmpty() ? QString("体温の記録はありません。")
                                 : "体温: " + readings.join("、") + "。");
    if (input.isCycle) {
        parts << CycleTemperatureLines(input.evaluation).join("。") + "。";
    }
    return parts.join("");
}

TemperatureChartLayout LayOutTemperatureChart(QPainter& painter, const QRectF& area,
                                              const TemperatureChartInput& input) {
    // Metrics taken against the painter's device, so line heights match the resolution being
    // painted at.
    const QFontMetricsF metrics(input.font, painter.device());
    const qreal line = metrics.height();
    TemperatureChartLayout layout;

    // low starts above any reading and high below, so when neither readings nor a cover line move
    // them, low > high marks an empty chart.
    int32_t low = INT32_MAX;
    int32_t high = INT32_MIN;
    ForEachDay(input, [&](int32_t, const BodyDay& body) {
        if (body.Temperature) {
            low = std::min(low, body.Temperature->Hundredths);
            high = std::max(high, body.Temperature->Hundredths);
        }
    });
    if (input.evaluation.Shift) {
        low = std::min(low, input.evaluation.Shift->CoverLine);
        high = std::max(high, input.evaluation.Shift->CoverLine);
    }
    if (low > high) {
        // An empty chart gets a default band from 36.20 to 36.80 ℃, values being hundredths of a
        // degree.
        low = 3620;
        high = 3680;
    }
    // A tenth of a degree is added outside the rounded extremes: readings from 3643 to 3671 give
    // 3630 to 3690.
    layout.lowest = FloorTo(low, 10) - 10;
    layout.highest = CeilTo(high, 10) + 10;
    // Widens to at least a whole degree, adding a tenth above and then a tenth below in turn: 3630
    // to 3690 becomes 3610 to 3710.
    while (layout.highest - layout.lowest < kMinRange) {
        layout.highest += 10;
        if (layout.highest - layout.lowest < kMinRange) {
            layout.lowest -= 10;
        }
    }

    qreal names = 0;
    for (const QString& name : SignRowNames()) {
        names = std::max(names, metrics.horizontalAdvance(name));
    }
    // The left axis must fit both the longest sign name and a label as wide as 36.50, plus a small
    // gap.
    const qreal axis = std::max(names, metrics.horizontalAdvance("36.50")) + line * 0.4;
    layout.rowHeight = line * 0.85;
    const qreal signsHeight = layout.rowHeight * kSignRows;
    const qreal daysHeight = line * 2;
    const qreal top = area.top() + line * 1.3;  // the title and the legend above
    // From the bottom up come the sign rows, two rows for day numbers and dates, and a small gap;
    // the plot takes what is left below the title line.
    const qreal plotBottom = area.bottom() - signsHeight - daysHeight - line * 0.2;
    layout.plot = QRectF(area.left() + axis, top + line * 0.5, area.width() - axis - line * 0.2,
                         plotBottom - top - line * 0.5);
    // At least 28 columns, so a 10-day span keeps the day width of a 28-day one and leaves the
    // right of the plot empty.
    layout.columns = std::max(DayCount(input.span), kMinSlots);
    layout.dayWidth = layout.plot.width() / layout.columns;
    layout.dayRows =
        QRectF(area.left(), layout.plot.bottom() + line * 0.2, area.width(), daysHeight);
    layout.signRows = QRectF(area.left(), layout.dayRows.bottom(), area.width(), signsHeight);
    return layout;
}

void PaintTemperatureChart(QPainter& painter, const QRectF& area,
                           const TemperatureChartInput& input) {
    painter.save();
    const Palette colors = PaletteFor(input.print);
    Labels labels(painter, input.font);
    const QFontMetricsF metrics(input.font, painter.device());
    const qreal line = metrics.height();
    const qreal unit = line / 12;  // pen widths in proportion to the text
    const TemperatureChartLayout layout = LayOutTemperatureChart(painter, area, input);
    const QRectF& plot = layout.plot;
    const int32_t count = DayCount(input.span);
    // used covers only the span's own days, and is narrower than the plot when the span is under
    // 28 days.
    const QRectF used(plot.left(), plot.top(), layout.dayWidth * count, plot.height());
    // Gives a day's column across any horizontal band, such as the plot or one sign row.
    const auto column = [&](int32_t index, const QRectF& band) {
        return QRectF(plot.left() + layout.dayWidth * index, band.top(), layout.dayWidth,
                      band.height());
    };
    const auto indexOf = [&](int32_t day) { return day - input.span.Start; };
    const std::optional<TemperatureShift>& shift = input.evaluation.Shift;

    // The title, and the phases' names over their shading.
    painter.setPen(colors.ink);
    labels.Draw(QRectF(plot.left(), area.top(), plot.width(), line), Qt::AlignLeft | Qt::AlignTop,
                TemperatureChartTitle(input));
    labels.Draw(QRectF(area.left(), area.top(), plot.left() - area.left() - line * 0.2, line),
                Qt::AlignRight | Qt::AlignTop, "℃");

    // The phases, then the chosen day, under the grid.
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    // Antialiasing is off for the fills, the grid and the phase boundary; the caller's setting is
    // put back before the cover line and the readings.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (input.isCycle && shift) {
        // The low phase fills from the first day up to the first high day, and the high phase from
        // that day to the end of the span.
        const int32_t first = indexOf(shift->FirstHighDay);
        painter.fillRect(QRectF(used.left(), used.top(), layout.dayWidth * first, used.height()),
                         colors.lowPhase);
        painter.fillRect(QRectF(used.left() + layout.dayWidth * first, used.top(),
                                layout.dayWidth * (count - first), used.height()),
                         colors.highPhase);
    }
    // A marked day outside the span is ignored.
    if (input.markedDay && *input.markedDay >= input.span.Start &&
        *input.markedDay <= input.span.End) {
        painter.fillRect(column(indexOf(*input.markedDay), plot), colors.marked);
    }

    // A line every 0.05 ℃, a label every 0.1 ℃ (every 0.2 where they would crowd).
    const qreal tenth = plot.height() * 10 / (layout.highest - layout.lowest);
    const int32_t labelStep = tenth >= line * 0.85 ? 10 : 20;
    // Lines every 5 hundredths, darker at each tenth and darkest at each half degree: 3650 takes
    // gridHalf, 3640 gridTenth and 3645 gridFine.
    for (int32_t t = layout.lowest; t <= layout.highest; t += 5) {
        const QColor color = t % 50 == 0   ? colors.gridHalf
                             : t % 10 == 0 ? colors.gridTenth
                                           : colors.gridFine;
        painter.setPen(QPen(color, 0));
        const qreal y = layout.YOf(t);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        if (t % labelStep == 0) {
            painter.setPen(colors.ink);
            labels.Draw(
                QRectF(area.left(), y - line / 2, plot.left() - area.left() - line * 0.2, line),
                Qt::AlignRight | Qt::AlignVCenter,
                QString::fromStdString(TemperatureText(t)).chopped(1));
        }
    }
    painter.setPen(QPen(colors.gridTenth, 0));
    // count + 1 vertical lines bound count day columns, running down through the date and sign
    // rows.
    for (int32_t i = 0; i <= count; ++i) {
        const qreal x = plot.left() + layout.dayWidth * i;
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, layout.signRows.bottom()));
    }
    painter.setPen(QPen(colors.ink, 0));
    painter.drawRect(plot);

    // The phases' names, the boundary between them.
    if (input.isCycle && shift) {
        const qreal boundary = plot.left() + layout.dayWidth * indexOf(shift->FirstHighDay);
        painter.setPen(QPen(colors.ink, unit, Qt::DotLine));
        painter.drawLine(QPointF(boundary, plot.top()), QPointF(boundary, plot.bottom()));
        painter.setPen(colors.ink);
        labels.Draw(QRectF(used.left(), plot.top(), boundary - used.left(), line),
                    Qt::AlignHCenter | Qt::AlignTop, "低温期");
        labels.Draw(QRectF(boundary, plot.top(), used.right() - boundary, line),
                    Qt::AlignHCenter | Qt::AlignTop, "高温期");
    }
    painter.setRenderHint(QPainter::Antialiasing, antialiased);

    // The cover line, dashed across the cycle, its value at its end.
    if (input.isCycle && shift) {
        const qreal y = layout.YOf(shift->CoverLine);
        // FlatCap keeps the dashes' ends from running past the used width.
        painter.setPen(QPen(colors.coverLine, 2 * unit, Qt::DashLine, Qt::FlatCap));
        painter.drawLine(QPointF(used.left(), y), QPointF(used.right(), y));
        painter.setPen(colors.coverLine);
        labels.Draw(QRectF(plot.left(), area.top(), plot.width(), line),
                    Qt::AlignRight | Qt::AlignTop, "カバーライン " + DegreesText(shift->CoverLine));
    }

    // The readings: joined day to day where both count, a gap where a day has
    // none; one that does not count drawn hollow and on its own.
    const qreal radius =
        std::max<qreal>(1.8 * unit, std::min<qreal>(3.2 * unit, layout.dayWidth / 3));
    std::optional<QPointF> previous;
    int32_t previousDay = 0;
    painter.setPen(QPen(colors.line, 1.5 * unit));
    ForEachDay(input, [&](int32_t day, const BodyDay& body) {
        if (!body.Temperature || !body.Temperature->Counts()) {
            return;
        }
        const QPointF point(layout.XOf(indexOf(day)), layout.YOf(body.Temperature->Hundredths));
        // Two counting readings are joined only on consecutive days; a missing or non-counting day
        // between them never updates previousDay, so the line breaks there.
        if (previous && previousDay == day - 1) {
            painter.drawLine(*previous, point);
        }
        previous = point;
        previousDay = day;
    });
    // A second pass draws every dot over the lines: filled for counting readings, hollow with a
    // white centre for the others.
    ForEachDay(input, [&](int32_t day, const BodyDay& body) {
        if (!body.Temperature) {
            return;
        }
        const QPointF point(layout.XOf(indexOf(day)), layout.YOf(body.Temperature->Hundredths));
        if (body.Temperature->Counts()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.line);
        } else {
            painter.setPen(QPen(colors.line, 1.2 * unit));
            painter.setBrush(Qt::white);
        }
        painter.drawEllipse(point, radius, radius);
    });
    painter.setBrush(Qt::NoBrush);

    // The day of the cycle and the date under each column, as room allows.
    painter.setPen(colors.ink);
    const qreal rowHeight = layout.dayRows.height() / 2;
    // Each day gets its number when "30" fits in 95% of a column; otherwise only day 1 and every
    // fifth day (5, 10, 15 ...) are numbered.
    const bool everyDay = labels.Width("30") <= layout.dayWidth * 0.95;
    qreal dateEnd = area.left();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t day = input.span.Start + i;
        if (input.isCycle && (everyDay || i == 0 || (i + 1) % 5 == 0)) {
            // The cell spans three columns centred on the day, so a number wider than its column
            // still centres under it.
            const QRectF cell(plot.left() + layout.dayWidth * i - layout.dayWidth,
                              layout.dayRows.top(), layout.dayWidth * 3, rowHeight);
            labels.Draw(cell, Qt::AlignCenter, QString::number(i + 1));
        }
        const QString date = MonthDay(day);
        const qreal width = labels.Width(date);
        const qreal x = layout.XOf(i) - width / 2;
        // A date is drawn only if it starts past the previous date's end plus half a line, so
        // crowded dates are skipped rather than overlapped.
        if (x >= dateEnd) {
            labels.Draw(QRectF(x, layout.dayRows.top() + rowHeight, width, rowHeight),
                        Qt::AlignCenter, date);
            dateEnd = x + width + line * 0.5;
        }
    }
    labels.Draw(QRectF(area.left(), layout.dayRows.top(), plot.left() - area.left() - line * 0.2,
                       rowHeight),
                Qt::AlignRight | Qt::AlignVCenter, input.isCycle ? "日目" : "");

    // The signs, one row each, in the marks of a paper chart, a size smaller.
    QFont rowFont = input.font;
    // Sign marks use four fifths of the pixel size, never below 1: a pixel size of 30 gives 24.
    rowFont.setPixelSize(std::max(1, input.font.pixelSize() * 4 / 5));
    Labels rowLabels(painter, rowFont);
    const QStringList names = SignRowNames();
    for (int row = 0; row < kSignRows; ++row) {
        const QRectF band(area.left(), layout.signRows.top() + layout.rowHeight * row, area.width(),
                          layout.rowHeight);
        painter.setPen(QPen(colors.gridTenth, 0));
        // Each row's rule spans only the used width; marks are drawn only on days that have a
        // record, since only those are visited.
        painter.drawLine(QPointF(plot.left(), band.top()), QPointF(used.right(), band.top()));
        painter.setPen(colors.ink);
        rowLabels.Draw(
            QRectF(band.left(), band.top(), plot.left() - band.left() - line * 0.2, band.height()),
            Qt::AlignRight | Qt::AlignVCenter, names[row]);
        ForEachDay(input, [&](int32_t day, const BodyDay& body) {
            rowLabels.Draw(column(indexOf(day), band), Qt::AlignCenter, SignMark(row, body));
        });
    }
    painter.setPen(QPen(colors.gridTenth, 0));
    painter.drawLine(QPointF(plot.left(), layout.signRows.bottom()),
                     QPointF(used.right(), layout.signRows.bottom()));
    // Restoring undoes the pen, brush, font and render hints changed above, leaving the caller's
    // painter as it was given.
    painter.restore();
}

}  // namespace pimvesk
