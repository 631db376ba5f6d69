// The calendar page driven as she uses it: the month's layout and painting as
// rendered, the arrows and keys with the memo files saved and loaded, the day
// hint, and a month change whose files misbehave.
#include <gtest/gtest.h>

#include <cerrno>

#include "model/Cycle.h"
#include "model/Holidays.h"
#include "platform/Error.h"
#include "store/Memos.h"
#include "support/CalendarDriver.h"
#include "support/FormFixture.h"
#include "ui/memo.h"

namespace pimvesk {
namespace {

using test::AllPixels;
using test::BackgroundSpot;
using test::ClickArrow;
using test::CountPixels;
using test::DayRect;
using test::GridImage;
using test::J;
using test::Serial;
using test::ShowMonth;

// A background that is neither the grid's white nor any other colour used, so
// that a cell painted in it is told apart from the grid's own fill.
constexpr TColor kBack = 0xE8F0D8;

// Builds one memo file section: the day's serial as the bracketed section name, then the category
// and memo keys, each line ending in CRLF; J is applied to the memo text before it is written.
std::string Section(int year, int month, int day, int category, const char* memo) {
    return "[" + std::to_string(Serial(year, month, day)) +
           "]\r\ncategory=" + std::to_string(category) + "\r\nmemo=" + J(memo) + "\r\n";
}

// Writes the settings file with the [color] back key set to kBack; more is appended as it stands,
// so callers can add keys to the same [color] section or start further sections. Tests call it
// before Start, so the form reads it when it starts.
void WriteBackColor(const test::FormFixture& fixture, const std::string& more = "") {
    test::WriteBytes(fixture.SettingsPath(),
                     "[color]\r\nback=" + std::to_string(kBack) + "\r\n" + more);
}

QString Title(const TForm1& form) {
    return form.TitleLabel->text();
}

// --- The month's layout, as rendered -----------------------------------------

struct LayoutCase {
    int year;
    int month;
    const char* title;
    // Counted as row × 7 + column over the six week rows, 0 to 41.
    int firstElement;  // the element holding the 1st
    int days;
};

// Parameterised over LayoutCase, one month per instance.
class MonthLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(MonthLayout, EveryCellHoldsItsDayAndBlankCellsShowOnlyTheBackground) {
    const LayoutCase& c = GetParam();
    test::FormFixture fixture;
    WriteBackColor(fixture);
    TForm1& form = fixture.Start();
    ShowMonth(form, c.year, c.month);
    EXPECT_EQ(Title(form), c.title);

    const QImage image = GridImage(form);
    // 42 elements are six weeks of seven columns. An element maps to column element % 7 and grid
    // row element / 7 + 1, because grid row 0 holds the weekday letters. For 1998/8 with
    // firstElement 5, element 5 is column 5, row 1, day 1, and element 35 is column 0, row 6, day
    // 31.
    for (int element = 0; element < 42; ++element) {
        const int col = element % 7;
        const int row = element / 7 + 1;
        // A day outside 1 to days marks a blank cell, where CellDay must give -1.
        const int day = element - c.firstElement + 1;
        const bool inMonth = day >= 1 && day <= c.days;
        SCOPED_TRACE(testing::Message() << "element " << element);
        EXPECT_EQ(CellDay(form.S.MonthCells, col, row), inMonth ? day : -1);
        const QRect cell = form.CalendarGrid->CellRect(col, row);
        if (inMonth) {
            // A national holiday (祝日を表示 is on by default) as a Sunday.
            const bool holiday = HolidayName(c.year, c.month, day) != nullptr;
            // Column 6, the last, is painted like a holiday, and column 5 in the Saturday colour,
            // so the week runs Monday to Sunday; a holiday on a weekday also takes HolidayColor.
            const TColor number = col == 6 || holiday ? form.S.HolidayColor
                                  : col == 5          ? form.S.SaturdayColor
                                                      : form.S.DateColor;
            // More than 20 pixels in the expected colour is taken as the number being drawn.
            EXPECT_GT(CountPixels(image, cell, number), 20);  // the day number is drawn
        } else {
            EXPECT_TRUE(AllPixels(image, cell, kBack));  // empty, no frame, no memo colour
        }
    }
}

// Each firstElement is the weekday of the 1st with Monday as 0: 2010-02-01 is a Monday and gives
// 0, and 2010-08-01 is a Sunday and gives 6.
INSTANTIATE_TEST_SUITE_P(
    EdgeMonths, MonthLayout,
    ::testing::Values(LayoutCase{1998, 8, "1998/8", 5, 31},    // the 1st a Saturday
                      LayoutCase{2010, 2, "2010/2", 0, 28},    // the 1st a Monday, 28 days
                      LayoutCase{2010, 8, "2010/8", 6, 31},    // the 1st a Sunday
                      LayoutCase{2024, 12, "2024/12", 6, 31},  // two-digit month
                      LayoutCase{2012, 2, "2012/2", 2, 29}));  // a leap February

// MonthCells is read directly here: the 1st is at element 5, so the 31st falls at 5 + 30 = 35, and
// elements 0 to 4 and 36 to 41 stay -1.
TEST(MonthLayoutSpec, August1998AsTheDesignDescribesIt) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    ShowMonth(form, 1998, 8);
    const MonthCells& cells = form.S.MonthCells;
    for (int element = 0; element <= 4; ++element) {
        EXPECT_EQ(cells[static_cast<size_t>(element)], -1);
    }
    EXPECT_EQ(cells[5], 1);
    EXPECT_EQ(cells[35], 31);
    for (int element = 36; element <= 41; ++element) {
        EXPECT_EQ(cells[static_cast<size_t>(element)], -1);
    }
}

// The header row uses the same colour rule as the days, without holidays, and its background spot
// keeps kBack.
TEST(HeaderRow, WeekdayLettersInTheirColoursOnTheBackground) {
    test::FormFixture fixture;
    WriteBackColor(fixture);
    TForm1& form = fixture.Start();
    const QImage image = GridImage(form);
    for (int col = 0; col < 7; ++col) {
        SCOPED_TRACE(col);
        const QRect cell = form.CalendarGrid->CellRect(col, 0);
        const TColor letter = col == 5   ? form.S.SaturdayColor
                              : col == 6 ? form.S.HolidayColor
                                         : form.S.DateColor;
        EXPECT_GT(CountPixels(image, cell, letter), 20);
        EXPECT_TRUE(AllPixels(image, BackgroundSpot(cell), kBack));
    }
}

// --- Painting -----------------------------------------------------------------

QColor ExpectedBackground(const VeskState& s, TDayKind kind) {
    // Ovulation and danger days share DangerColor, and a normal day falls out of the switch to
    // BackColor.
    switch (kind) {
        case dkPeriod:
            return ToQColor(s.PeriodColor);
        case dkOvulation:
        case dkDanger:
            return ToQColor(s.DangerColor);
        case dkNormal:
            break;
    }
    return ToQColor(s.BackColor);
}

// With the only start on 8/2 and an average of 28, the 2nd to the 7th are the six period days and
// the next start is projected on 8/30, so the 30th and 31st count as period days too, 8 in all.
// The 1st comes before any start and stays normal.
TEST(Painting, EachDaysBackgroundFollowsItsKind) {
    test::FormFixture fixture;
    // One start on Monday 2010-08-02, average 28, ovulation day 14, 6 period days.
    WriteBackColor(fixture, "[date]\r\ncount=1\r\n0=" + std::to_string(Serial(2010, 8, 2)) +
                                "\r\n[option]\r\naverageday=28\r\n");
    TForm1& form = fixture.Start();
    ShowMonth(form, 2010, 8);
    const QImage image = GridImage(form);
    // Indexed by the TDayKind value, one counter for each of the four kinds in the switch above.
    int seen[4] = {};
    for (int day = 1; day <= 31; ++day) {
        SCOPED_TRACE(day);
        // The expected kind comes from the model's KindOfDate, so painting is checked against the
        // model rather than against hard-coded days.
        const TDayKind kind = KindOfDate(EncodeDate(2010, 8, day), form.S.Periods,
                                         form.S.AverageDays, form.S.Cycle());
        ++seen[kind];
        EXPECT_TRUE(AllPixels(image, BackgroundSpot(DayRect(form, day)),
                              FromQColor(ExpectedBackground(form.S, kind))));
    }
    EXPECT_EQ(seen[dkPeriod], 6 + 2);  // and the 30th and 31st, of the projected start
    EXPECT_EQ(seen[dkOvulation], 1);
    EXPECT_GT(seen[dkDanger], 0);
    EXPECT_GT(seen[dkNormal], 0);
    EXPECT_EQ(KindOfDate(EncodeDate(2010, 8, 1), form.S.Periods, 28, form.S.Cycle()), dkNormal);
}

TEST(Painting, ThePeriodStartIsInPeriodColourAndTheOvulationDayInDangerColour) {
    test::FormFixture fixture;
    // period and danger are added to the same [color] section, so these two colours replace the
    // form's own.
    WriteBackColor(fixture, "period=12345678\r\ndanger=3355443\r\n[date]\r\ncount=1\r\n0=" +
                                std::to_string(Serial(2010, 8, 2)) + "\r\n");
    TForm1& form = fixture.Start();
    ShowMonth(form, 2010, 8);
    const QImage image = GridImage(form);
    // The 2nd and the 7th are the first and last of the six period days; the 1st, before the
    // start, keeps kBack.
    EXPECT_TRUE(AllPixels(image, BackgroundSpot(DayRect(form, 2)), 12345678));
    EXPECT_TRUE(AllPixels(image, BackgroundSpot(DayRect(form, 7)), 12345678));
    EXPECT_TRUE(AllPixels(image, BackgroundSpot(DayRect(form, 1)), kBack));
    int ovulation = 0;
    // The ovulation day is found through the model with 28 as the average, not hard-coded.
    for (int day = 1; day <= 31; ++day) {
        if (KindOfDate(EncodeDate(2010, 8, day), form.S.Periods, 28, form.S.Cycle()) ==
            dkOvulation) {
            ovulation = day;
        }
    }
    ASSERT_GT(ovulation, 0);
    EXPECT_TRUE(AllPixels(image, BackgroundSpot(DayRect(form, ovulation)), 3355443));
}

// A memo's category colour replaces the weekend colour of the day number; the 21st, with no memo,
// keeps the Saturday colour.
TEST(Painting, ASaturdayMemoShowsItsNumberInTheCategoryColour) {
    test::FormFixture fixture;
    WriteBackColor(fixture);
    // 2010-08-14 and 2010-08-21 are Saturdays, 2010-08-15 a Sunday.
    test::WriteBytes(fixture.MonthFile(2010, 8),
                     Section(2010, 8, 14, 2, "通院") + Section(2010, 8, 15, 4, "体温"));
    TForm1& form = fixture.Start();
    ShowMonth(form, 2010, 8);
    ASSERT_EQ(form.S.Memos.size(), 2u);
    const QImage image = GridImage(form);
    const QRect memoDay = DayRect(form, 14);
    EXPECT_GT(CountPixels(image, memoDay, form.S.CategoryColors[2]), 20);
    EXPECT_EQ(CountPixels(image, memoDay, form.S.SaturdayColor), 0);
    // A memo changes only the number's colour, not the day's background.
    EXPECT_TRUE(AllPixels(image, BackgroundSpot(memoDay), kBack));  // its kind: ordinary
    const QRect sunday = DayRect(form, 15);
    EXPECT_GT(CountPixels(image, sunday, form.S.CategoryColors[4]), 20);
    EXPECT_EQ(CountPixels(image, sunday, form.S.HolidayColor), 0);
    const QRect plainSaturday = DayRect(form, 21);
    EXPECT_GT(CountPixels(image, plainSaturday, form.S.SaturdayColor), 20);
    EXPECT_EQ(CountPixels(image, plainSaturday, form.S.CategoryColors[2]), 0);
}

TEST(Painting, AMemoOnAPeriodDayKeepsThePeriodBackground) {
    test::FormFixture fixture;
    WriteBackColor(fixture,
                   "[date]\r\ncount=1\r\n0=" + std::to_string(Serial(2010, 8, 2)) + "\r\n");
    test::WriteBytes(fixture.MonthFile(2010, 8), Section(2010, 8, 3, 1, "頭痛"));
    TForm1& form = fixture.Start();
    ShowMonth(form, 2010, 8);
    const QImage image = GridImage(form);
    EXPECT_GT(CountPixels(image, DayRect(form, 3), form.S.CategoryColors[1]), 20);
    // The memo colours the number, but the period background still wins over the plain one.
    EXPECT_TRUE(AllPixels(image, BackgroundSpot(DayRect(form, 3)), form.S.PeriodColor));
}

// Category 9 has no colour of its own; its number is drawn in CategoryColors[0] and never in
// DateColor.
TEST(Painting, ACategoryAboveFourIsPaintedAsTheFirst) {
    test::FormFixture fixture;
    WriteBackColor(fixture);
    test::WriteBytes(fixture.MonthFile(2010, 8), Section(2010, 8, 10, 9, "手書き"));
    TForm1& form = fixture.Start();
    ShowMonth(form, 2010, 8);
    const QImage image = GridImage(form);
    EXPECT_GT(CountPixels(image, DayRect(form, 10), form.S.CategoryColors[0]), 20);
    EXPECT_EQ(CountPixels(image, DayRect(form, 10), form.S.DateColor), 0);
}

// Only the right and bottom edges of the cell are checked for the frame colour.
bool HasFrame(const QImage& image, const QRect& cell, TColor color) {
    return AllPixels(image, test::FrameRightEdge(cell), color) &&
           AllPixels(image, test::FrameBottomEdge(cell), color);
}

// The cells of the month shown that carry today's frame.
std::vector<int> FramedDays(TForm1& form) {
    const QImage image = GridImage(form);
    std::vector<int> framed;
    for (int day = 1; day <= 31; ++day) {
        const QRect cell = DayRect(form, day);
        if (!cell.isNull() && HasFrame(image, cell, form.S.DateColor)) {
            framed.push_back(day);
        }
    }
    return framed;
}

// From today's month: one step forward, then two back to the month before, then eleven more back,
// which reaches the same month one year earlier; only today's own month ever shows the frame.
TEST(TodaysFrame, OnlyTodaysCellInTodaysMonth) {
    test::FormFixture fixture;
    WriteBackColor(fixture);
    TForm1& form = fixture.Start();
    EXPECT_EQ(FramedDays(form), std::vector<int>{form.S.TodayDay});

    ClickArrow(form.NextLabel);
    EXPECT_EQ(FramedDays(form), std::vector<int>{});
    ClickArrow(form.PrevLabel);
    ClickArrow(form.PrevLabel);
    EXPECT_EQ(FramedDays(form), std::vector<int>{});
    // The same month a year earlier holds the same day number, unframed.
    for (int k = 0; k < 11; ++k) {
        ClickArrow(form.PrevLabel);
    }
    EXPECT_EQ(form.S.ViewDate, EncodeDate(form.S.TodayYear - 1, form.S.TodayMonth, 1));
    EXPECT_EQ(FramedDays(form), std::vector<int>{});
    ShowMonth(form, form.S.TodayYear, form.S.TodayMonth);
    EXPECT_EQ(FramedDays(form), std::vector<int>{form.S.TodayDay});
}

TEST(TodaysFrame, IsDrawnInDateColour) {
    test::FormFixture fixture;
    WriteBackColor(fixture, "date=8388736\r\n");  // purple numbers and frame
    TForm1& form = fixture.Start();
    ASSERT_EQ(form.S.DateColor, 8388736);
    const QImage image = GridImage(form);
    EXPECT_TRUE(HasFrame(image, DayRect(form, form.S.TodayDay), 8388736));
}

// Hovering the 17th moves ViewDate to it, and painting afterwards must leave it there.
TEST(Painting, LeavesTheHoveredDayAlone) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    ShowMonth(form, 2010, 8);
    test::HoverDay(form, 17);
    ASSERT_EQ(form.S.ViewDate, EncodeDate(2010, 8, 17));
    form.CalendarGrid->repaint();
    GridImage(form);
    EXPECT_EQ(form.S.ViewDate, EncodeDate(2010, 8, 17));
}

// --- Changing the month --------------------------------------------------------

struct Navigator {
    // name becomes the suffix of each instance's test name; captureless lambdas convert to the two
    // function pointers.
    const char* name;
    void (*next)(TForm1&);
    void (*previous)(TForm1&);
};

// The month changes by the arrow labels, by Right and Left, or by PageDown and PageUp.
const Navigator kNavigators[] = {
    {"Arrows", [](TForm1& f) { ClickArrow(f.NextLabel); },
     [](TForm1& f) { ClickArrow(f.PrevLabel); }},
    {"Keys", [](TForm1& f) { QTest::keyClick(f.CalendarGrid, Qt::Key_Right); },
     [](TForm1& f) { QTest::keyClick(f.CalendarGrid, Qt::Key_Left); }},
    {"PageKeys", [](TForm1& f) { QTest::keyClick(f.CalendarGrid, Qt::Key_PageDown); },
     [](TForm1& f) { QTest::keyClick(f.CalendarGrid, Qt::Key_PageUp); }},
};

class MonthChange : public ::testing::TestWithParam<Navigator> {};

// August's memo is loaded, a second August memo fails to write, and stepping to September and back
// checks that leaving a month writes what is held in memory and that the new month's file is
// loaded in its place.
TEST_P(MonthChange, SavesTheMonthLeftAndLoadsTheNewOne) {
    const Navigator& go = GetParam();
    test::FormFixture fixture;
    test::WriteBytes(fixture.MonthFile(2010, 8), Section(2010, 8, 5, 1, "八月"));
    test::WriteBytes(fixture.MonthFile(2010, 9), Section(2010, 9, 9, 3, "九月"));
    TForm1& form = fixture.Start();
    ShowMonth(form, 2010, 8);
    ASSERT_EQ(form.S.Memos.size(), 1u);
    EXPECT_EQ(form.S.Memos[0].Text, J("八月"));

    // A memo whose write failed stays in memory, and reaches its file when the
    // month is left.
    fixture.UseFaultyFiles();
    // Only the first rename fails, with ENOSPC: PutMemo throws, while the save on leaving the
    // month succeeds.
    fixture.faulty.FailAt(test::FaultyFileSystem::kRename, 1, ENOSPC);
    try {
        PutMemo(form.S, EncodeDate(2010, 8, 20), 2, J("未保存"));
        ADD_FAILURE() << "the write should have failed";
    } catch (const Error&) {
    }
    const std::string august = test::ReadBytes(fixture.MonthFile(2010, 8));
    EXPECT_EQ(august.find(J("未保存")), std::string::npos);

    go.next(form);
    EXPECT_EQ(Title(form), "2010/9");
    EXPECT_EQ(form.S.ViewDate, EncodeDate(2010, 9, 1));
    ASSERT_EQ(form.S.Memos.size(), 1u);
    EXPECT_EQ(form.S.Memos[0].Text, J("九月"));
    EXPECT_EQ(form.S.Memos[0].Category, 3);
    // Leaving August wrote the memo held in memory to its file.
    EXPECT_NE(test::ReadBytes(fixture.MonthFile(2010, 8)).find(J("未保存")), std::string::npos);

    go.previous(form);
    EXPECT_EQ(Title(form), "2010/8");
    ASSERT_EQ(form.S.Memos.size(), 2u);
    EXPECT_EQ(form.S.Memos[1].Text, J("未保存"));
    EXPECT_EQ(form.S.Memos[1].Category, 2);
    // The failed write was a throw from PutMemo, not an error dialog, so none is shown.
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty()) << fixture.dialogs.errors.join("|").toStdString();
}

// Hovering moves ViewDate to the 27th, yet a month step always lands on the 1st, across the year
// boundary either way.
TEST_P(MonthChange, FromDecemberToJanuaryAndBackWhateverTheDay) {
    const Navigator& go = GetParam();
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    ShowMonth(form, 2009, 12);
    test::HoverDay(form, 27);
    ASSERT_EQ(form.S.ViewDate, EncodeDate(2009, 12, 27));
    go.next(form);
    EXPECT_EQ(form.S.ViewDate, EncodeDate(2010, 1, 1));
    EXPECT_EQ(Title(form), "2010/1");
    test::HoverDay(form, 31);
    go.previous(form);
    EXPECT_EQ(form.S.ViewDate, EncodeDate(2009, 12, 1));
    EXPECT_EQ(Title(form), "2009/12");
}

// Months without memos are left and entered without any data directory being created.
TEST_P(MonthChange, AMonthWithoutMemosCreatesNoFile) {
    const Navigator& go = GetParam();
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    go.next(form);
    go.previous(form);
    go.previous(form);
    EXPECT_FALSE(test::Exists(fixture.dir.File("data")));
}

// The name generator appends param.name, so the instances end in Arrows, Keys and PageKeys.
INSTANTIATE_TEST_SUITE_P(ByArrowsAndKeys, MonthChange, ::testing::ValuesIn(kNavigators),
                         [](const auto& info) { return std::string(info.param.name); });

// Up and Down move CurrentRow and HotRow together but leave ViewDate and the month alone; the row
// stays between 1 and 6.
TEST(MonthKeys, UpAndDownMoveTheCurrentCellOnly) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    ShowMonth(form, 2010, 8);
    const int row = form.CalendarGrid->CurrentRow();
    QTest::keyClick(form.CalendarGrid, Qt::Key_Down);
    EXPECT_EQ(form.CalendarGrid->CurrentRow(), row + 1);
    EXPECT_EQ(form.S.HotRow, row + 1);
    QTest::keyClick(form.CalendarGrid, Qt::Key_Down);
    QTest::keyClick(form.CalendarGrid, Qt::Key_Up);
    EXPECT_EQ(form.CalendarGrid->CurrentRow(), row + 1);
    EXPECT_EQ(form.S.ViewDate, EncodeDate(2010, 8, 1));
    EXPECT_EQ(Title(form), "2010/8");
    // Never onto the header row, never past the last week.
    for (int k = 0; k < 8; ++k) {
        QTest::keyClick(form.CalendarGrid, Qt::Key_Up);
    }
    EXPECT_EQ(form.CalendarGrid->CurrentRow(), 1);
    for (int k = 0; k < 8; ++k) {
        QTest::keyClick(form.CalendarGrid, Qt::Key_Down);
    }
    EXPECT_EQ(form.CalendarGrid->CurrentRow(), 6);
    EXPECT_EQ(Title(form), "2010/8");
}

// Right also changes the month, as the Keys navigator shows; here only the column and HotCol are
// checked.
TEST(MonthKeys, LeftAndRightAlsoMoveTheCurrentCell) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    const int col = form.CalendarGrid->CurrentCol();
    QTest::keyClick(form.CalendarGrid, Qt::Key_Right);
    EXPECT_EQ(form.CalendarGrid->CurrentCol(), col + 1);
    EXPECT_EQ(form.S.HotCol, col + 1);
}

TEST(MonthChangeFailure, ASaveThatFailsKeepsTheMonthShown) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    ShowMonth(form, 2010, 8);
    fixture.UseFaultyFiles();
    // A memo only in memory (its own write failed), then every write fails.
    fixture.faulty.FailFrom(test::FaultyFileSystem::kRename, 1, EIO);
    EXPECT_THROW(PutMemo(form.S, EncodeDate(2010, 8, 3), 0, "x"), Error);
    // The save before the step fails, so a single error dialog is shown and August stays shown,
    // its memo still in memory and its file never created. After Heal the same step saves the file
    // and moves on.
    ClickArrow(form.NextLabel);
    EXPECT_EQ(fixture.dialogs.errors.size(), 1);
    EXPECT_EQ(form.S.ViewDate, EncodeDate(2010, 8, 1));
    EXPECT_EQ(Title(form), "2010/8");
    EXPECT_EQ(form.S.Memos.size(), 1u);
    EXPECT_FALSE(test::Exists(fixture.MonthFile(2010, 8)));
    fixture.faulty.Heal();
    ClickArrow(form.NextLabel);
    EXPECT_EQ(Title(form), "2010/9");
    EXPECT_TRUE(test::Exists(fixture.MonthFile(2010, 8)));
}

// The read of April fails, yet the view still moves to April with a fresh grid and no memos.
// Coming from March, with 31 days, the 31st must not survive in April's grid or in painting.
TEST(MonthChangeFailure, AnUnreadableNewMonthStillShowsThatMonth) {
    test::FormFixture fixture;
    test::WriteBytes(fixture.MonthFile(2011, 4), Section(2011, 4, 30, 1, "四月"));
    TForm1& form = fixture.Start();
    ShowMonth(form, 2011, 3);  // 31 days, to a month of 30
    fixture.UseFaultyFiles();
    fixture.faulty.FailFrom(test::FaultyFileSystem::kRead, 1, EIO);
    ClickArrow(form.NextLabel);
    ASSERT_EQ(fixture.dialogs.errors.size(), 1);
    EXPECT_TRUE(fixture.dialogs.errors[0].contains("を読み込めません"))
        << fixture.dialogs.errors[0].toStdString();
    EXPECT_EQ(form.S.ViewDate, EncodeDate(2011, 4, 1));
    EXPECT_EQ(Title(form), "2011/4");
    EXPECT_EQ(form.S.MonthCells, BuildMonthGrid(EncodeDate(2011, 4, 1)));
    EXPECT_TRUE(form.S.Memos.empty());
    int col = 0;
    int row = 0;
    EXPECT_FALSE(test::CellOfDay(form, 31, col, row));
    GridImage(form);  // paints without a day that April lacks

    // The file was not written over, and is read once it can be.
    fixture.faulty.Heal();
    // Prev then Next reloads April once reads work again.
    ClickArrow(form.PrevLabel);
    ClickArrow(form.NextLabel);
    ASSERT_EQ(form.S.Memos.size(), 1u);
    EXPECT_EQ(form.S.Memos[0].Text, J("四月"));
}

// A section named abc is no day serial: its error is reported, the valid section still loads, and
// the file is left byte for byte as it was.
TEST(MonthChangeFailure, ASectionThatIsNoDayIsReportedAndTheRestLoads) {
    test::FormFixture fixture;
    const std::string file = "[abc]\r\nmemo=x\r\n" + Section(2010, 9, 2, 1, "読める");
    test::WriteBytes(fixture.MonthFile(2010, 9), file);
    TForm1& form = fixture.Start();
    ShowMonth(form, 2010, 8);
    fixture.dialogs.errors.clear();  // passed through September on the way
    ClickArrow(form.NextLabel);
    ASSERT_EQ(fixture.dialogs.errors.size(), 1) << fixture.dialogs.errors.join("|").toStdString();
    EXPECT_TRUE(fixture.dialogs.errors[0].contains("'abc' は整数ではありません"));
    EXPECT_EQ(Title(form), "2010/9");
    ASSERT_EQ(form.S.Memos.size(), 1u);
    EXPECT_EQ(form.S.Memos[0].Text, J("読める"));
    EXPECT_EQ(test::ReadBytes(fixture.MonthFile(2010, 9)), file);
}

// next is true for a step forward, false for a step back.
struct RangeCase {
    int year;
    int month;
    bool next;
};

class MonthRangeEnd : public ::testing::TestWithParam<RangeCase> {};

// ViewDate is set directly to the range's edge, then RefreshCalendar redraws. A step past 9999/12
// or before 0001/01 is refused with exactly one error dialog, leaving the view date, title and
// grid as they were.
TEST_P(MonthRangeEnd, StepsPastTheDateRangeAreRefused) {
    const RangeCase& c = GetParam();
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    form.S.ViewDate = EncodeDate(c.year, c.month, 1);
    form.RefreshCalendar();
    const QString title = Title(form);
    ClickArrow(c.next ? form.NextLabel : form.PrevLabel);
    ASSERT_EQ(fixture.dialogs.errors.size(), 1);
    EXPECT_EQ(fixture.dialogs.errors[0], "日付に変換できない値が渡されました.");
    EXPECT_EQ(form.S.ViewDate, EncodeDate(c.year, c.month, 1));
    EXPECT_EQ(Title(form), title);
    EXPECT_EQ(form.S.MonthCells, BuildMonthGrid(form.S.ViewDate));
}

INSTANTIATE_TEST_SUITE_P(FirstAndLastMonth, MonthRangeEnd,
                         ::testing::Values(RangeCase{9999, 12, true}, RangeCase{1, 1, false}));

// --- The day hint ---------------------------------------------------------------

TEST(DayHint, DateOrDateAndMemoAndNothingOverHeaderOrBlankCells) {
    test::FormFixture fixture;
    test::WriteBytes(fixture.MonthFile(2010, 8),
                     Section(2010, 8, 5, 1, "婦人科 10:30") + Section(2010, 8, 6, 2, ""));
    TForm1& form = fixture.Start();
    ShowMonth(form, 2010, 8);

    test::HoverDay(form, 3);
    EXPECT_EQ(form.CalendarGrid->toolTip(), "2010/08/03");
    EXPECT_EQ(form.S.ViewDate, EncodeDate(2010, 8, 3));
    test::HoverDay(form, 5);
    EXPECT_EQ(form.CalendarGrid->toolTip(), QString::fromUtf8("2010/08/05\n婦人科 10:30"));
    EXPECT_EQ(form.S.ViewDate, EncodeDate(2010, 8, 5));
    test::HoverDay(form, 6);  // a memo with an empty text: no second line
    EXPECT_EQ(form.CalendarGrid->toolTip(), "2010/08/06");

    test::HoverCell(form, 3, 0);  // the header
    EXPECT_EQ(form.CalendarGrid->toolTip(), "");
    EXPECT_EQ(form.S.ViewDate, EncodeDate(2010, 8, 6));
    EXPECT_EQ(form.S.HotRow, 0);
    test::HoverDay(form, 31);
    test::HoverCell(form, 0, 1);  // blank: August 2010 begins on a Sunday
    EXPECT_EQ(form.CalendarGrid->toolTip(), "");
    EXPECT_EQ(form.S.ViewDate, EncodeDate(2010, 8, 31));
    // August 2010 has its 1st at element 6, so the 31st is element 36 and cell (6, 6), element 41,
    // is blank.
    test::HoverCell(form, 6, 6);  // blank after the 31st
    EXPECT_EQ(form.CalendarGrid->toolTip(), "");
}

// A memo put through PutMemo shows in the hint at once, without the month being reloaded.
TEST(DayHint, ShowsAMemoJustRegistered) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    ShowMonth(form, 2010, 8);
    PutMemo(form.S, EncodeDate(2010, 8, 12), 0, J("薬"));
    test::HoverDay(form, 12);
    EXPECT_EQ(form.CalendarGrid->toolTip(), QString::fromUtf8("2010/08/12\n薬"));
}

TEST(DoubleClick, OnTheHeaderOrABlankCellOpensNothing) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    ShowMonth(form, 2010, 8);
    // The header at (2, 0), the blank before the 1st at (0, 1), and the blank after the 31st at
    // (5, 6), element 40. The mouse is moved there before each double-click, so the hover comes
    // first.
    for (const QPoint cell : {QPoint(2, 0), QPoint(0, 1), QPoint(5, 6)}) {
        const QPoint point = form.CalendarGrid->CellRect(cell.x(), cell.y()).center();
        test::MouseTo(form.CalendarGrid, point);
        QTest::mouseDClick(form.CalendarGrid, Qt::LeftButton, {}, point);
        EXPECT_FALSE(fixture.memo->isVisible());
        EXPECT_TRUE(form.isEnabled());
    }
    // None of these cells moves ViewDate off the 1st.
    EXPECT_EQ(form.S.ViewDate, EncodeDate(2010, 8, 1));
}

}  // namespace
}  // namespace pimvesk
