// 祝日を表示: national holidays on the calendar, painted as Sundays are, and
// named in the day's hint and in what a screen reader says of the day.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>

#include "support/CalendarDriver.h"
#include "support/FormFixture.h"
#include "support/StoredSettings.h"
#include "ui/DataPage.h"

namespace pimvesk {
namespace {

using test::CountPixels;
using test::DayRect;
using test::GridImage;

// A background no number is painted in.
constexpr TColor kBack = 0xE8F0D8;

TForm1& StartWith(test::FormFixture& fixture, const std::string& extra,
                  const std::string& memos = "") {
    test::WriteBytes(fixture.SettingsPath(),
                     "[color]\r\nback=" + std::to_string(kBack) + "\r\n" + extra);
    if (!memos.empty()) {
        test::WriteBytes(fixture.MonthFile(2027, 1), memos);
    }
    return fixture.Start();
}

// What the day's number is painted in: the count of its pixels in each colour.
struct Ink {
    int holiday = 0;
    int date = 0;
    int saturday = 0;
};

Ink InkOf(TForm1& form, const QImage& image, int day) {
    const QRect cell = DayRect(form, day);
    return {CountPixels(image, cell, form.S.HolidayColor),
            CountPixels(image, cell, form.S.DateColor),
            CountPixels(image, cell, form.S.SaturdayColor)};
}

TEST(HolidayCalendar, HolidaysArePaintedAsSundaysAre) {
    struct Case {
        const char* what;
        int year;
        int month;
        int day;
        bool holiday;  // painted in the holiday colour, with the option on
        bool saturday;
    };
    const Case cases[] = {
        {"元日 on a Friday", 2027, 1, 1, true, false},
        {"成人の日 on a Monday", 2027, 1, 11, true, false},
        {"an ordinary Monday", 2027, 1, 4, false, false},
        {"振替休日", 2027, 3, 22, true, false},
        {"元日 on a Saturday", 2028, 1, 1, true, true},
        {"an ordinary Saturday", 2028, 1, 8, false, true},
    };
    for (const bool on : {true, false}) {
        test::FormFixture fixture;
        TForm1& form = StartWith(fixture, on ? "" : "[extra]\r\nholidays=0\r\n");
        ASSERT_EQ(form.S.Extra.Holidays, on);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (on ? " (on)" : " (off)"));
            test::ShowMonth(form, c.year, c.month);
            const Ink ink = InkOf(form, GridImage(form), c.day);
            const bool holiday = on && c.holiday;
            if (holiday) {
                EXPECT_GT(ink.holiday, 10);
                EXPECT_EQ(ink.saturday, 0);
            } else {
                EXPECT_EQ(ink.holiday, 0);
                EXPECT_GT(c.saturday ? ink.saturday : ink.date, 10);
            }
        }
    }
}

TEST(HolidayCalendar, AMemoColoursAHolidayAsItDoesASunday) {
    test::FormFixture fixture;
    TForm1& form = StartWith(
        fixture, "",
        "[" + std::to_string(test::Serial(2027, 1, 11)) + "]\r\ncategory=1\r\nmemo=x\r\n");
    test::ShowMonth(form, 2027, 1);
    const QImage image = GridImage(form);
    const QRect cell = DayRect(form, 11);
    EXPECT_EQ(CountPixels(image, cell, form.S.HolidayColor), 0);
    EXPECT_GT(CountPixels(image, cell, form.S.CategoryColors[1]), 10);
}

TEST(HolidayCalendar, OffTheMonthIsPaintedAsAMonthWithoutHolidays) {
    // January 2021 with the option off against a month with no holiday laid
    // out the same: October 2021 (スポーツの日 was in July that year) also
    // starts on a Friday and has 31 days.
    test::FormFixture fixture;
    TForm1& form = StartWith(fixture, "[extra]\r\nholidays=0\r\n");
    test::ShowMonth(form, 2021, 1);
    const QImage january = GridImage(form);
    test::ShowMonth(form, 2021, 10);
    EXPECT_EQ(january, GridImage(form));
}

TEST(HolidayCalendar, TheHintAndTheScreenReaderNameTheHoliday) {
    for (const bool on : {true, false}) {
        test::FormFixture fixture;
        TForm1& form = StartWith(fixture, on ? "" : "[extra]\r\nholidays=0\r\n");
        test::ShowMonth(form, 2027, 1);
        test::HoverDay(form, 1);
        EXPECT_EQ(form.CalendarGrid->toolTip(), on ? "2027/01/01 元日" : "2027/01/01");
        int col = -1;
        int row = -1;
        ASSERT_TRUE(test::CellOfDay(form, 1, col, row));
        EXPECT_EQ(form.CalendarGridCellName(col, row), on ? "1月1日 金曜日 元日" : "1月1日 金曜日");
        ASSERT_TRUE(test::CellOfDay(form, 4, col, row));
        EXPECT_EQ(form.CalendarGridCellName(col, row), "1月4日 月曜日");
        test::HoverDay(form, 11);
        EXPECT_EQ(form.CalendarGrid->toolTip(), on ? "2027/01/11 成人の日" : "2027/01/11");
    }
}

// 祝日を表示 on the データ page: on by default, applied at once, kept.
TEST(HolidayCalendar, TheOptionOnTheDataPageAppliesAtOnceAndIsKept) {
    test::FormFixture fixture;
    TForm1& form = StartWith(fixture, "");
    QCheckBox* check = form.DataTab->HolidaysCheck;
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(check->text(), "祝日を表示");
    test::ShowMonth(form, 2027, 1);
    const QImage on = GridImage(form);
    EXPECT_GT(InkOf(form, on, 1).holiday, 10);

    form.PageControl1->setCurrentWidget(form.DataTab);
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
    EXPECT_FALSE(form.S.Extra.Holidays);
    form.PageControl1->setCurrentWidget(form.CalendarTab);
    const QImage off = GridImage(form);
    EXPECT_EQ(InkOf(form, off, 1).holiday, 0);
    EXPECT_GT(InkOf(form, off, 1).date, 10);
    test::HoverDay(form, 11);
    EXPECT_EQ(form.CalendarGrid->toolTip(), "2027/01/11");
    ASSERT_TRUE(fixture.Close());
    EXPECT_EQ(test::Stored(fixture.SettingsPath(), "extra", "holidays"), "0");

    TForm1& again = fixture.Start();
    EXPECT_FALSE(again.DataTab->HolidaysCheck->isChecked());
    again.PageControl1->setCurrentWidget(again.DataTab);
    QCheckBox* back = again.DataTab->HolidaysCheck;
    QTest::mouseClick(back, Qt::LeftButton, {}, QPoint(8, back->height() / 2));
    again.PageControl1->setCurrentWidget(again.CalendarTab);
    test::ShowMonth(again, 2027, 1);
    EXPECT_EQ(GridImage(again), on);  // as it was with the option on
}

}  // namespace
}  // namespace pimvesk
