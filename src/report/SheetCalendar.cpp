// One month of the sheet: the calendar, Monday first, the kind of each day in
// her colours and as a mark that survives a black-and-white print, the memos
// listed under it.
#include <QFontMetricsF>

#include "model/Cycle.h"
#include "model/Holidays.h"
#include "model/MonthGrid.h"
#include "report/SheetParts.h"
#include "report/StatsText.h"

namespace pimvesk::sheet {

namespace {

// All sizes are in the sheet's page units. Seven cells fill kWidth exactly, so a six-row month
// spans 60 + 6 × 180 = 1140 units under its header.
constexpr qreal kCellWidth = kWidth / 7;
constexpr qreal kCellHeight = 180;
constexpr qreal kHeaderHeight = 60;
// Row height of the memo list.
constexpr qreal kLine = kTextSize * 1.4;
// Up to this many memos are listed in one column, the rest in two.
constexpr size_t kOneColumnMemos = 20;

// The mark lets the kinds be told apart in a black-and-white print. Danger and ovulation share one
// shade, so only the mark separates them. A normal day gets an empty string and draws nothing.
const char* MarkOf(TDayKind kind) {
    switch (kind) {
        case dkPeriod:
            return "☆";
        case dkDanger:
            return "×";
        case dkOvulation:
            return "！";
        case dkNormal:
            break;
    }
    return "";
}

QColor ShadeOf(const SheetData& data, TDayKind kind) {
    switch (kind) {
        case dkPeriod:
            return ColorOf(data.periodColor);
        case dkDanger:
        case dkOvulation:
            return ColorOf(data.dangerColor);
        case dkNormal:
            break;
    }
    return Qt::white;
}

// Monday first: index 0 heads grid column 0.
const QString kWeekdays[] = {"月", "火", "水", "木", "金", "土", "日"};

// DayOfWeek counts from Sunday = 1.
QString WeekdayOf(TDateTime date) {
    // With Sunday = 1, adding 6 modulo 7 moves Sunday to index 0. For example, Monday (2) gives 8
    // % 7 = 1, "月", and Saturday (7) gives 13 % 7 = 6, "土".
    static const QString names[] = {"日", "月", "火", "水", "木", "金", "土"};
    return names[(DayOfWeek(date) + 6) % 7];
}

// A memo is shown by its text, or by its category's name when it has none.
QString MemoText(const SheetData& data, const TDayMemo& memo) {
    if (!memo.Text.empty()) {
        return TextOf(memo.Text);
    }
    // A category outside 0 to 4 falls back to the first name, so the index always stays within the
    // five names.
    const int32_t category = memo.Category >= 0 && memo.Category <= 4 ? memo.Category : 0;
    return TextOf(data.categoryNames[static_cast<size_t>(category)]);
}

// Returns the first memo dated exactly `date`, so a cell shows at most one memo even if several
// share the day.
const TDayMemo* MemoOn(const SheetMonth& month, TDateTime date) {
    for (const TDayMemo& memo : month.memos) {
        if (memo.Date == date) {
            return &memo;
        }
    }
    return nullptr;
}

void PaintCell(QPainter& painter, const SheetData& data, const SheetMonth& month, TDateTime date,
               int32_t day, const QRectF& cell) {
    // The kind is worked out from all the starts and the average length, so days after the
    // creation date also get a predicted kind, as the legend says.
    const TDayKind kind = KindOfDate(date, data.starts, data.averageDays, data.cycle);
    painter.fillRect(cell, ShadeOf(data, kind));
    // The inset keeps the text clear of today's thick frame, which is drawn 6 units inside the
    // cell.
    const QRectF inside = cell.adjusted(18, 14, -18, -12);
    // The holiday lookup runs only when holidays are switched on; null means the day is no
    // holiday.
    const char* holiday = data.holidays ? HolidayName(date) : nullptr;
    painter.setPen(holiday != nullptr ? ColorOf(data.holidayColor) : Qt::black);
    painter.setFont(Font(kTextSize, true));
    painter.drawText(inside, Qt::AlignLeft | Qt::AlignTop, QString::number(day));
    if (holiday != nullptr) {
        // Its name too, under the number: a black-and-white print keeps it.
        painter.setFont(Font(kSmallSize));
        const QFontMetricsF metrics(painter.font(), painter.device());
        // The name starts 1.3 text sizes below the number and is elided to fit the cell's width.
        const QRectF under = inside.adjusted(0, kTextSize * 1.3, 0, 0);
        painter.drawText(
            under, Qt::AlignLeft | Qt::AlignTop,
            metrics.elidedText(QString::fromUtf8(holiday), Qt::ElideRight, under.width()));
    }
    painter.setPen(Qt::black);
    painter.setFont(Font(kHeadingSize, true));
    // The mark sits top right, in the same rectangle as the number on the left.
    painter.drawText(inside, Qt::AlignRight | Qt::AlignTop, MarkOf(kind));
    if (const TDayMemo* memo = MemoOn(month, date)) {
        painter.setFont(Font(kSmallSize));
        const QFontMetricsF metrics(painter.font(), painter.device());
        // The "※" prefix matches the legend. The memo sits at the cell's bottom, elided to one
        // line.
        const QString text =
            metrics.elidedText("※" + MemoText(data, *memo), Qt::ElideRight, inside.width());
        painter.drawText(inside, Qt::AlignLeft | Qt::AlignBottom, text);
    }
    // Compares whole days, so the time part of `today` does not matter. The 8-wide frame is inset
    // by 6 units.
    if (WholeDay(date) == WholeDay(data.today)) {
        painter.setPen(QPen(Qt::black, 8, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell.adjusted(6, 6, -6, -6));
    }
}

// Draws the weekday header and then the day cells starting at `y`, and returns the y under the
// last row drawn.
qreal PaintGrid(QPainter& painter, const SheetData& data, const SheetMonth& month, qreal y) {
    painter.setFont(Font(kTextSize, true));
    for (int col = 0; col < 7; ++col) {
        const QRectF place(col * kCellWidth, y, kCellWidth, kHeaderHeight);
        painter.fillRect(place, QColor(0xE8, 0xE8, 0xE8));
        painter.setPen(Qt::black);
        painter.drawText(place, Qt::AlignCenter, kWeekdays[col]);
    }
    y += kHeaderHeight;
    const auto firstDay =
        TryEncodeDate(static_cast<int>(month.year), static_cast<int>(month.month), 1);
    // For a year and month that cannot be encoded, only the header is drawn, and the y below it is
    // returned, with no ruling.
    if (!firstDay) {
        return y;
    }
    const TDateTime first = *firstDay;
    const MonthCells cells = BuildMonthGrid(first);
    // Counts only rows holding at least one day of the month. Empty trailing rows are neither
    // drawn nor ruled, and the next part moves up to fill the space.
    int rows = 0;
    for (int row = 1; row <= 6; ++row) {
        bool any = false;
        for (int col = 0; col < 7; ++col) {
            const int32_t day = CellDay(cells, col, row);
            if (day < 1) {
                continue;
            }
            any = true;
            const QRectF cell(col * kCellWidth, y + (row - 1) * kCellHeight, kCellWidth,
                              kCellHeight);
            // The day number becomes an offset from the first of the month; day 15 is first + 14.
            PaintCell(painter, data, month, first + (day - 1), day, cell);
        }
        rows += any ? 1 : 0;
    }
    // The lines over the shading, so that every cell keeps its edge.
    painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 3));
    painter.setBrush(Qt::NoBrush);
    const qreal bottom = y + rows * kCellHeight;
    // The vertical lines start at the header's top, so the header is ruled too.
    for (int col = 0; col <= 7; ++col) {
        painter.drawLine(QPointF(col * kCellWidth, y - kHeaderHeight),
                         QPointF(col * kCellWidth, bottom));
    }
    for (int row = 0; row <= rows; ++row) {
        painter.drawLine(QPointF(0, y + row * kCellHeight), QPointF(kWidth, y + row * kCellHeight));
    }
    // The header's top edge, which the row loop above does not draw.
    painter.drawLine(QPointF(0, y - kHeaderHeight), QPointF(kWidth, y - kHeaderHeight));
    return bottom;
}

// One swatch per day kind, each shaded and marked as PaintCell does, followed by a line explaining
// ※, the frame and predictions. Returns the y for the memos, leaving a text-size gap.
qreal PaintLegend(QPainter& painter, const SheetData& data, qreal y) {
    struct Item {
        QColor shade;
        QString mark;
        QString text;
    };
    const Item items[] = {
        {ColorOf(data.periodColor), "☆", "生理日"},
        {ColorOf(data.dangerColor), "×", "妊娠しやすい日"},
        {ColorOf(data.dangerColor), "！", "排卵日"},
    };
    painter.setFont(Font(kSmallSize));
    const QFontMetricsF metrics(painter.font(), painter.device());
    const qreal box = kSmallSize * 1.4;
    qreal x = 0;
    for (const Item& item : items) {
        const QRectF swatch(x, y, box * 1.4, box);
        painter.fillRect(swatch, item.shade);
        painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 2));
        painter.drawRect(swatch);
        painter.setPen(Qt::black);
        painter.drawText(swatch, Qt::AlignCenter, item.mark);
        // Moves past the swatch and a small gap to the label, then past the label and a
        // 1.5-small-size gap to the next item.
        x += box * 1.4 + kSmallSize * 0.4;
        painter.drawText(QPointF(x, y + box * 0.75), item.text);
        x += metrics.horizontalAdvance(item.text) + kSmallSize * 1.5;
    }
    const QString rest = "※ メモ　　太枠 作成日　　作成日より後の日は予測";
    painter.drawText(QPointF(x, y + box * 0.75), rest);
    return y + box + kTextSize;
}

// Lists the month's memos under a "メモ" heading, or "なし" when there are none.
void PaintMemos(QPainter& painter, const SheetData& data, const SheetMonth& month, qreal y) {
    painter.setPen(Qt::black);
    painter.setFont(Font(kHeadingSize, true));
    painter.drawText(QRectF(0, y, kWidth, kHeadingSize * 1.4), Qt::AlignLeft | Qt::AlignVCenter,
                     "メモ");
    y += kHeadingSize * 1.6;
    painter.setFont(Font(kTextSize));
    if (month.memos.empty()) {
        painter.drawText(QRectF(0, y, kWidth, kLine), Qt::AlignLeft | Qt::AlignVCenter, "なし");
        return;
    }
    const size_t count = month.memos.size();
    // More than 20 memos split into two columns. For 25, perColumn = 13: memos 0 to 12 go on the
    // left and 13 to 24 start again at row 0 on the right, since k % perColumn restarts.
    const bool two = count > kOneColumnMemos;
    const size_t perColumn = two ? (count + 1) / 2 : count;
    // In two-column mode, the left column ends one text size short of the midpoint, leaving a
    // gutter.
    const qreal columnWidth = two ? kWidth / 2 - kTextSize : kWidth;
    // The date and weekday get a fixed width of six text sizes; the memo text is elided to what is
    // left of the column.
    const qreal dateWidth = kTextSize * 6;
    const QFontMetricsF metrics(painter.font(), painter.device());
    for (size_t k = 0; k < count; ++k) {
        const TDayMemo& memo = month.memos[k];
        const qreal x = k < perColumn ? 0 : kWidth / 2;
        const qreal rowY = y + kLine * static_cast<qreal>(k % perColumn);
        const CivilDate civil = CivilFromSerial(WholeDay(memo.Date));
        painter.drawText(
            QRectF(x, rowY, dateWidth, kLine), Qt::AlignLeft | Qt::AlignVCenter,
            QString("%1/%2（%3）").arg(civil.month).arg(civil.day).arg(WeekdayOf(memo.Date)));
        const QString text =
            metrics.elidedText(MemoText(data, memo), Qt::ElideRight, columnWidth - dateWidth);
        painter.drawText(QRectF(x + dateWidth, rowY, columnWidth - dateWidth, kLine),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

}  // namespace

// Stacks the title, grid, legend and memos. Each part starts at the y that the previous one
// returned.
void PaintMonthPage(QPainter& painter, const SheetData& data, const SheetMonth& month) {
    painter.setPen(Qt::black);
    painter.setFont(Font(kTitleSize, true));
    painter.drawText(QRectF(0, 0, kWidth, kTitleSize * 1.4), Qt::AlignLeft | Qt::AlignTop,
                     QString("%1年%2月").arg(month.year).arg(month.month));
    qreal y = kTitleSize * 1.7;
    y = PaintGrid(painter, data, month, y);
    y = PaintLegend(painter, data, y + kTextSize * 0.6);
    PaintMemos(painter, data, month, y);
}

}  // namespace pimvesk::sheet
