// Recording a start in one step and never losing it, on the real window: the
// day's context menu and what each item does, the questions asked before a
// doubtful start goes in (from 詳細 and from the menu) with both answers, the
// settings file written the moment a start or an option changes, 元に戻す
// for the last removal, and where the keys land.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <cerrno>

#include "PageDrive.h"
#include "support/CalendarDriver.h"
#include "support/FormFixture.h"
#include "support/StoredSettings.h"
#include "ui/ColorShape.h"
#include "ui/DataPage.h"
#include "ui/memo.h"

namespace pimvesk {
namespace {

using test::Serial;
using test::Stored;

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Two starts in 2010: 07/05 and 08/02, the average stored as 28.
void WriteSummer2010(const test::FormFixture& fixture, const std::string& more = "") {
    // Writes the settings file with CRLF line ends: `averageday` 28 and two starts under keys 0
    // and 1, stored as the serial numbers `Serial` gives. Any `more` text goes after the date
    // section.
    test::WriteBytes(fixture.SettingsPath(),
                     "[option]\r\naverageday=28\r\n[date]\r\ncount=2\r\n0=" +
                         std::to_string(Serial(2010, 7, 5)) +
                         "\r\n1=" + std::to_string(Serial(2010, 8, 2)) + "\r\n" + more);
}

// The starts the settings file holds now, in key order.
std::vector<int64_t> StoredStarts(const test::FormFixture& fixture) {
    // Returns an empty list when `Stored` reports "(none)" for the count, meaning the file has no
    // date count. A count of 0 also gives an empty list, and otherwise keys 0 to count-1 are read
    // in order.
    std::vector<int64_t> starts;
    const std::string count = Stored(fixture.SettingsPath(), "date", "count");
    if (count == "(none)") {
        return starts;
    }
    for (int k = 0; k < std::stoi(count); ++k) {
        starts.push_back(std::stoll(Stored(fixture.SettingsPath(), "date", std::to_string(k))));
    }
    return starts;
}

// These are the three ways the day's menu can be opened. The two key ways act on the grid's
// current cell, not on a pointer position.
enum class MenuBy { kRightButton, kMenuKey, kShiftF10 };

// Opens the day's menu as she does: the right button on it, or the key on the
// current cell moved there.
void OpenMenu(TForm1& form, int day, MenuBy by = MenuBy::kRightButton) {
    // `CellOfDay` fills `col` and `row` with the cell showing `day`. `ASSERT_TRUE` returns from
    // this void helper on failure, so no menu is opened for a day the month doesn't show.
    int col = -1;
    int row = -1;
    ASSERT_TRUE(test::CellOfDay(form, day, col, row));
    const QPoint point = form.CalendarGrid->CellRect(col, row).center();
    switch (by) {
        case MenuBy::kRightButton: {
            // What the platform sends for a right click.
            QContextMenuEvent event(QContextMenuEvent::Mouse, point,
                                    form.CalendarGrid->mapToGlobal(point));
            QApplication::sendEvent(form.CalendarGrid, &event);
            break;
        }
        case MenuBy::kMenuKey:
        case MenuBy::kShiftF10:
            // The key ways open the menu on the current cell, so the cell is moved to the day
            // first; otherwise the menu would belong to whichever day was current before.
            form.CalendarGrid->SetCurrentCell(col, row);
            if (by == MenuBy::kMenuKey) {
                QTest::keyClick(form.CalendarGrid, Qt::Key_Menu);
            } else {
                QTest::keyClick(form.CalendarGrid, Qt::Key_F10, Qt::ShiftModifier);
            }
            break;
    }
    // Lets the grid's handler run and the menu become visible before callers check `DayMenu`.
    QApplication::processEvents();
}

// Collects item texts in menu order without separators. Tests can then compare the list directly,
// and `Choose` can count key presses from it.
QStringList MenuItems(const TForm1& form) {
    QStringList items;
    for (const QAction* action : form.DayMenu->actions()) {
        if (!action->isSeparator()) {
            items << action->text();
        }
    }
    return items;
}

// Chooses an item of the open menu with the keys, as she would.
void Choose(TForm1& form, const QString& item) {
    // The key presses are counted from the item's index among non-separator items; keyboard
    // navigation in a `QMenu` also skips separators. The loop presses Down index+1 times because
    // the first Down from a freshly opened menu lands on item 0. For example, `kMemo` at index 1
    // needs two Downs and then Return.
    ASSERT_TRUE(form.DayMenu->isVisible());
    const QStringList items = MenuItems(form);
    const int index = static_cast<int>(items.indexOf(item));
    ASSERT_GE(index, 0) << item.toStdString();
    for (int k = 0; k <= index; ++k) {
        QTest::keyClick(form.DayMenu, Qt::Key_Down);
    }
    QTest::keyClick(form.DayMenu, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(form.DayMenu->isVisible());
}

const QString kAdd = U("この日を生理開始日にする");
const QString kRemove = U("生理開始日から外す");
const QString kMemo = U("メモ…");

// --- The day's menu ----------------------------------------------------------------

TEST(DayMenu, OpensOnADayByTheRightButtonTheMenuKeyOrShiftF10) {
    // Each way of opening gets a fresh fixture and window, so state from one way can't carry into
    // the next.
    for (const MenuBy by : {MenuBy::kRightButton, MenuBy::kMenuKey, MenuBy::kShiftF10}) {
        test::FormFixture fixture;
        WriteSummer2010(fixture);
        TForm1& form = fixture.Start();
        test::ShowMonth(form, 2010, 8);
        OpenMenu(form, 10, by);
        ASSERT_TRUE(form.DayMenu->isVisible()) << static_cast<int>(by);
        EXPECT_EQ(MenuItems(form), (QStringList{kAdd, kMemo}));
        // The menu's accessible name carries the day with its weekday, so a screen reader
        // announces which day the menu belongs to.
        EXPECT_EQ(form.DayMenu->accessibleName(), U("8/10（火）"));
        // The day is the current cell, as for Enter.
        EXPECT_EQ(CellDay(form.S.MonthCells, form.CalendarGrid->CurrentCol(),
                          form.CalendarGrid->CurrentRow()),
                  10);
        // The menu is hidden by hand before it is opened again for another day; a still-visible
        // menu would hide whether the second open worked.
        form.DayMenu->hide();
        // A recorded start offers to take it out instead.
        OpenMenu(form, 2, by);
        EXPECT_EQ(MenuItems(form), (QStringList{kRemove, kMemo}));
        form.DayMenu->hide();
    }
}

// No starts are written because none are needed here. Each point is a cell that shows no day, and
// a context event there must leave the menu hidden.
TEST(DayMenu, NoMenuOnTheWeekdaysOrABlankCell) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    test::ShowMonth(form, 2010, 8);  // begins on a Sunday: week 1 is blank to Saturday
    for (const QPoint cell : {QPoint(0, 0), QPoint(3, 1), QPoint(6, 6)}) {
        const QPoint point = form.CalendarGrid->CellRect(cell.x(), cell.y()).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point,
                                form.CalendarGrid->mapToGlobal(point));
        QApplication::sendEvent(form.CalendarGrid, &event);
        EXPECT_FALSE(form.DayMenu->isVisible()) << cell.x() << "," << cell.y();
    }
}

// Adding 08/26 makes the gaps 28 (07/05 to 08/02) and 24 (08/02 to 08/26), so the average is
// (28+24)/2 = 26. Removing 08/02 leaves one gap, 07/05 to 08/26, which is 26+26 = 52 days.
TEST(DayMenu, MakesTheDayAStartAndTakesItOutAgain) {
    test::FormFixture fixture;
    WriteSummer2010(fixture);
    TForm1& form = fixture.Start();
    test::ShowMonth(form, 2010, 8);
    // The grid image is captured before the change so the test can prove the grid repaints right
    // after the menu choice.
    const QImage before = test::GridImage(form);
    OpenMenu(form, 26);
    Choose(form, kAdd);  // 24 days after the last: nothing to ask
    EXPECT_TRUE(fixture.dialogs.questions.isEmpty());
    EXPECT_EQ(form.S.Periods.back(), EncodeDate(2010, 8, 26));
    EXPECT_EQ(test::Lines(form.PastBox), (QStringList{"2010/07/05", "2010/08/02", "2010/08/26"}));
    EXPECT_EQ(form.S.AverageDays, 26);
    EXPECT_NE(test::GridImage(form), before);  // the grid shows it at once
    // In the file at once, before any close.
    EXPECT_EQ(StoredStarts(fixture),
              (std::vector<int64_t>{Serial(2010, 7, 5), Serial(2010, 8, 2), Serial(2010, 8, 26)}));

    OpenMenu(form, 2);
    Choose(form, kRemove);
    EXPECT_EQ(test::Lines(form.PastBox), (QStringList{"2010/07/05", "2010/08/26"}));
    EXPECT_EQ(form.S.AverageDays, 52);
    EXPECT_EQ(StoredStarts(fixture),
              (std::vector<int64_t>{Serial(2010, 7, 5), Serial(2010, 8, 26)}));
    EXPECT_EQ(Stored(fixture.SettingsPath(), "option", "averageday"), "52");
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty());
}

// Choosing the memo item opens the memo window for the menu's day. The main window is disabled
// while the memo is open.
TEST(DayMenu, MemoOpensTheDaysMemo) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    test::ShowMonth(form, 2010, 8);
    OpenMenu(form, 12, MenuBy::kMenuKey);
    Choose(form, kMemo);
    ASSERT_TRUE(fixture.memo->isVisible());
    EXPECT_EQ(fixture.memo->Label1->text(), "2010/08/12");
    EXPECT_FALSE(form.isEnabled());
}

// The temperature item depends only on whether `OpenTemperatureOnDay` is set. When set, the item
// follows the memo item, and choosing it calls the callback with the menu's day.
TEST(DayMenu, TemperatureIsOfferedOnlyWhenTheWindowHasSuchAPage) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    test::ShowMonth(form, 2010, 8);
    OpenMenu(form, 12);
    EXPECT_FALSE(MenuItems(form).contains(U("体温…")));
    form.DayMenu->hide();

    std::vector<TDateTime> opened;
    form.OpenTemperatureOnDay = [&opened](TDateTime day) { opened.push_back(day); };
    OpenMenu(form, 12);
    EXPECT_EQ(MenuItems(form), (QStringList{kAdd, kMemo, U("体温…")}));
    Choose(form, U("体温…"));
    EXPECT_EQ(opened, std::vector<TDateTime>{EncodeDate(2010, 8, 12)});
}

// --- The questions before a start goes in -------------------------------------------

struct QuestionCase {
    // `what` names the case in traces and selects the special handling for "already recorded".
    const char* what;
    int year;
    int month;
    int day;
    const char* question;  // null: none asked
};

// Around the starts 2010/07/05 and 2010/08/02; "today" is the real today, so
// that a day after it is always in the year ahead.
std::vector<QuestionCase> QuestionCases() {
    // The "after today" case is built from the real clock: January 10 of next year is after any
    // today.
    const CivilDate today = CivilFromSerial(WholeDay(Today()));
    const int next = static_cast<int>(today.year) + 1;
    // `ahead` is static so the `c_str()` pointer stored in the returned case stays valid after
    // this function returns. Each call rewrites it with the same text on the same day.
    static std::string ahead;
    ahead = std::to_string(next) + "/01/10 はまだ来ていない日です。";
    // The cases bracket the closeness rule: 14 days after 08/02 is asked about, 15 is not, and 3
    // days before 07/05 is asked about. 08/30 is 28 days after 08/02 and goes in without a
    // question.
    return {
        {"already recorded", 2010, 8, 2, "2010/08/02 は、もう生理開始日として記録されています。"},
        {"14 days after a start", 2010, 8, 16,
         "2010/08/16 は、記録した開始日 2010/08/02 から 14 日しか離れていません。"},
        {"3 days before a start", 2010, 7, 2,
         "2010/07/02 は、記録した開始日 2010/07/05 から 3 日しか離れていません。"},
        {"after today", next, 1, 10, ahead.c_str()},
        {"15 days after a start", 2010, 8, 17, nullptr},
        {"a month on", 2010, 8, 30, nullptr},
    };
}

enum class AddFrom { kDetails, kMenu };

// From 詳細, page 1, the date is typed into the year, month and day fields before the add button is
// pressed. From the calendar, page 0, the month is shown and the add item is chosen from that
// day's menu.
void AddOn(TForm1& form, const QuestionCase& c, AddFrom from) {
    if (from == AddFrom::kDetails) {
        test::ShowPage(form, 1);
        test::Retype(form.YearUD, QString::number(c.year));
        test::Retype(form.MonthUD, QString::number(c.month));
        test::Retype(form.DateUD, QString::number(c.day));
        QTest::mouseClick(form.AddButton, Qt::LeftButton);
    } else {
        test::ShowPage(form, 0);
        test::ShowMonth(form, c.year, c.month);
        OpenMenu(form, c.day);
        Choose(form, kAdd);
    }
}

// Every case runs from both places with both answers, each in a fresh fixture. The scripted
// `yesAnswers` holds exactly one answer, for the one question expected.
TEST(StartQuestions, EachReasonAskedInOneSentenceAndBothAnswersHeld) {
    for (const AddFrom from : {AddFrom::kDetails, AddFrom::kMenu}) {
        for (const QuestionCase& c : QuestionCases()) {
            // The menu on 08/02 offers removal instead of adding, so "already recorded" can only
            // be tried from 詳細.
            if (from == AddFrom::kMenu && std::string(c.what) == "already recorded") {
                continue;  // the menu offers to take a recorded start out instead
            }
            for (const bool yes : {true, false}) {
                SCOPED_TRACE(std::string(c.what) + (from == AddFrom::kMenu ? " menu" : " 詳細") +
                             (yes ? " はい" : " いいえ"));
                test::FormFixture fixture;
                WriteSummer2010(fixture);
                TForm1& form = fixture.Start();
                const std::string fileBefore = test::ReadBytes(fixture.SettingsPath());
                fixture.dialogs.yesAnswers = {yes};
                AddOn(form, c, from);
                // A start goes in when no question is asked, or when she answers yes to it.
                const bool added = c.question == nullptr || yes;
                if (c.question != nullptr) {
                    ASSERT_EQ(fixture.dialogs.questions.size(), 1);
                    EXPECT_EQ(fixture.dialogs.questions[0],
                              U(c.question) + U("\nそれでも生理開始日として追加しますか？"));
                } else {
                    EXPECT_TRUE(fixture.dialogs.questions.isEmpty());
                }
                const TDateTime day = EncodeDate(c.year, c.month, c.day);
                // The count for "already recorded" answered yes is 2: after confirmation, the same
                // day is held twice rather than refused.
                const auto count = std::count(form.S.Periods.begin(), form.S.Periods.end(), day);
                const auto recorded = std::string(c.what) == "already recorded" ? 1 : 0;
                EXPECT_EQ(count, recorded + (added ? 1 : 0));
                EXPECT_EQ(form.S.Periods.size(), added ? 3u : 2u);
                EXPECT_EQ(form.PastBox->count(), added ? 3 : 2);
                if (added) {
                    EXPECT_EQ(StoredStarts(fixture).size(), 3u);
                } else {
                    // A declined add must leave the file identical byte for byte, showing that
                    // nothing was written.
                    EXPECT_EQ(test::ReadBytes(fixture.SettingsPath()), fileBefore);
                }
                EXPECT_TRUE(fixture.dialogs.errors.isEmpty());
            }
        }
    }
}

// The last start is set 5 days before today and the new day is tomorrow, 6 days after it. One
// question must name both reasons in one sentence rather than asking twice.
TEST(StartQuestions, ADayAheadAndCloseNamesBothInOneSentence) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    const QDate lastStart = QDate::currentDate().addDays(-5);
    // Setting `Periods` directly writes nothing to the file; only the in-memory start matters for
    // the question.
    form.S.Periods = {EncodeDate(lastStart.year(), lastStart.month(), lastStart.day())};
    const QDate tomorrow = QDate::currentDate().addDays(1);
    fixture.dialogs.yesAnswers = {false};
    QuestionCase c{"tomorrow", tomorrow.year(), tomorrow.month(), tomorrow.day(), nullptr};
    AddOn(form, c, AddFrom::kDetails);
    ASSERT_EQ(fixture.dialogs.questions.size(), 1);
    EXPECT_EQ(fixture.dialogs.questions[0],
              tomorrow.toString("yyyy/MM/dd") + U(" はまだ来ていない日で、記録した開始日 ") +
                  lastStart.toString("yyyy/MM/dd") +
                  U(" から 6 日しか離れていません。\nそれでも生理開始日として追加しますか？"));
    // The answer is no, so the one start set above stays alone.
    EXPECT_EQ(form.S.Periods.size(), 1u);
}

// --- Saved at once --------------------------------------------------------------------

TEST(SavedAtOnce, EachOptionSheConfirmsIsInTheFileBeforeTheWindowCloses) {
    test::FormFixture fixture;
    WriteSummer2010(fixture);
    TForm1& form = fixture.Start();
    // Reads the file anew on each call, so every check sees what is on disk at that moment.
    const auto stored = [&](const char* section, const char* key) {
        return Stored(fixture.SettingsPath(), section, key);
    };
    test::ShowPage(form, 2);
    // Choosing button 1 of the average group is written as `setaverage` 1 as soon as it is
    // clicked.
    test::ClickRadio(form.AverageItems->button(1));
    EXPECT_EQ(stored("option", "setaverage"), "1");

    // A number typed key by key is applied at once but stored once she leaves
    // the field (or presses Enter): never the "3" on the way to "35".
    test::Retype(form.FixAveEdit, "35");
    // The typed value takes effect in memory at once, while the file keeps 28 until Return.
    EXPECT_EQ(form.S.AverageDays, 35);
    EXPECT_EQ(stored("option", "averageday"), "28");
    QTest::keyClick(form.FixAveEdit, Qt::Key_Return);
    EXPECT_EQ(stored("option", "averageday"), "35");
    form.FixOvuEdit->setFocus(Qt::TabFocusReason);
    test::Retype(form.FixOvuEdit, "12");
    // The file already holds 14 for `ovuave` from an earlier save, and typing 12 does not replace
    // it yet. Moving focus away is what stores it.
    EXPECT_EQ(stored("option", "ovuave"), "14");
    form.FixPeriodEdit->setFocus(Qt::TabFocusReason);  // she moves on
    EXPECT_EQ(stored("option", "ovuave"), "12");
    test::Retype(form.FixPeriodEdit, "5");
    // `Key_Enter`, the keypad key, stores the field just as Return does.
    QTest::keyClick(form.FixPeriodEdit, Qt::Key_Enter);
    EXPECT_EQ(stored("option", "period"), "5");
    form.CategoryEdits[1]->setFocus(Qt::TabFocusReason);
    test::Retype(form.CategoryEdits[1], U("通院"));
    QTest::keyClick(form.CategoryEdits[1], Qt::Key_Return);
    // The second category field is stored under `cat2`, in the form `test::J` gives.
    EXPECT_EQ(stored("memo", "cat2"), test::J("通院"));

    // A colour chosen; a colour dialog cancelled writes nothing.
    fixture.dialogs.colorAnswers = {QColor(0x10, 0x20, 0x30)};
    QTest::mouseClick(form.DangerShape, Qt::LeftButton);
    // The colour is stored as the integer `FromQColor` makes of it.
    EXPECT_EQ(stored("color", "danger"), std::to_string(FromQColor(QColor(0x10, 0x20, 0x30))));
    // Switching to the faulty file system and zeroing its counts lets `Replacements()` prove that
    // the cancelled dialog replaced no file.
    fixture.UseFaultyFiles();
    fixture.faulty.ResetCounts();
    QTest::mouseClick(form.PeriodShape, Qt::LeftButton);
    EXPECT_EQ(fixture.faulty.Replacements(), 0);

    // データ: 記号を表示, the reminder and its days.
    test::ShowPage(form, 4);
    // The click lands 8 pixels in from the left at mid-height, within the check box's own area, so
    // it toggles the box.
    QTest::mouseClick(form.DataTab->MarksCheck, Qt::LeftButton, {},
                      QPoint(8, form.DataTab->MarksCheck->height() / 2));
    EXPECT_EQ(stored("extra", "marks"), "1");
    QTest::mouseClick(form.DataTab->RemindCheck, Qt::LeftButton, {},
                      QPoint(8, form.DataTab->RemindCheck->height() / 2));
    EXPECT_EQ(stored("extra", "remind"), "1");
    // A single arrow step on the days field is stored at once, with no need to leave the field as
    // the typed edits required.
    QTest::keyClick(form.DataTab->RemindDaysUD, Qt::Key_Up);
    EXPECT_EQ(stored("extra", "reminddays"), "3");

    // 詳細's average, typed while it is computed.
    test::ClickRadio(form.AverageItems->button(0));
    EXPECT_EQ(stored("option", "setaverage"), "0");
    test::ShowPage(form, 1);
    form.AveEdit->setFocus(Qt::TabFocusReason);
    test::Retype(form.AveEdit, "31");
    form.YearUD->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(stored("option", "averageday"), "31");
    // On failure, the message prints every error dialog's text.
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty())
        << fixture.dialogs.errors.join('\n').toStdString();
}

TEST(SavedAtOnce, ASaveThatFailsIsShownAndTheStartStaysForTheClose) {
    test::FormFixture fixture;
    WriteSummer2010(fixture);
    TForm1& form = fixture.Start();
    const std::string before = test::ReadBytes(fixture.SettingsPath());
    fixture.UseFaultyFiles();
    // From the first rename on, each rename fails with "no space left on device". The save cannot
    // complete, and the test checks that it leaves the old file as it was.
    fixture.faulty.FailFrom(test::FaultyFileSystem::kRename, 1, ENOSPC);
    test::ShowMonth(form, 2010, 8);
    OpenMenu(form, 30);
    // 08/30 is 28 days after 08/02, so no question comes between the menu choice and the failed
    // save.
    Choose(form, kAdd);
    ASSERT_EQ(fixture.dialogs.errors.size(), 1);
    EXPECT_TRUE(fixture.dialogs.errors[0].startsWith(U("変更を保存できませんでした")))
        << fixture.dialogs.errors[0].toStdString();
    EXPECT_EQ(test::ReadBytes(fixture.SettingsPath()), before);  // the old file whole
    EXPECT_EQ(form.S.Periods.size(), 3u);                        // her start kept
    EXPECT_EQ(form.PastBox->count(), 3);
    // After `Heal` the file system works again. Closing must then write the start that the failed
    // save could not.
    fixture.faulty.Heal();
    ASSERT_TRUE(fixture.Close());
    EXPECT_EQ(StoredStarts(fixture).size(), 3u);
}

// --- 元に戻す ------------------------------------------------------------------------

TEST(Undo, PutsBackTheStartRemovedLastFromDetailsOrTheCalendar) {
    test::FormFixture fixture;
    WriteSummer2010(fixture);
    TForm1& form = fixture.Start();
    // Before any removal there is nothing to undo, so the action is disabled and the button
    // hidden.
    EXPECT_FALSE(form.UndoAction->isEnabled());
    EXPECT_TRUE(form.UndoButton->isHidden());

    // From 詳細, put back with the button there.
    test::ShowPage(form, 1);
    test::ClickLine(form.PastBox, 0);
    QTest::mouseClick(form.DeleteButton, Qt::LeftButton);
    EXPECT_EQ(test::Lines(form.PastBox), QStringList{"2010/08/02"});
    ASSERT_TRUE(form.UndoButton->isVisible());
    EXPECT_EQ(form.UndoAction->text(), U("元に戻す（2010/07/05 を開始日に戻す）"));
    QTest::mouseClick(form.UndoButton, Qt::LeftButton);
    // The restored start goes back in date order, ahead of 08/02, and the file is rewritten with
    // both.
    EXPECT_EQ(test::Lines(form.PastBox), (QStringList{"2010/07/05", "2010/08/02"}));
    EXPECT_EQ(StoredStarts(fixture),
              (std::vector<int64_t>{Serial(2010, 7, 5), Serial(2010, 8, 2)}));
    // Undo holds one removal: once used, both the button and the action go back to their idle
    // state.
    EXPECT_FALSE(form.UndoButton->isVisible());
    EXPECT_FALSE(form.UndoAction->isEnabled());

    // From the calendar, two removals: Ctrl+Z puts back the last one only.
    test::ShowPage(form, 0);
    test::ShowMonth(form, 2010, 7);
    OpenMenu(form, 5);
    Choose(form, kRemove);
    test::ShowMonth(form, 2010, 8);
    OpenMenu(form, 2);
    Choose(form, kRemove);
    // After removing 07/05 and then 08/02, nothing is left in memory or in the file.
    EXPECT_TRUE(form.S.Periods.empty());
    EXPECT_TRUE(StoredStarts(fixture).empty());
    QTest::keyClick(form.CalendarGrid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(test::Lines(form.PastBox), QStringList{"2010/08/02"});
    EXPECT_EQ(StoredStarts(fixture), std::vector<int64_t>{Serial(2010, 8, 2)});
    // The second Ctrl+Z finds nothing: the removal of 07/05 was replaced by the later one and
    // cannot be brought back.
    QTest::keyClick(form.CalendarGrid, Qt::Key_Z, Qt::ControlModifier);  // nothing more
    EXPECT_EQ(test::Lines(form.PastBox), QStringList{"2010/08/02"});

    // The menu offers it too, after a removal.
    OpenMenu(form, 2);
    Choose(form, kRemove);
    // Day 9 is not a start, so its menu offers adding and the memo first, with the undo item after
    // them.
    OpenMenu(form, 9);
    EXPECT_EQ(MenuItems(form),
              (QStringList{kAdd, kMemo, U("元に戻す（2010/08/02 を開始日に戻す）")}));
    Choose(form, U("元に戻す（2010/08/02 を開始日に戻す）"));
    EXPECT_EQ(test::Lines(form.PastBox), QStringList{"2010/08/02"});
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty());
}

// --- Keys ----------------------------------------------------------------------------

int CurrentDay(const TForm1& form) {
    // Reports the day of the grid's current cell through the same mapping from cells to days that
    // the menu uses.
    return CellDay(form.S.MonthCells, form.CalendarGrid->CurrentCol(),
                   form.CalendarGrid->CurrentRow());
}

TEST(Keys, TabIntoTheGridLandsOnTodayOrTheFirst) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    QTabBar* bar = form.PageControl1->tabBar();
    bar->setFocus(Qt::TabFocusReason);
    // Three Tabs from the tab bar reach the grid in this window's tab order. Landing there puts
    // the current cell on today.
    for (int k = 0; k < 3; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_TRUE(form.CalendarGrid->hasFocus());
    EXPECT_EQ(CurrentDay(form), form.S.TodayDay);

    // Another month: the 1st; coming back with Shift+Tab too.
    QTest::keyClick(form.CalendarGrid, Qt::Key_PageDown);
    QTest::keyClick(form.CalendarGrid, Qt::Key_Down);
    form.NextLabel->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.NextLabel, Qt::Key_Tab);
    ASSERT_TRUE(form.CalendarGrid->hasFocus());
    EXPECT_EQ(CurrentDay(form), 1);
    QTest::keyClick(form.CalendarGrid, Qt::Key_Down);
    bar->setFocus(Qt::TabFocusReason);
    // Shift+Tab from the tab bar also enters the grid, and in a month that is not today's it lands
    // on the 1st again.
    QTest::keyClick(bar, Qt::Key_Backtab);
    ASSERT_TRUE(form.CalendarGrid->hasFocus());
    EXPECT_EQ(CurrentDay(form), 1);
    // Enter then opens the day the cell shows.
    QTest::keyClick(form.CalendarGrid, Qt::Key_Return);
    ASSERT_TRUE(fixture.memo->isVisible());
    EXPECT_TRUE(fixture.memo->Label1->text().endsWith("/01"));
}

TEST(Keys, ReturnOrEnterPressesTheFocusedButtonOfTheWindow) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    test::ShowPage(form, 1);
    form.AddButton->setFocus(Qt::TabFocusReason);
    // The window starts with no starts, so Return on the focused add button adds the day the
    // fields hold at start, which is today. The list then shows only today.
    QTest::keyClick(form.AddButton, Qt::Key_Return);
    EXPECT_EQ(test::Lines(form.PastBox),
              QStringList{QString::fromStdString(DateToStr(form.S.Today))});
    test::ClickLine(form.PastBox, 0);
    form.DeleteButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.DeleteButton, Qt::Key_Enter);
    EXPECT_EQ(form.PastBox->count(), 0);
    // Focus is set directly because the undo button appears only after the removal above.
    form.UndoButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.UndoButton, Qt::Key_Return);
    EXPECT_EQ(form.PastBox->count(), 1);
    // With a modifier it is not a press.
    test::ShowPage(form, 2);
    form.About->setFocus(Qt::TabFocusReason);
    // Ctrl+Return on the focused button must not press it, so no message is shown. A plain Return
    // then shows exactly one.
    QTest::keyClick(form.About, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(fixture.dialogs.messages.isEmpty());
    QTest::keyClick(form.About, Qt::Key_Return);
    EXPECT_EQ(fixture.dialogs.messages.size(), 1);
}

}  // namespace
}  // namespace pimvesk
