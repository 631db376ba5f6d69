// The statistics page driven as she uses it: the figures, what it says when
// starts are missing, the chart on its pixels, and the sheet for her doctor
// saved as PDF and printed, read back with poppler-utils.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QButtonGroup>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "PageDrive.h"
#include "platform/DateTime.h"
#include "support/PdfReader.h"
#include "ui/ColorShape.h"
#include "ui/CycleChartView.h"
#include "ui/StatsPage.h"
#include "ui/UiText.h"

namespace pimvesk {
namespace {

constexpr int kStatsPage = 4;
const QColor kMeanColor(0xC8, 0x10, 0x28);

QString Utf(const char* text) {
    return QString::fromUtf8(text);
}

// Starts written to the settings file as days before today, the average stored.
void WriteStartsBeforeToday(const test::FormFixture& fixture, std::vector<int> daysBefore,
                            int average = 28) {
    std::string text = "[option]\r\nsetaverage=0\r\naverageday=" + std::to_string(average) +
                       "\r\n[date]\r\ncount=" + std::to_string(daysBefore.size()) + "\r\n";
    const int64_t today = WholeDay(Today());
    for (size_t k = 0; k < daysBefore.size(); ++k) {
        text += std::to_string(k) + "=" + std::to_string(today - daysBefore[k]) + "\r\n";
    }
    test::WriteBytes(fixture.SettingsPath(), text);
}

// Starts whose gaps are `lengths`, the last one 10 days ago.
void WriteCycles(const test::FormFixture& fixture, const std::vector<int>& lengths) {
    std::vector<int> daysBefore{10};
    for (auto length = lengths.rbegin(); length != lengths.rend(); ++length) {
        daysBefore.insert(daysBefore.begin(), daysBefore.front() + *length);
    }
    WriteStartsBeforeToday(fixture, daysBefore);
}

TForm1& StartOnStats(test::FormFixture& fixture) {
    TForm1& form = fixture.Start();
    test::ShowPage(form, kStatsPage);
    return form;
}

QStringList Values(const TForm1& form) {
    QStringList values;
    for (const QLabel* label : form.StatsTab->StatValueLabels) {
        values << label->text();
    }
    return values;
}

QString InDays(int days) {
    return QString::fromStdString(DateToStr(Today() + days));
}

TEST(StatsPage, ShowsTheFiguresOfHerCyclesWithTheirLabels) {
    test::FormFixture fixture;
    WriteStartsBeforeToday(fixture, {100, 72, 43, 14});  // cycles of 28, 29 and 29 days
    TForm1& form = StartOnStats(fixture);
    EXPECT_EQ(Values(form), (QStringList{"3", Utf("28.7 日"), Utf("29 日"), Utf("28 日"),
                                         Utf("29 日"), Utf("0.6 日"), Utf("—")}));
    EXPECT_EQ(form.StatsTab->CycleDayLabel->text(), Utf("今日は周期の 15 日目"));
    EXPECT_EQ(form.StatsTab->NextStartLabel->text(),
              Utf("次の生理予定日 ") + InDays(14) + Utf("（あと 14 日）"));
    // Each value stands beside its label.
    const char* labels[] = {
        "周期の数", "平均", "中央値", "最短", "最長", "ばらつき（標準偏差）", "直近6周期の平均"};
    for (size_t i = 0; i < 7; ++i) {
        const QLabel* value = form.StatsTab->StatValueLabels[i];
        QLabel* caption = nullptr;
        for (QLabel* label : form.StatsTab->findChildren<QLabel*>()) {
            if (label->text() == Utf(labels[i])) {
                caption = label;
            }
        }
        ASSERT_NE(caption, nullptr) << labels[i];
        EXPECT_EQ(caption->geometry().top(), value->geometry().top()) << labels[i];
        EXPECT_EQ(caption->geometry().right() + 1, value->geometry().left()) << labels[i];
        EXPECT_TRUE(value->isVisible()) << labels[i];
    }
    EXPECT_TRUE(form.StatsTab->StatsChart->isVisible());
    EXPECT_TRUE(form.StatsTab->StatsMissingLabel->isHidden());
}

TEST(StatsPage, SaysPlainlyWhatIsMissingWithFewerThanTwoStarts) {
    struct Case {
        std::vector<int> daysBefore;
        QStringList values;
        QString cycleDay;
        QString nextStart;
        const char* missing;  // in the chart's place; null when the chart shows
    };
    const QString none = Utf("—");
    const Case cases[] = {
        {{},
         {"0", none, none, none, none, none, none},
         Utf("今日は周期の — 日目"),
         Utf("次の生理予定日 —"),
         "生理の開始日がまだ記録されていません"},
        {{3},
         {"0", none, none, none, none, none, none},
         Utf("今日は周期の 4 日目"),
         Utf("次の生理予定日 ") + InDays(25) + Utf("（あと 25 日）"),
         "周期を数えるには開始日が 2 つ以上必要です"},
        {{31, 3},
         {"1", Utf("28.0 日"), Utf("28 日"), Utf("28 日"), Utf("28 日"), none, none},
         Utf("今日は周期の 4 日目"),
         Utf("次の生理予定日 ") + InDays(25) + Utf("（あと 25 日）"),
         nullptr},
        {{28, 0},
         {"1", Utf("28.0 日"), Utf("28 日"), Utf("28 日"), Utf("28 日"), none, none},
         Utf("今日は周期の 1 日目"),
         Utf("次の生理予定日 ") + InDays(0) + Utf("（今日）"),
         nullptr},
    };
    for (const Case& c : cases) {
        test::FormFixture fixture;
        WriteStartsBeforeToday(fixture, c.daysBefore);
        TForm1& form = StartOnStats(fixture);
        const auto starts = c.daysBefore.size();
        EXPECT_EQ(Values(form), c.values) << starts << " starts";
        EXPECT_EQ(form.StatsTab->CycleDayLabel->text(), c.cycleDay) << starts << " starts";
        EXPECT_EQ(form.StatsTab->NextStartLabel->text(), c.nextStart) << starts << " starts";
        if (c.missing != nullptr) {
            EXPECT_TRUE(form.StatsTab->StatsMissingLabel->isVisible()) << starts << " starts";
            EXPECT_TRUE(form.StatsTab->StatsMissingLabel->text().contains(Utf(c.missing)))
                << form.StatsTab->StatsMissingLabel->text().toStdString();
            EXPECT_FALSE(form.StatsTab->StatsChart->isVisible()) << starts << " starts";
        } else {
            EXPECT_FALSE(form.StatsTab->StatsMissingLabel->isVisible()) << starts << " starts";
            EXPECT_TRUE(form.StatsTab->StatsChart->isVisible()) << starts << " starts";
        }
        EXPECT_TRUE(fixture.dialogs.errors.isEmpty());
    }
}

TEST(StatsPage, FollowsTheStartsAndTheAverageWhereverSheChangesThem) {
    test::FormFixture fixture;
    WriteStartsBeforeToday(fixture, {56, 28});
    TForm1& form = fixture.Start();
    // She looks at the page after each change made on another one.
    const auto look = [&form](int back) {
        test::ShowPage(form, kStatsPage);
        const QStringList seen = {
            form.StatsTab->StatValueLabels[0]->text(), form.StatsTab->StatValueLabels[1]->text(),
            form.StatsTab->CycleDayLabel->text(), form.StatsTab->NextStartLabel->text()};
        test::ShowPage(form, back);
        return seen;
    };
    QStringList seen = look(1);
    EXPECT_EQ(seen[0], "1");
    EXPECT_EQ(seen[3], Utf("次の生理予定日 ") + InDays(0) + Utf("（今日）"));

    // Details: a typed average, a start added, a start deleted.
    test::Retype(form.AveEdit, "30");
    seen = look(1);
    EXPECT_EQ(seen[3], Utf("次の生理予定日 ") + InDays(2) + Utf("（あと 2 日）"));
    const CivilDate today = CivilFromSerial(WholeDay(Today()));
    test::Retype(form.YearUD, QString::number(today.year));
    test::Retype(form.MonthUD, QString::number(today.month));
    test::Retype(form.DateUD, QString::number(today.day));
    QTest::mouseClick(form.AddButton, Qt::LeftButton);
    seen = look(1);
    EXPECT_EQ(seen[0], "2");
    EXPECT_EQ(seen[2], Utf("今日は周期の 1 日目"));
    test::ClickLine(form.PastBox, 2);  // today's, added above
    QTest::mouseClick(form.DeleteButton, Qt::LeftButton);
    seen = look(2);
    EXPECT_EQ(seen[0], "1");
    EXPECT_EQ(seen[1], Utf("28.0 日"));
    EXPECT_EQ(seen[2], Utf("今日は周期の 29 日目"));

    // Options: a fixed average.
    test::ClickRadio(form.AverageItems->button(1));
    test::Retype(form.FixAveEdit, "35");
    seen = look(1);
    EXPECT_EQ(seen[3], Utf("次の生理予定日 ") + InDays(7) + Utf("（あと 7 日）"));

    // Every start deleted: the page says what is missing.
    while (form.PastBox->count() > 0) {
        test::ClickLine(form.PastBox, 0);
        QTest::mouseClick(form.DeleteButton, Qt::LeftButton);
    }
    test::ShowPage(form, kStatsPage);
    EXPECT_EQ(form.StatsTab->StatValueLabels[0]->text(), "0");
    EXPECT_TRUE(form.StatsTab->StatsMissingLabel->isVisible());
    EXPECT_FALSE(form.StatsTab->StatsChart->isVisible());
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty());
}

// While the page is shown, it follows at once: the options' fixed average
// changed from code (as start-up and the import do) shows without a new look.
TEST(StatsPage, AShownPageFollowsAtOnce) {
    test::FormFixture fixture;
    WriteStartsBeforeToday(fixture, {56, 28});
    TForm1& form = StartOnStats(fixture);
    EXPECT_EQ(form.StatsTab->NextStartLabel->text(),
              Utf("次の生理予定日 ") + InDays(0) + Utf("（今日）"));
    form.S.AverageDays = 30;
    form.RefreshCycle();
    EXPECT_EQ(form.StatsTab->NextStartLabel->text(),
              Utf("次の生理予定日 ") + InDays(2) + Utf("（あと 2 日）"));
}

// --- The chart on its pixels -------------------------------------------

struct Bar {
    int left;
    int right;
    int top;  // first row of the bar
};

bool Is(const QImage& image, int x, int y, const QColor& color) {
    return image.pixelColor(x, y).rgb() == color.rgb();
}

// The lowest row that holds the bars' colour: where every bar stands.
int FootOf(const QImage& image, const QColor& color) {
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            if (Is(image, x, y, color)) {
                return y;
            }
        }
    }
    return -1;
}

// The bars in the foot row, left to right; each bar's top is found up its
// middle column, through the mean line where it crosses the bar.
std::vector<Bar> FindBars(const QImage& image, const QColor& color, int foot) {
    std::vector<Bar> bars;
    for (int x = 0; x < image.width(); ++x) {
        if (!Is(image, x, foot, color)) {
            continue;
        }
        Bar bar{x, x, foot};
        while (bar.right + 1 < image.width() && Is(image, bar.right + 1, foot, color)) {
            ++bar.right;
        }
        const int middle = (bar.left + bar.right) / 2;
        while (bar.top > 0 && (Is(image, middle, bar.top - 1, color) ||
                               Is(image, middle, bar.top - 1, kMeanColor))) {
            --bar.top;
        }
        bars.push_back(bar);
        x = bar.right;
    }
    return bars;
}

QImage ChartImage(TForm1& form) {
    test::ShowPage(form, kStatsPage);
    return form.StatsTab->StatsChart->grab().toImage();
}

TEST(StatsChart, BarsInHerPeriodColourStandInProportionWithTheMeanAsALine) {
    test::FormFixture fixture;
    const std::vector<int> lengths{20, 40, 30, 10};  // mean 25
    WriteCycles(fixture, lengths);
    TForm1& form = fixture.Start();
    const QImage image = ChartImage(form);
    const QColor barColor = ToQColor(form.S.PeriodColor);
    const int foot = FootOf(image, barColor);
    ASSERT_GT(foot, 0);
    const std::vector<Bar> bars = FindBars(image, barColor, foot);
    ASSERT_EQ(bars.size(), lengths.size());
    const double pixelsPerDay = (foot - bars[1].top + 1) / 40.0;
    EXPECT_GT(pixelsPerDay, 1.5);  // readable: 40 days stand at least 60 pixels tall
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_NEAR(foot - bars[i].top + 1, lengths[i] * pixelsPerDay, 1.5) << "bar " << i;
        EXPECT_GE(bars[i].right - bars[i].left, 6) << "bar " << i;
        if (i > 0) {
            EXPECT_GT(bars[i].left, bars[i - 1].right + 1);  // in order, apart
        }
    }
    // The mean line across the gap between the first two bars.
    const int gap = (bars[0].right + bars[1].left) / 2;
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (Is(image, gap, y, kMeanColor)) {
            rows.push_back(y);
        }
    }
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.back() - rows.front(), 2);  // one thin line
    const double lineY = (rows.front() + rows.back() + 1) / 2.0;
    EXPECT_NEAR(foot + 1 - lineY, 25 * pixelsPerDay, 1.5);
    // It also crosses the tallest bar, and reaches past the last one.
    EXPECT_TRUE(Is(image, (bars[1].left + bars[1].right) / 2, rows.front(), kMeanColor));
    EXPECT_TRUE(Is(image, bars.back().right + 10, rows.front(), kMeanColor));
}

TEST(StatsChart, ShowsTheLastTwentyFourCycles) {
    test::FormFixture fixture;
    std::vector<int> lengths(30, 28);
    lengths[5] = 50;  // the sixth cycle: left out
    lengths[6] = 21;  // the seventh: the first bar
    WriteCycles(fixture, lengths);
    TForm1& form = fixture.Start();
    const QImage image = ChartImage(form);
    const QColor barColor = ToQColor(form.S.PeriodColor);
    const int foot = FootOf(image, barColor);
    const std::vector<Bar> bars = FindBars(image, barColor, foot);
    ASSERT_EQ(bars.size(), 24u);
    // The first bar is the 21 days' (the shortest), the other 23 the 28 days';
    // the 50 days' is not among them.
    EXPECT_GT(bars[0].top, bars[1].top + 10);
    for (size_t i = 1; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].top, bars[1].top) << "bar " << i;
    }
}

// The first column at the plot's left: the leftmost pixel of the axis line
// under the bars.
int PlotLeft(const QImage& image, int foot) {
    for (int y = foot + 1; y < std::min(foot + 4, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (Is(image, x, y, Qt::black)) {
                return x;
            }
        }
    }
    return -1;
}

int BlackPixels(const QImage& image, const QRect& rect) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            count += Is(image, x, y, Qt::black) ? 1 : 0;
        }
    }
    return count;
}

TEST(StatsChart, TheAxisStartsALittleBelowTheShortestCycleWithItsBreakDrawn) {
    test::FormFixture fixture;
    const std::vector<int> lengths{26, 32, 29, 27};
    WriteCycles(fixture, lengths);
    TForm1& form = fixture.Start();
    const QImage image = ChartImage(form);
    const QColor barColor = ToQColor(form.S.PeriodColor);
    const int foot = FootOf(image, barColor);
    const std::vector<Bar> bars = FindBars(image, barColor, foot);
    ASSERT_EQ(bars.size(), lengths.size());
    const auto height = [&](size_t i) { return static_cast<double>(foot - bars[i].top + 1); };
    // 26 and 32 days no longer look alike: the axis's foot stands a little
    // below 26 (not at 0), and every bar is in proportion above it.
    const double perDay = (height(1) - height(0)) / 6;
    const double base = 26 - height(0) / perDay;
    EXPECT_GT(base, 19.5);
    EXPECT_LT(base, 25.5);
    EXPECT_LT(height(0) / height(1), 0.6);
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_NEAR(height(i), (lengths[i] - base) * perDay, 1.5) << "bar " << i;
    }
    // The break: the axis zigzags just right of its line, under the first bar's level.
    const int left = PlotLeft(image, foot);
    ASSERT_GT(left, 0);
    EXPECT_GT(BlackPixels(image, QRect(left + 1, foot - 30, 3, 30)), 0);

    // From zero, as before, there is no break to draw.
    test::FormFixture fromZero;
    WriteCycles(fromZero, {20, 40, 30, 10});
    TForm1& zeroForm = fromZero.Start();
    const QImage zero = ChartImage(zeroForm);
    const int zeroFoot = FootOf(zero, barColor);
    const int zeroLeft = PlotLeft(zero, zeroFoot);
    ASSERT_GT(zeroLeft, 0);
    EXPECT_EQ(BlackPixels(zero, QRect(zeroLeft + 1, zeroFoot - 30, 3, 30)), 0);
}

TEST(StatsChart, TheMeanLineNeverCoversABarsValue) {
    test::FormFixture fixture;
    // The mean, 28.2, runs just above the 28-day bars: through their values.
    WriteCycles(fixture, {28, 28, 28, 28, 29});
    TForm1& form = fixture.Start();
    const QImage image = ChartImage(form);
    const QColor barColor = ToQColor(form.S.PeriodColor);
    const int foot = FootOf(image, barColor);
    const std::vector<Bar> bars = FindBars(image, barColor, foot);
    ASSERT_EQ(bars.size(), 5u);
    // The mean's row, in the gap between the first two bars.
    const int gap = (bars[0].right + bars[1].left) / 2;
    int meanRow = -1;
    for (int y = 0; y < image.height() && meanRow < 0; ++y) {
        meanRow = Is(image, gap, y, kMeanColor) ? y : -1;
    }
    ASSERT_GE(meanRow, 0);
    int crossed = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The value's ink: the dark pixels over the bar, up to a line above it.
        QRect ink;
        for (int y = bars[i].top - 16; y < bars[i].top; ++y) {
            for (int x = bars[i].left - 4; x <= bars[i].right + 4; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (qGray(pixel.rgb()) < 160 && pixel.rgb() != kMeanColor.rgb() &&
                    pixel.rgb() != barColor.rgb()) {
                    ink = ink.united(QRect(x, y, 1, 1));
                }
            }
        }
        ASSERT_FALSE(ink.isEmpty()) << "bar " << i;
        crossed += ink.top() <= meanRow && meanRow <= ink.bottom() ? 1 : 0;
        for (int y = ink.top(); y <= ink.bottom(); ++y) {
            for (int x = ink.left(); x <= ink.right(); ++x) {
                EXPECT_FALSE(Is(image, x, y, kMeanColor)) << "bar " << i << " at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(crossed, 4);  // the line runs at the values' height: they were in its way
    // Elsewhere the line runs on, across the bars.
    EXPECT_TRUE(Is(image, bars[4].right + 10, meanRow, kMeanColor));
}

TEST(StatsChart, APeriodColourChosenOnTheOptionsPageColoursTheBars) {
    test::FormFixture fixture;
    WriteCycles(fixture, {28, 30});
    TForm1& form = fixture.Start();
    const QColor chosen(0x20, 0x90, 0x40);
    fixture.dialogs.colorAnswers.push_back(chosen);
    test::ShowPage(form, 2);
    QTest::mouseClick(form.PeriodShape, Qt::LeftButton);
    const QImage image = ChartImage(form);
    const int foot = FootOf(image, chosen);
    ASSERT_GT(foot, 0);
    EXPECT_EQ(FindBars(image, chosen, foot).size(), 2u);
}

// --- The sheet for her doctor ------------------------------------------

class StatsSheet : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::PopplerAvailable()) {
            GTEST_SKIP() << test::kNoPoppler;
        }
    }
};

// Two cycles of 28 and 30 days and a memo today.
TForm1& StartWithSheetData(test::FormFixture& fixture) {
    WriteStartsBeforeToday(fixture, {68, 40, 10});
    const CivilDate month = CivilFromSerial(WholeDay(Today()));
    test::WriteBytes(fixture.MonthFile(static_cast<int>(month.year), static_cast<int>(month.month)),
                     test::J("[" + std::to_string(WholeDay(Today())) +
                             "]\r\ncategory=1\r\nmemo=婦人科の予約\r\n"));
    return StartOnStats(fixture);
}

void ExpectSheetOf(const std::string& pdf, int months) {
    EXPECT_EQ(test::PdfPageCount(pdf), 1 + months);
    const std::string text = test::PdfText(pdf);
    for (const std::string& expected :
         {std::string("月経周期の記録"), DateToStr(Today() - 68), DateToStr(Today() - 40),
          DateToStr(Today() - 10), std::string("29.0 日"), std::string("婦人科の予約"),
          "作成日 (" + DateToStr(Today()) + ") の時点で周期の 11 日目",
          "次の生理予定日 " + DateToStr(Today() + 18) + "（作成日の 18 日後）"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    for (const test::PdfFont& font : test::PdfFonts(pdf)) {
        EXPECT_TRUE(font.embedded) << font.name;
    }
}

TEST_F(StatsSheet, SavedAsPdfWhereSheChooses) {
    test::FormFixture fixture;
    TForm1& form = StartWithSheetData(fixture);
    test::Retype(form.StatsTab->SheetMonthsUD, "2");
    const test::TempDir documents;
    const std::string pdf = documents.File("for the doctor.pdf");
    fixture.dialogs.saveFileAnswers.push_back(QString::fromStdString(pdf));
    QTest::mouseClick(form.StatsTab->SavePdfButton, Qt::LeftButton);
    ASSERT_EQ(fixture.dialogs.saveFileSuggestions.size(), 1);
    EXPECT_TRUE(fixture.dialogs.saveFileSuggestions.front().endsWith(".pdf"));
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty())
        << fixture.dialogs.errors.join('\n').toStdString();
    ExpectSheetOf(pdf, 2);
    struct stat info {};
    ASSERT_EQ(::stat(pdf.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// From the window as from the command line: a link where she saves is
// replaced by her sheet, never written through, and an old file's looser mode
// is not kept.
TEST_F(StatsSheet, SavedOverALinkOrAFileReadableByAllTheSheetIsHersAlone) {
    const test::TempDir documents;
    test::WriteBytes(documents.File("theirs"), "not the sheet");
    ASSERT_EQ(::chmod(documents.File("theirs").c_str(), 0666), 0);
    ASSERT_EQ(::symlink(documents.File("theirs").c_str(), documents.File("link.pdf").c_str()), 0);
    test::WriteBytes(documents.File("old.pdf"), "an old sheet");
    ASSERT_EQ(::chmod(documents.File("old.pdf").c_str(), 0644), 0);
    for (const char* name : {"link.pdf", "old.pdf"}) {
        test::FormFixture fixture;
        TForm1& form = StartWithSheetData(fixture);
        fixture.dialogs.saveFileAnswers.push_back(QString::fromStdString(documents.File(name)));
        QTest::mouseClick(form.StatsTab->SavePdfButton, Qt::LeftButton);
        EXPECT_TRUE(fixture.dialogs.errors.isEmpty())
            << fixture.dialogs.errors.join('\n').toStdString();
        struct stat info {};
        ASSERT_EQ(::lstat(documents.File(name).c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode)) << name;
        EXPECT_EQ(info.st_mode & 07777, 0600u) << name;
    }
    EXPECT_EQ(test::ReadBytes(documents.File("theirs")), "not the sheet");
}

TEST_F(StatsSheet, ALineSaysWhereItWentAndItsButtonOpensIt) {
    test::FormFixture fixture;
    TForm1& form = StartWithSheetData(fixture);
    StatsPage& page = *form.StatsTab;
    EXPECT_FALSE(page.SavedPdfLabel->isVisible());
    EXPECT_FALSE(page.OpenPdfButton->isVisible());
    // Her home, where the save dialog starts.
    const test::TempDir home;
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.Path()));
    const std::string pdf = home.File("書類/診察用.pdf");
    test::WriteBytes(home.File("書類/keep"), "");
    fixture.dialogs.saveFileAnswers.push_back(QString::fromStdString(pdf));
    QTest::mouseClick(page.SavePdfButton, Qt::LeftButton);
    qputenv("HOME", realHome);
    ASSERT_TRUE(test::Exists(pdf));
    EXPECT_TRUE(page.SavedPdfLabel->isVisible());
    EXPECT_EQ(page.SavedPdfLabel->text(), Utf("保存しました: ~/書類/診察用.pdf"));
    EXPECT_EQ(page.SavedPdfLabel->accessibleName(),
              Utf("PDF を保存しました: ") + QString::fromStdString(pdf));
    ASSERT_TRUE(page.OpenPdfButton->isVisible());
    QTest::mouseClick(page.OpenPdfButton, Qt::LeftButton);
    EXPECT_EQ(fixture.dialogs.openedFiles, QStringList{QString::fromStdString(pdf)});
    // In its free row, clear of the figures.
    for (const QLabel* label : {page.CycleDayLabel, page.NextStartLabel}) {
        EXPECT_FALSE(label->geometry().intersects(page.SavedPdfLabel->geometry()));
        EXPECT_FALSE(label->geometry().intersects(page.OpenPdfButton->geometry()));
    }

    // Gone since: she is told, and nothing opens.
    ASSERT_EQ(::unlink(pdf.c_str()), 0);
    QTest::mouseClick(page.OpenPdfButton, Qt::LeftButton);
    ASSERT_EQ(fixture.dialogs.errors.size(), 1);
    EXPECT_TRUE(fixture.dialogs.errors[0].contains(Utf("見つかりません")));
    EXPECT_EQ(fixture.dialogs.openedFiles.size(), 1);
}

TEST_F(StatsSheet, WithoutStartsItSaysPlainlyThatNoneIsRecorded) {
    test::FormFixture fixture;
    TForm1& form = StartOnStats(fixture);
    const test::TempDir documents;
    const std::string pdf = documents.File("empty.pdf");
    fixture.dialogs.saveFileAnswers.push_back(QString::fromStdString(pdf));
    QTest::mouseClick(form.StatsTab->SavePdfButton, Qt::LeftButton);
    const std::string text = test::PdfPageText(pdf, 1);
    EXPECT_NE(text.find("生理の開始日は記録されていません。"), std::string::npos) << text;
    // Not the page's instructions to her.
    EXPECT_EQ(text.find("詳細のページ"), std::string::npos) << text;
    EXPECT_EQ(text.find("記録すると"), std::string::npos) << text;
}

TEST_F(StatsSheet, ACancelledSaveWritesNothingAndAFailedOneSaysWhy) {
    test::FormFixture fixture;
    TForm1& form = StartWithSheetData(fixture);
    const test::TempDir documents;
    test::WriteBytes(documents.File("folder/keep"), "x");
    const std::string home = test::ListDirectory(fixture.dir.Path());
    QTest::mouseClick(form.StatsTab->SavePdfButton, Qt::LeftButton);  // no answer: cancelled
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty());

    struct Case {
        std::string path;
        const char* error;
    };
    const Case cases[] = {
        {documents.File("folder"), "書き込めません"},
        // Her data home: the sheet could replace her records there.
        {fixture.SettingsPath(), "PimVesk のデータのフォルダー"},
        {fixture.dir.File("data/sheet.pdf"), "PimVesk のデータのフォルダー"},
    };
    const std::string settings = test::ReadBytes(fixture.SettingsPath());
    for (const Case& c : cases) {
        fixture.dialogs.errors.clear();
        fixture.dialogs.saveFileAnswers.push_back(QString::fromStdString(c.path));
        QTest::mouseClick(form.StatsTab->SavePdfButton, Qt::LeftButton);
        ASSERT_EQ(fixture.dialogs.errors.size(), 1) << c.path;
        EXPECT_TRUE(fixture.dialogs.errors.front().contains(Utf(c.error)))
            << fixture.dialogs.errors.front().toStdString();
    }
    EXPECT_EQ(test::ListDirectory(documents.Path()), "folder");
    EXPECT_EQ(test::ReadBytes(documents.File("folder/keep")), "x");
    EXPECT_EQ(test::ListDirectory(fixture.dir.Path()), home);
    EXPECT_EQ(test::ReadBytes(fixture.SettingsPath()), settings);
}

TEST_F(StatsSheet, PrintedThroughThePreviewWithTheSamePainting) {
    test::FormFixture fixture;
    TForm1& form = StartWithSheetData(fixture);
    test::Retype(form.StatsTab->SheetMonthsUD, "3");
    const test::TempDir documents;
    const std::string pdf = documents.File("printed.pdf");
    fixture.dialogs.printTo = QString::fromStdString(pdf);
    QTest::mouseClick(form.StatsTab->PrintButton, Qt::LeftButton);
    EXPECT_EQ(fixture.dialogs.printPreviews, 1);
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty());
    ExpectSheetOf(pdf, 3);
}

}  // namespace
}  // namespace pimvesk
