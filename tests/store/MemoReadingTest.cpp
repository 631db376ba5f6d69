/*
 * Checks that reading a month's memos, unlike loading them, writes nothing. The result comes in
 * date order and holds only that month's days. Sections that are no number are reported and
 * skipped. A missing file gives an empty month with no report, and an unreadable file gives no
 * memos and one message.
 */
#include "store/MemoReading.h"

#include <gtest/gtest.h>

#include "support/StateFixture.h"

namespace pimvesk {
namespace {

using test::J;

class MemoReadingTest : public ::testing::Test, protected test::StateFixture {};

TEST_F(MemoReadingTest, TheMonthsMemosInDateOrderWithoutWritingAnything) {
    const std::string august = MonthFile(1998, 8);
    const std::string bytes =
        J("[36022]\r\ncategory=1\r\nmemo=通院\r\n"
          "[36007]\r\ncategory=0\r\nmemo=七月の末日\r\n"  // July 31: its own month's
          "[abc]\r\ncategory=0\r\nmemo=x\r\n"
          "[036010]\r\ncategory=2\r\nmemo=先\r\n"
          "[36010]\r\ncategory=4\r\nmemo=後\r\n");
    test::WriteBytes(august, bytes);
    LoadReport report;
    // Of the five sections only two may survive. abc is skipped and gives the report's only
    // message, and the other month's day is dropped without a message.
    const MemoList memos = ReadMonthMemos(state, 1998, 8, report);
    ASSERT_EQ(memos.size(), 2u);
    EXPECT_EQ(memos[0].Date, 36010);
    EXPECT_EQ(memos[0].Category, 4);  // the later section of the same day
    EXPECT_EQ(memos[0].Text, J("後"));
    EXPECT_EQ(memos[1].Date, 36022);
    EXPECT_EQ(memos[1].Category, 1);
    EXPECT_EQ(memos[1].Text, J("通院"));
    ASSERT_EQ(report.Messages().size(), 1u);
    EXPECT_NE(report.Text().find("abc"), std::string::npos) << report.Text();
    // Reading must leave the file's bytes as they were, replace nothing, and create no file beside
    // the month's own in the data directory.
    EXPECT_EQ(test::ReadBytes(august), bytes);
    EXPECT_EQ(fs.Replacements(), 0);
    EXPECT_EQ(test::ListDirectory(dir.File("data")), "1998_8.pim");
}

TEST_F(MemoReadingTest, AMissingFileIsAnEmptyMonthAndAnUnreadableOneIsReported) {
    LoadReport report;
    EXPECT_TRUE(ReadMonthMemos(state, 1998, 9, report).empty());
    EXPECT_TRUE(report.Empty());
    EXPECT_FALSE(test::Exists(dir.File("data")));

    // A file with a byte-order mark and no readable sections still counts as unreadable, and the
    // message names the file.
    test::WriteBytes(MonthFile(1998, 9), std::string("\xFF\xFE[\0"
                                                     "3\0",
                                                     6));  // UTF-16
    EXPECT_TRUE(ReadMonthMemos(state, 1998, 9, report).empty());
    ASSERT_EQ(report.Messages().size(), 1u);
    EXPECT_NE(report.Text().find("1998_9.pim"), std::string::npos) << report.Text();
}

}  // namespace
}  // namespace pimvesk
