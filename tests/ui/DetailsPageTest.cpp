// The Details page driven as she uses it: recording and deleting starts, the
// projected starts, the listing of one cycle and the typed average.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "PageDrive.h"
#include "ui/CycleListBox.h"
#include "ui/UiText.h"

namespace pimvesk {
namespace {

using test::ClickLine;
using test::Lines;
using test::Retype;
using test::SelectedLine;

// 1998-06-03, 1998-07-01, 1998-07-29: two cycles of 28 days.
constexpr const char* kJune3 = "0=35949";
// Each start is a line of the [date] section whose key is its position, so kJune3, kJuly1 and
// kJuly29 must be passed to WriteStarts in this order; each serial is 28 more than the one before.
constexpr const char* kJuly1 = "1=35977";
constexpr const char* kJuly29 = "2=36005";

// Converts the UTF-8 literals, such as the marks of kJulyCycle, so that their non-ASCII characters
// compare equal to the list texts.
QString Utf(const char* text) {
    return QString::fromUtf8(text);
}

// Starts written to the settings file, the average computed (28 unless given).
void WriteStarts(const test::FormFixture& fixture, std::initializer_list<const char*> starts,
                 const char* average = "averageday=28") {
    // setaverage=0 makes the average follow the starts; tests that need it fixed patch this line
    // to setaverage=1 after writing.
    std::initializer_list<std::string_view> head = {"[option]", "setaverage=0", average, "[date]"};
    std::vector<std::string> lines(head.begin(), head.end());
    // count must equal the number of start lines, e.g. count=2 for {kJune3, kJuly1}.
    lines.push_back("count=" + std::to_string(starts.size()));
    lines.insert(lines.end(), starts.begin(), starts.end());
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    // Replaces the whole settings file, so it must run before the fixture's Start reads it.
    test::WriteBytes(fixture.SettingsPath(), text);
}

// Page 1 of the tab widget is the Details page these tests drive; settings must already be
// written, since Start loads them.
TForm1& StartOnDetails(test::FormFixture& fixture) {
    TForm1& form = fixture.Start();
    test::ShowPage(form, 1);
    return form;
}

// Year goes first so that the month and day are judged against it; the day may exceed the month's
// length (31 in February), which Add clamps.
void EnterDate(TForm1& form, int year, int month, int day) {
    Retype(form.YearUD, QString::number(year));
    Retype(form.MonthUD, QString::number(month));
    Retype(form.DateUD, QString::number(day));
}

// The handlers run inside the click, so the lists and fields can be checked right after it
// returns.
void ClickAdd(TForm1& form) {
    QTest::mouseClick(form.AddButton, Qt::LeftButton);
}
void ClickDelete(TForm1& form) {
    QTest::mouseClick(form.DeleteButton, Qt::LeftButton);
}

// --- Adding ---------------------------------------------------------------

struct AddCase {
    int year;
    int month;
    int day;
    // added is the date as the Past list prints it; dayUsed is the clamped day, which the day spin
    // field must show afterwards.
    const char* added;
    int dayUsed;
};

class AddClamping : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddClamping, AppendsAnExistingDayAndTheSpinFieldsShowIt) {
    const AddCase& c = GetParam();
    test::FormFixture fixture;
    TForm1& form = StartOnDetails(fixture);
    EnterDate(form, c.year, c.month, c.day);
    // One yes answer is queued in case the date lies ahead of the real today; a past date asks
    // nothing and leaves it unused.
    fixture.dialogs.yesAnswers = {true};  // a day still to come is asked about first
    ClickAdd(form);
    // Compared with the clamped day, so a typed 2100/02/29 is judged as 2100/02/28.
    const bool ahead = EncodeDate(c.year, c.month, c.dayUsed) > Today();
    EXPECT_EQ(fixture.dialogs.questions.size(), ahead ? 1 : 0);
    EXPECT_EQ(Lines(form.PastBox), QStringList{c.added});
    EXPECT_EQ(form.DateUD->value(), c.dayUsed);
    EXPECT_EQ(form.DateUD->text(), QString::number(c.dayUsed));
    EXPECT_EQ(form.MonthUD->text(), QString::number(c.month));
    EXPECT_EQ(form.YearUD->text(), QString::number(c.year));
    // Adding selects nothing in the Past list, so no cycle is listed by it.
    EXPECT_EQ(SelectedLine(form.PastBox), -1);
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty());
}

// Each case types a day the month may lack and expects the last day that exists; the last two keep
// a day that already exists.
INSTANTIATE_TEST_SUITE_P(
    Details, AddClamping,
    ::testing::Values(AddCase{2000, 2, 31, "2000/02/29", 29},  // divisible by 400: leap
                      AddCase{1900, 2, 29, "1900/02/28", 28},  // by 100: not leap
                      AddCase{2004, 2, 30, "2004/02/29", 29},  // by 4: leap
                      AddCase{2100, 2, 29, "2100/02/28", 28},  // by 100: not leap
                      AddCase{2001, 4, 31, "2001/04/30", 30},  // a 30-day month
                      AddCase{2001, 11, 31, "2001/11/30", 30},
                      AddCase{2001, 1, 31, "2001/01/31", 31},  // a 31-day month keeps the day
                      AddCase{2001, 2, 28, "2001/02/28", 28}));

TEST(DetailsAdd, TheFirstStartProjectsTwentyStartsTwentyEightDaysApart) {
    test::FormFixture fixture;
    TForm1& form = StartOnDetails(fixture);
    EnterDate(form, 1998, 7, 1);
    ClickAdd(form);
    EXPECT_EQ(Lines(form.PastBox), QStringList{"1998/07/01"});
    // With a single start there is no gap to average, so the default of 28 is shown.
    EXPECT_EQ(form.S.AverageDays, 28);
    EXPECT_EQ(form.AveEdit->text(), "28");
    // Item k is the start plus 28 × k days, so item 0 is the start itself and item 1 is 07/01 + 28
    // = 07/29.
    ASSERT_EQ(form.FutureBox->count(), 20);
    EXPECT_EQ(form.FutureBox->item(0)->text(), "1998/07/01");
    EXPECT_EQ(form.FutureBox->item(1)->text(), "1998/07/29");
    EXPECT_EQ(form.FutureBox->item(19)->text(), "1999/12/15");  // 19 × 28 days on
}

TEST(DetailsAdd, ADuplicateIsListedTwiceAndItsGapOfZeroLowersTheAverage) {
    test::FormFixture fixture;
    WriteStarts(fixture, {kJune3, kJuly1});
    TForm1& form = StartOnDetails(fixture);
    EnterDate(form, 1998, 7, 1);
    // She is asked first, and may still add it.
    fixture.dialogs.yesAnswers = {true};
    ClickAdd(form);
    ASSERT_EQ(fixture.dialogs.questions.size(), 1);
    EXPECT_TRUE(fixture.dialogs.questions[0].startsWith(
        QString::fromUtf8("1998/07/01 は、もう生理開始日として記録されています。")));
    EXPECT_EQ(Lines(form.PastBox), (QStringList{"1998/06/03", "1998/07/01", "1998/07/01"}));
    EXPECT_EQ(form.S.AverageDays, 14);  // gaps 28 and 0
    EXPECT_EQ(form.AveEdit->text(), "14");
    // Item 1 is the last start plus the new average: 07/01 + 14 = 07/15.
    EXPECT_EQ(form.FutureBox->item(1)->text(), "1998/07/15");
}

TEST(DetailsAdd, AnEarlierStartIsListedInDateOrder) {
    test::FormFixture fixture;
    WriteStarts(fixture, {kJune3, kJuly1});
    TForm1& form = StartOnDetails(fixture);
    EnterDate(form, 1998, 5, 6);
    ClickAdd(form);
    // 05/06 to 06/03 is also 28 days, so both gaps are 28 and the average stays at 28.
    EXPECT_EQ(Lines(form.PastBox), (QStringList{"1998/05/06", "1998/06/03", "1998/07/01"}));
    EXPECT_EQ(form.S.AverageDays, 28);
}

// --- Deleting -------------------------------------------------------------

TEST(DetailsDelete, LineZeroOfThreeKeepsLineZeroSelectedWithoutListingIt) {
    test::FormFixture fixture;
    WriteStarts(fixture, {kJune3, kJuly1, kJuly29});
    TForm1& form = StartOnDetails(fixture);
    ClickLine(form.PastBox, 0);
    ASSERT_EQ(form.CurrentBox->count(), 29);
    ClickDelete(form);
    EXPECT_EQ(Lines(form.PastBox), (QStringList{"1998/07/01", "1998/07/29"}));
    EXPECT_EQ(SelectedLine(form.PastBox), 0);
    // The re-selection is not hers: the deleted cycle is still listed.
    ASSERT_EQ(form.CurrentBox->count(), 29);
    EXPECT_TRUE(form.CurrentBox->item(0)->text().startsWith("1998/06/03"));
    // Only the gap 07/01 to 07/29 is left, so the average is still 28.
    EXPECT_EQ(form.AveEdit->text(), "28");
    // Projections start from the last recorded start, now 07/29.
    EXPECT_EQ(form.FutureBox->item(0)->text(), "1998/07/29");

    ClickDelete(form);  // the new line 0
    EXPECT_EQ(Lines(form.PastBox), QStringList{"1998/07/29"});
    EXPECT_EQ(SelectedLine(form.PastBox), 0);
}

TEST(DetailsDelete, TheLastLineLeavesNoLineSelected) {
    test::FormFixture fixture;
    WriteStarts(fixture, {kJune3, kJuly1, kJuly29});
    TForm1& form = StartOnDetails(fixture);
    ClickLine(form.PastBox, 2);
    ClickDelete(form);
    EXPECT_EQ(Lines(form.PastBox), (QStringList{"1998/06/03", "1998/07/01"}));
    EXPECT_EQ(SelectedLine(form.PastBox), -1);
    // The projections start again from the new last start, 07/01.
    EXPECT_EQ(form.FutureBox->item(0)->text(), "1998/07/01");

    // With no selection the delete button is a no-op.
    ClickDelete(form);  // nothing selected: nothing happens
    EXPECT_EQ(form.PastBox->count(), 2);
}

TEST(DetailsDelete, TheOnlyStartEmptiesBothListsButKeepsTheListing) {
    test::FormFixture fixture;
    WriteStarts(fixture, {kJune3}, "averageday=30");
    TForm1& form = StartOnDetails(fixture);
    ClickLine(form.PastBox, 0);
    // The stored average gives 30 + 1 = 31 lines, since both ends of the cycle are listed.
    ASSERT_EQ(form.CurrentBox->count(), 31);  // the stored average, 30 days
    ClickDelete(form);
    EXPECT_EQ(form.PastBox->count(), 0);
    EXPECT_EQ(form.FutureBox->count(), 0);
    // With no starts left the average falls back to 28, although the file held 30.
    EXPECT_EQ(form.AveEdit->text(), "28");
    EXPECT_EQ(form.S.AverageDays, 28);
    EXPECT_EQ(form.CurrentBox->count(), 31);
}

// --- The listing of one cycle ----------------------------------------------

struct KindRun {
    // Runs are inclusive at both ends; mark is the text appended after the date and kind the
    // colour class of those days.
    int firstDay;  // of July 1998
    int lastDay;
    const char* mark;
    TDayKind kind;
};

// Ovulation day 14, 6 period days, a cycle of 28 from 1998-07-01.
constexpr KindRun kJulyCycle[] = {
    {1, 6, "  ☆        ", dkPeriod},   {7, 9, "            ", dkNormal},
    {10, 13, "    ×      ", dkDanger}, {14, 14, "      ！    ", dkOvulation},
    {15, 19, "    ×      ", dkDanger}, {20, 28, "            ", dkNormal},
    {29, 29, "  ☆        ", dkPeriod},
};

// Expands each run day by day into a zero-padded date plus its mark, e.g. run {10, 13} gives
// 1998/07/10 to 1998/07/13 with the × mark; 29 lines in all, for the 1st through the 29th.
QStringList ExpectedJulyCycle() {
    QStringList lines;
    for (const KindRun& run : kJulyCycle) {
        for (int day = run.firstDay; day <= run.lastDay; ++day) {
            lines << QString("1998/07/%1").arg(day, 2, 10, QChar('0')) + Utf(run.mark);
        }
    }
    return lines;
}

TDayKind ExpectedJulyKind(int line) {
    for (const KindRun& run : kJulyCycle) {
        if (line + 1 >= run.firstDay && line + 1 <= run.lastDay) {
            return run.kind;
        }
    }
    return dkNormal;
}

TEST(DetailsListing, TheLastStartListsTwentyNineDaysWithTheirMarks) {
    test::FormFixture fixture;
    WriteStarts(fixture, {kJune3, kJuly1});
    TForm1& form = StartOnDetails(fixture);
    ClickLine(form.PastBox, 1);
    EXPECT_EQ(Lines(form.CurrentBox), ExpectedJulyCycle());
    // Line 0 of the projected starts is the same cycle.
    ClickLine(form.FutureBox, 0);
    EXPECT_EQ(Lines(form.CurrentBox), ExpectedJulyCycle());
    ClickLine(form.FutureBox, 1);
    ASSERT_EQ(form.CurrentBox->count(), 29);
    EXPECT_TRUE(form.CurrentBox->item(0)->text().startsWith("1998/07/29"));
    // A cycle between two recorded starts has its own length.
    ClickLine(form.PastBox, 0);
    ASSERT_EQ(form.CurrentBox->count(), 29);
    EXPECT_TRUE(form.CurrentBox->item(28)->text().startsWith("1998/07/01"));
}

// Each line's band is as wide as its text and has the colour of its kind; the
// rest of the line stays the list's own background, also for the selected line.
TEST(DetailsListing, EachLineIsABandOfItsKindsColourAsWideAsItsText) {
    test::FormFixture fixture;
    WriteStarts(fixture, {kJune3, kJuly1});
    // Reads back what WriteStarts wrote and appends a [color] section to it.
    std::string ini = test::ReadBytes(fixture.SettingsPath());
    // Ordinary days pale yellow, so that their band shows; dates pure blue.
    ini += "[color]\r\nback=12648447\r\ndate=16711680\r\n";
    test::WriteBytes(fixture.SettingsPath(), ini);
    TForm1& form = StartOnDetails(fixture);
    ClickLine(form.PastBox, 1);
    CycleListBox* box = form.CurrentBox;
    ClickLine(box, 13);  // the ovulation day, selected and focused
    ASSERT_EQ(SelectedLine(box), 13);
    ASSERT_EQ(box->count(), 29);

    const QColor base = box->palette().color(QPalette::Base);
    // Indexed directly by the TDayKind that ExpectedJulyKind returns, so its four entries must
    // stay in the order of that enum's values.
    const QColor kindColour[] = {ToQColor(form.S.DangerColor), ToQColor(form.S.PeriodColor),
                                 ToQColor(form.S.DangerColor), QColor(0xFF, 0xFF, 0xC0)};
    const QColor dateColour(0, 0, 0xFF);
    // For each line, measures its text width with the list's font and checks the band's colour
    // against it at the line's vertical middle.
    const auto checkLines = [&](bool bandEndsInView) {
        for (int line = 0; line < box->count(); ++line) {
            SCOPED_TRACE(line);
            // grab only captures the viewport, so each line is scrolled into view before the image
            // is taken.
            box->scrollToItem(box->item(line));
            const QImage image = box->viewport()->grab().toImage();
            const QRect rect = box->visualItemRect(box->item(line));
            const int width = box->fontMetrics().horizontalAdvance(box->item(line)->text());
            const int y = rect.center().y();
            const QColor kind = kindColour[ExpectedJulyKind(line)];
            if (bandEndsInView) {
                // Pixels width − 1 and width − 3 must be the kind's colour and width and width + 2
                // the base colour, so the band ends exactly where the text ends.
                ASSERT_LT(rect.left() + width + 2, image.width());
                // The last pixels of the band lie in the mark's trailing blanks.
                EXPECT_EQ(image.pixelColor(rect.left() + width - 1, y), kind);
                EXPECT_EQ(image.pixelColor(rect.left() + width - 3, y), kind);
                EXPECT_EQ(image.pixelColor(rect.left() + width, y), base);
                EXPECT_EQ(image.pixelColor(rect.left() + width + 2, y), base);
            } else {
                // Here the text runs past the viewport, so only the last visible pixel can be
                // checked, and it must still be the kind's colour.
                ASSERT_GT(rect.left() + width, image.width());
                EXPECT_EQ(image.pixelColor(image.width() - 1, y), kind);
            }
            bool dateDrawn = false;
            // Searches the text's rectangle for a single pure-blue pixel, which shows that the
            // date was drawn in the date colour; both loops stop at the first hit.
            for (int x = rect.left(); x < rect.left() + width && !dateDrawn; ++x) {
                for (int row = rect.top(); row <= rect.bottom() && !dateDrawn; ++row) {
                    dateDrawn = image.valid(x, row) && image.pixelColor(x, row) == dateColour;
                }
            }
            EXPECT_TRUE(dateDrawn);
        }
    };
    // At the designed width a line's trailing blanks run past the right edge.
    checkLines(false);
    // Widened, the end of each band shows.
    box->resize(box->width() + 60, box->height());
    checkLines(true);
}

// --- The typed average -------------------------------------------------------

TEST(DetailsAverage, AnEmptiedFieldBecomesZeroAndRepeatsTheLastStart) {
    test::FormFixture fixture;
    WriteStarts(fixture, {kJune3, kJuly1});
    TForm1& form = StartOnDetails(fixture);
    // The emptied field is rewritten as "0" and the average is taken as zero days.
    test::Empty(form.AveEdit);
    EXPECT_EQ(form.AveEdit->text(), "0");
    EXPECT_EQ(form.S.AverageDays, 0);
    ASSERT_EQ(form.FutureBox->count(), 20);
    for (int k = 0; k < 20; ++k) {
        // With an average of 0, start + 0 × k is 07/01 for every one of the 20 items.
        EXPECT_EQ(form.FutureBox->item(k)->text(), "1998/07/01");
    }
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty());
}

TEST(DetailsAverage, MinusSevenProjectsBackwardsAndListsNoCycle) {
    test::FormFixture fixture;
    WriteStarts(fixture, {kJune3, kJuly1});
    TForm1& form = StartOnDetails(fixture);
    Retype(form.AveEdit, "-7");
    // The lone minus sign on the way is no number.
    EXPECT_EQ(fixture.dialogs.errors, QStringList{"'-' は整数ではありません."});
    EXPECT_EQ(form.S.AverageDays, -7);
    ASSERT_EQ(form.FutureBox->count(), 20);
    EXPECT_EQ(form.FutureBox->item(0)->text(), "1998/07/01");
    // Each item steps back 7 days: 07/01, 06/24, 06/17.
    EXPECT_EQ(form.FutureBox->item(1)->text(), "1998/06/24");
    EXPECT_EQ(form.FutureBox->item(2)->text(), "1998/06/17");
    ClickLine(form.PastBox, 0);
    ASSERT_EQ(form.CurrentBox->count(), 29);
    ClickLine(form.FutureBox, 2);
    // A cycle ending before it starts lists no lines.
    EXPECT_EQ(form.CurrentBox->count(), 0);
    ClickLine(form.PastBox, 1);  // the last start: a cycle of -7 days
    EXPECT_EQ(form.CurrentBox->count(), 0);
}

TEST(DetailsAverage, TextThatIsNoIntegerIsReportedAndChangesNothing) {
    test::FormFixture fixture;
    WriteStarts(fixture, {kJune3, kJuly1});
    TForm1& form = StartOnDetails(fixture);
    Retype(form.AveEdit, "2");
    ASSERT_EQ(form.S.AverageDays, 2);
    ClickLine(form.PastBox, 0);
    ASSERT_EQ(form.CurrentBox->count(), 29);
    QTest::keyClicks(form.AveEdit, "x");
    // The typed text stays as it is, but the average, the projections (07/01 + 2 = 07/03) and the
    // listing keep the value 2.
    EXPECT_EQ(fixture.dialogs.errors, QStringList{"'2x' は整数ではありません."});
    EXPECT_EQ(form.AveEdit->text(), "2x");
    EXPECT_EQ(form.S.AverageDays, 2);
    EXPECT_EQ(form.FutureBox->item(1)->text(), "1998/07/03");
    EXPECT_EQ(form.CurrentBox->count(), 29);
}

TEST(DetailsAverage, AHugeAverageListsAtMostTenThousandDays) {
    test::FormFixture fixture;
    WriteStarts(fixture, {kJune3, kJuly1});
    TForm1& form = StartOnDetails(fixture);
    Retype(form.AveEdit, "2000000000");
    ASSERT_EQ(form.S.AverageDays, 2000000000);
    ASSERT_EQ(form.FutureBox->count(), 20);
    ClickLine(form.PastBox, 1);  // would be two thousand million lines
    // The listing stops at 10001 lines instead of the 2000000001 that the average would give; the
    // projections still number 20 and no error is reported.
    ASSERT_EQ(form.CurrentBox->count(), 10001);
    EXPECT_TRUE(form.CurrentBox->item(0)->text().startsWith("1998/07/01"));
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty());
}

TEST(DetailsAverage, AChangeOfTheListRecomputesTheTypedAverage) {
    test::FormFixture fixture;
    WriteStarts(fixture, {kJune3, kJuly1});
    TForm1& form = StartOnDetails(fixture);
    Retype(form.AveEdit, "35");
    ASSERT_EQ(form.S.AverageDays, 35);
    EnterDate(form, 1998, 7, 31);
    ClickAdd(form);
    // Gaps 06/03 to 07/01 (28) and 07/01 to 07/31 (30) give (28 + 30) / 2 = 29, replacing the
    // typed 35.
    EXPECT_EQ(form.S.AverageDays, 29);  // gaps 28 and 30
    EXPECT_EQ(form.AveEdit->text(), "29");
}

TEST(DetailsAverage, WhileFixedAChangeOfTheFieldChangesNothing) {
    test::FormFixture fixture;
    WriteStarts(fixture, {kJune3, kJuly1}, "averageday=30");
    std::string ini = test::ReadBytes(fixture.SettingsPath());
    // 12 is the length of "setaverage=0", so exactly that text is replaced.
    ini.replace(ini.find("setaverage=0"), 12, "setaverage=1");
    test::WriteBytes(fixture.SettingsPath(), ini);
    TForm1& form = StartOnDetails(fixture);
    ASSERT_FALSE(form.AveEdit->isEnabled());
    // setText from code still changes the text, but the fixed average of 30 stands: item 1 is
    // 07/01 + 30 = 07/31.
    form.AveEdit->setText("40");
    EXPECT_EQ(form.S.AverageDays, 30);
    EXPECT_EQ(form.FutureBox->item(1)->text(), "1998/07/31");
    // Adding keeps the fixed average too.
    EnterDate(form, 1998, 7, 29);
    ClickAdd(form);
    EXPECT_EQ(form.S.AverageDays, 30);
    // After 07/29 is added, item 1 is 07/29 + 30 = 08/28.
    EXPECT_EQ(form.FutureBox->item(1)->text(), "1998/08/28");
}

// --- Whose selection ---------------------------------------------------------

TEST(DetailsSelection, OnlyHerSelectionListsACycle) {
    test::FormFixture fixture;
    WriteStarts(fixture, {kJune3, kJuly1, kJuly29});
    TForm1& form = StartOnDetails(fixture);
    for (const QListWidget* list :
         {form.PastBox, form.FutureBox, static_cast<QListWidget*>(form.CurrentBox)}) {
        EXPECT_EQ(SelectedLine(list), -1);
    }
    EXPECT_EQ(form.CurrentBox->count(), 0);

    // Focus alone makes a current line but selects nothing.
    QApplication::setActiveWindow(&form);
    form.PastBox->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(form.PastBox->hasFocus());
    EXPECT_EQ(SelectedLine(form.PastBox), -1);
    EXPECT_EQ(form.CurrentBox->count(), 0);

    // A line chosen with the keyboard is listed.
    QTest::keyClick(form.PastBox, Qt::Key_Down);
    const int chosen = SelectedLine(form.PastBox);
    ASSERT_GE(chosen, 0);
    ASSERT_GT(form.CurrentBox->count(), 0);
    EXPECT_TRUE(form.CurrentBox->item(0)->text().startsWith(form.PastBox->item(chosen)->text()));
}

TEST(DetailsSelection, RefillingTheListsFromCodeListsNothing) {
    test::FormFixture fixture;
    WriteStarts(fixture, {kJune3, kJuly1});
    std::string ini = test::ReadBytes(fixture.SettingsPath());
    // setaverage=1 means Add only refills both lists and recomputes nothing, so any change to the
    // listing would come from the refill itself.
    ini.replace(ini.find("setaverage=0"), 12, "setaverage=1");
    test::WriteBytes(fixture.SettingsPath(), ini);
    TForm1& form = StartOnDetails(fixture);
    ClickLine(form.FutureBox, 1);
    ASSERT_TRUE(form.CurrentBox->item(0)->text().startsWith("1998/07/29"));
    EnterDate(form, 1998, 5, 6);
    ClickAdd(form);  // refills both lists; the average is fixed, so nothing else
    EXPECT_EQ(SelectedLine(form.PastBox), -1);
    EXPECT_EQ(SelectedLine(form.FutureBox), -1);
    ASSERT_EQ(form.CurrentBox->count(), 29);
    EXPECT_TRUE(form.CurrentBox->item(0)->text().startsWith("1998/07/29"));
}

}  // namespace
}  // namespace pimvesk
