// pimvesk report run as a whole process on a data home, its PDF read back
// with poppler-utils.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/DateTime.h"
#include "store/BodyStore.h"
#include "store/Paths.h"
#include "support/ChildProcess.h"
#include "support/PdfReader.h"
#include "support/RunProcess.h"
#include "support/TestFiles.h"

namespace pimvesk {
namespace {

// Five starts: cycles of 28, 29, 27 and 29 days.
const char* const kSettings =
    "[option]\r\nsetaverage=0\r\naverageday=28\r\nperiod=6\r\novuave=14\r\n"
    "[date]\r\ncount=5\r\n0=45300\r\n1=45328\r\n2=45357\r\n3=45384\r\n4=45413\r\n"
    "[memo]\r\ncat1=メモ\r\ncat2=通院\r\ncat3=体温\r\n";

// The settings file and the month files are named from the temporary folder just as XDG_DATA_HOME
// makes the program name them.
struct Home {
    test::TempDir dir;
    std::string Data() const { return dir.Path() + "/pimvesk/"; }
    std::string Settings() const { return Data() + "PIMVESK.ini"; }
    // Month numbers are not zero-padded, so March 2023 is data/2023_3.pim.
    std::string MonthFile(const CivilDate& month) const {
        return Data() + "data/" + std::to_string(month.year) + "_" + std::to_string(month.month) +
               ".pim";
    }
};

// The display variables are removed so the child has no display to use; the report is expected to
// be made without one.
test::ProcessResult Report(const Home& home, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {PIMVESK_EXE, "report"});
    test::ProcessOptions options;
    options.setEnv = {{"XDG_DATA_HOME", home.dir.Path()}};
    options.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    return test::RunProcess(arguments, options);
}

// The line of the text that holds `label`, or "".
std::string LineWith(const std::string& text, const std::string& label) {
    // Lines are split on newlines of the extracted PDF text, so a figure is only found if the PDF
    // places it on the same text line as its label.
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find(label) != std::string::npos) {
            return line;
        }
    }
    return {};
}

CivilDate ThisMonth() {
    // The day is today's day of the month, not the 1st; MonthTitle reads only the year and month.
    return CivilFromSerial(WholeDay(Today()));
}

CivilDate MonthBefore(CivilDate month) {
    // January steps back into December of the year before; the day is always set to 1.
    if (month.month == 1) {
        return {month.year - 1, 12, 1};
    }
    return {month.year, month.month - 1, 1};
}

std::string MonthTitle(const CivilDate& month) {
    return std::to_string(month.year) + "年" + std::to_string(month.month) + "月";
}

class ReportCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test here reads its PDF back with poppler-utils, so without them the tests are
        // skipped rather than failed.
        if (!test::PopplerAvailable()) {
            GTEST_SKIP() << test::kNoPoppler;
        }
    }
};

TEST_F(ReportCommand, TheSheetHoldsHerStartsFiguresAndMemosInEmbeddedJapaneseFonts) {
    Home home;
    test::WriteBytes(home.Settings(), test::J(kSettings));
    const CivilDate month = ThisMonth();
    // Memos on the 5th and 12th of the current month, so they fall on the last calendar page of
    // every default report.
    const int64_t fifth = SerialFromCivil(month.year, month.month, 5);
    const int64_t twelfth = SerialFromCivil(month.year, month.month, 12);
    const std::string memos = "[" + std::to_string(fifth) +
                              "]\r\ncategory=1\r\nmemo=婦人科 10:30\r\n"
                              "[" +
                              std::to_string(twelfth) + "]\r\ncategory=2\r\nmemo=\r\n";
    test::WriteBytes(home.MonthFile(month), test::J(memos));
    const std::string settingsBefore = test::ReadBytes(home.Settings());
    // The listing of the data home and the settings bytes are kept so the end of the test can show
    // that the report changed neither.
    const std::string listingBefore = test::ListDirectory(home.Data());
    const std::string pdf = home.dir.File("sheet.pdf");

    const auto result = Report(home, {pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("sheet.pdf に保存しました"), std::string::npos) << result.out;

    const std::string text = test::PdfText(pdf);
    for (const char* expected :
         {"月経周期の記録", "作成日", "記録の期間", "周期の統計", "2024/01/09", "2024/02/06",
          "2024/03/06", "2024/04/02", "2024/05/01", "（継続中）", "周期の長さ", "生理日",
          "妊娠しやすい日", "排卵日", "婦人科 10:30"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // Each figure on its label's line.
    EXPECT_NE(LineWith(text, "周期の数").find("4"), std::string::npos);
    EXPECT_NE(LineWith(text, "平均 ").find("28.3 日"), std::string::npos);
    EXPECT_NE(LineWith(text, "中央値").find("28.5 日"), std::string::npos);
    EXPECT_NE(LineWith(text, "最短").find("27 日"), std::string::npos);
    EXPECT_NE(LineWith(text, "最長").find("29 日"), std::string::npos);
    // The squared deviations from 28.25 add up to 2.75; divided by n - 1 = 3 and square-rooted,
    // that gives 0.957, shown as 1.0 (dividing by n would give 0.8).
    EXPECT_NE(LineWith(text, "ばらつき（標準偏差）").find("1.0 日"), std::string::npos);
    // Only four cycles exist, fewer than six, so the six-cycle average is shown as a dash.
    EXPECT_NE(LineWith(text, "直近6周期の平均").find("—"), std::string::npos);
    // Printed, "today" would be read on the day of the appointment: the day
    // made is named instead.
    EXPECT_NE(text.find("作成日 (" + DateToStr(Today()) + ") の時点で周期の "), std::string::npos)
        << text;
    EXPECT_EQ(text.find("今日は"), std::string::npos) << text;
    EXPECT_NE(LineWith(text, "次の生理予定日 ").find("（作成日の "), std::string::npos) << text;
    // A memo without text is listed by its category's name.
    EXPECT_NE(LineWith(text, std::to_string(month.month) + "/12（").find("体温"), std::string::npos)
        << text;
    // Nothing of hers beyond the sheet's contents: no path of her files.
    EXPECT_EQ(text.find(home.dir.Path()), std::string::npos);
    // The settings file's name must not leak into the sheet either.
    EXPECT_EQ(text.find("PIMVESK"), std::string::npos);

    const std::vector<test::PdfFont> fonts = test::PdfFonts(pdf);
    ASSERT_FALSE(fonts.empty());
    // Each font must be embedded and come from the IPA family, so the Japanese text renders the
    // same on a machine without these fonts.
    for (const test::PdfFont& font : fonts) {
        EXPECT_TRUE(font.embedded) << font.name;
        EXPECT_NE(font.name.find("IPA"), std::string::npos) << font.name;
    }
    struct stat info {};
    ASSERT_EQ(::stat(pdf.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Her files as they were.
    EXPECT_EQ(test::ReadBytes(home.Settings()), settingsBefore);
    EXPECT_EQ(test::ListDirectory(home.Data()), listingBefore);
}

TEST_F(ReportCommand, OnePageOfStatisticsThenOneCalendarPerMonthEndingThisMonth) {
    Home home;
    test::WriteBytes(home.Settings(), test::J(kSettings));
    struct Case {
        std::vector<std::string> options;
        int months;
    };
    // With no option the report covers 6 months; both "--months N" and "--months=N" are expected
    // to be accepted.
    const Case cases[] = {
        {{}, 6}, {{"--months", "1"}, 1}, {{"--months=12"}, 12}, {{"--months", "3"}, 3}};
    for (const Case& c : cases) {
        const std::string pdf = home.dir.File("sheet-" + std::to_string(c.months) + ".pdf");
        std::vector<std::string> arguments = c.options;
        arguments.push_back(pdf);
        const auto result = Report(home, arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(test::PdfPageCount(pdf), 1 + c.months) << c.months;
        CivilDate month = ThisMonth();
        // The last page is this month and each earlier page is one month before it, down to page
        // 2; page 1 holds the statistics.
        for (int page = 1 + c.months; page >= 2; --page) {
            EXPECT_NE(test::PdfPageText(pdf, page).find(MonthTitle(month)), std::string::npos)
                << "page " << page << " of " << c.months;
            month = MonthBefore(month);
        }
    }
}

// Thirty starts, 28 days apart, make 29 cycles; only the last 24 starts are listed, which is why
// the sixth start is absent and the seventh present.
TEST_F(ReportCommand, OnlyTheLastTwentyFourStartsAreListedAndTheSheetSaysSo) {
    Home home;
    std::string settings = "[option]\r\naverageday=28\r\n[date]\r\ncount=30\r\n";
    for (int k = 0; k < 30; ++k) {
        settings += std::to_string(k) + "=" + std::to_string(44000 + 28 * k) + "\r\n";
    }
    test::WriteBytes(home.Settings(), settings);
    const std::string pdf = home.dir.File("sheet.pdf");
    ASSERT_EQ(Report(home, {pdf, "--months", "1"}).exitCode, 0);
    const std::string text = test::PdfPageText(pdf, 1);
    EXPECT_NE(text.find("全 30 回のうち最近の 24 回"), std::string::npos) << text;
    EXPECT_NE(text.find("最近の 24 周期"), std::string::npos) << text;
    EXPECT_EQ(text.find(DateToStr(44000 + 28 * 5)), std::string::npos);  // the sixth start
    EXPECT_NE(text.find(DateToStr(44000 + 28 * 6)), std::string::npos);  // the seventh
    EXPECT_NE(text.find(DateToStr(44000 + 28 * 29)), std::string::npos);
    // The cycle count still shows all 29 cycles, not only those between listed starts.
    EXPECT_NE(LineWith(text, "周期の数").find("29"), std::string::npos);
}

TEST_F(ReportCommand, WithoutStartsTheSheetSaysWhatIsMissing) {
    Home home;
    const std::string pdf = home.dir.File("empty.pdf");
    const auto result = Report(home, {pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string text = test::PdfText(pdf);
    EXPECT_NE(text.find("記録がありません"), std::string::npos) << text;
    // Said plainly for her doctor, without the page's instructions to her.
    EXPECT_NE(text.find("生理の開始日は記録されていません。"), std::string::npos) << text;
    EXPECT_EQ(text.find("詳細のページ"), std::string::npos) << text;
    // With no starts the sheet still has one statistics page and the default 6 calendar months, 7
    // pages in all.
    EXPECT_EQ(test::PdfPageCount(pdf), 7);
    // A report writes nothing into her data home.
    EXPECT_FALSE(test::Exists(home.Settings()));
}

TEST_F(ReportCommand, WrongUsesAndFailuresWriteNoFile) {
    Home home;
    test::WriteBytes(home.Settings(), test::J(kSettings));
    const std::string pdf = home.dir.File("sheet.pdf");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        const char* inErr;
    };
    // A file inside "folder" makes the folder exist, for the case whose output path is a folder.
    test::WriteBytes(home.dir.File("folder/keep"), "x");
    const std::string listing = test::ListDirectory(home.Data());
    const Case cases[] = {
        {"no file", {}, 2, "使い方: pimvesk report FILE.pdf [--months N]"},
        {"two files", {pdf, pdf + "2"}, 2, "ひとつ"},
        {"months 0", {pdf, "--months", "0"}, 2, "1 から 120"},
        {"months 121", {pdf, "--months", "121"}, 2, "1 から 120"},
        {"months not a number", {pdf, "--months", "six"}, 2, "1 から 120"},
        {"months without value", {pdf, "--months"}, 2, "月数を指定してください"},
        {"unknown option", {pdf, "--colour"}, 2, "「colour」は使えないオプションです"},
        {"output is a folder", {home.dir.File("folder")}, 1, "書き込めません"},
        {"over her settings", {home.Settings()}, 1, "PimVesk のデータのフォルダー"},
        {"into her data home", {home.Data() + "data/sheet.pdf"}, 1, "PimVesk のデータのフォルダー"},
    };
    for (const Case& c : cases) {
        const auto result = Report(home, c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << "\n" << result.err;
        EXPECT_NE(result.err.find(c.inErr), std::string::npos) << c.name << "\n" << result.err;
        // A failing run prints nothing on stdout, and no sheet.pdf is made in any case.
        EXPECT_TRUE(result.out.empty()) << c.name;
        EXPECT_FALSE(test::Exists(pdf)) << c.name;
    }
    EXPECT_EQ(test::ReadBytes(home.Settings()), test::J(kSettings));
    EXPECT_EQ(test::ListDirectory(home.Data()), listing);
}

// Two cycles with her temperatures: a 基礎体温表 page holds both, after the
// statistics and before the calendars, in words that a reader of the PDF finds.
TEST_F(ReportCommand, ABasalTemperatureChartForEachCycleWithReadings) {
    Home home;
    // Three starts 28 days apart, the last two weeks ago, so the first two cycles are complete and
    // each is 28 days.
    const int64_t today = WholeDay(Today());
    const int64_t first = today - 70;
    const int64_t second = today - 42;
    test::WriteBytes(
        home.Settings(),
        "[option]\r\naverageday=28\r\n[date]\r\ncount=3\r\n0=" + std::to_string(first) +
            "\r\n1=" + std::to_string(second) + "\r\n2=" + std::to_string(today - 14) + "\r\n");
    VeskState state;
    // The temperatures are written through the store into the same home the child will read, after
    // the settings file exists.
    OpenDefaultState(state, SettingsPathFor(ProgramPathIn(home.Data())));
    // Temperatures are held in hundredths of a degree: the six low readings average 21780 / 6 =
    // 3630, shown as 36.30 ℃, and their highest, 3640, gives the 36.40 ℃ cover line.
    const int32_t low[] = {3630, 3620, 3640, 3635, 3625, 3630};
    for (int d = 0; d < 28; ++d) {
        BodyDay day;
        // From the seventh day (d = 6) every reading is 3665, so the high phase is expected to
        // begin at second + 6, cycle day 7, with a difference of 36.65 - 36.30 = 0.35 ℃.
        day.Temperature = TemperatureReading{d < 6 ? low[d] : 3665, Disturbance::kNone, {}};
        day.Bleed = d < 3 ? std::optional(Bleeding::kNormal) : std::nullopt;
        PutBodyDay(state, static_cast<int32_t>(second + d), day);
    }
    BodyDay one;
    one.Temperature = TemperatureReading{3610, Disturbance::kNone, {}};
    // A single reading in the first cycle, too few to find the rise, which is why the page carries
    // the note about needing more than 6 readings.
    PutBodyDay(state, static_cast<int32_t>(first + 2), one);
    const std::string pdf = home.dir.File("sheet.pdf");

    const auto result = Report(home, {pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("基礎体温表 2 周期"), std::string::npos) << result.out;
    // One statistics page, one chart page for both cycles, and the 6 default calendar months.
    EXPECT_EQ(test::PdfPageCount(pdf), 1 + 1 + 6);
    const std::string page = test::PdfPageText(pdf, 2);
    const CivilDate start = CivilFromSerial(second);
    const CivilDate high = CivilFromSerial(second + 6);
    for (const std::string& expected :
         {std::string("基礎体温表"), DateToStr(first) + " からの周期（28 日）",
          DateToStr(second) + " からの周期（28 日）", std::string("カバーライン 36.40 ℃"),
          "高温期の始まり " + DateToStr(second + 6) + "（周期 7 日目）",
          std::string("低温期の平均 36.30 ℃、高温期の平均 36.65 ℃（差 0.35 ℃）"),
          std::to_string(start.month) + "/" + std::to_string(start.day),
          std::to_string(high.month) + "/" + std::to_string(high.day), std::string("低温期"),
          std::string("高温期"), std::string("出血"), std::string("排卵検査薬"),
          std::string("＋陽性 －陰性"),
          std::string("体温の上昇を見るには、6 件より多い記録が要ります")}) {
        EXPECT_NE(page.find(expected), std::string::npos) << expected << "\n" << page;
    }
    // The calendars follow, this month last.
    EXPECT_NE(test::PdfPageText(pdf, 8).find(MonthTitle(ThisMonth())), std::string::npos);
}

// The sheet is written as the exports are: a new file of her own (0600) put in
// the link's place, never written through a link, never keeping a looser mode.
TEST_F(ReportCommand, TheSheetReplacesALinkAndNeverKeepsALooserMode) {
    Home home;
    test::WriteBytes(home.Settings(), test::J(kSettings));
    // Mode 01777 makes the folder writable by every user with the sticky bit set, the setting a
    // link left by someone else would live in.
    const std::string shared = home.dir.File("tmp");  // a sticky folder every user writes in
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    struct Case {
        const char* name;
        std::string target;  // what the link leads to, or "" for a plain file
        mode_t targetMode;
    };
    const Case cases[] = {
        {"a link to another user's file", home.dir.File("theirs/readable"), 0666},
        {"a link to her own dotfile", home.dir.File("her/.bashrc"), 0644},
        {"her own file readable by all", "", 0644},
    };
    for (const Case& c : cases) {
        const std::string pdf = shared + "/sheet.pdf";
        ::unlink(pdf.c_str());
        if (c.target.empty()) {
            test::WriteBytes(pdf, "an old sheet");
            ASSERT_EQ(::chmod(pdf.c_str(), c.targetMode), 0);
        } else {
            test::WriteBytes(c.target, "not the sheet");
            ASSERT_EQ(::chmod(c.target.c_str(), c.targetMode), 0);
            ASSERT_EQ(::symlink(c.target.c_str(), pdf.c_str()), 0);
            // Only root can change a link's owner; 65534 then makes the link belong to another
            // user.
            if (::geteuid() == 0) {
                ASSERT_EQ(::lchown(pdf.c_str(), 65534, 65534), 0);  // the link is theirs
            }
        }
        const auto result = Report(home, {pdf});
        EXPECT_EQ(result.exitCode, 0) << c.name << "\n" << result.err;
        struct stat info {};
        // lstat looks at the path itself, so a link still in place would not pass as a regular
        // file.
        ASSERT_EQ(::lstat(pdf.c_str(), &info), 0) << c.name;
        EXPECT_TRUE(S_ISREG(info.st_mode)) << c.name << ": the link is still there";
        EXPECT_EQ(info.st_mode & 07777, 0600u) << c.name;
        EXPECT_EQ(test::ReadBytes(pdf).substr(0, 5), "%PDF-") << c.name;
        if (!c.target.empty()) {
            // The file the link led to must keep both its content and its mode.
            EXPECT_EQ(test::ReadBytes(c.target), "not the sheet") << c.name;
            ASSERT_EQ(::stat(c.target.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, c.targetMode) << c.name;
        }
    }
}

TEST_F(ReportCommand, HelpNamesTheOption) {
    Home home;
    const auto result = Report(home, {"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("--months N"), std::string::npos) << result.out;
}

TEST_F(ReportCommand, ASettingsFileThatCannotBeReadMakesNoSheet) {
    Home home;
    // Six bytes starting with a byte order mark that the settings reader is expected not to
    // accept; the report must then fail with exit 1 and name PIMVESK.ini.
    test::WriteBytes(home.Settings(), std::string("\xFF\xFE[\0o\0", 6));  // UTF-16
    const std::string pdf = home.dir.File("sheet.pdf");
    const auto result = Report(home, {pdf});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("PIMVESK.ini"), std::string::npos) << result.err;
    EXPECT_FALSE(test::Exists(pdf));
}

TEST_F(ReportCommand, AMemoFileThatCannotBeReadIsNamedAndTheSheetStillMade) {
    Home home;
    test::WriteBytes(home.Settings(), test::J(kSettings));
    // An unreadable memo file for the month before this one only earns a warning: the sheet is
    // still made with its usual 7 pages.
    test::WriteBytes(home.MonthFile(MonthBefore(ThisMonth())), std::string("\xFE\xFF\0[", 4));
    const std::string pdf = home.dir.File("sheet.pdf");
    const auto result = Report(home, {pdf});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("注意"), std::string::npos) << result.err;
    EXPECT_EQ(test::PdfPageCount(pdf), 7);
}

// How many pixels of one page, rendered by pdftoppm, are close to a colour.
int PixelsNear(const std::string& pdf, int page, int r, int g, int b) {
    test::TempDir dir;
    const std::string prefix = dir.File("page");
    // Only the given page is rendered, at 100 dpi, into a single file named prefix.ppm.
    const auto rendered =
        test::RunProcess({test::FindProgram("pdftoppm"), "-f", std::to_string(page), "-l",
                          std::to_string(page), "-r", "100", "-singlefile", pdf, prefix});
    EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
    const std::string ppm = test::ReadBytes(prefix + ".ppm");
    int width = 0;
    int height = 0;
    int header = 0;
    // %n stores the offset just after "255" without being counted, so a good header returns
    // exactly 2.
    if (std::sscanf(ppm.c_str(), "P6 %d %d 255%n", &width, &height, &header) != 2) {
        ADD_FAILURE() << "not a PPM picture";
        return -1;
    }
    // The pixel bytes start one byte past the maximum value, skipping the single whitespace byte
    // that ends a binary PPM header.
    const size_t start = static_cast<size_t>(header) + 1;
    int count = 0;
    // Three bytes per pixel, and the bound keeps a trailing partial pixel from being read.
    for (size_t at = start; at + 2 < ppm.size(); at += 3) {
        const auto near = [](unsigned char value, int wanted) {
            // A channel counts as near when it is within 9 of the wanted value.
            return std::abs(value - wanted) < 10;
        };
        count += near(static_cast<unsigned char>(ppm[at]), r) &&
                 near(static_cast<unsigned char>(ppm[at + 1]), g) &&
                 near(static_cast<unsigned char>(ppm[at + 2]), b);
    }
    return count;
}

// 祝日を表示: the holidays of each month in the holiday colour, as on the
// calendar, and named under their number; off, neither.
TEST_F(ReportCommand, HolidaysOnTheMonthsAsOnTheCalendar) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        Home home;
        // The option is switched off by an extra section appended to the settings; with it absent
        // the holidays are shown.
        test::WriteBytes(home.Settings(),
                         test::J(kSettings) + (on ? "" : "[extra]\r\nholidays=0\r\n"));
        const std::string pdf = home.dir.File("sheet.pdf");
        const auto result = Report(home, {pdf, "--months", "12"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // Twelve months hold one January, and its 元日.
        int january = 0;
        // Twelve consecutive months hold exactly one January, so the search stops at the first
        // page whose title contains 年1月.
        for (int page = 2; page <= 13 && january == 0; ++page) {
            const std::string text = test::PdfPageText(pdf, page);
            if (text.find("年1月") != std::string::npos) {
                january = page;
                EXPECT_EQ(text.find("元日") != std::string::npos, on) << text;
                EXPECT_EQ(text.find("成人の日") != std::string::npos, on) << text;
            }
        }
        ASSERT_GT(january, 0);
        // The default holiday colour, 0x4626C4 as stored: red 196, green 38, blue 70.
        const int holidayInk = PixelsNear(pdf, january, 196, 38, 70);
        // On, more than 20 pixels of that page must be in the holiday colour; off, none at all.
        if (on) {
            EXPECT_GT(holidayInk, 20);
        } else {
            EXPECT_EQ(holidayInk, 0);
        }
    }
}

}  // namespace
}  // namespace pimvesk
