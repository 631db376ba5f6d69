#include <gtest/gtest.h>

#include "report/DoctorSheet.h"
#include "store/BodyStore.h"
#include "store/Memos.h"
#include "support/StateFixture.h"

namespace pimvesk {
namespace {

using test::J;

class SheetDataTest : public ::testing::Test, protected test::StateFixture {
protected:
    SheetDataTest() {
        state.Today = EncodeDate(2024, 2, 10);
        state.Periods = {EncodeDate(2024, 1, 20), EncodeDate(2023, 12, 22)};
    }
};

TEST_F(SheetDataTest, TheMonthsEndWithTodaysAndCrossTheYear) {
    struct Case {
        int asked;
        std::vector<std::pair<int64_t, unsigned>> months;
    };
    const Case cases[] = {
        {1, {{2024, 2}}}, {3, {{2023, 12}, {2024, 1}, {2024, 2}}},
        {0, {{2024, 2}}},             // at least one
        {14, {}},         {500, {}},  // at most kMaxSheetMonths
    };
    for (const Case& c : cases) {
        LoadReport report;
        const SheetData data = CollectSheet(state, c.asked, report);
        if (!c.months.empty()) {
            ASSERT_EQ(data.months.size(), c.months.size()) << c.asked;
            for (size_t i = 0; i < c.months.size(); ++i) {
                EXPECT_EQ(data.months[i].year, c.months[i].first) << c.asked;
                EXPECT_EQ(data.months[i].month, c.months[i].second) << c.asked;
            }
        } else {
            EXPECT_EQ(data.months.size(), static_cast<size_t>(std::min(c.asked, kMaxSheetMonths)));
        }
        EXPECT_EQ(data.months.back().year, 2024);
        EXPECT_EQ(data.months.back().month, 2u);
        EXPECT_TRUE(report.Empty());
    }
}

TEST_F(SheetDataTest, HerStartsSortedAndTheMemosOfEachMonth) {
    // January from its file; February, the month the window shows, from the
    // memos in memory, which a file of February does not override.
    test::WriteBytes(MonthFile(2024, 1), J("[" + std::to_string(WholeDay(EncodeDate(2024, 1, 8))) +
                                           "]\r\ncategory=1\r\nmemo=通院\r\n"));
    test::WriteBytes(MonthFile(2024, 2), J("[" + std::to_string(WholeDay(EncodeDate(2024, 2, 3))) +
                                           "]\r\ncategory=0\r\nmemo=古い\r\n"));
    state.ViewDate = EncodeDate(2024, 2, 1);
    state.Memos = {{EncodeDate(2024, 2, 3), 2, J("新しい")}};
    LoadReport report;
    const SheetData data = CollectSheet(state, 2, report);
    EXPECT_EQ(data.starts,
              (std::vector<TDateTime>{EncodeDate(2023, 12, 22), EncodeDate(2024, 1, 20)}));
    EXPECT_EQ(data.today, state.Today);
    ASSERT_EQ(data.months.size(), 2u);
    ASSERT_EQ(data.months[0].memos.size(), 1u);
    EXPECT_EQ(data.months[0].memos[0].Text, J("通院"));
    ASSERT_EQ(data.months[1].memos.size(), 1u);
    EXPECT_EQ(data.months[1].memos[0].Text, J("新しい"));
    EXPECT_EQ(fs.Replacements(), 0);
}

// The 基礎体温表 of each cycle that reaches into the sheet's months with a
// reading or a sign, read from her files without changing the window's record.
TEST_F(SheetDataTest, TheCyclesWithHerTemperaturesThatReachIntoItsMonths) {
    state.Periods = {EncodeDate(2023, 11, 20), EncodeDate(2023, 12, 22), EncodeDate(2024, 1, 20)};
    const auto put = [this](TDateTime date, int32_t hundredths) {
        BodyDay day;
        day.Temperature = TemperatureReading{hundredths, Disturbance::kNone, {}};
        PutBodyDay(state, static_cast<int32_t>(WholeDay(date)), day);
    };
    put(EncodeDate(2023, 11, 25), 3630);  // a cycle ended before the sheet's months
    put(EncodeDate(2023, 12, 25), 3640);  // reaches into January
    put(EncodeDate(2024, 2, 1), 3650);    // the current one
    ForgetBodyDays(state);
    LoadReport report;
    const SheetData data = CollectSheet(state, 2, report);  // January and February
    ASSERT_EQ(data.temperatureCycles.size(), 2u);
    EXPECT_EQ(data.temperatureCycles[0].evaluation.Span.Start, WholeDay(EncodeDate(2023, 12, 22)));
    EXPECT_EQ(data.temperatureCycles[0].evaluation.Span.Length(), 29);
    EXPECT_EQ(data.temperatureCycles[0].days.size(), 1u);
    EXPECT_EQ(data.temperatureCycles[1].evaluation.Span.Start, WholeDay(EncodeDate(2024, 1, 20)));
    EXPECT_TRUE(data.temperatureCycles[1].evaluation.Span.Current);
    EXPECT_EQ(data.temperatureCycles[1].evaluation.Readings.size(), 1u);
    EXPECT_TRUE(report.Empty());
    EXPECT_TRUE(state.Body.Days.empty());  // the sheet keeps no record of its own
    // Without a reading or a sign in January and February, no chart at all.
    test::WriteBytes(dir.File("body/2023_12.ini"), "");
    test::WriteBytes(dir.File("body/2024_2.ini"), "");
    EXPECT_TRUE(CollectSheet(state, 2, report).temperatureCycles.empty());
}

}  // namespace
}  // namespace pimvesk
