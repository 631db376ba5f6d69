// `pimvesk remind` as the autostart entry runs it, on a private session bus
// (dbus-run-session) against a fake notification service that records every
// Notify call it receives.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "desktop/AppId.h"
#include "platform/DateTime.h"
#include "support/ChildProcess.h"
#include "support/RunProcess.h"
#include "support/TestFiles.h"

namespace pimvesk {
namespace {

using test::ProcessOptions;
using test::ProcessResult;
using test::RunProcess;

// One Notify call as the fake service wrote it down.
struct Call {
    // The fields come in the order the recorder writes them on each line.
    std::string app, icon, summary, body, desktopEntry, urgency, expiry;
};

// Empty pieces between separators are kept, but getline yields nothing after a trailing separator:
// "a\n\nb\n" gives "a", "", "b", and an empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

// Her stderr without the bus daemon's own remarks.
std::vector<std::string> ErrorLines(const std::string& err) {
    std::vector<std::string> lines;
    for (const std::string& line : Split(err, '\n')) {
        // rfind at position 0 is a prefix test, so only lines starting with "dbus-daemon[" are
        // dropped, along with empty lines.
        if (!line.empty() && line.rfind("dbus-daemon[", 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Owns a temporary folder that the XDG variables point into. bus_ is empty when dbus-run-session
// is not found, and tests that start a bus check HasBus first.
class User {
public:
    User() : bus_(test::FindProgram("dbus-run-session")) {}

    bool HasBus() const { return !bus_.empty(); }

    // Her settings: the last start `daysAgo` days before today.
    void Settings(int daysAgo, bool remind, int remindDays, int average = 28,
                  bool discreet = false) {
        // The INI uses CRLF line ends and holds two starts, average days apart. With daysAgo 26
        // and average 28, the last start is today - 26, so the next is projected at today + 2.
        const auto today = static_cast<int64_t>(Today());
        std::ostringstream text;
        text << "[option]\r\naverageday=" << average
             << "\r\n[date]\r\ncount=2\r\n0=" << today - daysAgo - average
             << "\r\n1=" << today - daysAgo << "\r\n[extra]\r\nremind=" << (remind ? 1 : 0)
             << "\r\nreminddays=" << remindDays << "\r\ndiscreet=" << (discreet ? 1 : 0) << "\r\n";
        // This lands under XDG_DATA_HOME/pimvesk, since Environment sets XDG_DATA_HOME to the
        // folder's data.
        test::WriteBytes(dir_.Path() + "/data/pimvesk/PIMVESK.ini", text.str());
    }

    ProcessOptions Environment() const {
        ProcessOptions options;
        // All four XDG variables point into the temporary folder, so the command neither reads nor
        // writes the real user's files.
        options.setEnv = {{"XDG_DATA_HOME", dir_.Path() + "/data"},
                          {"XDG_STATE_HOME", dir_.Path() + "/state"},
                          {"XDG_CONFIG_HOME", dir_.Path() + "/config"},
                          {"XDG_RUNTIME_DIR", dir_.Path()}};
        // With these unset, the only bus the command can find is one that dbus-run-session gives
        // it, and none at all in the test that runs it directly.
        options.unsetEnv = {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"};
        return options;
    }

    // `pimvesk remind` on a bus of its own with the fake service listening.
    ProcessResult RemindWithService() const {
        // dbus-run-session starts a private bus and runs the recorder, which takes the
        // notification name and then runs pimvesk remind. FAKE_NOTIFICATIONS and PIMVESK_EXE are
        // macros naming the two programs.
        return RunProcess({bus_, "--", FAKE_NOTIFICATIONS, Record(), "--", PIMVESK_EXE, "remind"},
                          Environment());
    }
    // On a bus of its own where nobody takes notifications.
    ProcessResult RemindWithoutService() const {
        return RunProcess({bus_, "--", PIMVESK_EXE, "remind"}, Environment());
    }

    std::vector<Call> Calls() const {
        std::vector<Call> calls;
        if (!test::Exists(Record())) {
            return calls;
        }
        for (const std::string& line : Split(test::ReadBytes(Record()), '\n')) {
            const std::vector<std::string> f = Split(line, '\t');
            // A line with any other field count fails the test, but the rest are still returned.
            if (f.size() == 7) {
                calls.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
            } else {
                ADD_FAILURE() << "a record line of " << f.size() << " fields: " << line;
            }
        }
        return calls;
    }

    // The day file sits under XDG_STATE_HOME/pimvesk.
    std::string ReminderDayFile() const { return dir_.Path() + "/state/pimvesk/reminded"; }

private:
    std::string Record() const { return dir_.Path() + "/notifications"; }

    test::TempDir dir_;
    std::string bus_;
};

#define REQUIRE_BUS(user)                                                                  \
    if (!(user).HasBus()) {                                                                \
        GTEST_SKIP() << "dbus-run-session is not installed (scripts/test.sh installs it)"; \
    }

TEST(RemindCommand, OneNotificationWhenDue) {
    User user;
    REQUIRE_BUS(user);
    user.Settings(26, true, 2);  // due in 2 days
    const ProcessResult result = user.RemindWithService();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(ErrorLines(result.err).empty()) << result.err;
    const std::vector<Call> calls = user.Calls();
    ASSERT_EQ(calls.size(), 1u);
    const Call& call = calls[0];
    EXPECT_EQ(call.app, "PimVesk");
    EXPECT_EQ(call.icon, kAppId);
    EXPECT_EQ(call.summary, "生理予定日まで あと 2 日");
    const std::string due = DateToStr(Today() + 2);
    // Only the due date in DateToStr's form is required in the body, not the body's full text.
    EXPECT_NE(call.body.find(due), std::string::npos) << call.body;
    EXPECT_EQ(call.desktopEntry, kAppId);
    EXPECT_EQ(call.urgency, "1");
    EXPECT_EQ(call.expiry, "-1");
    EXPECT_NE(result.out.find("知らせました"), std::string::npos) << result.out;
    // Today is kept, so that neither the command nor the window says it again.
    EXPECT_EQ(Split(test::ReadBytes(user.ReminderDayFile()), '-').size(), 3u);
    // Prints the received call, so the test log shows what a desktop would be sent.
    std::cout << "the fake service received: " << call.app << " | " << call.icon << " | "
              << call.summary << " | " << call.body << " | desktop-entry=" << call.desktopEntry
              << " urgency=" << call.urgency << " expire=" << call.expiry << "\n";
}

// 通知に内容を出さない: the same day, the same once-a-day rule, no word of a period.
TEST(RemindCommand, DiscreetSaysOnlyThatThereIsSomething) {
    User user;
    REQUIRE_BUS(user);
    // Discreet on, with the same dates and rule as OneNotificationWhenDue.
    user.Settings(26, true, 2, 28, true);
    const ProcessResult result = user.RemindWithService();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::vector<Call> calls = user.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].app, "PimVesk");
    EXPECT_EQ(calls[0].summary, "PimVesk");
    EXPECT_EQ(calls[0].body, "お知らせがあります");
    EXPECT_EQ(calls[0].desktopEntry, kAppId);
    EXPECT_TRUE(test::Exists(user.ReminderDayFile()));
    // A second run the same day must succeed without adding a call.
    EXPECT_EQ(user.RemindWithService().exitCode, 0);
    EXPECT_EQ(user.Calls().size(), 1u);  // once a day, as before

    User notYet;
    notYet.Settings(25, true, 2, 28, true);  // three days away with two
    EXPECT_EQ(notYet.RemindWithService().exitCode, 0);
    EXPECT_TRUE(notYet.Calls().empty());
}

TEST(RemindCommand, NoneWhenNotDueOrOff) {
    struct Case {
        const char* what;
        int daysAgo;
        bool remind;
        int days;
        int average;
        const char* says;
    };
    // With daysAgo 1 and average 28, the projection is 27 days away, far beyond the 7 days of
    // notice.
    const Case cases[] = {
        {"three days before, with two", 25, true, 2, 28, "あと 3 日"},
        {"just after a start", 1, true, 7, 28, "あと 27 日"},
        {"off", 26, false, 2, 28, "オフ"},
        {"an average of 0", 26, true, 7, 0, "わかりません"},
    };
    for (const Case& c : cases) {
        User user;
        // The skip sits inside the loop, so with no bus the whole test is skipped at the first
        // case.
        REQUIRE_BUS(user);
        user.Settings(c.daysAgo, c.remind, c.days, c.average);
        const ProcessResult result = user.RemindWithService();
        EXPECT_EQ(result.exitCode, 0) << c.what << result.err;
        EXPECT_TRUE(user.Calls().empty()) << c.what;
        EXPECT_NE(result.out.find(c.says), std::string::npos) << c.what << ": " << result.out;
        // No case may leave a day file, since no notice was sent.
        EXPECT_FALSE(test::Exists(user.ReminderDayFile())) << c.what;
    }
}

TEST(RemindCommand, NoneWithoutSettings) {
    User user;
    REQUIRE_BUS(user);
    const ProcessResult result = user.RemindWithService();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Without any INI file, the command still exits 0 and sends nothing.
    EXPECT_TRUE(user.Calls().empty());
}

TEST(RemindCommand, NoneASecondTimeTheSameDay) {
    User user;
    REQUIRE_BUS(user);
    // daysAgo 27 with average 28 puts the start one day away, inside the 2 days of notice.
    user.Settings(27, true, 2);
    EXPECT_EQ(user.RemindWithService().exitCode, 0);
    const ProcessResult again = user.RemindWithService();  // a second login, a new bus
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(user.Calls().size(), 1u);
    EXPECT_NE(again.out.find("今日はもう知らせました"), std::string::npos) << again.out;
}

TEST(RemindCommand, AgainOnTheNextDay) {
    User user;
    REQUIRE_BUS(user);
    user.Settings(27, true, 2);
    uint16_t y = 0, m = 0, d = 0;
    DecodeDate(Today() - 1, y, m, d);
    char yesterday[16];
    // Writes yesterday in the day file's yyyy-mm-dd form with a newline; the modulos cap each
    // part's width, so the text always fits the 16-byte buffer.
    std::snprintf(yesterday, sizeof yesterday, "%04u-%02u-%02u\n", unsigned{y} % 10000u,
                  unsigned{m} % 100u, unsigned{d} % 100u);
    test::WriteBytes(user.ReminderDayFile(), yesterday);
    EXPECT_EQ(user.RemindWithService().exitCode, 0);
    // A day file holding yesterday does not stop today's notice.
    EXPECT_EQ(user.Calls().size(), 1u);
}

TEST(RemindCommand, WithoutANotificationServiceOneLineAndExitZero) {
    User user;
    REQUIRE_BUS(user);
    user.Settings(26, true, 2);
    // The private bus runs with nobody owning the notification name.
    const ProcessResult result = user.RemindWithoutService();
    EXPECT_EQ(result.exitCode, 0);
    const std::vector<std::string> lines = ErrorLines(result.err);
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_EQ(lines[0], "pimvesk remind: デスクトップの通知サービスがありません");
    EXPECT_FALSE(test::Exists(user.ReminderDayFile()));  // tried again at the next login
}

TEST(RemindCommand, WithoutASessionBusOneLineAndExitZero) {
    User user;
    user.Settings(26, true, 2);
    // Run directly, with no bus address set, so no session bus can be reached.
    const ProcessResult result = RunProcess({PIMVESK_EXE, "remind"}, user.Environment());
    EXPECT_EQ(result.exitCode, 0);
    const std::vector<std::string> lines = ErrorLines(result.err);
    ASSERT_EQ(lines.size(), 1u) << result.err;
    // Only the start of the line is fixed; whatever follows may vary.
    EXPECT_EQ(lines[0].rfind("pimvesk remind: セッションバスにつながりません", 0), 0u) << lines[0];
    EXPECT_FALSE(test::Exists(user.ReminderDayFile()));
}

TEST(RemindCommand, WrongUse) {
    // An unknown option gives exit code 2 and a message naming the command; no bus or environment
    // is needed.
    const ProcessResult result = RunProcess({PIMVESK_EXE, "remind", "--now"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("pimvesk remind"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace pimvesk
