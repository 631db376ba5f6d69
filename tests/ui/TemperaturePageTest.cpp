// The 体温 page driven as she uses it: a temperature typed three ways and
// Enter, a refused value, the day moved, the signs chosen, the cycles turned,
// the chart checked on its pixels, and the 統計 page's figures that follow.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "PageDrive.h"
#include "platform/DateTime.h"
#include "store/BodyFiles.h"
#include "store/BodyStore.h"
#include "ui/StatsPage.h"
#include "ui/TemperatureChartView.h"
#include "ui/TemperaturePage.h"

namespace pimvesk {
namespace {

constexpr int kTemperaturePage = 3;
constexpr int kStatsPage = 4;

QString Utf(const char* text) {
    return QString::fromUtf8(text);
}

int32_t TodayNumber() {
    return static_cast<int32_t>(WholeDay(Today()));
}

QString DateOf(int32_t day) {
    return QString::fromStdString(DateToStr(day));
}

// Her data as the files hold it now, read by a fresh state.
BodyDay Stored(const test::FormFixture& fixture, int32_t day) {
    VeskState fresh;
    OpenDefaultState(fresh, fixture.SettingsPath());
    LoadReport report;
    ReadBodyDays(fresh, day, day, report);
    return BodyDayOf(fresh, day);
}

TemperaturePage& StartOnPage(test::FormFixture& fixture) {
    TForm1& form = fixture.Start();
    test::ShowPage(form, kTemperaturePage);
    return *form.TemperatureTab;
}

void Enter(QLineEdit* field, const QString& text) {
    test::Retype(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

TEST(TemperaturePage, OpensOnTodayWithTheTemperatureFieldFocused) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    EXPECT_EQ(form.PageControl1->tabText(kTemperaturePage), Utf("体温"));
    EXPECT_EQ(form.PageControl1->tabText(kStatsPage), Utf("統計"));
    test::ShowPage(form, kTemperaturePage);
    TemperaturePage& page = *form.TemperatureTab;
    EXPECT_EQ(page.ShownDay(), TodayNumber());
    EXPECT_TRUE(page.DayLabel->text().startsWith(DateOf(TodayNumber())))
        << page.DayLabel->text().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), page.TemperatureEdit);
    EXPECT_FALSE(page.NextDayButton->isEnabled());  // no record of days to come
    // Every control inside the designed 482 × 356 window.
    for (QWidget* child : page.findChildren<QWidget*>()) {
        if (child->parentWidget() == &page) {
            EXPECT_TRUE(page.rect().contains(child->geometry()))
                << child->metaObject()->className() << " " << child->accessibleName().toStdString();
        }
    }
}

TEST(TemperaturePage, TheThreeTypedFormsAreRecordedOnEnterAndSaidSo) {
    test::FormFixture fixture;
    TemperaturePage& page = StartOnPage(fixture);
    // Today 3642, yesterday 36.42, the day before 36,42: each Enter records.
    const QString typed[] = {"3642", "36.42", "36,42"};
    for (int back = 0; back < 3; ++back) {
        SCOPED_TRACE(typed[back].toStdString());
        const int32_t day = TodayNumber() - back;
        ASSERT_EQ(page.ShownDay(), day);
        Enter(page.TemperatureEdit, typed[back]);
        EXPECT_TRUE(fixture.dialogs.errors.isEmpty())
            << fixture.dialogs.errors.join("\n").toStdString();
        EXPECT_EQ(page.StatusLabel->text(),
                  DateOf(day) + Utf(" の基礎体温 36.42 ℃ を記録しました"));
        EXPECT_EQ(page.TemperatureEdit->text(), "36.42");
        const BodyDay stored = Stored(fixture, day);
        ASSERT_TRUE(stored.Temperature);
        EXPECT_EQ(stored.Temperature->Hundredths, 3642);
        EXPECT_TRUE(stored.Temperature->Counts());
        QTest::keyClick(page.TemperatureEdit, Qt::Key_PageUp);  // the day before
    }
    // A correction says what it was; an emptied field and Enter takes it away.
    QTest::keyClick(page.TemperatureEdit, Qt::Key_PageDown);
    Enter(page.TemperatureEdit, "3640");
    EXPECT_EQ(page.StatusLabel->text(),
              DateOf(TodayNumber() - 2) + Utf(" の基礎体温を 36.42 ℃ から 36.40 ℃ に直しました"));
    test::Empty(page.TemperatureEdit);
    QTest::keyClick(page.TemperatureEdit, Qt::Key_Return);
    EXPECT_FALSE(Stored(fixture, TodayNumber() - 2).Temperature);
    EXPECT_EQ(page.StatusLabel->text(), DateOf(TodayNumber() - 2) + Utf(" の基礎体温を消しました"));
}

TEST(TemperaturePage, ARefusedValueIsNamedAndNothingIsWritten) {
    struct Case {
        const char* typed;
        const char* said;
    };
    const Case cases[] = {{"43.1", "体温「43.1」（43.10 ℃）は 34.00〜42.00 ℃ の範囲にないため"},
                          {"3399", "体温「3399」（33.99 ℃）は 34.00〜42.00 ℃"},
                          {"36.4x", "「36.4x」は体温として読めません"},
                          {"", "体温を入れてください"}};
    for (const Case& c : cases) {
        test::FormFixture fixture;
        TemperaturePage& page = StartOnPage(fixture);
        Enter(page.TemperatureEdit, Utf(c.typed));
        ASSERT_EQ(fixture.dialogs.errors.size(), 1) << c.typed;
        EXPECT_TRUE(fixture.dialogs.errors[0].contains(Utf(c.said)))
            << fixture.dialogs.errors[0].toStdString();
        EXPECT_EQ(page.TemperatureEdit->text(), Utf(c.typed));  // kept to be corrected
        EXPECT_FALSE(test::Exists(fixture.dir.File("body"))) << c.typed;
        EXPECT_TRUE(page.StatusLabel->text().isEmpty());
    }
}

TEST(TemperaturePage, TheDayMovesWithTheArrowsAndPageUpAndDown) {
    test::FormFixture fixture;
    {
        VeskState state;
        OpenDefaultState(state, fixture.SettingsPath());
        BodyDay earlier;
        earlier.Temperature = TemperatureReading{3655, Disturbance::kFever, 6 * 60 + 45};
        earlier.Bleed = Bleeding::kHeavy;
        earlier.Clinic = true;
        PutBodyDay(state, TodayNumber() - 3, earlier);
    }
    TemperaturePage& page = StartOnPage(fixture);
    QTest::mouseClick(page.PrevDayButton, Qt::LeftButton);
    EXPECT_EQ(page.ShownDay(), TodayNumber() - 1);
    EXPECT_TRUE(page.NextDayButton->isEnabled());
    QTest::keyClick(page.TemperatureEdit, Qt::Key_PageUp);
    QTest::keyClick(page.BleedingBox, Qt::Key_PageUp);  // wherever she is on the page
    EXPECT_EQ(page.ShownDay(), TodayNumber() - 3);
    // The day's record in the controls.
    EXPECT_EQ(page.TemperatureEdit->text(), "36.55");
    EXPECT_EQ(page.TimeEdit->text(), "06:45");
    EXPECT_EQ(page.DisturbedBox->currentText(), Utf("発熱"));
    EXPECT_EQ(page.BleedingBox->currentText(), Utf("多い"));
    EXPECT_EQ(page.MucusBox->currentText(), Utf("未記録"));
    EXPECT_TRUE(page.ClinicCheck->isChecked());
    EXPECT_FALSE(page.MedicineCheck->isChecked());
    QTest::keyClick(page.TemperatureEdit, Qt::Key_PageDown);
    EXPECT_EQ(page.ShownDay(), TodayNumber() - 2);
    EXPECT_TRUE(page.TemperatureEdit->text().isEmpty());
    EXPECT_EQ(page.BleedingBox->currentText(), Utf("未記録"));
    EXPECT_FALSE(page.ClinicCheck->isChecked());
    QTest::mouseClick(page.NextDayButton, Qt::LeftButton);
    QTest::mouseClick(page.NextDayButton, Qt::LeftButton);
    EXPECT_EQ(page.ShownDay(), TodayNumber());
    QTest::keyClick(page.TemperatureEdit, Qt::Key_PageDown);  // never past today
    EXPECT_EQ(page.ShownDay(), TodayNumber());
    EXPECT_FALSE(page.NextDayButton->isEnabled());
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty());

    // The calendar's way in: the page on a chosen day, the field focused.
    test::ShowPage(*fixture.form, 0);
    page.OpenOnDay(TodayNumber() - 3);
    EXPECT_EQ(fixture.form->PageControl1->currentWidget(), &page);
    EXPECT_EQ(page.ShownDay(), TodayNumber() - 3);
    EXPECT_EQ(page.TemperatureEdit->text(), "36.55");
    EXPECT_EQ(QApplication::focusWidget(), page.TemperatureEdit);
}

TEST(TemperaturePage, TheSignsAndTheReadingsDetailsAreRecordedAtOnce) {
    test::FormFixture fixture;
    TemperaturePage& page = StartOnPage(fixture);
    const int32_t today = TodayNumber();
    // Chosen from the keyboard as she would: each step is her choice.
    page.BleedingBox->setFocus();
    QTest::keyClick(page.BleedingBox, Qt::Key_Down);  // なし
    QTest::keyClick(page.BleedingBox, Qt::Key_Down);  // 少量
    page.MucusBox->setFocus();
    for (int k = 0; k < 4; ++k) {
        QTest::keyClick(page.MucusBox, Qt::Key_Down);  // to のびる
    }
    page.SexBox->setFocus();
    QTest::keyClick(page.SexBox, Qt::Key_Down);
    QTest::keyClick(page.SexBox, Qt::Key_Down);  // あり
    page.LhBox->setFocus();
    QTest::keyClick(page.LhBox, Qt::Key_End);  // 陽性
    QTest::mouseClick(page.MedicineCheck, Qt::LeftButton);
    QTest::mouseClick(page.ClinicCheck, Qt::LeftButton);
    BodyDay expected;
    expected.Bleed = Bleeding::kLight;
    expected.Discharge = Mucus::kStretchy;
    expected.Sex = Intercourse::kYes;
    expected.LhTest = OvulationTest::kPositive;
    expected.Medicine = true;
    expected.Clinic = true;
    EXPECT_EQ(Stored(fixture, today), expected);
    EXPECT_EQ(page.StatusLabel->text(), DateOf(today) + Utf(" のしるしを記録しました"));

    // The time and the reason go with the reading, and the signs stay.
    test::Retype(page.TimeEdit, "6:05");
    page.DisturbedBox->setFocus();
    QTest::keyClick(page.DisturbedBox, Qt::Key_Down);  // 発熱
    Enter(page.TemperatureEdit, "37.2");
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty())
        << fixture.dialogs.errors.join("\n").toStdString();
    expected.Temperature = TemperatureReading{3720, Disturbance::kFever, 6 * 60 + 5};
    EXPECT_EQ(Stored(fixture, today), expected);
    EXPECT_TRUE(page.StatusLabel->text().endsWith(Utf("（発熱のため判定に使いません）")))
        << page.StatusLabel->text().toStdString();
    // Changed for a day with a reading: at once.
    page.DisturbedBox->setFocus();
    QTest::keyClick(page.DisturbedBox, Qt::Key_Home);  // 判定に使う
    expected.Temperature->Disturbed = Disturbance::kNone;
    EXPECT_EQ(Stored(fixture, today), expected);
    // Unmarking a sign takes it away.
    QTest::mouseClick(page.ClinicCheck, Qt::LeftButton);
    page.BleedingBox->setFocus();
    QTest::keyClick(page.BleedingBox, Qt::Key_Home);  // 未記録
    expected.Clinic = false;
    expected.Bleed.reset();
    EXPECT_EQ(Stored(fixture, today), expected);
    // A time that is no time is refused, naming it.
    test::Retype(page.TimeEdit, "25:00");
    Enter(page.TemperatureEdit, "36.5");
    ASSERT_EQ(fixture.dialogs.errors.size(), 1);
    EXPECT_TRUE(fixture.dialogs.errors[0].contains(Utf("時刻「25:00」")));
    EXPECT_EQ(Stored(fixture, today), expected);
}

// Two cycles before the current one: the second with a regular shift, the
// readings of the first and the current few.
struct CycleData {
    int32_t previousStart;
    int32_t lastStart;  // of the cycle with the shift
    int32_t currentStart;
};

CycleData WriteCycles(const test::FormFixture& fixture) {
    const int32_t today = TodayNumber();
    const CycleData data{today - 60, today - 32, today - 4};
    test::WriteBytes(fixture.SettingsPath(),
                     "[option]\r\nsetaverage=0\r\naverageday=28\r\n[date]\r\ncount=3\r\n0=" +
                         std::to_string(data.previousStart) +
                         "\r\n1=" + std::to_string(data.lastStart) +
                         "\r\n2=" + std::to_string(data.currentStart) + "\r\n");
    VeskState state;
    OpenDefaultState(state, fixture.SettingsPath());
    const int32_t low[] = {3630, 3620, 3640, 3635, 3625, 3630};
    for (int d = 0; d < 28; ++d) {
        BodyDay day;
        const int32_t value = d < 6 ? low[d] : d < 10 ? 3650 + (d - 6) * 5 : 3670;
        day.Temperature = TemperatureReading{value, Disturbance::kNone, std::nullopt};
        if (d == 14) {
            continue;  // a day forgotten
        }
        if (d == 16) {
            day.Temperature = TemperatureReading{3800, Disturbance::kFever, std::nullopt};
        }
        PutBodyDay(state, data.lastStart + d, day);
    }
    BodyDay old;
    old.Temperature = TemperatureReading{3600, Disturbance::kNone, std::nullopt};
    PutBodyDay(state, data.previousStart + 3, old);
    return data;
}

bool Is(const QImage& image, QPointF at, const QColor& color) {
    return image.pixelColor(at.toPoint()).rgb() == color.rgb();
}

// Whether any pixel within `reach` of `at` has the colour.
bool Near(const QImage& image, QPointF at, int reach, const QColor& color) {
    for (int dx = -reach; dx <= reach; ++dx) {
        for (int dy = -reach; dy <= reach; ++dy) {
            if (Is(image, at + QPointF(dx, dy), color)) {
                return true;
            }
        }
    }
    return false;
}

TEST(TemperatureChart, AReadingsHeightTheCoverLineAndThePhasesOnThePixels) {
    test::FormFixture fixture;
    const CycleData data = WriteCycles(fixture);
    TemperaturePage& page = StartOnPage(fixture);
    // The current cycle first; ← on the chart turns to the one before.
    EXPECT_EQ(page.ShownCycle().Span.Start, data.currentStart);
    page.Chart->setFocus();
    QTest::keyClick(page.Chart, Qt::Key_Left);
    ASSERT_EQ(page.ShownCycle().Span.Start, data.lastStart);
    ASSERT_TRUE(page.ShownCycle().Shift);
    EXPECT_EQ(page.ShownCycle().Shift->CoverLine, 3640);
    EXPECT_EQ(page.ShownCycle().Shift->FirstHighDay, data.lastStart + 6);

    const QImage image = page.Chart->grab().toImage();
    const TemperatureChartLayout layout = page.ChartLayout();
    const QColor line(0x1F, 0x4E, 0x9A);
    const QColor cover(0xC8, 0x10, 0x28);
    const QColor lowPhase(0xE4, 0xEE, 0xFA);
    const QColor highPhase(0xFC, 0xE4, 0xE9);
    // Day 3 (36.35) and day 7 (36.55): each dot at its own height, none a
    // tenth above or below it.
    for (const auto& [index, value] : {std::pair{3, 3635}, std::pair{7, 3655}}) {
        SCOPED_TRACE(index);
        const qreal x = layout.XOf(index);
        EXPECT_TRUE(Is(image, {x, layout.YOf(value)}, line));
        EXPECT_FALSE(Is(image, {x, layout.YOf(value + 10)}, line));
        EXPECT_FALSE(Is(image, {x, layout.YOf(value - 10)}, line));
    }
    // The fever's reading is hollow: its centre is not the line's colour.
    const QPointF fever(layout.XOf(16), layout.YOf(3800));
    EXPECT_FALSE(Is(image, fever, line));
    EXPECT_TRUE(Near(image, fever, 4, line));
    // The cover line across the cycle at 36.40, dashed: red on a good part of its row.
    const int y = qRound(layout.YOf(3640));
    int red = 0;
    for (int x = static_cast<int>(layout.plot.left()); x < layout.plot.right(); ++x) {
        red += Is(image, QPointF(x, y), cover) || Is(image, QPointF(x, y - 1), cover) ? 1 : 0;
    }
    EXPECT_GT(red, static_cast<int>(layout.plot.width() * 0.3));
    // 低温期 shaded before the first higher reading, 高温期 from it on (low
    // in the plot, where nothing else is drawn).
    const qreal bottom = (layout.YOf(layout.lowest + 5) + layout.YOf(layout.lowest + 10)) / 2;
    const QPointF early(layout.XOf(2) + layout.dayWidth / 3, bottom);
    const QPointF late(layout.XOf(20) + layout.dayWidth / 3, bottom);
    EXPECT_TRUE(Near(image, early, 2, lowPhase));
    EXPECT_FALSE(Near(image, early, 2, highPhase));
    EXPECT_TRUE(Near(image, late, 2, highPhase));
    EXPECT_FALSE(Near(image, late, 2, lowPhase));
    // The facts in words, on the page and for a screen reader.
    EXPECT_TRUE(page.FactsLabel->text().contains(Utf("カバーライン 36.40 ℃")))
        << page.FactsLabel->text().toStdString();
    EXPECT_TRUE(page.FactsLabel->text().contains(Utf("基本ルール")));
    const QString described = page.Chart->accessibleDescription();
    EXPECT_TRUE(described.contains(Utf("カバーライン 36.40 ℃"))) << described.toStdString();
    EXPECT_TRUE(described.contains(Utf("発熱のため判定に使わない")));
    EXPECT_TRUE(described.contains(Utf("36.35 ℃")));

    // The buttons turn the cycles too, as far as there are cycles.
    QTest::mouseClick(page.PrevCycleButton, Qt::LeftButton);
    EXPECT_EQ(page.ShownCycle().Span.Start, data.previousStart);
    EXPECT_FALSE(page.PrevCycleButton->isEnabled());
    EXPECT_TRUE(page.FactsLabel->text().contains(Utf("要ります")))
        << page.FactsLabel->text().toStdString();
    QTest::mouseClick(page.NextCycleButton, Qt::LeftButton);
    QTest::mouseClick(page.NextCycleButton, Qt::LeftButton);
    EXPECT_EQ(page.ShownCycle().Span.Start, data.currentStart);
    EXPECT_FALSE(page.NextCycleButton->isEnabled());
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty());
}

TEST(TemperaturePage, TheStatisticsFollowWhatSheRecords) {
    test::FormFixture fixture;
    const CycleData data = WriteCycles(fixture);
    TForm1& form = fixture.Start();
    test::ShowPage(form, kStatsPage);
    EXPECT_EQ(form.StatsTab->ShiftCountLabel->text(),
              Utf("基礎体温: 体温の上昇が見つかった周期 1 / 2"));
    // 36.30 before the rise; 36.68 after it (the fever's 38.00 left out).
    EXPECT_EQ(form.StatsTab->PhaseFiguresLabel->text(),
              Utf("高温期の長さの平均 22.0 日・低温期と高温期の差の平均 0.38 ℃"));
    // Six more readings in the first cycle, recorded on the 体温 page, give it
    // a shift of its own.
    test::ShowPage(form, kTemperaturePage);
    TemperaturePage& page = *form.TemperatureTab;
    const char* typed[] = {"36.10", "36.00", "36.05", "36.10", "36.00",
                           "36.05", "36.30", "36.35", "36.40"};
    for (int d = 9; d < 18; ++d) {
        page.OpenOnDay(data.previousStart + d);
        Enter(page.TemperatureEdit, typed[d - 9]);
    }
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty())
        << fixture.dialogs.errors.join("\n").toStdString();
    test::ShowPage(form, kStatsPage);
    EXPECT_EQ(form.StatsTab->ShiftCountLabel->text(),
              Utf("基礎体温: 体温の上昇が見つかった周期 2 / 2"));
}

}  // namespace
}  // namespace pimvesk
