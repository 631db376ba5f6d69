// The calendar page's line and legend, on the real window: where she is in
// her cycle for each state of her record, following every change, the month
// shown and midnight; what a screen reader reads of them; the legend's
// colours and marks as painted.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "PageDrive.h"
#include "support/CalendarDriver.h"
#include "support/FormFixture.h"
#include "ui/CalendarLegend.h"
#include "ui/ColorShape.h"
#include "ui/DataPage.h"
#include "ui/DayWatch.h"

namespace pimvesk {
namespace {

// Converts a UTF-8 literal to a QString.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The date a number of days from the system's current date; negative numbers give past days.
QDate Day(int fromToday) {
    return QDate::currentDate().addDays(fromToday);
}

// "12/30（水）" for a day counted from today.
QString MonthDay(int fromToday) {
    // Qt's dayOfWeek runs from 1 for Monday to 7 for Sunday, hence the index dayOfWeek() - 1.
    static const char* const kDays[] = {"月", "火", "水", "木", "金", "土", "日"};
    const QDate date = Day(fromToday);
    return QString("%1/%2（%3）")
        .arg(date.month())
        .arg(date.day())
        .arg(U(kDays[date.dayOfWeek() - 1]));
}

// Starts as days before today (negative: after), with the stored average.
void WriteStarts(const test::FormFixture& fixture, const std::vector<int>& daysBefore, int average,
                 bool fixed = false) {
    // setaverage is 1 only when fixed; each start is stored as today's whole-day number minus its
    // daysBefore, so {40, 12} gives 0 = today − 40 and 1 = today − 12, and a negative entry is a
    // day still to come.
    std::string text = "[option]\r\nsetaverage=" + std::string(fixed ? "1" : "0") +
                       "\r\naverageday=" + std::to_string(average) +
                       "\r\n[date]\r\ncount=" + std::to_string(daysBefore.size()) + "\r\n";
    const int64_t today = WholeDay(Today());
    for (size_t k = 0; k < daysBefore.size(); ++k) {
        text += std::to_string(k) + "=" + std::to_string(today - daysBefore[k]) + "\r\n";
    }
    test::WriteBytes(fixture.SettingsPath(), text);
}

QString Line(const TForm1& form) {
    return form.CycleLine->text();
}

// The accessible Name of the widget, the text a screen reader reads out.
QString Spoken(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

TEST(CycleLine, SaysWhereSheIsForEachStateOfHerRecord) {
    struct Case {
        const char* what;
        std::vector<int> daysBefore;
        int average;
        bool fixed;
        QString line;
    };
    // With one start 12 days ago and an average of 28, today is cycle day 13 and the next start is
    // 28 − 12 = 16 days on; with the fixed 35 it is 35 − 12 = 23. A start 100 days ago passes
    // three projections: 100 mod 28 = 16, so the next is 28 − 16 = 12 days on. A start 5 days
    // ahead is named instead of a cycle day.
    const Case cases[] = {
        {"no start", {}, 28, false, U("生理が始まった日を記録すると、ここに周期が出ます")},
        {"one start",
         {12},
         28,
         false,
         U("周期 13 日目 ・ 次の生理予定日 ") + MonthDay(16) + U("まで あと 16 日")},
        {"many starts",
         {70, 41, 12},
         29,
         false,
         U("周期 13 日目 ・ 次の生理予定日 ") + MonthDay(17) + U("まで あと 17 日")},
        {"a fixed average",
         {70, 41, 12},
         35,
         true,
         U("周期 13 日目 ・ 次の生理予定日 ") + MonthDay(23) + U("まで あと 23 日")},
        {"an average of 0",
         {12},
         0,
         false,
         U("周期 13 日目 ・ 平均周期 0 日以下では予定日が出ません")},
        {"a negative average",  // as typed on 詳細 and stored
         {12},
         -5,
         false,
         U("周期 13 日目 ・ 平均周期 0 日以下では予定日が出ません")},
        {"the start today", {28, 0}, 28, false, U("周期 1 日目 ・ 今日が生理開始日です")},
        {"the next start due today",
         {28},
         28,
         false,
         U("周期 29 日目 ・ 次の生理予定日は今日 ") + MonthDay(0)},
        {"past several projections",
         {100},
         28,
         false,
         U("周期 101 日目 ・ 次の生理予定日 ") + MonthDay(12) + U("まで あと 12 日")},
        {"the last start ahead",
         {20, -5},
         28,
         false,
         U("記録した開始日 ") + MonthDay(5) + U("まで あと 5 日")},
    };
    // A fresh fixture for each case, so no settings carry over.
    for (const Case& c : cases) {
        test::FormFixture fixture;
        WriteStarts(fixture, c.daysBefore, c.average, c.fixed);
        TForm1& form = fixture.Start();
        EXPECT_EQ(Line(form), c.line) << c.what;
        // Read as it stands, and with the grid where the keys are.
        EXPECT_EQ(Spoken(form.CycleLine), c.line) << c.what;
        // The grid, where keyboard focus sits, carries the same line as its accessible
        // description.
        EXPECT_EQ(form.CalendarGrid->accessibleDescription(), c.line) << c.what;
        // Whole in its place, in the window's font.
        EXPECT_LE(form.CycleLine->fontMetrics().horizontalAdvance(c.line), form.CycleLine->width())
            << c.what;
        EXPECT_TRUE(fixture.dialogs.errors.isEmpty()) << c.what;
    }
}

TEST(CycleLine, StandsUnderTheGridWhichStaysWhereItWas) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    EXPECT_EQ(form.CalendarGrid->geometry(), QRect(56, 64, 342, 216));
    EXPECT_EQ(form.TitleLabel->geometry(), QRect(152, 40, 153, 23));
    EXPECT_EQ(form.CycleLine->parentWidget(), form.CalendarImage);
    EXPECT_EQ(form.Legend->parentWidget(), form.CalendarImage);
    const QRect page = form.CalendarImage->rect();
    for (const QWidget* added :
         {static_cast<QWidget*>(form.CycleLine), static_cast<QWidget*>(form.Legend)}) {
        // QRect's bottom is inclusive, so bottom() + 1 is the first row below the grid.
        EXPECT_GE(added->geometry().top(), form.CalendarGrid->geometry().bottom() + 1);
        EXPECT_TRUE(page.contains(added->geometry())) << added->geometry().bottom();
        EXPECT_EQ(added->font(), form.font());
    }
    EXPECT_FALSE(form.CycleLine->geometry().intersects(form.Legend->geometry()));
}

TEST(CycleLine, FollowsEveryChangeOfHerStartsAndHerAverage) {
    test::FormFixture fixture;
    WriteStarts(fixture, {40, 12}, 28);
    TForm1& form = fixture.Start();
    const QString before =
        U("周期 13 日目 ・ 次の生理予定日 ") + MonthDay(16) + U("まで あと 16 日");
    ASSERT_EQ(Line(form), before);

    // 詳細: a start added today (asked about, 12 days after the last), removed again.
    test::ShowPage(form, 1);
    // Answers yes to the question that adding the start asks.
    fixture.dialogs.yesAnswers = {true};
    QTest::mouseClick(form.AddButton, Qt::LeftButton);
    EXPECT_EQ(Line(form), U("周期 1 日目 ・ 今日が生理開始日です"));
    // The third line is the start added today, since deleting it brings back the earlier line.
    test::ClickLine(form.PastBox, 2);
    QTest::mouseClick(form.DeleteButton, Qt::LeftButton);
    EXPECT_EQ(Line(form), U("周期 13 日目 ・ 次の生理予定日 ") + MonthDay(16) +
                              U("まで あと 16 日"));  // the average of one cycle: 28

    // The average typed on 詳細, then fixed on 設定.
    test::Retype(form.AveEdit, "30");
    EXPECT_EQ(Line(form),
              U("周期 13 日目 ・ 次の生理予定日 ") + MonthDay(18) + U("まで あと 18 日"));
    test::ShowPage(form, 2);
    // Button 1 chooses the fixed average, so 40 gives 40 − 12 = 28 days and 0 gives no projected
    // date.
    test::ClickRadio(form.AverageItems->button(1));
    test::Retype(form.FixAveEdit, "40");
    EXPECT_EQ(Line(form),
              U("周期 13 日目 ・ 次の生理予定日 ") + MonthDay(28) + U("まで あと 28 日"));
    test::Retype(form.FixAveEdit, "0");
    EXPECT_EQ(Line(form), U("周期 13 日目 ・ 平均周期 0 日以下では予定日が出ません"));
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty());
}

TEST(CycleLine, ALaterMonthShownNamesThatMonthsStart) {
    test::FormFixture fixture;
    WriteStarts(fixture, {12}, 28);
    TForm1& form = fixture.Start();
    const QString today = Line(form);
    // Step on until a projected start falls in a later month than today's.
    int months = 0;
    int shownYear = 0;
    int shownMonth = 0;
    for (;;) {
        test::ClickArrow(form.NextLabel);
        ++months;
        test::MonthShown(form, shownYear, shownMonth);
        const QDate first(shownYear, shownMonth, 1);
        // toFirst counts the days from today to the 1st of the month shown.
        const qint64 toFirst = QDate::currentDate().daysTo(first);
        // The projected starts: 16, 44, 72, ... days on.
        qint64 next = 16;
        // Steps by the 28-day average to the first projected start on or after that 1st.
        while (next < toFirst) {
            next += 28;
        }
        if (Day(static_cast<int>(next)).month() == shownMonth) {
            // The year is named only when the month shown lies in a later year than today.
            const QString month = shownYear == QDate::currentDate().year()
                                      ? QString("%1月").arg(shownMonth)
                                      : QString("%1年%2月").arg(shownYear).arg(shownMonth);
            EXPECT_EQ(Line(form), month + U("の生理予定日 ") + MonthDay(static_cast<int>(next)) +
                                      U("まで あと ") + QString::number(next) + U(" 日"));
            break;
        }
        // Three months at most; without a match the test stops here.
        ASSERT_LT(months, 3);
    }
    // Back to today's month, and to an earlier one: where she is today.
    for (int k = 0; k < months; ++k) {
        test::ClickArrow(form.PrevLabel);
    }
    EXPECT_EQ(Line(form), today);
    test::ClickArrow(form.PrevLabel);
    EXPECT_EQ(Line(form), today);
}

TEST(CycleLine, AMonthWithoutAProjectedStartSaysSo) {
    test::FormFixture fixture;
    // At 45 days apart, starts skip at least one month within a year, since every month is shorter
    // than 45 days.
    WriteStarts(fixture, {0}, 45, true);  // every 45 days: some month holds none
    TForm1& form = fixture.Start();
    for (int k = 1; k <= 12; ++k) {
        test::ClickArrow(form.NextLabel);
        int year = 0;
        int month = 0;
        test::MonthShown(form, year, month);
        bool holds = false;
        // The projected starts 45, 90, … 540 days on, checked against the month shown.
        for (int next = 45; next <= 45 * 12; next += 45) {
            holds = holds || (Day(next).year() == year && Day(next).month() == month);
        }
        if (!holds) {
            EXPECT_TRUE(Line(form).endsWith(QString("%1月に生理予定日はありません").arg(month)))
                << Line(form).toStdString();
            return;
        }
    }
    FAIL() << "no month without a projected start";
}

// A clock that starts at a chosen moment and stays there until moved.
TEST(CycleLine, FollowsMidnight) {
    test::FormFixture fixture;
    // The last start on 2031/03/01, every 28 days.
    const int64_t start = WholeDay(EncodeDate(2031, 3, 1));
    test::WriteBytes(
        fixture.SettingsPath(),
        "[option]\r\naverageday=28\r\n[date]\r\ncount=1\r\n0=" + std::to_string(start) + "\r\n");
    TForm1& form = fixture.Start();
    // One second before midnight: with the start on 3/1 as day 1, the 10th is cycle day 10, and
    // the next start 3/1 + 28 = 3/29 is 19 days on.
    QDateTime now(QDate(2031, 3, 10), QTime(23, 59, 59));
    form.DayWatcher->SetClock([&now] { return now; });
    test::ShowMonth(form, 2031, 3);
    EXPECT_EQ(Line(form), U("周期 10 日目 ・ 次の生理予定日 3/29（土）まで あと 19 日"));
    now = QDateTime(QDate(2031, 3, 11), QTime(0, 0, 1));
    // now is moved past midnight and the clock set again; the line then reads day 11 and 18 days
    // with no other step.
    form.DayWatcher->SetClock([&now] { return now; });
    EXPECT_EQ(Line(form), U("周期 11 日目 ・ 次の生理予定日 3/29（土）まで あと 18 日"));
    EXPECT_EQ(Spoken(form.CycleLine), Line(form));
}

// --- The legend ------------------------------------------------------------------

int Pixels(const QImage& image, const QRect& rect, const QColor& color) {
    // Counts the pixels whose RGB equals the colour's, both rect edges included; alpha is not
    // compared.
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            count += image.pixelColor(x, y).rgb() == color.rgb() ? 1 : 0;
        }
    }
    return count;
}

QStringList Names(const CalendarLegend& legend) {
    QStringList names;
    // The legend's entry names, in their order.
    for (const CalendarLegend::Entry& entry : legend.Entries()) {
        names << entry.name;
    }
    return names;
}

// Shows the data page, clicks MarksCheck 8 px from its left edge at half its height, then goes
// back to the calendar page; each call switches the marks over.
void ClickMarks(TForm1& form) {
    test::ShowPage(form, 4);
    QTest::mouseClick(form.DataTab->MarksCheck, Qt::LeftButton, {},
                      QPoint(8, form.DataTab->MarksCheck->height() / 2));
    test::ShowPage(form, 0);
}

TEST(Legend, NamesEachColourAndFollowsHerColours) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    const CalendarLegend& legend = *form.Legend;
    EXPECT_EQ(Names(legend), (QStringList{U("生理日"), U("危険日・排卵日")}));
    EXPECT_EQ(Spoken(form.Legend), U("色の説明: 生理日、危険日・排卵日"));
    QImage image = form.Legend->grab().toImage();
    // Each swatch is shrunk by 1 px on every side, so a full count means the inside is filled
    // solid.
    const QRect period = legend.SwatchRect(0).adjusted(1, 1, -1, -1);
    const QRect danger = legend.SwatchRect(1).adjusted(1, 1, -1, -1);
    EXPECT_EQ(Pixels(image, period, ToQColor(form.S.PeriodColor)),
              period.width() * period.height());
    EXPECT_EQ(Pixels(image, danger, ToQColor(form.S.DangerColor)),
              danger.width() * danger.height());
    // Each name stands beside its square, within the legend.
    EXPECT_LT(legend.SwatchRect(0).right(), legend.SwatchRect(1).left());
    // The longest name, set 4 px right of the second swatch, still fits within the legend's width.
    EXPECT_LE(legend.SwatchRect(1).right() + 4 +
                  form.Legend->fontMetrics().horizontalAdvance(U("危険日・排卵日")),
              form.Legend->width());

    // A period colour chosen on 設定 shows in the legend at once.
    const QColor chosen(0x30, 0x80, 0x50);
    // The queued colour answers the colour dialog that clicking PeriodShape on page 2 opens.
    fixture.dialogs.colorAnswers.push_back(chosen);
    test::ShowPage(form, 2);
    QTest::mouseClick(form.PeriodShape, Qt::LeftButton);
    test::ShowPage(form, 0);
    image = form.Legend->grab().toImage();
    EXPECT_EQ(Pixels(image, period, chosen), period.width() * period.height());
}

TEST(Legend, WithTheMarksOnTellsARecordedPeriodDayFromAProjectedOne) {
    test::FormFixture fixture;
    // A start on 2010/08/02: the 2nd to the 7th recorded period days, the 30th
    // and 31st those of the projected cycle.
    test::WriteBytes(fixture.SettingsPath(),
                     "[option]\r\naverageday=28\r\n[date]\r\ncount=1\r\n0=" +
                         std::to_string(test::Serial(2010, 8, 2)) + "\r\n");
    TForm1& form = fixture.Start();
    ClickMarks(form);
    const CalendarLegend& legend = *form.Legend;
    EXPECT_EQ(Names(legend),
              (QStringList{U("生理日"), U("生理予定日"), U("危険日"), U("排卵日"), U("メモ")}));
    EXPECT_EQ(Spoken(form.Legend), U("色の説明: 生理日、生理予定日、危険日、排卵日、メモ"));
    const QImage image = form.Legend->grab().toImage();
    const QColor ink = ToQColor(form.S.DateColor);
    const QRect recorded = legend.SwatchRect(0).adjusted(1, 1, -1, -1);
    const QRect projected = legend.SwatchRect(1).adjusted(1, 1, -1, -1);
    // Both on the period colour; the recorded day's star filled, the projected one's outlined.
    EXPECT_GT(Pixels(image, recorded, ToQColor(form.S.PeriodColor)), 0);
    EXPECT_GT(Pixels(image, projected, ToQColor(form.S.PeriodColor)), 0);
    // A filled star has more ink than an outlined one; 10 pixels is the margin required.
    EXPECT_GT(Pixels(image, recorded, ink), Pixels(image, projected, ink) + 10);

    // The calendar draws the same two apart.
    test::ShowMonth(form, 2010, 8);
    const QImage grid = test::GridImage(form);
    // Counts DateColor pixels in a 15 × 14 area just inside the cell's bottom-right corner, where
    // the mark is drawn.
    const auto symbolInk = [&](int day) {
        const QRect cell = test::DayRect(form, day);
        return test::CountPixels(grid, QRect(cell.right() - 17, cell.bottom() - 16, 15, 14),
                                 form.S.DateColor);
    };
    for (const int recordedDay : {2, 3, 7}) {
        EXPECT_GT(symbolInk(recordedDay), symbolInk(30) + 10) << recordedDay;
    }
    // The outlined star still leaves more than 8 pixels of ink, and the 30th and 31st, both
    // projected, match.
    EXPECT_GT(symbolInk(30), 8);
    EXPECT_EQ(symbolInk(31), symbolInk(30));

    // Off again: the two colours, as before.
    ClickMarks(form);
    // Switching the marks off again brings back the two-entry legend.
    EXPECT_EQ(Names(legend), (QStringList{U("生理日"), U("危険日・排卵日")}));
}

}  // namespace
}  // namespace pimvesk
