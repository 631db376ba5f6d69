// Reading a whole data home with the program's rules, and never writing to it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "HomeFixture.h"
#include "exchange/HomeReader.h"
#include "platform/Error.h"

namespace pimvesk {
namespace {

using test::HomeFixture;
using test::J;
using test::WriteBytes;

TEST(HomeReader, ReadsEverythingWithTheProgramsRulesAndWritesNothing) {
    HomeFixture home;
    // The unknown [extra] section must be kept as ordered key-value pairs, and the -1 entry among
    // the starts must not become a start.
    WriteBytes(home.Ini(),
               J("[option]\r\nsetaverage=1\r\naverageday=30\r\nperiod=5\r\novuave=13\r\n"
                 "[date]\r\n0=36022\r\n1=35994\r\n2=-1\r\ncount=3\r\n"
                 "[color]\r\nback=255\r\n"
                 "[memo]\r\ncat2=通院\r\ncat2col=123\r\n"
                 "[extra]\r\nmarks=1\r\nfuture=yes\r\n"));
    // August 1998: a leading-zero section that wins over the canonical one
    // read after it, and a section of September.
    WriteBytes(home.Month(1998, 8), J("[036022]\r\ncategory=1\r\nmemo=先\r\n"
                                      "[36022]\r\ncategory=2\r\nmemo=後\r\n"
                                      "[36040]\r\ncategory=0\r\nmemo=九月\r\n"
                                      "[abc]\r\nmemo=x\r\n"));
    WriteBytes(home.Month(1998, 9), J("[36041]\r\nmemo=カテゴリなし\r\n"));
    // A zero-padded month name such as 1998_08.pim is not the file name the reader uses, and the
    // memo it holds never appears in the results.
    WriteBytes(home.dir.File("data/1998_08.pim"), "[36023]\r\nmemo=never read\r\n");
    // Comparing snapshots from before and after the read proves that no file's bytes, size or mode
    // changed and that nothing was created.
    const std::string before = test::Snapshot(home.dir.Path());

    LoadReport warnings;
    const Holdings holdings = ReadHome(home.Files(), warnings);

    EXPECT_EQ(test::Snapshot(home.dir.Path()), before);
    ASSERT_TRUE(holdings.Settings);
    EXPECT_TRUE(holdings.Settings->FixedAverage);
    EXPECT_EQ(holdings.Settings->AverageDays, 30);
    EXPECT_EQ(holdings.Settings->OvulationDay, 13);
    EXPECT_EQ(holdings.Settings->BackColor, 255);
    EXPECT_EQ(holdings.Settings->CategoryNames[1], J("通院"));
    EXPECT_EQ(holdings.Settings->CategoryColors[1], 123);
    using KV = std::pair<std::string, std::string>;
    EXPECT_EQ(holdings.Settings->Extra, (std::vector<KV>{{"marks", "1"}, {"future", "yes"}}));
    // The starts come back sorted ascending, with the -1 entry dropped.
    EXPECT_EQ(holdings.Starts, (std::vector<int32_t>{35994, 36022}));
    // There are three memos. The leading-zero section supplies the August memo with category 1,
    // the September day found in the August file is still read, and a memo with no category gets
    // 0.
    ASSERT_EQ(holdings.Memos.size(), 3u);
    EXPECT_EQ(holdings.Memos[0], (MemoRecord{36022, 1, J("先")}));
    EXPECT_EQ(holdings.Memos[1], (MemoRecord{36040, 0, J("九月")}));
    EXPECT_EQ(holdings.Memos[2], (MemoRecord{36041, 0, J("カテゴリなし")}));
    // Only the [abc] section, whose name is not a day number, draws a warning.
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(warnings.Messages()[0].find("[abc]"), std::string::npos);
}

TEST(HomeReader, AnEmptyHomeHoldsNothing) {
    HomeFixture home;
    LoadReport warnings;
    const Holdings holdings = ReadHome(home.Files(), warnings);
    EXPECT_FALSE(holdings.Settings);
    EXPECT_TRUE(holdings.Starts.empty());
    EXPECT_TRUE(holdings.Memos.empty());
    // Reading an empty home must not create PIMVESK.ini or any folder.
    EXPECT_EQ(test::ListDirectory(home.dir.Path()), "");
}

TEST(HomeReader, AFileThatCannotBeReadStopsTheCopy) {
    // A folder in the file's place fails the read for root too.
    HomeFixture home;
    WriteBytes(home.Ini(), "[date]\r\n0=36022\r\ncount=1\r\n");
    // Start 36022 falls in August 1998, so the reader must open 1998_8.pim, and the error has to
    // name that file.
    std::filesystem::create_directories(home.Month(1998, 8));  // a folder where the file should be
    LoadReport warnings;
    try {
        ReadHome(home.Files(), warnings);
        ADD_FAILURE() << "read a home whose month file is unreadable";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("1998_8.pim"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace pimvesk
