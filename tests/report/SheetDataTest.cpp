#include <gtest/gtest.h>

#include "report/DoctorSheet.h"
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

}  // namespace
}  // namespace pimvesk
