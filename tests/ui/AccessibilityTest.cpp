// What a screen reader gets from the window, read through Qt's accessibility
// interfaces as an assistive technology reads them: the names and roles of
// the controls, the calendar as a table of named day cells, the cycle
// listing's kinds in words.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include "PageDrive.h"
#include "store/Memos.h"
#include "support/CalendarDriver.h"
#include "support/FormFixture.h"
#include "ui/ColorShape.h"
#include "ui/Contrast.h"
#include "ui/CycleListBox.h"
#include "ui/DataPage.h"
#include "ui/memo.h"

namespace pimvesk {
namespace {

using test::J;
using test::Serial;

// Builds the QString for an expected name from a UTF-8 literal, the form all the Japanese texts
// below are written in.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Null when Qt has no accessible interface for the object.
QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

QString NameOf(QObject* object) {
    QAccessibleInterface* iface = Accessible(object);
    // A missing interface reads as "(none)", which no expected name equals, so the comparison
    // fails instead of crashing.
    return iface ? iface->text(QAccessible::Name) : QString("(none)");
}

// One memo section in the month-file layout: the day's serial in brackets, then the category and
// memo keys, with CRLF line ends and the memo turned into CP932 bytes by J.
std::string Section(int year, int month, int day, int category, const char* memo) {
    return "[" + std::to_string(Serial(year, month, day)) +
           "]\r\ncategory=" + std::to_string(category) + "\r\nmemo=" + J(memo) + "\r\n";
}

// August 2010 (the 1st a Sunday) with one period start on Monday the 2nd, a
// memo on the 3rd filed under a category named 体調.
void WriteAugust(test::FormFixture& fixture) {
    // The settings hold one start (count=1, key 0 the serial of 2010/08/02) and a name stored
    // under cat2.
    test::WriteBytes(fixture.SettingsPath(),
                     "[date]\r\ncount=1\r\n0=" + std::to_string(Serial(2010, 8, 2)) +
                         "\r\n[memo]\r\ncat2=" + J("体調") + "\r\n");
    // Category 1 is the one stored as cat2, so this memo is expected to read as filed under 体調.
    test::WriteBytes(fixture.MonthFile(2010, 8), Section(2010, 8, 3, 1, "頭痛"));
}

// --- Names and roles of the controls ----------------------------------------------

struct Control {
    // The accessible name expected, as UTF-8.
    const char* name;
    // The role the interface must report.
    QAccessible::Role role;
};

TEST(ControlNames, EachControlIsNamedInJapaneseWithItsRole) {
    test::FormFixture fixture;
    WriteAugust(fixture);
    TForm1& form = fixture.Start();
    test::ShowMonth(form, 2010, 8);
    // The colour squares are kept out of this list because their names carry the current colour;
    // they are checked against the settings below.
    std::vector<std::pair<QWidget*, Control>> controls = {
        {form.PrevLabel, {"前の月", QAccessible::Button}},
        {form.NextLabel, {"次の月", QAccessible::Button}},
        {form.CalendarGrid, {"カレンダー 2010年8月", QAccessible::Table}},
        {form.YearUD, {"年", QAccessible::SpinBox}},
        {form.MonthUD, {"月", QAccessible::SpinBox}},
        {form.DateUD, {"日", QAccessible::SpinBox}},
        {form.AveEdit, {"平均周期", QAccessible::EditableText}},
        {form.AddButton, {"この日を追加", QAccessible::Button}},
        {form.DeleteButton, {"この日を削除", QAccessible::Button}},
        {form.PastBox, {"記録した生理開始日", QAccessible::List}},
        {form.FutureBox, {"最後の開始日と次からの予定日", QAccessible::List}},
        {form.CurrentBox, {"選んだ周期の日ごとの種類", QAccessible::List}},
        {form.AverageItems->button(0), {"自動計算", QAccessible::RadioButton}},
        {form.AverageItems->button(1), {"固定 : ", QAccessible::RadioButton}},
        {form.FixAveEdit, {"固定の平均周期", QAccessible::EditableText}},
        {form.FixOvuEdit, {"排卵日", QAccessible::EditableText}},
        {form.FixPeriodEdit, {"生理日数", QAccessible::EditableText}},
        {form.SaveOptionButton, {"Save 設定を保存", QAccessible::Button}},
        {form.About, {"About バージョン情報", QAccessible::Button}},
        {form.BackShape, {"背景色 #FFFFFF", QAccessible::Button}},
        {form.DateShape, {"日付の色 #000000", QAccessible::Button}},
        {form.CategoryEdits[0], {"メモの種類 1", QAccessible::EditableText}},
        {form.CategoryEdits[4], {"メモの種類 5", QAccessible::EditableText}},
        {form.DataTab->MarksCheck, {"記号を表示", QAccessible::CheckBox}},
    };
    // Each square's expected name is its purpose, a space and its colour from the settings, so a
    // changed default colour cannot break the test.
    const struct {
        ColorShape* shape;
        const char* purpose;
        TColor color;
    } shapes[] = {
        {form.PeriodShape, "生理日の色", form.S.PeriodColor},
        {form.DangerShape, "危険日の色", form.S.DangerColor},
        {form.SaturdayShape, "土曜日の色", form.S.SaturdayColor},
        {form.HolidayShape, "日曜日の色", form.S.HolidayColor},
        {form.CategoryShapes[0], "メモの種類 1の色", form.S.CategoryColors[0]},
        {form.CategoryShapes[4], "メモの種類 5の色", form.S.CategoryColors[4]},
    };
    for (const auto& [widget, expected] : controls) {
        SCOPED_TRACE(expected.name);
        QAccessibleInterface* iface = Accessible(widget);
        // ASSERT stops this control's check before a null interface is dereferenced.
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), U(expected.name));
        EXPECT_EQ(iface->role(), expected.role);
    }
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.purpose);
        // QColor::name gives lower-case "#rrggbb", so it is raised to match names such as
        // "#FFFFFF".
        const QString colour = ToQColor(shape.color).name().toUpper();
        EXPECT_EQ(NameOf(shape.shape), U(shape.purpose) + " " + colour);
        EXPECT_EQ(Accessible(shape.shape)->role(), QAccessible::Button);
    }
}

// A control of its own, not a part of one (a spin box's edit, a list's
// viewport, the tab bar standing for the pages).
bool IsControl(QWidget* widget, QWidget* window) {
    // Only widgets reached by Tab count, and only in the window being walked. The tab bar and tab
    // widget are left out because their page titles are checked separately.
    if (!(widget->focusPolicy() & Qt::TabFocus) || widget->window() != window ||
        qobject_cast<QTabBar*>(widget) != nullptr || qobject_cast<QTabWidget*>(widget) != nullptr) {
        return false;
    }
    // Climbs the parents up to the window. Anything inside a spin box, tab bar, combo box or
    // scroll area is a part, not a control. A QListWidget is itself a scroll area, so the list
    // counts but its viewport does not.
    for (QWidget* up = widget->parentWidget(); up != nullptr && up != window;
         up = up->parentWidget()) {
        if (qobject_cast<QAbstractSpinBox*>(up) != nullptr ||
            qobject_cast<QTabBar*>(up) != nullptr || qobject_cast<QComboBox*>(up) != nullptr ||
            qobject_cast<QAbstractScrollArea*>(up) != nullptr) {
            return false;
        }
    }
    return true;
}

TEST(ControlNames, EveryControlTabReachesHasAJapaneseName) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    int checked = 0;
    // The main form and the memo dialog are walked, each against its own top-level window.
    for (QWidget* window : std::initializer_list<QWidget*>{&form, fixture.memo.get()}) {
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!IsControl(widget, window)) {
                continue;
            }
            const QString name = NameOf(widget);
            SCOPED_TRACE(widget->metaObject()->className());
            // A name counts as Japanese if any character is at U+3000 or above, where CJK
            // punctuation begins. An empty name or one of ASCII only, such as "OK", fails.
            const bool japanese = std::any_of(name.begin(), name.end(),
                                              [](QChar c) { return c.unicode() >= 0x3000; });
            EXPECT_TRUE(japanese) << "'" << name.toStdString() << "'";
            ++checked;
        }
    }
    EXPECT_GE(checked, 40);  // the walk reached every page and the dialog
    // The tab bar was skipped in the walk, so each page title is only required to be non-empty.
    for (int page = 0; page < form.PageControl1->count(); ++page) {
        EXPECT_FALSE(form.PageControl1->tabText(page).isEmpty());
    }
}

TEST(ControlNames, AColourSquaresNameFollowsItsColour) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    fixture.dialogs.colorAnswers = {QColor(0x12, 0x34, 0xAB)};
    QTest::mouseClick(form.BackShape, Qt::LeftButton);
    // The name follows the picked colour at once, upper case although QColor::name is lower case.
    EXPECT_EQ(NameOf(form.BackShape), U("背景色 #1234AB"));
    fixture.dialogs.colorAnswers = {QColor(0xFE, 0xDC, 0xBA)};
    // The second pick comes through the accessibility press action, as a screen reader presses. It
    // must both rename the square and change the setting, as the click does.
    Accessible(form.CategoryShapes[2])
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(NameOf(form.CategoryShapes[2]), U("メモの種類 3の色 #FEDCBA"));
    EXPECT_EQ(form.S.CategoryColors[2], FromQColor(QColor(0xFE, 0xDC, 0xBA)));
}

TEST(ControlNames, TheMemoDialogsControls) {
    test::FormFixture fixture;
    WriteAugust(fixture);
    TForm1& form = fixture.Start();
    test::ShowMonth(form, 2010, 8);
    test::DoubleClickDay(form, 3);
    TMemoForm& memo = *fixture.memo;
    ASSERT_TRUE(memo.isVisible());
    EXPECT_EQ(NameOf(&memo), U("1行メモ"));
    // The edit's name carries the day the dialog was opened for, in yyyy/mm/dd form.
    EXPECT_EQ(NameOf(memo.Memo1), U("2010/08/03 のメモ"));
    // A list box is named by its choice here, as Qt does on Linux; what it is
    // for is its description.
    EXPECT_EQ(NameOf(memo.CategoryBox), U("体調"));
    EXPECT_EQ(Accessible(memo.CategoryBox)->text(QAccessible::Description), U("メモの種類"));
    EXPECT_EQ(NameOf(memo.OKButton), U("登録"));
    EXPECT_EQ(NameOf(memo.DeleteButton), U("削除"));
    EXPECT_EQ(NameOf(memo.CancelButton), U("取り消し"));
    // The memo's category index 1 comes from WriteAugust, so the square shows that category's
    // colour from the settings.
    const QString colour = ToQColor(form.S.CategoryColors[1]).name().toUpper();
    EXPECT_EQ(NameOf(memo.MemoShape), U("メモの種類の色 ") + colour);
    // Shows a colour, takes no press: a picture, not a button.
    EXPECT_EQ(Accessible(memo.MemoShape)->role(), QAccessible::Graphic);
    EXPECT_EQ(memo.MemoShape->focusPolicy(), Qt::NoFocus);
}

// --- The calendar as a table ----------------------------------------------------------

QAccessibleTableInterface* TableOf(TForm1& form) {
    QAccessibleInterface* grid = Accessible(form.CalendarGrid);
    // Null when the grid has no accessible interface or that interface is not a table.
    return grid ? grid->tableInterface() : nullptr;
}

QString CellName(TForm1& form, int weekRow, int col) {
    QAccessibleInterface* cell = TableOf(form)->cellAt(weekRow, col);
    // cellAt gives null outside the table, which reads as "(none)".
    return cell ? cell->text(QAccessible::Name) : QString("(none)");
}

// The table's (week, column) of a day of the month shown.
QPoint PlaceOf(TForm1& form, int day) {
    int col = -1;
    int row = -1;
    // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
    // void. On failure the point is (-1, -2).
    EXPECT_TRUE(test::CellOfDay(form, day, col, row));
    // CellOfDay counts the weekday header as grid row 0, so one is taken off for the table's week
    // row. 2010/08/01, a Sunday in grid row 1, column 6, becomes week 0, column 6.
    return {col, row - 1};
}

QString DayName(TForm1& form, int day) {
    const QPoint place = PlaceOf(form, day);
    // x is the column and y the week, while cellAt takes the row first.
    return CellName(form, place.y(), place.x());
}

TEST(CalendarTable, SixWeeksOfSevenDaysUnderTheWeekdays) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    test::ShowMonth(form, 2010, 8);
    QAccessibleTableInterface* table = TableOf(form);
    ASSERT_NE(table, nullptr);
    // Six week rows cover any month, since a month spans at most six Monday-to-Sunday weeks.
    EXPECT_EQ(table->rowCount(), 6);
    EXPECT_EQ(table->columnCount(), 7);
    const char* const weekdays[] = {"月曜日", "火曜日", "水曜日", "木曜日",
                                    "金曜日", "土曜日", "日曜日"};
    QAccessibleInterface* grid = Accessible(form.CalendarGrid);
    // 49 children: the 7 weekday headers at indices 0 to 6, then the 42 day cells.
    EXPECT_EQ(grid->childCount(), 49);
    for (int col = 0; col < 7; ++col) {
        SCOPED_TRACE(col);
        EXPECT_EQ(table->columnDescription(col), U(weekdays[col]));
        QAccessibleInterface* header = grid->child(col);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(header->text(QAccessible::Name), U(weekdays[col]));
        // Each day cell names its column's header.
        QAccessibleTableCellInterface* cell = table->cellAt(3, col)->tableCellInterface();
        ASSERT_EQ(cell->columnHeaderCells().size(), 1);
        EXPECT_EQ(cell->columnHeaderCells()[0], header);
        EXPECT_EQ(cell->columnIndex(), col);
        EXPECT_EQ(cell->rowIndex(), 3);
        EXPECT_EQ(cell->table(), grid);
    }
    // The tree holds together both ways, and by position on the screen.
    for (int index = 0; index < 49; ++index) {
        QAccessibleInterface* child = grid->child(index);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(grid->indexOfChild(child), index);
        EXPECT_EQ(child->parent(), grid);
        const QRect rect = child->rect();
        // Headers and day cells all share the 48 by 30 size.
        EXPECT_EQ(rect.size(), QSize(48, 30));
        EXPECT_EQ(grid->childAt(rect.center().x(), rect.center().y()), child);
    }
    // One past the last child and one past the last week both give null.
    EXPECT_EQ(grid->child(49), nullptr);
    EXPECT_EQ(table->cellAt(6, 0), nullptr);
}

TEST(CalendarTable, DayCellsSayDateWeekdayKindAndMemo) {
    test::FormFixture fixture;
    WriteAugust(fixture);
    TForm1& form = fixture.Start();
    test::ShowMonth(form, 2010, 8);
    // The 1st lies before the only start, so its name has no kind.
    EXPECT_EQ(DayName(form, 1), U("8月1日 日曜日"));
    EXPECT_EQ(DayName(form, 2), U("8月2日 月曜日 生理日"));
    // A memo adds ": text" and the category name in full-width brackets after the kind.
    EXPECT_EQ(DayName(form, 3), U("8月3日 火曜日 生理日 メモ: 頭痛（体調）"));
    // The projected next start: a period day of a projected cycle, said so.
    EXPECT_EQ(DayName(form, 31), U("8月31日 火曜日 生理予定日"));
    // A day the cycle gives no kind to says only its date and weekday.
    EXPECT_EQ(DayName(form, 21), U("8月21日 土曜日"));
    // Blank cells before the 1st and after the 31st hold nothing to say.
    EXPECT_EQ(CellName(form, 0, 0), "");
    EXPECT_EQ(CellName(form, 5, 6), "");
    // Danger days and the ovulation day, wherever the cycle puts them.
    int ovulation = 0;
    int danger = 0;
    // Kinds come from KindOfDate with the form's own starts, average and cycle, so the check holds
    // wherever those place the ovulation and danger days.
    for (int day = 1; day <= 31; ++day) {
        const TDayKind kind = KindOfDate(EncodeDate(2010, 8, day), form.S.Periods,
                                         form.S.AverageDays, form.S.Cycle());
        const QString name = DayName(form, day);
        if (kind == dkOvulation) {
            ++ovulation;
            EXPECT_TRUE(name.endsWith(U(" 排卵日"))) << name.toStdString();
        } else if (kind == dkDanger) {
            ++danger;
            EXPECT_TRUE(name.endsWith(U(" 危険日"))) << name.toStdString();
        }
    }
    // One cycle spans this month, so exactly one ovulation day is expected.
    EXPECT_EQ(ovulation, 1);
    EXPECT_GT(danger, 0);
}

TEST(CalendarTable, AMemoWithoutTextAndACategoryAboveFour) {
    test::FormFixture fixture;
    // Day 9 has category 3 and no text. Day 10 has category 9, above the top index 4.
    test::WriteBytes(fixture.MonthFile(2010, 8),
                     Section(2010, 8, 9, 3, "") + Section(2010, 8, 10, 9, "手書き"));
    TForm1& form = fixture.Start();
    test::ShowMonth(form, 2010, 8);
    // With no text, ": text" is dropped. With no name stored, a category reads as メモ and its index
    // plus one, so 3 becomes メモ4.
    EXPECT_EQ(DayName(form, 9), U("8月9日 月曜日 メモ（メモ4）"));
    // Painted in the first category's colour, and named by the first category.
    EXPECT_EQ(DayName(form, 10), U("8月10日 火曜日 メモ: 手書き（メモ1）"));
}

TEST(CalendarTable, TodayIsSaidAndNamesFollowTheMonthShown) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    // The form opens on the current month, so today's cell and the grid's name follow the real
    // date.
    const QDate today = QDate::currentDate();
    const char* const weekdays[] = {"月曜日", "火曜日", "水曜日", "木曜日",
                                    "金曜日", "土曜日", "日曜日"};
    // Qt's dayOfWeek runs Monday 1 to Sunday 7, so minus one indexes the Monday-first list.
    EXPECT_EQ(DayName(form, today.day()), QString("%1月%2日 %3 今日")
                                              .arg(today.month())
                                              .arg(today.day())
                                              .arg(U(weekdays[today.dayOfWeek() - 1])));
    EXPECT_EQ(NameOf(form.CalendarGrid),
              QString("カレンダー %1年%2月").arg(today.year()).arg(today.month()));
    // The same table, read again after the month moved on.
    test::ShowMonth(form, 2010, 9);
    EXPECT_EQ(NameOf(form.CalendarGrid), U("カレンダー 2010年9月"));
    EXPECT_EQ(DayName(form, 1), U("9月1日 水曜日"));
    // A memo just registered is in the name at once.
    PutMemo(form.S, EncodeDate(2010, 9, 1), 0, J("薬"));
    EXPECT_EQ(DayName(form, 1), U("9月1日 水曜日 メモ: 薬（メモ1）"));
}

TEST(CalendarTable, TheCurrentCellIsSelectedAndFocusedWithTheGrid) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    test::ShowMonth(form, 2010, 8);
    QAccessibleInterface* grid = Accessible(form.CalendarGrid);
    QAccessibleTableInterface* table = grid->tableInterface();
    // Focus goes elsewhere first, so the current cell is selected but neither focused nor the
    // grid's focus child.
    form.PageControl1->tabBar()->setFocus();
    // The top-left cell, a blank before the 1st, is current before the grid takes the focus.
    QAccessibleInterface* current = table->cellAt(0, 0);
    EXPECT_TRUE(current->state().selected);
    EXPECT_FALSE(current->state().focused);
    EXPECT_EQ(grid->focusChild(), nullptr);
    ASSERT_EQ(table->selectedCells(), QList<QAccessibleInterface*>{current});

    // Tab into the grid makes the 1st current (a Sunday: week 1, last column).
    form.CalendarGrid->setFocus(Qt::TabFocusReason);
    QAccessibleInterface* first = table->cellAt(0, 6);
    EXPECT_FALSE(current->state().selected);
    EXPECT_TRUE(first->state().selected);
    EXPECT_TRUE(first->state().focused);
    // Down moves one week in the same column, from the 1st to the 8th.
    QTest::keyClick(form.CalendarGrid, Qt::Key_Down);
    QAccessibleInterface* below = table->cellAt(1, 6);
    EXPECT_FALSE(first->state().selected);
    EXPECT_TRUE(below->state().selected);
    EXPECT_TRUE(below->state().focused);
    EXPECT_TRUE(below->state().focusable);
    EXPECT_EQ(grid->focusChild(), below);
    EXPECT_EQ(below->text(QAccessible::Name), U("8月8日 日曜日"));
    EXPECT_FALSE(grid->child(0)->state().focusable);  // a header is no stop
}

TEST(CalendarTable, PressingACellOpensItsMemoAsEnterDoes) {
    test::FormFixture fixture;
    WriteAugust(fixture);
    TForm1& form = fixture.Start();
    test::ShowMonth(form, 2010, 8);
    // The 3rd holds WriteAugust's memo, so the dialog must show 頭痛.
    const QPoint place = PlaceOf(form, 3);
    QAccessibleInterface* cell = TableOf(form)->cellAt(place.y(), place.x());
    QAccessibleActionInterface* actions = cell->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Pending events are handled so the dialog's showing is settled before it is checked.
    QApplication::processEvents();
    ASSERT_TRUE(fixture.memo->isVisible());
    EXPECT_EQ(fixture.memo->Label1->text(), "2010/08/03");
    EXPECT_EQ(fixture.memo->Memo1->toPlainText(), U("頭痛"));
    // The press also makes the pressed cell current, as moving there would.
    EXPECT_EQ(form.CalendarGrid->CurrentCol(), place.x());
    // Closing the dialog first lets the blank-cell press below be seen to open nothing.
    fixture.memo->CancelButtonClick();
    // A blank cell's press opens nothing.
    TableOf(form)->cellAt(0, 0)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(fixture.memo->isVisible());
}

// --- The Details page's cycle listing ----------------------------------------------------

TEST(CycleListing, EachLineSaysItsKindInWords) {
    test::FormFixture fixture;
    WriteAugust(fixture);
    TForm1& form = fixture.Start();
    test::ShowPage(form, 1);
    test::ClickLine(form.FutureBox, 0);  // the cycle from 2010/08/02
    // A whole cycle is listed, long enough for every kind to appear.
    ASSERT_GT(form.CurrentBox->count(), 20);
    QAccessibleInterface* list = Accessible(form.CurrentBox);
    ASSERT_NE(list, nullptr);
    QStringList said;
    // Names are read from the list's accessible children, as a screen reader gets them, not from
    // the items.
    for (int i = 0; i < list->childCount(); ++i) {
        said << list->child(i)->text(QAccessible::Name);
    }
    ASSERT_EQ(said.size(), form.CurrentBox->count());
    // Each says what the line shows: its date, and the kind of its mark.
    int kinds[4] = {};
    for (int i = 0; i < said.size(); ++i) {
        SCOPED_TRACE(i);
        const QString shown = form.CurrentBox->item(i)->text();
        // The first ten characters are the yyyy/mm/dd date.
        const QString date = shown.left(10);
        EXPECT_TRUE(said[i].startsWith(date)) << said[i].toStdString();
        // Each mark maps to its spoken kind: ☆ to 生理日, × to 危険日, ！ to 排卵日. A line with no mark
        // says only its date.
        if (shown.contains(U("☆"))) {
            ++kinds[dkPeriod];
            EXPECT_EQ(said[i], date + U(" 生理日"));
        } else if (shown.contains(U("×"))) {
            ++kinds[dkDanger];
            EXPECT_EQ(said[i], date + U(" 危険日"));
        } else if (shown.contains(U("！"))) {
            ++kinds[dkOvulation];
            EXPECT_EQ(said[i], date + U(" 排卵日"));
        } else {
            ++kinds[dkNormal];
            EXPECT_EQ(said[i], date);
        }
    }
    EXPECT_EQ(said[0], U("2010/08/02 生理日"));
    EXPECT_EQ(kinds[dkOvulation], 1);
    EXPECT_GT(kinds[dkDanger], 0);
    EXPECT_GT(kinds[dkPeriod], 0);
    EXPECT_GT(kinds[dkNormal], 0);
    // What the line shows is as it was: date and the 12-byte mark.
    EXPECT_EQ(form.CurrentBox->item(0)->text(), U("2010/08/02  ☆        "));
}

// --- Contrast -------------------------------------------------------------------------

TEST(Contrast, RatiosAsWcagDefinesThem) {
    // Expected ratios are rounded to two places, hence the 0.01 tolerance. The ratio is (lighter +
    // 0.05) / (darker + 0.05): black on white gives 1.05 / 0.05 = 21.
    const struct {
        TColor text;
        TColor background;
        double ratio;
    } cases[] = {
        {0x000000, 0xFFFFFF, 21.0},   // the most there is
        {0xFFFFFF, 0xFFFFFF, 1.0},    // none
        {0x767676, 0xFFFFFF, 4.54},   // the grey that just passes AA
        {0x0000FF, 0xFFFFFF, 4.00},   // pure red (TColor is BGR)
        {0xFF0000, 0xFFFFFF, 8.59},   // pure blue
        {0x00FF00, 0x000000, 15.30},  // pure green on black
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(ContrastRatio(c.text, c.background), c.ratio, 0.01);
        // Swapping text and background must give the same ratio, since the lighter luminance
        // always goes on top.
        EXPECT_NEAR(ContrastRatio(c.background, c.text), c.ratio, 0.01);
    }
    // White and black are the ends of the luminance scale, 1 and 0.
    EXPECT_NEAR(RelativeLuminance(0xFFFFFF), 1.0, 1e-9);
    EXPECT_NEAR(RelativeLuminance(0x000000), 0.0, 1e-9);
}

}  // namespace
}  // namespace pimvesk
