// The calendar page: the month grid, its painting, month changes and the day hint.
#include <QPainter>
#include <QVBoxLayout>

#include "platform/DateTime.h"
#include "store/Memos.h"
#include "ui/CellGrid.h"
#include "ui/ClickLabel.h"
#include "ui/DayText.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/UiText.h"
#include "ui/memo.h"
#include "ui/veskForm.h"

namespace pimvesk {

namespace {

// Only the WindowText role changes, in a copy of the label's palette, so the label's other colours
// stay as they were.
void SetTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// The date of a day of the month shown, if that day exists.
std::optional<TDateTime> DayOfViewMonth(const VeskState& s, int32_t day) {
    // Only the year and month of ViewDate are used, and its day is thrown away; TryEncodeDate
    // yields nothing for a day the month lacks, such as 31 in April.
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t ignored = 0;
    DecodeDate(s.ViewDate, year, month, ignored);
    return TryEncodeDate(year, month, day);
}

}  // namespace

// CalendarImage fills the tab with no margins, and everything else sits on it at fixed positions;
// BuildCalendarAdditions runs last because it needs CalendarImage, CalendarGrid and marksFont_
// already made.
void TForm1::BuildCalendarTab() {
    auto* layout = new QVBoxLayout(CalendarTab);
    layout->setContentsMargins(0, 0, 0, 0);
    CalendarImage = new QWidget;
    CalendarImage->setAutoFillBackground(true);
    layout->addWidget(CalendarImage);

    TitleLabel = new QLabel(CalendarImage);
    TitleLabel->setGeometry(152, 40, 153, 23);
    TitleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    TitleLabel->setFont(DesignFont(kPMincho, 23, true));

    PrevLabel = new ClickLabel("←", CalendarImage);
    PrevLabel->setGeometry(56, 40, 62, 15);
    PrevLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PrevLabel->setFont(DesignFont(kPGothic, 20));
    PrevLabel->onClick = [this] { Guarded(this, [this] { PrevLabelClick(); }); };
    PrevLabel->setAccessibleName("前の月");

    NextLabel = new ClickLabel("→", CalendarImage);
    NextLabel->setGeometry(336, 40, 63, 15);
    NextLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NextLabel->setFont(DesignFont(kPGothic, 20, true));
    NextLabel->onClick = [this] { Guarded(this, [this] { NextLabelClick(); }); };
    NextLabel->setAccessibleName("次の月");

    // Seven columns, Monday to Sunday, and seven rows: row 0 holds the weekday letters and rows 1
    // to 6 the weeks.
    CalendarGrid = new CellGrid(7, 7, 48, 30, CalendarImage);
    CalendarGrid->setGeometry(56, 64, 342, 216);
    CalendarGrid->setFont(DesignFont(kGothic, 27, true));
    // Kept for the corner symbols: DrawDayMarks draws and measures with it, and the legend is
    // handed the same font.
    marksFont_ = DesignFont(kGothic, 15, true);
    // Painting, selection and cell names run without Guarded; the handlers that act on input are
    // wrapped.
    CalendarGrid->onDrawCell = [this](QPainter& painter, int col, int row, const QRect& rect) {
        CalendarGridDrawCell(painter, col, row, rect);
    };
    CalendarGrid->onSelectCell = [this](int col, int row) { CalendarGridSelectCell(col, row); };
    CalendarGrid->onKeyDown = [this](int key) {
        Guarded(this, [this, key] { CalendarGridKeyDown(key); });
    };
    CalendarGrid->onMouseMove = [this](int x, int y) {
        Guarded(this, [this, x, y] { CalendarGridMouseMove(x, y); });
    };
    CalendarGrid->onDoubleClick = [this] { Guarded(this, [this] { CalendarGridDblClick(); }); };
    CalendarGrid->onCellName = [this](int col, int row) { return CalendarGridCellName(col, row); };
    QWidget::setTabOrder(PrevLabel, NextLabel);
    QWidget::setTabOrder(NextLabel, CalendarGrid);
    BuildCalendarAdditions();
}

void TForm1::RefreshCalendar() {
    // MonthCells is rebuilt first, because painting, cell names and the Tab and Home handlers all
    // look days up in it.
    S.MonthCells = BuildMonthGrid(S.ViewDate);
    const QColor dateColor = ToQColor(S.DateColor);
    SetTextColor(PrevLabel, dateColor);
    SetTextColor(NextLabel, dateColor);
    SetTextColor(TitleLabel, dateColor);
    QPalette palette = CalendarImage->palette();
    palette.setColor(QPalette::Window, ToQColor(S.BackColor));
    CalendarImage->setPalette(palette);
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    DecodeDate(S.ViewDate, year, month, day);
    TitleLabel->setText(QString("%1/%2").arg(year).arg(month));
    CalendarGrid->SetFocusColor(dateColor);
    CalendarGrid->setAccessibleName(QString("カレンダー %1年%2月").arg(year).arg(month));
    // repaint, not update: the cells are drawn from the new month before the screen reader is told
    // of the current cell.
    CalendarGrid->repaint();
    CalendarGrid->AnnounceCurrent();  // the current cell now holds another day
    ShowCycleLine();
    ShowLegend();
}

void TForm1::CalendarGridDrawCell(QPainter& painter, int col, int row, const QRect& rect) {
    static const char* const kLetters[] = {" M", " T", " W", " T", " F", " S", " S"};
    painter.setFont(CalendarGrid->font());
    // Column 5 is Saturday and column 6 is Sunday, which takes the holiday colour.
    QColor textColor = col == 5   ? ToQColor(S.SaturdayColor)
                       : col == 6 ? ToQColor(S.HolidayColor)
                                  : ToQColor(S.DateColor);
    QColor background = ToQColor(S.BackColor);
    QString text;
    std::optional<TDateTime> date;
    TDayKind kind = dkNormal;
    bool hasMemo = false;
    if (row == 0) {
        text = kLetters[col];
    } else {
        const int32_t day = CellDay(S.MonthCells, col, row);
        // A cell whose day is 0 or less belongs to no day of this month, so it gets only the
        // background.
        if (day > 0) {
            date = DayOfViewMonth(S, day);
        }
        if (date) {
            text = QString::number(day);
            std::string memo;
            // A negative category means no memo; anything from 0 to 4 picks a category colour for
            // the number.
            int32_t category = FindMemo(S.Memos, *date, memo);
            if (category > 4) {
                category = 0;  // a hand-edited file may hold any number; shown as the first
            }
            if (category >= 0) {
                textColor = ToQColor(S.CategoryColors[static_cast<size_t>(category)]);
            }
            hasMemo = category >= 0;
            kind = KindOfDate(*date, S.Periods, S.AverageDays, S.Cycle());
            background = ToQColor(KindColor(S, kind));
        }
    }
    // Opaque text: the whole cell in the background, the text 1 px in from its corner.
    painter.fillRect(rect, background);
    painter.setPen(textColor);
    painter.drawText(rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    // Today's frame sits 2 px inside the cell on every side.
    if (date && WholeDay(*date) == WholeDay(S.Today)) {
        painter.setPen(ToQColor(S.DateColor));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.left() + 2, rect.top() + 2, rect.width() - 5, rect.height() - 5);
    }
    // Kind symbols and memo flags are drawn only while the marks option is on.
    if (date && S.Extra.Marks) {
        DrawDayMarks(painter, rect, kind, IsProjectedDate(*date, S.Periods, S.AverageDays),
                     hasMemo ? std::optional<QColor>(textColor) : std::nullopt);
    }
}

void TForm1::DrawDayMarks(QPainter& painter, const QRect& rect, TDayKind kind, bool projected,
                          std::optional<QColor> memoColor) {
    // Both stay inside today's frame, clear of the day number at the top left.
    projected = projected && kind == dkPeriod;
    if (const QString symbol = DaySymbol(kind, projected); !symbol.isEmpty()) {
        // Box from right-17 to right-3 and from bottom-16 to bottom-3, so it stays clear of the
        // frame and the number.
        const QRect box(rect.right() - 17, rect.bottom() - 16, 15, 14);
        // As large as the corner holds, each centred on its own ink.
        QRect& ink = marksInk_[projected ? marksInk_.size() - 1 : static_cast<size_t>(kind)];
        if (ink.isNull()) {
            ink = QFontMetrics(marksFont_).tightBoundingRect(symbol);
        }
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
        painter.setFont(marksFont_);
        painter.setPen(ToQColor(S.DateColor));
        // The symbol is offset so that the centre of its ink lands on the centre of the box; the
        // clip cuts off anything that still spills out.
        painter.drawText(box.center() - ink.center(), symbol);
        painter.restore();
    }
    if (memoColor) {
        // A corner flag in the number's colour, outlined so that it shows on
        // any background: there is a memo, whatever the colours.
        const QPoint corner(rect.right() - 3, rect.top() + 3);
        const QPoint flag[] = {corner, corner - QPoint(8, 0), corner + QPoint(0, 8)};
        painter.setPen(ToQColor(S.DateColor));
        painter.setBrush(*memoColor);
        painter.drawPolygon(flag, 3);
    }
}

void TForm1::ChangeMonth(int step) {
    // The save runs while ViewDate still names the month being left.
    SaveMonthMemos(S);  // the month left goes to its file first
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    DecodeDate(S.ViewDate, year, month, day);
    int newYear = year;
    // The year wraps at the ends: from January with a step of -1 the month becomes 0 and wraps to
    // 12 of the year before. The day is always set to 1.
    int newMonth = month + step;
    if (newMonth > 12) {
        newMonth = 1;
        ++newYear;
    } else if (newMonth < 1) {
        newMonth = 12;
        --newYear;
    }
    S.ViewDate = EncodeDate(newYear, newMonth, 1);
    LoadShownMonth();
}

void TForm1::LoadShownMonth() {
    LoadReport report;
    LoadMonthMemos(S, report);
    // The page follows ViewDate even when not every memo could be read.
    RefreshCalendar();
    // Read errors are shown only after the page is redrawn, so the box appears over the new month.
    if (!report.Empty()) {
        ShowErrorBox(this, QString::fromUtf8(report.Text().c_str()));
    }
}

void TForm1::NextLabelClick() {
    ChangeMonth(1);
}

void TForm1::PrevLabelClick() {
    ChangeMonth(-1);
}

void TForm1::CalendarGridKeyDown(int key) {
    // Left and PageUp go back one month, Right and PageDown go forward one, and Home goes to
    // today's month.
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_PageUp:
            PrevLabelClick();
            break;
        case Qt::Key_Right:
        case Qt::Key_PageDown:
            NextLabelClick();
            break;
        case Qt::Key_Home:
            ShowTodaysMonth();
            break;
        default:
            break;  // Enter and Space are the grid's: a double-click on its current cell
    }
}

void TForm1::ShowTodaysMonth() {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    DecodeDate(S.ViewDate, year, month, day);
    // Nothing is saved or reloaded when today's month is already shown; the current cell still
    // moves to today.
    if (year != S.TodayYear || month != S.TodayMonth) {
        // As a step of the arrows does: the month left is saved first, and the
        // new month's memos loaded.
        SaveMonthMemos(S);
        S.ViewDate = EncodeDate(S.TodayYear, S.TodayMonth, 1);
        LoadShownMonth();
    }
    int32_t col = 0;
    int32_t row = 0;
    // MonthCells here is already the rebuilt grid, because LoadShownMonth refreshed the calendar.
    if (FindDayCell(S.MonthCells, S.TodayDay, col, row)) {
        CalendarGrid->SetCurrentCell(col, row);
    }
}

QString TForm1::CalendarGridCellName(int col, int row) const {
    // The header row is named by its weekday; a cell with no day has an empty name.
    if (row == 0) {
        return ColumnWeekday(col);
    }
    const int32_t day = CellDay(S.MonthCells, col, row);
    const auto date = day >= 1 ? DayOfViewMonth(S, day) : std::nullopt;
    return date ? DayCellName(S, *date) : QString();
}

void TForm1::CalendarGridSelectCell(int col, int row) {
    // The hot cell is what a double-click acts on.
    S.HotCol = col;
    S.HotRow = row;
}

void TForm1::CalendarGridMouseMove(int x, int y) {
    int col = -1;
    int row = -1;
    // Outside every cell the hot cell is -1,-1 and the hint is cleared.
    if (!CalendarGrid->CellAt(QPoint(x, y), col, row)) {
        col = row = -1;
    }
    S.HotCol = col;
    S.HotRow = row;
    QString hint;
    if (row >= 1 && row <= 6) {
        const int32_t day = CellDay(S.MonthCells, col, row);
        const auto date = day >= 1 && day <= 31 ? DayOfViewMonth(S, day) : std::nullopt;
        if (date) {
            // Hovering a day moves ViewDate to it; the month shown stays the same because only the
            // day changes.
            S.ViewDate = *date;
            hint = QString::fromStdString(DateToStr(S.ViewDate));
            std::string memo;
            FindMemo(S.Memos, S.ViewDate, memo);
            if (!memo.empty()) {
                // Memos are stored as CP932 bytes and converted for the hint.
                hint += '\n' + FromCp932(memo);
            }
        }
    }
    CalendarGrid->SetHint(hint);
}

void TForm1::CalendarGridDblClick() {
    // The double-click acts on the last hovered or selected cell, not on where the click happened;
    // the header row and empty cells are ignored.
    if (S.HotRow < 1 || S.HotRow > 6) {
        return;
    }
    const int32_t day = CellDay(S.MonthCells, S.HotCol, S.HotRow);
    const auto date = day >= 1 ? DayOfViewMonth(S, day) : std::nullopt;
    if (!date) {
        return;
    }
    S.ViewDate = *date;
    if (MemoForm != nullptr) {
        MemoForm->show();
    }
}

}  // namespace pimvesk
