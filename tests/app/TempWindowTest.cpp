// pimvesk temp while the window runs, with real processes: the command hands
// the reading to the window over the instance socket, the window writes it,
// and the command never writes beside the window nor is it refused.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>

#include "platform/DateTime.h"
#include "support/ChildProcess.h"
#include "support/RunProcess.h"
#include "support/TestFiles.h"

namespace pimvesk {
namespace {

using namespace std::chrono_literals;

struct Home {
    test::TempDir dir;
    std::string Path() const { return dir.Path() + "/pimvesk/"; }

    test::ProcessOptions Options() const {
        test::ProcessOptions options;
        options.setEnv = {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir.Path() + "/no-bus"},
                          {"XDG_DATA_HOME", dir.Path()},
                          {"XDG_CONFIG_HOME", dir.Path() + "/config"},
                          {"XDG_STATE_HOME", dir.Path() + "/state"},
                          {"QT_QPA_PLATFORM", "offscreen"}};
        return options;
    }
    test::ProcessResult Temp(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {PIMVESK_EXE, "temp"});
        return test::RunProcess(arguments, Options());
    }
    std::string BodyFile(int32_t day) const {
        const CivilDate civil = CivilFromSerial(day);
        return Path() + "body/" + std::to_string(civil.year) + "_" + std::to_string(civil.month) +
               ".ini";
    }
};

std::string Iso(int32_t day) {
    std::string text = DateToStr(day);
    std::replace(text.begin(), text.end(), '/', '-');
    return text;
}

TEST(TempWithTheWindow, TheReadingIsHandedToTheRunningWindow) {
    Home home;
    test::ChildProcess window({PIMVESK_EXE}, home.Options());
    ASSERT_TRUE(window.WaitUntilCatches(SIGTERM));
    const int32_t day = static_cast<int32_t>(WholeDay(Today())) - 2;

    const auto recorded = home.Temp({"36.42", "--date", Iso(day), "--exclude", "fever"});
    EXPECT_EQ(recorded.exitCode, 0) << recorded.err;
    EXPECT_NE(
        recorded.out.find(DateToStr(day) + " の基礎体温 36.42 ℃ を記録しました（発熱のため判定に"
                                           "使いません）（開いているウィンドウで記録しました）"),
        std::string::npos)
        << recorded.out;
    const std::string section =
        "[" + std::to_string(day) + "]\r\ntemp=36.42\r\ndisturbed=fever\r\n";
    EXPECT_NE(test::ReadBytes(home.BodyFile(day)).find(section), std::string::npos);

    const auto corrected = home.Temp({"3640", "--date", Iso(day)});
    EXPECT_EQ(corrected.exitCode, 0) << corrected.err;
    EXPECT_NE(corrected.out.find("36.42 ℃ から 36.40 ℃ に直しました"), std::string::npos)
        << corrected.out;

    // The command checks first; a value it refuses never reaches the window.
    const auto refused = home.Temp({"45"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("体温「45」（45.00 ℃）は"), std::string::npos) << refused.err;
    EXPECT_FALSE(window.Exited());

    // A window that cannot answer: the command waits a little, says so and
    // writes nothing itself, the window being the one writer.
    window.Send(SIGSTOP);
    const std::string before = test::ReadBytes(home.BodyFile(day));
    const auto unanswered = home.Temp({"36.7", "--date", Iso(day)});
    EXPECT_EQ(unanswered.exitCode, 1);
    EXPECT_NE(unanswered.err.find("ウィンドウが答えませんでした"), std::string::npos)
        << unanswered.err;
    window.Send(SIGCONT);
    // The question it had asked is read once the window runs again, and
    // recorded then; until the window closes, nothing else writes.
    window.Send(SIGTERM);
    EXPECT_EQ(window.WaitForExit(), 0) << window.Stderr();
    const std::string after = test::ReadBytes(home.BodyFile(day));
    EXPECT_TRUE(after == before ||
                after.find("[" + std::to_string(day) + "]\r\ntemp=36.70\r\n") != std::string::npos)
        << after;

    // With the window closed, the command records by itself.
    const auto alone = home.Temp({"36.55", "--date", Iso(day - 1)});
    EXPECT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_EQ(alone.out.find("ウィンドウ"), std::string::npos) << alone.out;
}

}  // namespace
}  // namespace pimvesk
