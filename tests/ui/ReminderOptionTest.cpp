// The reminder option on the data page, driven as she uses it: shown as
// stored, saved with the settings, the autostart entry written and removed
// with it, and the window's own notification once a day.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "desktop/AppId.h"
#include "desktop/Autostart.h"
#include "desktop/Reminder.h"
#include "support/FakeNotices.h"
#include "support/FormFixture.h"
#include "support/StoredSettings.h"
#include "ui/DataPage.h"

namespace pimvesk {
namespace {

using test::Stored;

// Settings whose last start lies `daysAgo` days before today, average 28.
std::string Settings(int daysAgo, bool remind, int days) {
    // Today() is cast to int64_t so the day arithmetic and std::to_string work on a whole day
    // number. With daysAgo 26 and the average of 28, the next expected start falls 28 − 26 = 2
    // days from today. The tests below call that "due in 2 days".
    const auto today = static_cast<int64_t>(Today());
    return "[option]\r\naverageday=28\r\n[date]\r\ncount=1\r\n0=" +
           std::to_string(today - daysAgo) + "\r\n[extra]\r\nremind=" + (remind ? "1" : "0") +
           "\r\nreminddays=" + std::to_string(days) + "\r\n";
}

// A FormFixture whose notifications land in notices.shown. When notices.answer is non-empty, the
// fake reports that text as the notice's failure, as the last test uses it.
struct Window : test::FormFixture {
    test::FakeNotices notices;

    // The path the tests check for the entry: ReminderAutostartPath applied to the fixture's own
    // config/autostart/ folder.
    std::string AutostartEntry() const {
        return ReminderAutostartPath(dir.File("config/autostart/"));
    }
    // The folder whose reminded day LastReminderDay reads back.
    std::string StateHome() const { return dir.File("state/pimvesk/"); }

    // Lets the deferred check after the show, and the answer, run.
    void Settle() {
        // The check runs only after the show and the notice's answer comes later, so one round of
        // events is not enough; three rounds let both finish before a test looks at notices.
        for (int k = 0; k < 3; ++k) {
            QApplication::processEvents();
        }
    }
};

// A real mouse click near the box's left edge, vertically centred, so the toggle goes the way her
// click would.
void Click(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Each case writes its own settings and starts a fresh window. The spin box is enabled only while
// the box is checked, and its range is 1..7. With no [extra] section the defaults show.
TEST(ReminderOption, ShowsWhatIsStored) {
    struct Case {
        const char* stored;
        bool checked;
        int days;
    };
    const Case cases[] = {
        {"", false, 2},  // off by default, two days
        {"[extra]\r\nremind=1\r\nreminddays=5\r\n", true, 5},
        {"[extra]\r\nremind=0\r\nreminddays=7\r\n", false, 7},
        {"[extra]\r\nremind=1\r\nreminddays=30\r\n", true, 7},  // brought into 1..7
    };
    for (const Case& c : cases) {
        Window w;
        test::WriteBytes(w.SettingsPath(), c.stored);
        TForm1& form = w.Start();
        EXPECT_EQ(form.DataTab->RemindCheck->isChecked(), c.checked) << c.stored;
        EXPECT_EQ(form.DataTab->RemindDaysUD->value(), c.days) << c.stored;
        EXPECT_EQ(form.DataTab->RemindDaysUD->isEnabled(), c.checked) << c.stored;
        EXPECT_EQ(form.DataTab->RemindDaysUD->minimum(), 1);
        EXPECT_EQ(form.DataTab->RemindDaysUD->maximum(), 7);
        EXPECT_FALSE(test::Exists(w.AutostartEntry()));  // start-up writes nothing there
    }
}

TEST(ReminderOption, OnWritesTheAutostartEntryOffRemovesItBothAreSaved) {
    Window w;
    TForm1& form = w.Start();
    form.PageControl1->setCurrentWidget(form.DataTab);

    // One click turns the option on in memory and writes the entry at once, with exactly the text
    // ReminderAutostartEntry gives.
    Click(form.DataTab->RemindCheck);
    EXPECT_TRUE(form.S.Extra.Remind);
    EXPECT_TRUE(form.DataTab->RemindDaysUD->isEnabled());
    ASSERT_TRUE(test::Exists(w.AutostartEntry()));
    EXPECT_EQ(test::ReadBytes(w.AutostartEntry()), ReminderAutostartEntry());

    // Two Up presses from the default 2 give 4, and the setting follows the spin box before any
    // close.
    form.DataTab->RemindDaysUD->setFocus();
    QTest::keyClick(form.DataTab->RemindDaysUD, Qt::Key_Up);
    QTest::keyClick(form.DataTab->RemindDaysUD, Qt::Key_Up);
    EXPECT_EQ(form.S.Extra.RemindDays, 4);
    ASSERT_TRUE(w.Close());
    EXPECT_EQ(Stored(w.SettingsPath(), "extra", "remind"), "1");
    EXPECT_EQ(Stored(w.SettingsPath(), "extra", "reminddays"), "4");

    // A second Start on the same fixture reads what the close just wrote, so the box comes up
    // checked; clicking it off removes the entry at once.
    TForm1& again = w.Start();
    EXPECT_TRUE(again.DataTab->RemindCheck->isChecked());
    Click(again.DataTab->RemindCheck);
    EXPECT_FALSE(again.S.Extra.Remind);
    EXPECT_FALSE(again.DataTab->RemindDaysUD->isEnabled());
    EXPECT_FALSE(test::Exists(w.AutostartEntry()));
    ASSERT_TRUE(w.Close());
    EXPECT_EQ(Stored(w.SettingsPath(), "extra", "remind"), "0");
    EXPECT_TRUE(w.dialogs.errors.isEmpty()) << w.dialogs.errors.join('\n').toStdString();
}

TEST(ReminderOption, AnEntryThatCannotBeWrittenIsReportedAndTheChoiceKept) {
    Window w;
    // A plain file named config sits where the entry's folders would be made, so writing the entry
    // fails.
    test::WriteBytes(w.dir.File("config"), "a file where the folder would go");
    TForm1& form = w.Start();
    Click(form.DataTab->RemindCheck);
    ASSERT_EQ(w.dialogs.errors.size(), 1);
    EXPECT_TRUE(w.dialogs.errors[0].contains("書き込めません"))
        << w.dialogs.errors[0].toStdString();
    EXPECT_TRUE(form.S.Extra.Remind);
    EXPECT_TRUE(form.DataTab->RemindCheck->isChecked());
}

// Due in 2 days with reminddays 2: one notice whose body names the date Today() + 2, and today is
// recorded as the reminded day.
TEST(WindowReminder, OnceThatDayWhenDue) {
    Window w;
    test::WriteBytes(w.SettingsPath(), Settings(26, true, 2));  // due in 2 days
    w.Start();
    w.Settle();
    ASSERT_EQ(w.notices.shown.size(), 1);
    EXPECT_EQ(w.notices.shown[0].summary, "生理予定日まで あと 2 日");
    EXPECT_TRUE(w.notices.shown[0].body.contains(QString::fromStdString(DateToStr(Today() + 2))));
    EXPECT_EQ(LastReminderDay(w.StateHome()), Today());

    // Changing the days or starting again the same day says nothing more.
    w.form->DataTab->RemindDaysUD->setValue(3);
    ASSERT_TRUE(w.Close());
    w.Start();
    w.Settle();
    // The recorded day equals Today(), so neither the changed days nor the new start shows a
    // second notice.
    EXPECT_EQ(w.notices.shown.size(), 1);
}

TEST(WindowReminder, NoneWhenNotDueOrOff) {
    // Settings(25, ...) is 3 days off, beyond 2 days; Settings(26, false, ...) is due but switched
    // off. Neither shows a notice nor records a day.
    for (const std::string& settings : {Settings(25, true, 2), Settings(26, false, 2)}) {
        Window w;
        test::WriteBytes(w.SettingsPath(), settings);
        w.Start();
        w.Settle();
        EXPECT_TRUE(w.notices.shown.isEmpty()) << settings;
        EXPECT_FALSE(LastReminderDay(w.StateHome())) << settings;
    }
}

TEST(WindowReminder, SwitchingItOnWhenDueNotifiesAtOnce) {
    Window w;
    test::WriteBytes(w.SettingsPath(), Settings(25, false, 2));  // due in 3 days
    TForm1& form = w.Start();
    w.Settle();
    Click(form.DataTab->RemindCheck);
    w.Settle();
    EXPECT_TRUE(w.notices.shown.isEmpty());  // 3 days away, with 2
    form.DataTab->RemindDaysUD->setFocus();
    // One Up press makes 3 days, which now reaches the start 3 days away, and the notice comes at
    // once without a restart.
    QTest::keyClick(form.DataTab->RemindDaysUD, Qt::Key_Up);
    w.Settle();
    ASSERT_EQ(w.notices.shown.size(), 1);
    EXPECT_EQ(w.notices.shown[0].summary, "生理予定日まで あと 3 日");
}

TEST(WindowReminder, WithoutAServiceTheDayIsNotKeptAndTheNextCheckTriesAgain) {
    Window w;
    w.notices.answer = "デスクトップの通知サービスがありません";
    // 27 days ago is due in 1 day, inside both 2 and 3 days.
    test::WriteBytes(w.SettingsPath(), Settings(27, true, 2));
    TForm1& form = w.Start();
    w.Settle();
    // The notice was tried, so it is counted, but the failure keeps today from being recorded.
    EXPECT_EQ(w.notices.shown.size(), 1);
    EXPECT_FALSE(LastReminderDay(w.StateHome()));
    EXPECT_TRUE(w.dialogs.errors.isEmpty());  // no box for a desktop without notifications

    w.notices.answer.clear();
    // With the answer cleared, changing the days runs the check again; it succeeds this time and
    // records today.
    form.DataTab->RemindDaysUD->setValue(3);
    w.Settle();
    EXPECT_EQ(w.notices.shown.size(), 2);
    EXPECT_EQ(LastReminderDay(w.StateHome()), Today());
}

}  // namespace
}  // namespace pimvesk
