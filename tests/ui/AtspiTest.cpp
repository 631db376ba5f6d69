// The real program read by a real screen-reader client: on a private session
// bus with the accessibility bus, under a virtual X server, a pyatspi script
// walks the program's accessibility tree to the day cell of a prepared start,
// by its name, gives it the focus and follows the focus event an arrow key
// sends. Skipped, with the reason, where that bus or server cannot start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDate>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/DateTime.h"
#include "store/Paths.h"
#include "support/RunProcess.h"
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

TEST(ScreenReader, FindsThePreparedStartsCellByItsNameAndHearsTheFocusMove) {
    const std::string session = OnPath("dbus-run-session");
    for (const char* program : {"dbus-run-session", "Xvfb"}) {
        if (OnPath(program).empty()) {
            GTEST_SKIP() << program << " is not installed (scripts/test.sh installs it)";
        }
    }
    if (::access(kPython, X_OK) != 0) {
        GTEST_SKIP() << kPython << " is not installed";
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
    const char* const weekdays[] = {"月曜日", "火曜日", "水曜日", "木曜日",
                                    "金曜日", "土曜日", "日曜日"};
    const std::string cell = std::to_string(today.month()) + "月" + std::to_string(today.day()) +
                             "日 " + weekdays[today.dayOfWeek() - 1] +
                             " 生理日 今日 メモ: 頭痛（体調）";

    test::ProcessOptions options;
    options.patience = std::chrono::seconds(180);
    const test::ProcessResult result = test::RunProcess(
        {session, "--", kPython, READ_CALENDAR, PIMVESK_EXE, dir.Path(), cell}, options);
    std::cout << result.out;
    if (result.exitCode == kSkipped) {
        GTEST_SKIP() << result.out;
    }
    if (result.out.empty() && result.exitCode != 0) {
        // dbus-run-session itself failed: no session bus on this machine.
        GTEST_SKIP() << "the private session bus could not start: " << result.err;
    }
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("cell: table cell '" + cell + "'"), std::string::npos);
    EXPECT_NE(result.out.find("focus event: '" + cell + "'"), std::string::npos);
    EXPECT_NE(result.out.find("\nOK\n"), std::string::npos);
}

}  // namespace
}  // namespace pimvesk
