// A window left open across midnight, on a clock the test sets: today's
// frame, the day the spin fields start from and the reminder follow the new
// day; spin fields she has changed, or is at, stay as they are.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "desktop/Reminder.h"
#include "support/CalendarDriver.h"
#include "support/FakeNotices.h"
#include "support/FormFixture.h"
#include "ui/DayWatch.h"
#include "ui/StatsPage.h"

namespace pimvesk {
namespace {

using test::DayRect;
using test::GridImage;
using test::ShowMonth;

// A clock that starts at a chosen moment and runs in real time from there.
DayWatch::Clock ClockFrom(const QDateTime& start) {
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    return [start, elapsed] { return start.addMSecs(elapsed->elapsed()); };
}

QDateTime JustBeforeMidnight(QDate date) {
    return QDateTime(date, QTime(23, 59, 59, 850));
}

TDateTime Day(QDate date) {
    return EncodeDate(date.year(), date.month(), date.day());
}

bool Framed(TForm1& form, int day) {
    const QImage image = GridImage(form);
    const QRect cell = DayRect(form, day);
    return !cell.isNull() && test::AllPixels(image, test::FrameRightEdge(cell), form.S.DateColor) &&
           test::AllPixels(image, test::FrameBottomEdge(cell), form.S.DateColor);
}

std::vector<int> FramedDays(TForm1& form) {
    std::vector<int> days;
    for (int day = 1; day <= 31; ++day) {
        if (Framed(form, day)) {
            days.push_back(day);
        }
    }
    return days;
}

void ExpectSpinFields(const TForm1& form, QDate date) {
    EXPECT_EQ(form.YearUD->value(), date.year());
    EXPECT_EQ(form.MonthUD->value(), date.month());
    EXPECT_EQ(form.DateUD->value(), date.day());
}

// Waits (at most a few seconds of real time) for the window to reach the day.
bool ReachesDay(TForm1& form, QDate date) {
    return QTest::qWaitFor([&] { return WholeDay(form.S.Today) == WholeDay(Day(date)); }, 5000);
}

struct Window : test::FormFixture {
    test::FakeNotices notices;
};

class AcrossMidnight : public ::testing::TestWithParam<QDate> {};

TEST_P(AcrossMidnight, TodayTheFrameAndTheSpinFieldsFollow) {
    const QDate evening = GetParam();
    const QDate morning = evening.addDays(1);
    Window w;
    test::WriteBytes(w.SettingsPath(), "[color]\r\nback=15265992\r\n");
    TForm1& form = w.Start();

    form.DayWatcher->SetClock(ClockFrom(JustBeforeMidnight(evening)));
    ASSERT_EQ(form.S.Today, Day(evening));  // the clock's day, taken at once
    ASSERT_TRUE(ReachesDay(form, morning));
    EXPECT_EQ(form.S.TodayYear, morning.year());
    EXPECT_EQ(form.S.TodayMonth, morning.month());
    EXPECT_EQ(form.S.TodayDay, morning.day());
    EXPECT_EQ(form.S.EntryDate, Day(morning));
    ExpectSpinFields(form, morning);

    ShowMonth(form, morning.year(), morning.month());
    EXPECT_EQ(FramedDays(form), std::vector<int>{morning.day()});
    if (evening.month() != morning.month()) {
        ShowMonth(form, evening.year(), evening.month());
        EXPECT_EQ(FramedDays(form), std::vector<int>{});
    }
    // The watch now sleeps until the next midnight, or a few minutes at most.
    EXPECT_LE(form.DayWatcher->Interval(), 5 * 60 * 1000);
    EXPECT_TRUE(w.dialogs.errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Dates, AcrossMidnight,
                         ::testing::Values(QDate(2031, 3, 10),    // within a month
                                           QDate(2031, 3, 31),    // into the next month
                                           QDate(2031, 12, 31),   // into the next year
                                           QDate(2032, 2, 28)));  // into a leap day

TEST(StatsPage, TheDayOfHerCycleAndTheDaysLeftFollowMidnight) {
    const QDate evening(2031, 3, 10);
    Window w;
    // Starts 28 days apart, the last on 2031-03-01: the 10th is day 10 of 28.
    const int64_t last = static_cast<int64_t>(Day(QDate(2031, 3, 1)));
    test::WriteBytes(w.SettingsPath(), "[date]\r\ncount=2\r\n0=" + std::to_string(last - 28) +
                                           "\r\n1=" + std::to_string(last) + "\r\n");
    TForm1& form = w.Start();
    form.PageControl1->setCurrentWidget(form.StatsTab);  // she has the page open
    form.DayWatcher->SetClock(ClockFrom(JustBeforeMidnight(evening)));
    ASSERT_TRUE(form.StatsTab->CycleDayLabel->text().contains("10"));
    ASSERT_TRUE(form.StatsTab->NextStartLabel->text().contains("2031/03/29"));
    ASSERT_TRUE(form.StatsTab->NextStartLabel->text().contains("19"));
    ASSERT_TRUE(ReachesDay(form, evening.addDays(1)));
    EXPECT_TRUE(form.StatsTab->CycleDayLabel->text().contains("11"))
        << form.StatsTab->CycleDayLabel->text().toStdString();
    EXPECT_TRUE(form.StatsTab->NextStartLabel->text().contains("18"))
        << form.StatsTab->NextStartLabel->text().toStdString();
}

TEST(DayWatch, SleepsUntilMidnightAtMostAFewMinutes) {
    struct Case {
        QTime time;
        int interval;
    };
    const Case cases[] = {
        {QTime(23, 59, 0), 60 * 1000 + 20},   // to midnight, a little past
        {QTime(23, 58, 0), 120 * 1000 + 20},  //
        {QTime(8, 0, 0), 5 * 60 * 1000},      // checked again in five minutes
    };
    for (const Case& c : cases) {
        QWidget window;
        int changes = 0;
        DayWatch watch(&window, [&changes](TDateTime) { ++changes; });
        const QDateTime now(QDate(2031, 6, 1), c.time);
        watch.SetClock([now] { return now; });
        EXPECT_EQ(watch.Interval(), c.interval) << c.time.toString().toStdString();
        EXPECT_EQ(watch.Day(), Day(QDate(2031, 6, 1)));
        EXPECT_EQ(changes, 1);  // from the real day to the clock's
    }
}

TEST(DayWatch, AWindowActivatedAfterASleepFindsTheNewDay) {
    QWidget window;
    std::vector<TDateTime> days;
    DayWatch watch(&window, [&days](TDateTime day) { days.push_back(day); });
    QDateTime now(QDate(2031, 6, 1), QTime(22, 0));
    watch.SetClock([&now] { return now; });
    now = QDateTime(QDate(2031, 6, 2), QTime(7, 30));  // the lid opened next morning
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&window, &activate);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days.back(), Day(QDate(2031, 6, 2)));
}

TEST(SpinFields, ChangedOrBeingEditedStayAtMidnight) {
    const QDate evening(2031, 3, 31);
    for (const bool changed : {true, false}) {
        Window w;
        TForm1& form = w.Start();
        form.DayWatcher->SetClock(ClockFrom(JustBeforeMidnight(evening)));
        ASSERT_EQ(form.S.Today, Day(evening));
        form.PageControl1->setCurrentWidget(form.MoreTab);
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        if (changed) {
            form.DateUD->setValue(12);  // she is entering the 12th
        } else {
            form.MonthUD->setFocus();  // she is at the month, not yet changed
            ASSERT_TRUE(QTest::qWaitFor([&] { return form.MonthUD->hasFocus(); }, 1000));
        }
        const QDate shown(evening.year(), evening.month(), changed ? 12 : evening.day());
        ASSERT_TRUE(ReachesDay(form, evening.addDays(1)));
        ExpectSpinFields(form, shown);
        EXPECT_EQ(form.S.EntryDate, Day(evening)) << changed;

        // What she entered is what is added.
        QTest::mouseClick(form.AddButton, Qt::LeftButton);
        EXPECT_EQ(form.S.Periods.back(), Day(shown));
    }
}

TEST(WindowReminder, FollowsTheNewDay) {
    Window w;
    const QDate evening(2031, 5, 20);
    // The next start is 3 days after the evening: due, with 2 days, from midnight on.
    const auto start = static_cast<int64_t>(Day(evening.addDays(3)) - 28);
    test::WriteBytes(w.SettingsPath(), "[option]\r\naverageday=28\r\n[date]\r\ncount=1\r\n0=" +
                                           std::to_string(start) +
                                           "\r\n[extra]\r\nremind=1\r\nreminddays=2\r\n");
    TForm1& form = w.Start();
    form.DayWatcher->SetClock(ClockFrom(JustBeforeMidnight(evening)));
    QApplication::processEvents();
    EXPECT_TRUE(w.notices.shown.isEmpty());  // 3 days away in the evening

    ASSERT_TRUE(ReachesDay(form, evening.addDays(1)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.notices.shown.isEmpty(); }, 2000));
    EXPECT_EQ(w.notices.shown[0].summary, "生理予定日まで あと 2 日");
    EXPECT_TRUE(w.notices.shown[0].body.contains("2031/05/23"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return LastReminderDay(w.dir.File("state/pimvesk/")).has_value(); }, 2000));
    EXPECT_EQ(LastReminderDay(w.dir.File("state/pimvesk/")), Day(evening.addDays(1)));
}

}  // namespace
}  // namespace pimvesk
