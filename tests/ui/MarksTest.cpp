// 記号を表示: each day of the calendar also shows its kind's symbol, and a day
// with a memo a flag, so that nothing is told by colour alone. Checked on the
// grabbed grid, with the option on and off, and through the settings file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>

#include "PageDrive.h"
#include "store/Memos.h"
#include "support/CalendarDriver.h"
#include "support/FormFixture.h"
#include "support/StoredSettings.h"
#include "ui/DataPage.h"

namespace pimvesk {
namespace {

using test::CountPixels;
using test::DayRect;
using test::GridImage;
using test::J;
using test::Serial;

// A background no mark and no number is drawn in.
constexpr TColor kBack = 0xE8F0D8;

std::string Section(int year, int month, int day, int category, const char* memo) {
    return "[" + std::to_string(Serial(year, month, day)) +
           "]\r\ncategory=" + std::to_string(category) + "\r\nmemo=" + J(memo) + "\r\n";
}

// August 2010: one period start on Monday the 2nd; memos on the 3rd (a period
// day), the 11th and the 25th.
void WriteAugust(test::FormFixture& fixture, const std::string& extra = "") {
    test::WriteBytes(fixture.SettingsPath(),
                     "[color]\r\nback=" + std::to_string(kBack) + "\r\n[date]\r\ncount=1\r\n0=" +
                         std::to_string(Serial(2010, 8, 2)) + "\r\n" + extra);
    test::WriteBytes(fixture.MonthFile(2010, 8), Section(2010, 8, 3, 1, "頭痛") +
                                                     Section(2010, 8, 11, 2, "通院") +
                                                     Section(2010, 8, 25, 0, ""));
}

TDayKind KindOf(TForm1& form, int day) {
    return KindOfDate(EncodeDate(2010, 8, day), form.S.Periods, form.S.AverageDays, form.S.Cycle());
}

// Where the marks go: the kind's symbol at the bottom right, the memo's flag
// at the top right, both inside today's frame.
QRect SymbolArea(const QRect& cell) {
    return {cell.right() - 17, cell.bottom() - 16, 15, 14};
}
QRect FlagArea(const QRect& cell) {
    return {cell.right() - 11, cell.top() + 3, 9, 9};
}

// Clicks 記号を表示 on the データ page, then comes back to the calendar.
void ClickMarks(TForm1& form) {
    test::ShowPage(form, 4);
    QTest::mouseClick(form.DataTab->MarksCheck, Qt::LeftButton, {},
                      QPoint(8, form.DataTab->MarksCheck->height() / 2));
    test::ShowPage(form, 0);
}

TEST(DayMarks, OffByDefaultAndTheCalendarLooksAsDesigned) {
    test::FormFixture fixture;
    WriteAugust(fixture);
    TForm1& form = fixture.Start();
    EXPECT_FALSE(form.S.Extra.Marks);
    EXPECT_FALSE(form.DataTab->MarksCheck->isChecked());
    EXPECT_EQ(form.DataTab->MarksCheck->text(), QString::fromUtf8("記号を表示"));
    // In row 1 of the options group on the データ page.
    EXPECT_EQ(form.DataTab->MarksCheck->parentWidget(), form.DataTab->DataOptionsGroup);
    EXPECT_NEAR(form.DataTab->MarksCheck->geometry().center().y(), 22 + 11, 4);
    test::ShowMonth(form, 2010, 8);
    const QImage image = GridImage(form);
    for (int day = 1; day <= 31; ++day) {
        SCOPED_TRACE(day);
        const QRect cell = DayRect(form, day);
        const TColor background = KindColor(form.S, KindOf(form, day));
        // Nothing but the background where the marks would go.
        EXPECT_TRUE(test::AllPixels(image, SymbolArea(cell), background));
        EXPECT_TRUE(test::AllPixels(image, FlagArea(cell), background));
    }
}

TEST(DayMarks, OnEachKindShowsItsSymbolAndEachMemoItsFlag) {
    test::FormFixture fixture;
    WriteAugust(fixture);
    TForm1& form = fixture.Start();
    test::ShowMonth(form, 2010, 8);
    const QImage off = GridImage(form);
    ClickMarks(form);
    ASSERT_TRUE(form.S.Extra.Marks);
    const QImage on = GridImage(form);
    int symbols[4] = {};
    for (int day = 1; day <= 31; ++day) {
        SCOPED_TRACE(day);
        const QRect cell = DayRect(form, day);
        const TDayKind kind = KindOf(form, day);
        const TColor background = KindColor(form.S, kind);
        const QRect symbol = SymbolArea(cell);
        const int symbolPixels =
            symbol.width() * symbol.height() - CountPixels(on, symbol, background);
        if (kind == dkNormal) {
            EXPECT_EQ(symbolPixels, 0);
        } else {
            EXPECT_GT(symbolPixels, 8);  // a glyph, not a stray pixel
            EXPECT_GT(CountPixels(on, symbol, form.S.DateColor), 3);
            ++symbols[kind];
        }
        std::string memo;
        const int32_t category = FindMemo(form.S.Memos, EncodeDate(2010, 8, day), memo);
        const QRect flag = FlagArea(cell);
        if (category >= 0) {
            const TColor colour = form.S.CategoryColors[static_cast<size_t>(category)];
            EXPECT_GE(CountPixels(on, flag, colour), 15);
        } else {
            EXPECT_TRUE(test::AllPixels(on, flag, background));
        }
        // The rest of the cell is as it was: the number, its colour, the background.
        QImage onRest = on.copy(cell);
        QImage offRest = off.copy(cell);
        for (const QRect& area : {symbol, flag}) {
            const QRect local = area.translated(-cell.topLeft());
            for (int y = local.top(); y <= local.bottom(); ++y) {
                for (int x = local.left(); x <= local.right(); ++x) {
                    onRest.setPixel(x, y, 0);
                    offRest.setPixel(x, y, 0);
                }
            }
        }
        EXPECT_EQ(onRest, offRest);
    }
    EXPECT_GT(symbols[dkPeriod], 0);
    EXPECT_EQ(symbols[dkOvulation], 1);
    EXPECT_GT(symbols[dkDanger], 0);
    // Blank cells and the header row carry no marks.
    for (const QPoint cell : {QPoint(0, 1), QPoint(6, 6), QPoint(2, 0), QPoint(6, 0)}) {
        const QRect rect = form.CalendarGrid->CellRect(cell.x(), cell.y());
        EXPECT_EQ(on.copy(rect), off.copy(rect));
    }
}

TEST(DayMarks, EachKindHasItsOwnSymbol) {
    test::FormFixture fixture;
    WriteAugust(fixture);
    TForm1& form = fixture.Start();
    test::ShowMonth(form, 2010, 8);
    ClickMarks(form);
    const QImage on = GridImage(form);
    // The symbol's shape alone, whatever the background: dark pixels in the area.
    const auto shape = [&](int day) {
        const QRect area = SymbolArea(DayRect(form, day));
        QImage mask(area.size(), QImage::Format_Mono);
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                mask.setPixel(x, y, qGray(on.pixel(area.left() + x, area.top() + y)) < 96 ? 1 : 0);
            }
        }
        return mask;
    };
    int period = 0;
    int danger = 0;
    int ovulation = 0;
    for (int day = 1; day <= 31; ++day) {
        switch (KindOf(form, day)) {
            case dkPeriod:
                period = period ? period : day;
                break;
            case dkDanger:
                danger = danger ? danger : day;
                break;
            case dkOvulation:
                ovulation = day;
                break;
            case dkNormal:
                break;
        }
    }
    ASSERT_TRUE(period && danger && ovulation);
    // Period and danger days share no colour scheme a colour-blind eye could
    // confuse: their symbols differ.
    EXPECT_NE(shape(period), shape(danger));
    EXPECT_NE(shape(period), shape(ovulation));
    EXPECT_NE(shape(danger), shape(ovulation));
    // Every day of one kind carries the same symbol; a period day of the
    // projected cycle (the 30th and 31st, 28 days on) one of its own.
    const int projected = 30;
    ASSERT_EQ(KindOf(form, projected), dkPeriod);
    EXPECT_NE(shape(projected), shape(period));
    EXPECT_NE(shape(projected), shape(danger));
    EXPECT_NE(shape(projected), shape(ovulation));
    for (int day = 1; day <= 31; ++day) {
        if (KindOf(form, day) == dkPeriod) {
            EXPECT_EQ(shape(day), shape(day < projected ? period : projected)) << day;
        }
    }
}

TEST(DayMarks, TurnedOffAgainTheCalendarIsPixelForPixelAsBefore) {
    test::FormFixture fixture;
    WriteAugust(fixture);
    TForm1& form = fixture.Start();
    test::ShowMonth(form, 2010, 8);
    const QImage before = GridImage(form);
    ClickMarks(form);
    ASSERT_NE(GridImage(form), before);
    ClickMarks(form);
    EXPECT_FALSE(form.S.Extra.Marks);
    EXPECT_EQ(GridImage(form), before);
}

TEST(DayMarks, TodaysFrameStaysWholeWithTheMarks) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    const uint16_t today = form.S.TodayDay;
    PutMemo(form.S, form.S.Today, 1, J("今日のメモ"));
    ClickMarks(form);
    const QImage image = GridImage(form);
    const QRect cell = DayRect(form, today);
    EXPECT_TRUE(test::AllPixels(image, test::FrameRightEdge(cell), form.S.DateColor));
    EXPECT_TRUE(test::AllPixels(image, test::FrameBottomEdge(cell), form.S.DateColor));
    EXPECT_GE(CountPixels(image, FlagArea(cell), form.S.CategoryColors[1]), 15);
}

TEST(DayMarks, TheOptionIsStoredAndReadBack) {
    test::FormFixture fixture;
    {
        TForm1& form = fixture.Start();
        ClickMarks(form);
        ASSERT_TRUE(fixture.Close());
    }
    EXPECT_EQ(test::Stored(fixture.SettingsPath(), "extra", "marks"), "1");
    fixture.form.reset();
    fixture.memo.reset();
    TForm1& again = fixture.Start();
    EXPECT_TRUE(again.S.Extra.Marks);
    EXPECT_TRUE(again.DataTab->MarksCheck->isChecked());
    // The start-up that shows it stores nothing and leaves the box as read.
    ClickMarks(again);
    EXPECT_FALSE(again.S.Extra.Marks);
}

TEST(DayMarks, OnFromTheFileTheCalendarShowsThemAtStart) {
    test::FormFixture fixture;
    WriteAugust(fixture, "[extra]\r\nmarks=1\r\n");
    TForm1& form = fixture.Start();
    EXPECT_TRUE(form.DataTab->MarksCheck->isChecked());
    test::ShowMonth(form, 2010, 8);
    const QImage image = GridImage(form);
    EXPECT_GT(CountPixels(image, SymbolArea(DayRect(form, 2)), form.S.DateColor), 3);
}

}  // namespace
}  // namespace pimvesk
