// Start-up that meets bad stored values, the close whose save fails, the end
// of the desktop session while boxes are open, and the one instance per data
// home, through the program's own run.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <functional>

#include "app/Program.h"
#include "exchange/Backups.h"
#include "platform/Error.h"
#include "platform/InstanceLock.h"
#include "store/IniFile.h"
#include "store/Memos.h"
#include "store/Paths.h"
#include "support/CalendarDriver.h"
#include "support/FormFixture.h"
#include "support/StoredSettings.h"
#include "ui/Dialogs.h"
#include "ui/ShutdownSignals.h"
#include "ui/memo.h"

namespace pimvesk {
namespace {

using test::ExpectEveryKey;
using test::Stored;

using test::J;
using Choice = Dialogs::SaveFailedChoice;
using Op = test::FaultyFileSystem::Op;

// Stored settings with two starts, two categories and one unreadable colour (back=abc) ahead of a
// readable one. Note that [option] period is PeriodDays (5) and [color] period is PeriodColor
// (123).
constexpr const char* kStored =
    "[option]\r\nsetaverage=0\r\naverageday=30\r\nperiod=5\r\novuave=15\r\n"
    "[date]\r\ncount=2\r\n0=40000\r\n1=40030\r\n"
    "[color]\r\nback=abc\r\nperiod=123\r\n"
    "[memo]\r\ncat1=通院\r\ncat1col=255\r\ncat2=体温\r\n";

// --- Start-up with values that cannot be read ---------------------------------

TEST(StartWithBadValues, ABadColourIsReportedOnceAndCategoriesAndStartsStillLoad) {
    test::FormFixture fixture;
    test::WriteBytes(fixture.SettingsPath(), J(kStored));
    TForm1& form = fixture.Start();
    ASSERT_EQ(fixture.dialogs.errors.size(), 1);
    EXPECT_TRUE(fixture.dialogs.errors[0].contains("'abc' は整数ではありません"))
        << fixture.dialogs.errors[0].toStdString();
    EXPECT_EQ(form.S.Periods, (std::vector<TDateTime>{40000, 40030}));
    EXPECT_EQ(form.S.CategoryNames[0], J("通院"));
    EXPECT_EQ(form.S.CategoryNames[1], J("体温"));
    EXPECT_EQ(form.S.CategoryColors[0], 255);
    EXPECT_EQ(form.S.PeriodColor, 123);     // the colour after the bad one
    EXPECT_EQ(form.S.BackColor, 0xFFFFFF);  // the bad one keeps its default
    EXPECT_EQ(form.S.AverageDays, 30);
    EXPECT_EQ(form.CategoryEdits[0]->text(), QString::fromUtf8("通院"));
    // The title shows today's year and month, so the start got past the bad value and on to the
    // calendar.
    EXPECT_EQ(form.TitleLabel->text(),
              QString("%1/%2").arg(form.S.TodayYear).arg(form.S.TodayMonth));

    // The close writes her data back, not defaults in its place.
    ASSERT_TRUE(fixture.Close());
    const std::string path = fixture.SettingsPath();
    EXPECT_EQ(Stored(path, "date", "count"), "2");
    EXPECT_EQ(Stored(path, "date", "0"), "40000");
    EXPECT_EQ(Stored(path, "date", "1"), "40030");
    EXPECT_EQ(Stored(path, "memo", "cat1"), J("通院"));
    EXPECT_EQ(Stored(path, "memo", "cat1col"), "255");
    EXPECT_EQ(Stored(path, "color", "period"), "123");
    EXPECT_EQ(Stored(path, "option", "averageday"), "30");
    // ExpectEveryKey is given 2, the number of starts stored here, as the other calls pass 0 or 1
    // to match theirs.
    ExpectEveryKey(path, 2);
}

TEST(StartWithBadValues, EverythingSkippedIsListedInOneBox) {
    test::FormFixture fixture;
    // Three unreadable settings values and a month section [1a] that is not a day number. They
    // make four lines in one box, hence three newlines.
    test::WriteBytes(fixture.SettingsPath(),
                     "[color]\r\nback=abc\r\ndanger=1.5\r\n[memo]\r\ncat3col=red\r\n");
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    // Today's year and month name the month file, and WholeDay(Today()) names today's section in
    // it, so one memo in that file is readable.
    DecodeDate(Today(), year, month, day);
    test::WriteBytes(fixture.MonthFile(year, month),
                     "[1a]\r\nmemo=a\r\n[" + std::to_string(WholeDay(Today())) +
                         "]\r\ncategory=1\r\nmemo=" + J("今日") + "\r\n");
    TForm1& form = fixture.Start();
    ASSERT_EQ(fixture.dialogs.errors.size(), 1);
    const QString text = fixture.dialogs.errors[0];
    for (const char* part : {"'abc'", "'1.5'", "'red'", "[1a]"}) {
        EXPECT_TRUE(text.contains(part)) << part << " in " << text.toStdString();
    }
    EXPECT_EQ(text.count('\n'), 3);
    ASSERT_EQ(form.S.Memos.size(), 1u);  // the readable memo of the month
    EXPECT_EQ(form.S.Memos[0].Text, J("今日"));
}

TEST(StartWithBadValues, AnUnreadableSettingsFileIsNeverWrittenOver) {
    test::FormFixture fixture;
    // The explicit length 6 is needed because the bytes contain NULs; built from a plain C string,
    // the std::string would stop at the first one.
    const std::string utf16 = std::string("\xFF\xFE[\0o\0", 6);  // not ours to parse
    test::WriteBytes(fixture.SettingsPath(), utf16);
    // The close cannot save over a file it could not read, so it asks. The queued answer closes
    // without saving, and the bytes must stay exactly as written.
    fixture.dialogs.saveFailedAnswers = {Choice::kCloseWithoutSaving};
    fixture.Start();
    ASSERT_EQ(fixture.dialogs.errors.size(), 1);
    EXPECT_TRUE(fixture.dialogs.errors[0].contains("を読み込めません"));
    EXPECT_TRUE(fixture.Close());
    EXPECT_EQ(fixture.dialogs.saveFailed.size(), 1);
    EXPECT_EQ(test::ReadBytes(fixture.SettingsPath()), utf16);
}

// --- Closing when the save fails -------------------------------------------------

class CloseSaveFails : public ::testing::Test {
protected:
    // Loads kStored and then clears the start-up error from back=abc, so later counts see only the
    // close's boxes. The faulty file system goes in only after the load, so loading is unaffected.
    // The bytes are then taken as the baseline, and PeriodDays changes from the stored 5 to 4.
    TForm1& StartAndChange() {
        test::WriteBytes(fixture.SettingsPath(), J(kStored));
        TForm1& form = fixture.Start();
        fixture.dialogs.errors.clear();
        fixture.UseFaultyFiles();
        stored = test::ReadBytes(fixture.SettingsPath());
        form.S.PeriodDays = 4;  // her change, only in memory so far
        return form;
    }
    test::FormFixture fixture;
    std::string stored;
};

TEST_F(CloseSaveFails, TheBoxNamesTheFileAndKeepOpenKeepsTheWindowAndItsChanges) {
    TForm1& form = StartAndChange();
    // FailFrom makes every rename from the first one on fail with ENOSPC until Heal.
    fixture.faulty.FailFrom(Op::kRename, 1, ENOSPC);
    fixture.dialogs.saveFailedAnswers = {Choice::kKeepOpen};
    // Close returns false when the window stays open.
    EXPECT_FALSE(fixture.Close());
    ASSERT_EQ(fixture.dialogs.saveFailed.size(), 1);
    const QString question = fixture.dialogs.saveFailed[0];
    EXPECT_TRUE(question.contains("設定を保存できませんでした"));
    EXPECT_TRUE(question.contains(QString::fromStdString(fixture.SettingsPath())));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.S.PeriodDays, 4);
    EXPECT_EQ(test::ReadBytes(fixture.SettingsPath()), stored);

    // Room on the disk again: the next close saves and closes.
    fixture.faulty.Heal();
    EXPECT_TRUE(fixture.Close());
    EXPECT_FALSE(form.isVisible());
    // The healed close saves without asking, so the count of questions stays at 1.
    EXPECT_EQ(fixture.dialogs.saveFailed.size(), 1);
    EXPECT_EQ(Stored(fixture.SettingsPath(), "option", "period"), "4");
    EXPECT_EQ(Stored(fixture.SettingsPath(), "date", "1"), "40030");
}

TEST_F(CloseSaveFails, CloseWithoutSavingClosesAndLeavesTheFileAsItWas) {
    TForm1& form = StartAndChange();
    fixture.faulty.FailFrom(Op::kSync, 1, EIO);
    fixture.dialogs.saveFailedAnswers = {Choice::kCloseWithoutSaving};
    EXPECT_TRUE(fixture.Close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(fixture.dialogs.saveFailed.size(), 1);
    EXPECT_EQ(test::ReadBytes(fixture.SettingsPath()), stored);
    // A failed sync must not leave the temporary file of the save behind.
    EXPECT_EQ(test::ListDirectory(fixture.dir.Path()), "PIMVESK.ini");  // no temporary left
}

TEST_F(CloseSaveFails, RetrySucceedsOnceTheFaultIsGone) {
    TForm1& form = StartAndChange();
    fixture.faulty.FailAt(Op::kRename, 1, EIO);  // the first try only
    fixture.dialogs.saveFailedAnswers = {Choice::kRetry};
    EXPECT_TRUE(fixture.Close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(fixture.dialogs.saveFailed.size(), 1);
    EXPECT_EQ(Stored(fixture.SettingsPath(), "option", "period"), "4");
}

TEST_F(CloseSaveFails, RetryWhileTheFaultLastsAsksAgain) {
    TForm1& form = StartAndChange();
    // Every create fails, so the two Retry answers each lead to another failure and another
    // question. The third answer, KeepOpen, gives three questions and an open window.
    fixture.faulty.FailFrom(Op::kCreate, 1, EROFS);
    fixture.dialogs.saveFailedAnswers = {Choice::kRetry, Choice::kRetry, Choice::kKeepOpen};
    EXPECT_FALSE(fixture.Close());
    EXPECT_EQ(fixture.dialogs.saveFailed.size(), 3);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(test::ReadBytes(fixture.SettingsPath()), stored);
    // A later close with a new answer still meets the lasting fault, and this time closes without
    // writing.
    fixture.dialogs.saveFailedAnswers = {Choice::kCloseWithoutSaving};
    EXPECT_TRUE(fixture.Close());
    EXPECT_EQ(test::ReadBytes(fixture.SettingsPath()), stored);
}

TEST_F(CloseSaveFails, AMonthThatCannotBeSavedIsAskedAboutToo) {
    TForm1& form = StartAndChange();
    // A memo whose own write failed lives only in memory.
    fixture.faulty.FailFrom(Op::kMkdir, 1, EACCES);
    EXPECT_THROW(PutMemo(form.S, form.S.Today, 1, J("薬")), Error);
    fixture.dialogs.saveFailedAnswers = {Choice::kKeepOpen};
    EXPECT_FALSE(fixture.Close());
    ASSERT_EQ(fixture.dialogs.saveFailed.size(), 1);
    // The question names the month's path under data/, not the settings file, which had saved.
    EXPECT_TRUE(fixture.dialogs.saveFailed[0].contains("data/"));
    // The settings were saved all the same.
    EXPECT_EQ(Stored(fixture.SettingsPath(), "option", "period"), "4");
    fixture.faulty.Heal();
    EXPECT_TRUE(fixture.Close());
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    DecodeDate(form.S.Today, year, month, day);
    // After Heal, the second close writes the month that failed, with the memo in it.
    EXPECT_NE(test::ReadBytes(fixture.MonthFile(year, month)).find(J("薬")), std::string::npos);
}

TEST(Close, WithTheMemoDialogOpenCancelsItAndSaves) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    // A double-click on day 10 opens the memo dialog; the close must cancel it and still save.
    test::DoubleClickDay(form, 10);
    ASSERT_TRUE(fixture.memo->isVisible());
    form.S.PeriodDays = 3;
    EXPECT_TRUE(fixture.Close());
    EXPECT_FALSE(fixture.memo->isVisible());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Stored(fixture.SettingsPath(), "option", "period"), "3");
}

// Ctrl+Q wherever the focus is in the window, and the close button: the same
// files and the same backup.
TEST(Close, CtrlQClosesAsTheCloseButtonDoes) {
    struct Outcome {
        std::string settings;
        std::string month;
        size_t backups = 0;
    };
    enum class Way { kCloseButton, kCtrlQOnTheGrid, kCtrlQInASpinBox };
    // Each way runs on a fresh fixture with the same stored starts, a memo on day 10 and a third
    // start 40060 added in memory. It returns the settings bytes, the month file and the number of
    // backups, so the three ways can be compared exactly.
    const auto closeWith = [](Way way) {
        test::FormFixture fixture;
        test::WriteBytes(fixture.SettingsPath(), "[date]\r\ncount=2\r\n0=40000\r\n1=40030\r\n");
        TForm1& form = fixture.Start();
        test::DoubleClickDay(form, 10);
        fixture.memo->Memo1->setPlainText("通院");
        fixture.memo->OKButtonClick();
        form.S.Periods.push_back(40060);
        switch (way) {
            case Way::kCloseButton:
                EXPECT_TRUE(fixture.Close());
                break;
            case Way::kCtrlQOnTheGrid:
                form.activateWindow();
                form.CalendarGrid->setFocus();
                QTest::keyClick(form.CalendarGrid, Qt::Key_Q, Qt::ControlModifier);
                break;
            case Way::kCtrlQInASpinBox:
                form.PageControl1->setCurrentWidget(form.MoreTab);
                form.YearUD->setFocus();
                QTest::keyClick(form.YearUD, Qt::Key_Q, Qt::ControlModifier);
                break;
        }
        // Lets a close that the shortcut queued run before visibility is checked.
        QApplication::processEvents();
        EXPECT_FALSE(form.isVisible());
        uint16_t year = 0, month = 0, day = 0;
        DecodeDate(form.S.Today, year, month, day);
        return Outcome{test::ReadBytes(fixture.SettingsPath()),
                       test::ReadBytes(fixture.MonthFile(year, month)),
                       ListBackups(BackupsFolderOf(fixture.SettingsPath())).size()};
    };
    const Outcome button = closeWith(Way::kCloseButton);
    // The third start is stored under index 2.
    EXPECT_NE(button.settings.find("2=40060"), std::string::npos);
    EXPECT_NE(button.month.find(J("通院")), std::string::npos);
    EXPECT_EQ(button.backups, 1u);
    for (const Way way : {Way::kCtrlQOnTheGrid, Way::kCtrlQInASpinBox}) {
        const Outcome keys = closeWith(way);
        EXPECT_EQ(keys.settings, button.settings) << static_cast<int>(way);
        EXPECT_EQ(keys.month, button.month) << static_cast<int>(way);
        EXPECT_EQ(keys.backups, button.backups) << static_cast<int>(way);
    }
}

// --- The end of the session -------------------------------------------------------

// The real modal boxes, shown and recorded.
class RealBoxes : public Dialogs {
public:
    // Installs itself as the current Dialogs and puts the fake back when destroyed, so it must be
    // declared after the fixture and go before it. Each method records the text and then shows the
    // real modal box from the base class.
    explicit RealBoxes(Dialogs& fake) : fake_(fake) { SetDialogs(this); }
    ~RealBoxes() override { SetDialogs(&fake_); }
    void ShowError(QWidget* parent, const QString& text) override {
        errors << text;
        Dialogs::ShowError(parent, text);
    }
    SaveFailedChoice AskSaveFailed(QWidget* parent, const QString& text) override {
        questions << text;
        return Dialogs::AskSaveFailed(parent, text);
    }
    QStringList errors;
    QStringList questions;

private:
    Dialogs& fake_;
};

// Should the signal not end an open box, this one does, so that the test fails
// rather than hangs.
class BoxGuard {
public:
    // A single-shot 20-second timer that closes the active modal widget again and again until none
    // is left, and sets fired. It stops when the guard leaves scope.
    BoxGuard() {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            fired = true;
            while (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
        });
        timer_.start(20000);
    }
    bool fired = false;

private:
    QTimer timer_;
};

// The 50 ms delay means the timer fires only from the event loop of the box the test opens next.
// The signal therefore arrives while that box is showing, not before it opens.
void RaiseSoon(int signal) {
    QTimer::singleShot(50, [signal] { ::raise(signal); });
}

class SessionEnd : public ::testing::TestWithParam<int> {};

TEST_P(SessionEnd, ClosesTheWindowAndSavesTheSettings) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    new ShutdownSignals(&form);  // owned by the form
    form.S.PeriodDays = 3;
    ::raise(GetParam());
    // qWaitFor spins the event loop until the form hides; the signal's close and save run there,
    // not inside raise.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }));
    EXPECT_EQ(Stored(fixture.SettingsPath(), "option", "period"), "3");
    ExpectEveryKey(fixture.SettingsPath(), 0);
}

INSTANTIATE_TEST_SUITE_P(TermIntHup, SessionEnd, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST(SessionEndWithBoxes, AnErrorBoxOverTheMemoDialogDoesNotStopTheSave) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    new ShutdownSignals(&form);
    form.S.PeriodDays = 2;
    test::DoubleClickDay(form, 10);
    ASSERT_TRUE(fixture.memo->isVisible());
    QInputMethodEvent typed;
    // Text with an emoji, committed through an input method event, which the memo dialog's OK then
    // refuses.
    typed.setCommitString(QString::fromUtf8("絵文字😀"));
    QApplication::sendEvent(fixture.memo->Memo1, &typed);

    RealBoxes real(fixture.dialogs);
    BoxGuard guard;
    RaiseSoon(SIGTERM);
    // 登録 refuses the text in a real, modal error box; the signal comes while it shows.
    QTest::mouseClick(fixture.memo->OKButton, Qt::LeftButton);
    // The one real error box came and went: the signal ended it, and the guard never had to.
    EXPECT_EQ(real.errors.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }));
    EXPECT_FALSE(guard.fired);
    EXPECT_FALSE(fixture.memo->isVisible());
    EXPECT_EQ(Stored(fixture.SettingsPath(), "option", "period"), "2");
    // The refused memo is not stored, yet the settings were saved.
    EXPECT_TRUE(form.S.Memos.empty());
}

TEST(SessionEndWithBoxes, TheCloseQuestionEndsAndTheSaveIsTriedAgain) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    new ShutdownSignals(&form);
    fixture.UseFaultyFiles();
    // FailAt fails only the first rename, so the save tried again after the signal succeeds.
    fixture.faulty.FailAt(Op::kRename, 1, ENOSPC);  // the save at her close fails once
    form.S.PeriodDays = 2;

    RealBoxes real(fixture.dialogs);
    BoxGuard guard;
    RaiseSoon(SIGTERM);
    form.close();  // asks in a real box; the session ends while it shows
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }));
    EXPECT_FALSE(guard.fired);
    // The question box was shown once and ended by the signal rather than by an answer.
    EXPECT_EQ(real.questions.size(), 1);
    EXPECT_EQ(Stored(fixture.SettingsPath(), "option", "period"), "2");
}

TEST(SessionEndWithBoxes, ASaveThatStillFailsIsReportedAndTheWindowCloses) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    new ShutdownSignals(&form);
    fixture.UseFaultyFiles();
    fixture.faulty.FailFrom(Op::kRename, 1, ENOSPC);
    ::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }));
    // With the fakes, the lasting failure is reported once as an error. No file existed and none
    // is written.
    EXPECT_TRUE(fixture.dialogs.saveFailed.isEmpty());  // nobody is asked at the session's end
    ASSERT_EQ(fixture.dialogs.errors.size(), 1);
    EXPECT_TRUE(fixture.dialogs.errors[0].contains("に書き込めません"));
    EXPECT_FALSE(test::Exists(fixture.SettingsPath()));
}

// Every modal window the program opens, open when the session ends: it ends
// as if cancelled, and the window closes and saves.
struct OpenBox {
    const char* name;
    // Each open call blocks in its real box until the signal ends it, then returns its cancelled
    // result.
    std::function<bool(TForm1&)> open;  // true when it ended as cancelled
};

// Each kind of box runs on a fresh fixture with SIGTERM raised 50 ms after it opens. It must end
// as cancelled, hide the form and save PeriodDays 2.
TEST(SessionEndWithBoxes, EveryKindOfBoxEndsAsCancelled) {
    const OpenBox boxes[] = {
        {"a question",
         [](TForm1& form) { return !CurrentDialogs().AskConfirm(&form, "消しますか？", "消す"); }},
        {"a yes or no",
         [](TForm1& form) { return !CurrentDialogs().AskYesNo(&form, "開始日にしますか？"); }},
        {"an error box",
         [](TForm1& form) {
             CurrentDialogs().ShowError(&form, "保存できませんでした");
             return true;
         }},
        {"a file to write",
         [](TForm1& form) {
             return CurrentDialogs()
                 .AskSaveFile(&form, "書き出し", "/tmp/pimvesk.csv", {"CSV (*.csv)"})
                 .isEmpty();
         }},
        {"a file or folder to read",
         [](TForm1& form) { return CurrentDialogs().AskOpenPath(&form, "読み込み").isEmpty(); }},
        {"a colour",
         [](TForm1& form) {
             QColor chosen;
             return !CurrentDialogs().PickColor(&form, Qt::red, chosen);
         }},
        {"the print preview",
         [](TForm1& form) {
             QPrinter printer;
             // A print callback that draws nothing: only whether the preview ends as cancelled
             // matters.
             return !CurrentDialogs().PrintWithPreview(&form, printer, [](QPrinter&) {});
         }},
    };
    for (const OpenBox& box : boxes) {
        test::FormFixture fixture;
        TForm1& form = fixture.Start();
        new ShutdownSignals(&form);
        form.S.PeriodDays = 2;
        RealBoxes real(fixture.dialogs);
        BoxGuard guard;
        RaiseSoon(SIGTERM);
        EXPECT_TRUE(box.open(form)) << box.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); })) << box.name;
        EXPECT_FALSE(guard.fired) << box.name << ": the signal left it open";
        EXPECT_EQ(Stored(fixture.SettingsPath(), "option", "period"), "2") << box.name;
    }
}

// The close that the end of the session runs opens no box that would wait
// for her: a save that fails then is told on stderr, and the window closes.
TEST(SessionEndWithBoxes, NoBoxOpenedOnTheWayOutWaits) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    new ShutdownSignals(&form);
    fixture.UseFaultyFiles();
    fixture.faulty.FailFrom(Op::kRename, 1, ENOSPC);
    // Real boxes this time: the one error about the failed save must not block, which the unfired
    // guard proves.
    RealBoxes real(fixture.dialogs);
    BoxGuard guard;
    ::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }));
    EXPECT_FALSE(guard.fired) << "a box waited for her after the session had ended";
    EXPECT_EQ(real.errors.size(), 1);
}

TEST(AbruptExit, AnOpenWindowIsSavedOnTheWayOut) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    new ShutdownSignals(&form);
    form.S.PeriodDays = 2;
    PutMemo(form.S, form.S.Today, 1, J("薬"));
    // What Qt's exit(1) runs when the display goes away under the event loop.
    EXPECT_TRUE(ShutdownSignals::SaveBeforeAbruptExit());
    EXPECT_EQ(Stored(fixture.SettingsPath(), "option", "period"), "2");
    ExpectEveryKey(fixture.SettingsPath(), 0);
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty());
    // Once only.
    EXPECT_FALSE(ShutdownSignals::SaveBeforeAbruptExit());
}

TEST(AbruptExit, AWindowAlreadyClosedOrUnwatchedIsLeftAlone) {
    {
        test::FormFixture fixture;
        TForm1& form = fixture.Start();
        new ShutdownSignals(&form);
        fixture.UseFaultyFiles();
        fixture.faulty.FailFrom(Op::kRename, 1, EIO);
        fixture.dialogs.saveFailedAnswers = {Choice::kCloseWithoutSaving};
        // After she closed without saving, nothing is left open to save, even once the fault is
        // gone.
        ASSERT_TRUE(fixture.Close());  // she chose to close without saving
        fixture.faulty.Heal();
        EXPECT_FALSE(ShutdownSignals::SaveBeforeAbruptExit());
        EXPECT_FALSE(test::Exists(fixture.SettingsPath()));
    }
    test::FormFixture fixture;
    fixture.Start();  // no ShutdownSignals: nothing to save at exit
    EXPECT_FALSE(ShutdownSignals::SaveBeforeAbruptExit());
    EXPECT_FALSE(test::Exists(fixture.SettingsPath()));
}

// --- The program's run: one instance per data home -------------------------------

// Closes the main window once the event loop runs.
void CloseWhenRunning() {
    // A zero-delay timer that fires on the first pass of the loop RunPimVesk starts. It closes
    // each visible TForm1, which lets RunPimVesk return. It must be set up before that call, which
    // blocks.
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* form = dynamic_cast<TForm1*>(widget); form != nullptr && form->isVisible()) {
                form->close();
            }
        }
    });
}

TEST(Program, ASecondStartOnTheSameHomeSaysSoAndLeavesTheFilesAlone) {
    test::TempDir dir;
    test::FakeDialogs dialogs;
    const std::string home = dir.Path() + "/pimvesk/";
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    // The test itself holds the lock, as a running first instance would.
    const InstanceLock first(home + ".lock");
    ASSERT_EQ(first.Result(), InstanceLock::State::kHeld);
    BoxGuard guard;
    EXPECT_EQ(RunPimVesk(home), 0);
    // A second start shows only an information message and returns 0.
    EXPECT_EQ(dialogs.messages, QStringList{QString::fromUtf8("PimVesk はすでに起動しています")});
    EXPECT_TRUE(dialogs.errors.isEmpty());
    // Nothing but the lock is left in the home, so the second start wrote no settings.
    EXPECT_EQ(test::ListDirectory(home), ".lock");
    EXPECT_FALSE(guard.fired);
}

TEST(Program, RunsOnAHomeItCreatesAndSavesAtTheClose) {
    test::TempDir dir;
    test::FakeDialogs dialogs;
    // Neither share/ nor pimvesk/ exists yet; the run creates the home with mode 0700.
    const std::string home = dir.Path() + "/share/pimvesk/";
    CloseWhenRunning();
    EXPECT_EQ(RunPimVesk(home), 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    struct stat info {};
    ASSERT_EQ(::stat(home.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ExpectEveryKey(home + "PIMVESK.ini", 0);
}

TEST(Program, ALockFileLeftBehindStopsNothing) {
    test::TempDir dir;
    test::FakeDialogs dialogs;
    const std::string home = dir.Path() + "/pimvesk/";
    // An empty file that no process holds a lock on.
    test::WriteBytes(home + ".lock", "");  // left by an instance that was killed
    CloseWhenRunning();
    EXPECT_EQ(RunPimVesk(home), 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(test::Exists(home + "PIMVESK.ini"));
    // And once it has ended, the lock is free again.
    const InstanceLock after(home + ".lock");
    EXPECT_EQ(after.Result(), InstanceLock::State::kHeld);
}

// A lock file that cannot be opened at all (here a link into a folder that
// is not there): no start runs unlocked; the box says why, nothing is written.
TEST(Program, WithoutAnyLockItRefusesToStart) {
    test::TempDir dir;
    test::FakeDialogs dialogs;
    const std::string home = dir.Path() + "/pimvesk/";
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    // The link points into dir/gone, which does not exist, so the lock file cannot be opened.
    ASSERT_EQ(::symlink((dir.Path() + "/gone/lock").c_str(), (home + ".lock").c_str()), 0);
    CloseWhenRunning();  // in case a window runs after all
    EXPECT_NE(RunPimVesk(home), 0);
    // Runs the timer set above now, so it cannot fire inside a later test.
    QCoreApplication::processEvents();  // the close above, now with no window to close
    EXPECT_EQ(dialogs.errors,
              QStringList{QString::fromStdString(home) +
                          QString::fromUtf8(".lock をロックできないため、PimVesk を起動できません"
                                            "（フォルダーがありません）.")});
    EXPECT_EQ(test::ListDirectory(home), ".lock");
}

// Temporary files that saves cut off by a kill left, also for months she
// never opens again, are gone once the next start holds the lock; files not
// of our pattern stay.
TEST(Program, TheStartSweepsTemporaryFilesLeftByKilledSaves) {
    test::TempDir dir;
    test::FakeDialogs dialogs;
    const std::string home = dir.Path() + "/pimvesk/";
    // The swept pattern: a hidden name of the settings file or a month file followed by .tmp, with
    // or without a six-character part before .tmp. Each entry in hers differs in its name, a
    // leading dot or its suffix.
    const char* const ours[] = {".PIMVESK.ini.tmp", ".PIMVESK.ini.Ab3dE9.tmp",
                                "data/.1998_3.pim.tmp", "data/.1998_3.pim.x9Y8z7.tmp",
                                "data/.2003_12.pim.QQQQQQ.tmp"};
    const char* const hers[] = {".notes.Ab3dE9.tmp",    "notes.tmp",
                                ".PIMVESK.ini.tmp.bak", "data/.hers.x9Y8z7.tmp",
                                "data/1998_3.pim",      "data/.1998_3.pim.tmp~"};
    for (const char* name : ours) {
        test::WriteBytes(home + name, "[36000]\r\nmemo=partial");
    }
    for (const char* name : hers) {
        test::WriteBytes(home + name, "hers");
    }
    CloseWhenRunning();
    EXPECT_EQ(RunPimVesk(home), 0);
    // Only ours are gone; the run adds its lock, settings and data folder.
    EXPECT_EQ(test::ListDirectory(home),
              ".PIMVESK.ini.tmp.bak .lock .notes.Ab3dE9.tmp PIMVESK.ini data notes.tmp");
    EXPECT_EQ(test::ListDirectory(home + "data"), ".1998_3.pim.tmp~ .hers.x9Y8z7.tmp 1998_3.pim");
    EXPECT_EQ(test::ReadBytes(home + "data/1998_3.pim"), "hers");
}

}  // namespace
}  // namespace pimvesk
