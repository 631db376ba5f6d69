// The real program read by a real screen-reader client: on a private session
// bus with the accessibility bus, under a virtual X server, a pyatspi script
// walks the program's accessibility tree to the day cell of a prepared start,
// by its name, gives it the focus and follows the focus event an arrow key
// sends; it reads the line under the calendar and the day's context menu
// opened with the menu key. Skipped, with the reason, where that bus or
// server cannot start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDate>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "store/Paths.h"
#include "support/RunProcess.h"
#include "support/StoredSettings.h"
#include "support/TestFiles.h"

namespace pimvesk {
namespace {

using test::J;

// The Debian interpreter, which has the Debian python3-pyatspi.
constexpr const char* kPython = "/usr/bin/python3";
constexpr int kSkipped = 77;

// The program's full path as the shell would find it, or empty.
std::string OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) {
            return dir + "/" + program;
        }
    }
    return {};
}

// Why a script cannot run here, or nothing when it can.
std::string MissingForScripts() {
    for (const char* program : {"dbus-run-session", "Xvfb"}) {
        if (OnPath(program).empty()) {
            return std::string(program) + " is not installed (scripts/test.sh installs it)";
        }
    }
    if (::access(kPython, X_OK) != 0) {
        return std::string(kPython) + " is not installed";
    }
    return {};
}

// A script run on a private session bus of its own; false (with the reason)
// when it had to skip.
bool RunScript(const std::vector<std::string>& arguments, test::ProcessResult& result,
               std::string& skipped) {
    test::ProcessOptions options;
    options.patience = std::chrono::seconds(180);
    // -B: no compiled files left beside the scripts in the source tree.
    std::vector<std::string> command = {OnPath("dbus-run-session"), "--", kPython, "-B"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    result = test::RunProcess(command, options);
    std::cout << result.out;
    if (result.exitCode == kSkipped) {
        skipped = result.out;
        return false;
    }
    if (result.out.empty() && result.exitCode != 0) {
        // dbus-run-session itself failed: no session bus on this machine.
        skipped = "the private session bus could not start: " + result.err;
        return false;
    }
    return true;
}

// Today's cell as a screen reader names it: "12月13日 日曜日" and `rest`.
std::string TodaysCellName(const QDate& today, const std::string& rest) {
    const char* const weekdays[] = {"月曜日", "火曜日", "水曜日", "木曜日",
                                    "金曜日", "土曜日", "日曜日"};
    return std::to_string(today.month()) + "月" + std::to_string(today.day()) + "日 " +
           weekdays[today.dayOfWeek() - 1] + rest;
}

TEST(ScreenReader, FindsThePreparedStartsCellByItsNameAndHearsTheFocusMove) {
    if (const std::string missing = MissingForScripts(); !missing.empty()) {
        GTEST_SKIP() << missing;
    }

    // A period that began today, and today's memo filed under 体調.
    test::TempDir dir;
    const std::string home = dir.Path() + "/pimvesk/";
    const std::string settings = SettingsPathFor(ProgramPathIn(home));
    const QDate today = QDate::currentDate();
    const int64_t serial = WholeDay(EncodeDate(today.year(), today.month(), today.day()));
    test::WriteBytes(settings, "[date]\r\ncount=1\r\n0=" + std::to_string(serial) +
                                   "\r\n[memo]\r\ncat2=" + J("体調") + "\r\n");
    test::WriteBytes(
        MonthMemoPath(settings, today.year(), static_cast<unsigned>(today.month())),
        "[" + std::to_string(serial) + "]\r\ncategory=1\r\nmemo=" + J("頭痛") + "\r\n");
    const std::string cell = TodaysCellName(today, " 生理日 今日 メモ: 頭痛（体調）");
    const std::string line = "周期 1 日目 ・ 今日が生理開始日です";

    test::ProcessResult result;
    std::string skipped;
    if (!RunScript({READ_CALENDAR, PIMVESK_EXE, dir.Path(), cell, line}, result, skipped)) {
        GTEST_SKIP() << skipped;
    }
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("cell: table cell '" + cell + "'"), std::string::npos);
    EXPECT_NE(result.out.find("focus event: '" + cell + "'"), std::string::npos);
    // The line under the calendar, as a label, and with the grid.
    EXPECT_NE(result.out.find("line: label '" + line + "'"), std::string::npos);
    EXPECT_NE(result.out.find("grid description: '" + line + "'"), std::string::npos);
    // The day's menu, opened with the menu key: on the day above or below, and
    // on the recorded start itself.
    EXPECT_NE(result.out.find(": 'この日を生理開始日にする', 'メモ…'\n"), std::string::npos);
    EXPECT_NE(result.out.find("menu on '" + cell + "': "), std::string::npos);
    EXPECT_NE(result.out.find(": '生理開始日から外す', 'メモ…'\n"), std::string::npos);
    // Each item heard as the Down key reaches it.
    EXPECT_NE(result.out.find("menu focus event: 'この日を生理開始日にする'"), std::string::npos);
    EXPECT_NE(result.out.find("menu focus event: '生理開始日から外す'"), std::string::npos);
    EXPECT_NE(result.out.find("\nOK\n"), std::string::npos);
}

// A start added from the window, by the keys or by a button a screen reader
// presses, and the program killed (SIGKILL) the moment the window shows it:
// the settings file already holds it, whole.
class KilledRightAfterTheAdd : public ::testing::TestWithParam<const char*> {};

TEST_P(KilledRightAfterTheAdd, LosesNothing) {
    if (const std::string missing = MissingForScripts(); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    test::TempDir dir;
    const std::string home = dir.Path() + "/pimvesk/";
    const std::string settings = SettingsPathFor(ProgramPathIn(home));
    const QDate today = QDate::currentDate();
    const TDateTime day = EncodeDate(today.year(), today.month(), today.day());

    test::ProcessResult result;
    std::string skipped;
    if (!RunScript({ADD_AND_KILL, PIMVESK_EXE, dir.Path(), GetParam(),
                    TodaysCellName(today, " 今日"), DateToStr(day)},
                   result, skipped)) {
        GTEST_SKIP() << skipped;
    }
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("killed: -9"), std::string::npos);
    EXPECT_EQ(test::Stored(settings, "date", "count"), "1");
    EXPECT_EQ(test::Stored(settings, "date", "0"), std::to_string(WholeDay(day)));
    test::ExpectEveryKey(settings, 1);
}

INSTANTIATE_TEST_SUITE_P(FromTheMenuAndFromDetails, KilledRightAfterTheAdd,
                         ::testing::Values("menu", "details"));

}  // namespace
}  // namespace pimvesk
