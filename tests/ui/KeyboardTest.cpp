// The window driven by the keyboard alone: Tab through every page, the
// calendar's current cell opened with Enter or Space, its outline, the page
// and home keys, the colour squares and the arrows pressed with keys, and Esc
// in the memo dialog. Every action here is a key event.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>

#include "PageDrive.h"
#include "store/Memos.h"
#include "support/CalendarDriver.h"
#include "support/FormFixture.h"
#include "ui/ColorShape.h"
#include "ui/CycleListBox.h"
#include "ui/DataPage.h"
#include "ui/StatsPage.h"
#include "ui/memo.h"

namespace pimvesk {
namespace {

using test::AllPixels;
using test::CountPixels;
using test::J;
using test::Serial;

std::string Section(int year, int month, int day, int category, const char* memo) {
    return "[" + std::to_string(Serial(year, month, day)) +
           "]\r\ncategory=" + std::to_string(category) + "\r\nmemo=" + J(memo) + "\r\n";
}

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// One key, and what the event loop does after it (a window shown, the focus
// given to it).
void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(widget, key, modifiers);
    QApplication::processEvents();
}

// The key goes where the keyboard's focus is, as a real key press does.
void KeyToFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key, modifiers);
    QApplication::processEvents();
}

// Steps the calendar to a month with Page Up and Page Down.
void KeyToMonth(TForm1& form, int year, int month) {
    for (int guard = 0; guard < 2000; ++guard) {
        int shownYear = 0;
        int shownMonth = 0;
        test::MonthShown(form, shownYear, shownMonth);
        const int step = (year - shownYear) * 12 + (month - shownMonth);
        if (step == 0) {
            return;
        }
        Key(form.CalendarGrid, step > 0 ? Qt::Key_PageDown : Qt::Key_PageUp);
    }
    FAIL() << "never reached the month";
}

// Moves the current cell with keys alone: Up and Down within the month; a
// step sideways as ← and → take it (also a month away), then Page Down or
// Page Up back to the month.
void KeyToCell(TForm1& form, int col, int row) {
    CellGrid* grid = form.CalendarGrid;
    while (grid->CurrentRow() < row) {
        Key(grid, Qt::Key_Down);
    }
    while (grid->CurrentRow() > row) {
        Key(grid, Qt::Key_Up);
    }
    while (grid->CurrentCol() < col) {
        Key(grid, Qt::Key_Right);
        Key(grid, Qt::Key_PageUp);
    }
    while (grid->CurrentCol() > col) {
        Key(grid, Qt::Key_Left);
        Key(grid, Qt::Key_PageDown);
    }
}

void KeyToDay(TForm1& form, int day) {
    int col = -1;
    int row = -1;
    ASSERT_TRUE(test::CellOfDay(form, day, col, row));
    KeyToCell(form, col, row);
}

// Tab from the tab bar until the focus reaches the grid.
void TabIntoGrid(TForm1& form) {
    form.PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
    for (int k = 0; k < 5 && !form.CalendarGrid->hasFocus(); ++k) {
        KeyToFocus(Qt::Key_Tab);
    }
    ASSERT_TRUE(form.CalendarGrid->hasFocus());
}

// --- Tab order ------------------------------------------------------------------

// The controls Tab visits after the tab bar, until it comes back round.
QList<QWidget*> TabCycle(TForm1& form, int page) {
    // Ctrl+Tab turns the pages, as a keyboard user does.
    form.PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
    while (form.PageControl1->currentIndex() != page) {
        KeyToFocus(Qt::Key_Tab, Qt::ControlModifier);
    }
    QTabBar* bar = form.PageControl1->tabBar();
    bar->setFocus(Qt::TabFocusReason);
    QList<QWidget*> visited;
    for (int k = 0; k < 60; ++k) {
        KeyToFocus(Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == bar || now == nullptr) {
            break;
        }
        visited << now;
    }
    return visited;
}

QStringList Names(const QList<QWidget*>& widgets) {
    QStringList names;
    for (QWidget* widget : widgets) {
        QString name = widget->accessibleName();
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && name.isEmpty()) {
            name = button->text();
        }
        names << name;
    }
    return names;
}

TEST(TabOrder, EveryPageInReadingOrder) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    const QList<QWidget*> calendar = {form.PrevLabel, form.NextLabel, form.CalendarGrid};
    const QList<QWidget*> details = {form.YearUD,    form.MonthUD,    form.DateUD,
                                     form.AddButton, form.PastBox,    form.DeleteButton,
                                     form.FutureBox, form.CurrentBox, form.AveEdit};
    // The average's two choices are one stop (the arrows choose between
    // them); the fixed number is skipped while it is off.
    QList<QWidget*> options = {form.AverageItems->button(0),
                               form.FixOvuEdit,
                               form.FixPeriodEdit,
                               form.SaveOptionButton,
                               form.About,
                               form.BackShape,
                               form.PeriodShape,
                               form.DangerShape,
                               form.DateShape,
                               form.SaturdayShape,
                               form.HolidayShape};
    for (size_t k = 0; k < 5; ++k) {
        options << form.CategoryEdits[k] << form.CategoryShapes[k];
    }
    struct Page {
        int index;
        QList<QWidget*> expected;
    };
    const QList<QWidget*> stats = {form.StatsTab->SheetMonthsUD, form.StatsTab->SavePdfButton,
                                   form.StatsTab->PrintButton};
    // The restore buttons join once a backup is chosen, the number of days
    // once the reminder is on; a new home has neither.
    const QList<QWidget*> data = {form.DataTab->ExportButton, form.DataTab->ImportButton,
                                  form.DataTab->BackupList, form.DataTab->MarksCheck,
                                  form.DataTab->RemindCheck};
    const Page pages[] = {{0, calendar}, {1, details}, {2, options}, {3, stats}, {4, data}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.index);
        const QList<QWidget*> seen = TabCycle(form, page.index);
        EXPECT_EQ(seen, page.expected) << Names(seen).join(" | ").toStdString();
    }
    // The pages PimVesk adds, whatever they hold: every control that takes
    // the focus is reached once, and Tab stays on the page.
    for (QWidget* tab :
         {static_cast<QWidget*>(form.StatsTab), static_cast<QWidget*>(form.DataTab)}) {
        const int index = form.PageControl1->indexOf(tab);
        SCOPED_TRACE(index);
        const QList<QWidget*> seen = TabCycle(form, index);
        for (QWidget* control : seen) {
            EXPECT_TRUE(tab->isAncestorOf(control));
            EXPECT_EQ(seen.count(control), 1);
        }
        for (QWidget* control : tab->findChildren<QWidget*>()) {
            if ((control->focusPolicy() & Qt::TabFocus) && control->isEnabled() &&
                control->focusProxy() == nullptr && control->isVisibleTo(tab) &&
                qobject_cast<QAbstractSpinBox*>(control->parentWidget()) == nullptr &&
                qobject_cast<QComboBox*>(control->parentWidget()) == nullptr) {
                EXPECT_TRUE(seen.contains(control)) << control->metaObject()->className() << " "
                                                    << control->accessibleName().toStdString();
            }
        }
    }
    EXPECT_TRUE(TabCycle(form, 4).contains(form.DataTab->MarksCheck));
}

TEST(TabOrder, TheFixedAverageJoinsWhenItIsOn) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    TabCycle(form, 2);
    form.AverageItems->button(0)->setFocus(Qt::TabFocusReason);
    KeyToFocus(Qt::Key_Down);  // the arrows choose 固定
    ASSERT_TRUE(form.AverageItems->button(1)->isChecked());
    const QList<QWidget*> seen = TabCycle(form, 2);
    ASSERT_GE(seen.size(), 2);
    EXPECT_EQ(seen[0], form.AverageItems->button(1));
    EXPECT_EQ(seen[1], form.FixAveEdit);
}

TEST(TabOrder, TheMemoDialogFromTextToCancelAndRound) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    TabIntoGrid(form);
    KeyToMonth(form, 2010, 8);
    KeyToDay(form, 10);
    Key(form.CalendarGrid, Qt::Key_Return);
    TMemoForm& memo = *fixture.memo;
    ASSERT_TRUE(memo.isVisible());
    ASSERT_EQ(QApplication::focusWidget(), memo.Memo1);
    QList<QWidget*> seen;
    for (int k = 0; k < 5; ++k) {
        KeyToFocus(Qt::Key_Tab);
        seen << QApplication::focusWidget();
    }
    EXPECT_EQ(seen, (QList<QWidget*>{memo.CategoryBox, memo.OKButton, memo.DeleteButton,
                                     memo.CancelButton, memo.Memo1}));
}

// --- Enter and Space on the current cell -----------------------------------------

class OpenKey : public ::testing::TestWithParam<Qt::Key> {};

TEST_P(OpenKey, OpensTheCurrentDaysMemoAsADoubleClickDoes) {
    test::FormFixture fixture;
    test::WriteBytes(fixture.MonthFile(2010, 8), Section(2010, 8, 12, 2, "通院"));
    TForm1& form = fixture.Start();
    TabIntoGrid(form);
    KeyToMonth(form, 2010, 8);
    KeyToDay(form, 12);
    Key(form.CalendarGrid, GetParam());
    TMemoForm& memo = *fixture.memo;
    ASSERT_TRUE(memo.isVisible());
    EXPECT_EQ(memo.Label1->text(), "2010/08/12");
    EXPECT_EQ(memo.Memo1->toPlainText(), U("通院"));
    EXPECT_EQ(memo.CategoryBox->currentIndex(), 2);
    EXPECT_EQ(form.S.ViewDate, EncodeDate(2010, 8, 12));
    EXPECT_FALSE(form.isEnabled());

    // Typed, then 登録 reached with Tab and pressed with Space.
    memo.Memo1->selectAll();
    Key(memo.Memo1, Qt::Key_Delete);
    QInputMethodEvent commit;
    commit.setCommitString(U("検査"));
    QApplication::sendEvent(memo.Memo1, &commit);
    KeyToFocus(Qt::Key_Tab);
    KeyToFocus(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), memo.OKButton);
    KeyToFocus(Qt::Key_Space);
    EXPECT_FALSE(memo.isVisible());
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(test::ReadBytes(fixture.MonthFile(2010, 8)), Section(2010, 8, 12, 2, "検査"));
    // The keys are back on the calendar.
    EXPECT_TRUE(form.CalendarGrid->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(ReturnEnterSpace, OpenKey,
                         ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space));

TEST(OpenKeys, OnABlankCellOpenNothing) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    KeyToMonth(form, 2010, 8);  // begins on a Sunday: week 1, Monday to Saturday, are blank
    KeyToCell(form, 2, 1);
    ASSERT_EQ(CellDay(form.S.MonthCells, 2, 1), -1);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        Key(form.CalendarGrid, key);
        EXPECT_FALSE(fixture.memo->isVisible());
        EXPECT_TRUE(form.isEnabled());
    }
    EXPECT_EQ(form.S.ViewDate, EncodeDate(2010, 8, 1));
}

TEST(OpenKeys, TakeTheCurrentCellNotTheLastOneUnderTheMouse) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    KeyToMonth(form, 2010, 8);
    KeyToDay(form, 20);
    form.S.HotCol = 0;  // as a mouse resting elsewhere would leave them
    form.S.HotRow = 0;
    Key(form.CalendarGrid, Qt::Key_Space);
    ASSERT_TRUE(fixture.memo->isVisible());
    EXPECT_EQ(fixture.memo->Label1->text(), "2010/08/20");
}

// --- Page Up, Page Down, Home ------------------------------------------------------

TEST(PageKeys, ChangeTheMonthAndLeaveTheCurrentCellWhereItIs) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    KeyToMonth(form, 2010, 8);
    KeyToCell(form, 3, 4);
    Key(form.CalendarGrid, Qt::Key_PageDown);
    EXPECT_EQ(form.TitleLabel->text(), "2010/9");
    Key(form.CalendarGrid, Qt::Key_PageUp);
    Key(form.CalendarGrid, Qt::Key_PageUp);
    EXPECT_EQ(form.TitleLabel->text(), "2010/7");
    EXPECT_EQ(form.CalendarGrid->CurrentCol(), 3);
    EXPECT_EQ(form.CalendarGrid->CurrentRow(), 4);
}

TEST(HomeKey, ShowsTodaysMonthWithTheCurrentCellOnToday) {
    test::FormFixture fixture;
    const TDateTime today = Today();
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    DecodeDate(today, year, month, day);
    test::WriteBytes(fixture.MonthFile(year, month), Section(year, month, day, 1, "今日"));
    TForm1& form = fixture.Start();
    KeyToMonth(form, 2010, 8);
    // A memo whose own write failed is saved on the way, as the arrows save it.
    fixture.UseFaultyFiles();
    fixture.faulty.FailAt(test::FaultyFileSystem::kRename, 1, ENOSPC);
    EXPECT_ANY_THROW(PutMemo(form.S, EncodeDate(2010, 8, 9), 0, J("未保存")));

    Key(form.CalendarGrid, Qt::Key_Home);
    EXPECT_EQ(form.TitleLabel->text(), QString("%1/%2").arg(year).arg(month));
    EXPECT_EQ(form.S.ViewDate, EncodeDate(year, month, 1));
    ASSERT_EQ(form.S.Memos.size(), 1u);
    EXPECT_EQ(form.S.Memos[0].Text, J("今日"));
    EXPECT_NE(test::ReadBytes(fixture.MonthFile(2010, 8)).find(J("未保存")), std::string::npos);
    const int current = CellDay(form.S.MonthCells, form.CalendarGrid->CurrentCol(),
                                form.CalendarGrid->CurrentRow());
    EXPECT_EQ(current, day);
    EXPECT_EQ(form.S.HotCol, form.CalendarGrid->CurrentCol());
    EXPECT_EQ(form.S.HotRow, form.CalendarGrid->CurrentRow());

    // Enter then opens today's memo.
    Key(form.CalendarGrid, Qt::Key_Return);
    ASSERT_TRUE(fixture.memo->isVisible());
    EXPECT_EQ(fixture.memo->Memo1->toPlainText(), U("今日"));
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty()) << fixture.dialogs.errors.join("|").toStdString();
}

TEST(HomeKey, InTodaysMonthOnlyMovesTheCellAndTouchesNoFile) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    fixture.UseFaultyFiles();
    fixture.faulty.ResetCounts();
    Key(form.CalendarGrid, Qt::Key_Down);
    Key(form.CalendarGrid, Qt::Key_Home);
    EXPECT_EQ(CellDay(form.S.MonthCells, form.CalendarGrid->CurrentCol(),
                      form.CalendarGrid->CurrentRow()),
              form.S.TodayDay);
    EXPECT_EQ(fixture.faulty.Calls(test::FaultyFileSystem::kCreate), 0);
    EXPECT_EQ(fixture.faulty.Calls(test::FaultyFileSystem::kRename), 0);
}

TEST(HomeKey, ASaveThatFailsKeepsTheMonthShown) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    KeyToMonth(form, 2010, 8);
    fixture.UseFaultyFiles();
    fixture.faulty.FailFrom(test::FaultyFileSystem::kRename, 1, EIO);
    EXPECT_ANY_THROW(PutMemo(form.S, EncodeDate(2010, 8, 3), 0, "x"));
    const int col = form.CalendarGrid->CurrentCol();
    const int row = form.CalendarGrid->CurrentRow();
    Key(form.CalendarGrid, Qt::Key_Home);
    EXPECT_EQ(fixture.dialogs.errors.size(), 1);
    EXPECT_EQ(form.TitleLabel->text(), "2010/8");
    EXPECT_EQ(form.S.ViewDate, EncodeDate(2010, 8, 1));
    EXPECT_EQ(form.CalendarGrid->CurrentCol(), col);
    EXPECT_EQ(form.CalendarGrid->CurrentRow(), row);
}

// --- The current cell's outline ---------------------------------------------------

// Pixels of the two-pixel ring along a cell's edge that are in the colour.
int EdgeRingPixels(const QImage& image, const QRect& cell, TColor color) {
    return CountPixels(image, cell, color) - CountPixels(image, cell.adjusted(2, 2, -2, -2), color);
}

// The cells whose pixels differ between two grabs.
QList<QPoint> ChangedCells(TForm1& form, const QImage& a, const QImage& b) {
    QList<QPoint> changed;
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 7; ++col) {
            const QRect cell = form.CalendarGrid->CellRect(col, row);
            if (a.copy(cell) != b.copy(cell)) {
                changed << QPoint(col, row);
            }
        }
    }
    return changed;
}

TEST(FocusOutline, ShowsOnTheCurrentCellOnlyWhileTheKeysDriveTheGrid) {
    test::FormFixture fixture;
    test::WriteBytes(fixture.SettingsPath(), "[color]\r\nback=15265000\r\n");
    TForm1& form = fixture.Start();
    KeyToMonth(form, 2010, 8);
    // The 1st (a Sunday), where Tab into the grid makes the current cell.
    KeyToCell(form, 6, 1);
    const QImage unfocused = test::GridImage(form);
    const QRect current = form.CalendarGrid->CellRect(6, 1);
    EXPECT_EQ(EdgeRingPixels(unfocused, current, form.S.DateColor), 0);

    TabIntoGrid(form);
    const QImage focused = test::GridImage(form);
    EXPECT_EQ(ChangedCells(form, unfocused, focused), QList<QPoint>{QPoint(6, 1)});
    // Dashed: most of the ring, not all of it.
    const int ring =
        current.width() * current.height() -
        current.adjusted(2, 2, -2, -2).width() * current.adjusted(2, 2, -2, -2).height();
    const int drawn = EdgeRingPixels(focused, current, form.S.DateColor);
    EXPECT_GT(drawn, ring / 2);
    EXPECT_LT(drawn, ring);

    // It follows the current cell.
    Key(form.CalendarGrid, Qt::Key_Down);
    const QImage moved = test::GridImage(form);
    EXPECT_EQ(ChangedCells(form, focused, moved), (QList<QPoint>{QPoint(6, 1), QPoint(6, 2)}));
    EXPECT_EQ(moved.copy(current), unfocused.copy(current));

    // Tab on to the next control: the grid looks as it did.
    KeyToFocus(Qt::Key_Tab);
    ASSERT_FALSE(form.CalendarGrid->hasFocus());
    Key(form.CalendarGrid, Qt::Key_Up);  // back to (6, 1) without the focus
    EXPECT_EQ(test::GridImage(form), unfocused);
}

TEST(FocusOutline, AMouseUserSeesTheCalendarAsBefore) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    KeyToMonth(form, 2010, 8);
    const QImage before = test::GridImage(form);
    const QPoint point = test::DayRect(form, 17).center();
    QTest::mouseClick(form.CalendarGrid, Qt::LeftButton, {}, point);
    ASSERT_TRUE(form.CalendarGrid->hasFocus());
    EXPECT_FALSE(form.CalendarGrid->ShowsFocusOutline());
    EXPECT_EQ(test::GridImage(form), before);
    // A key pressed in the grid shows where it is.
    Key(form.CalendarGrid, Qt::Key_Down);
    EXPECT_TRUE(form.CalendarGrid->ShowsFocusOutline());
}

TEST(FocusOutline, OnTodayBothItAndTodaysFrameShowApart) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    const QImage plain = test::GridImage(form);
    TabIntoGrid(form);
    Key(form.CalendarGrid, Qt::Key_Home);
    const QImage image = test::GridImage(form);
    const QRect cell = test::DayRect(form, form.S.TodayDay);
    // Today's frame: solid, one pixel, two pixels in; untouched by the outline.
    EXPECT_TRUE(AllPixels(image, test::FrameRightEdge(cell), form.S.DateColor));
    EXPECT_TRUE(AllPixels(image, test::FrameBottomEdge(cell), form.S.DateColor));
    EXPECT_EQ(image.copy(cell.adjusted(2, 2, -2, -2)), plain.copy(cell.adjusted(2, 2, -2, -2)));
    // The outline: along the edge, where the frame alone leaves the background.
    EXPECT_EQ(EdgeRingPixels(plain, cell, form.S.DateColor), 0);
    EXPECT_GT(EdgeRingPixels(image, cell, form.S.DateColor), 100);
}

// --- Colour squares and arrows ------------------------------------------------------

TEST(ColourSquares, TabReachesEachAndSpaceOrEnterOpensItsColourDialog) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    struct Square {
        ColorShape* shape;
        TColor* field;
    };
    std::vector<Square> squares = {
        {form.BackShape, &form.S.BackColor},         {form.PeriodShape, &form.S.PeriodColor},
        {form.DangerShape, &form.S.DangerColor},     {form.DateShape, &form.S.DateColor},
        {form.SaturdayShape, &form.S.SaturdayColor}, {form.HolidayShape, &form.S.HolidayColor}};
    for (size_t k = 0; k < 5; ++k) {
        squares.push_back({form.CategoryShapes[k], &form.S.CategoryColors[k]});
    }
    const Qt::Key keys[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter};
    TabCycle(form, 2);
    form.PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
    int n = 0;
    for (const Square& square : squares) {
        SCOPED_TRACE(n);
        for (int k = 0; k < 30 && QApplication::focusWidget() != square.shape; ++k) {
            KeyToFocus(Qt::Key_Tab);
        }
        ASSERT_EQ(QApplication::focusWidget(), square.shape);
        const QColor before = square.shape->Color();
        const QColor chosen(20 + n, 120 + n, 220 - n);
        fixture.dialogs.colorPresets.clear();
        fixture.dialogs.colorAnswers = {chosen};
        KeyToFocus(keys[n % 3]);
        EXPECT_EQ(fixture.dialogs.colorPresets, QList<QColor>{before});
        EXPECT_EQ(*square.field, FromQColor(chosen));
        EXPECT_EQ(square.shape->Color(), chosen);
        ++n;
    }
    // Other keys open nothing.
    fixture.dialogs.colorPresets.clear();
    KeyToFocus(Qt::Key_A);
    KeyToFocus(Qt::Key_Down);
    EXPECT_TRUE(fixture.dialogs.colorPresets.isEmpty());
}

TEST(ColourSquares, AClickLeavesTheFocusWhereItWas) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    TabCycle(form, 2);
    form.FixOvuEdit->setFocus(Qt::TabFocusReason);
    fixture.dialogs.colorAnswers = {QColor(1, 2, 3)};
    QTest::mouseClick(form.DateShape, Qt::LeftButton);
    EXPECT_EQ(form.S.DateColor, FromQColor(QColor(1, 2, 3)));
    EXPECT_EQ(QApplication::focusWidget(), form.FixOvuEdit);
}

TEST(MonthArrows, TabReachesThemAndSpaceOrEnterStepsTheMonth) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    KeyToMonth(form, 2010, 8);
    form.PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
    KeyToFocus(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.PrevLabel);
    KeyToFocus(Qt::Key_Space);
    EXPECT_EQ(form.TitleLabel->text(), "2010/7");
    KeyToFocus(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.NextLabel);
    KeyToFocus(Qt::Key_Return);
    KeyToFocus(Qt::Key_Enter);
    EXPECT_EQ(form.TitleLabel->text(), "2010/9");
}

// --- The memo dialog's Esc --------------------------------------------------------

TEST(MemoEscape, ActsAsCancelFromEveryControl) {
    const std::string file = Section(2010, 8, 5, 1, "頭痛");
    test::FormFixture fixture;
    test::WriteBytes(fixture.MonthFile(2010, 8), file);
    TForm1& form = fixture.Start();
    KeyToMonth(form, 2010, 8);
    KeyToDay(form, 5);
    fixture.UseFaultyFiles();
    fixture.faulty.ResetCounts();
    TMemoForm& memo = *fixture.memo;
    for (int tabs = 0; tabs < 5; ++tabs) {
        SCOPED_TRACE(tabs);
        TabIntoGrid(form);
        KeyToDay(form, 5);
        Key(form.CalendarGrid, Qt::Key_Return);
        ASSERT_TRUE(memo.isVisible());
        QInputMethodEvent commit;
        commit.setCommitString(U("書きかけ"));
        QApplication::sendEvent(memo.Memo1, &commit);
        Key(memo.CategoryBox, Qt::Key_Down);  // another category chosen
        ASSERT_EQ(memo.CategoryBox->currentIndex(), 2);
        for (int k = 0; k < tabs; ++k) {
            KeyToFocus(Qt::Key_Tab);
        }
        KeyToFocus(Qt::Key_Escape);
        EXPECT_FALSE(memo.isVisible());
        EXPECT_TRUE(form.isEnabled());
        ASSERT_EQ(form.S.Memos.size(), 1u);
        EXPECT_EQ(form.S.Memos[0].Text, J("頭痛"));
        EXPECT_EQ(form.S.Memos[0].Category, 1);
    }
    EXPECT_EQ(test::ReadBytes(fixture.MonthFile(2010, 8)), file);
    EXPECT_EQ(fixture.faulty.Replacements(), 0);
}

}  // namespace
}  // namespace pimvesk
