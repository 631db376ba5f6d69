// Starting PimVesk again on the same data home, with real processes: the
// second start asks the running one to come forward and ends with code 0,
// without a box; only a running one that does not answer gets the old box.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <thread>

#include "support/ChildProcess.h"
#include "support/RunProcess.h"
#include "support/StoredSettings.h"
#include "support/TestFiles.h"
#include "support/XServer.h"

namespace pimvesk {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::ProcessOptions;

struct Home {
    test::TempDir dir;
    std::string Path() const { return dir.Path() + "/pimvesk/"; }
    std::string Settings() const { return Path() + "PIMVESK.ini"; }

    // Offscreen, or on the X display given.
    ProcessOptions On(const std::string& display = "") const {
        ProcessOptions options;
        // No session bus here: an address that leads nowhere, so that libdbus
        // does not try its X11 autolaunch (which leaks a buffer when it fails,
        // and the leak check would end the program with code 1).
        options.setEnv = {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir.Path() + "/no-bus"},
                          {"XDG_DATA_HOME", dir.Path()},
                          {"XDG_CONFIG_HOME", dir.Path() + "/config"},
                          {"XDG_STATE_HOME", dir.Path() + "/state"}};
        if (display.empty()) {
            options.setEnv.emplace_back("QT_QPA_PLATFORM", "offscreen");
        } else {
            options.setEnv.emplace_back("DISPLAY", display);
            options.unsetEnv = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"};
        }
        return options;
    }
};

TEST(SecondStart, BringsTheRunningOneForwardAndEndsWithCodeZero) {
    Home home;
    ChildProcess first({PIMVESK_EXE}, home.On());
    ASSERT_TRUE(first.WaitUntilCatches(SIGTERM));
    ChildProcess second({PIMVESK_EXE}, home.On());
    EXPECT_EQ(second.WaitForExit(20s), 0) << second.Stderr();
    // Had it run a window of its own, its close would have written the settings.
    EXPECT_FALSE(test::Exists(home.Settings()));
    EXPECT_FALSE(first.Exited());

    first.Send(SIGTERM);
    EXPECT_EQ(first.WaitForExit(), 0);
    test::ExpectEveryKey(home.Settings(), 0);
    EXPECT_FALSE(test::Exists(home.Path() + ".socket"));  // taken away on the way out
}

TEST(SecondStart, ARunningOneThatDoesNotAnswerGetsTheOldBox) {
    Home home;
    ChildProcess first({PIMVESK_EXE}, home.On());
    ASSERT_TRUE(first.WaitUntilCatches(SIGTERM));
    first.Send(SIGSTOP);  // holds the lock, answers nothing
    ChildProcess second({PIMVESK_EXE}, home.On());
    // The box ("already running") waits for her; the end of the session closes it.
    ASSERT_TRUE(second.WaitUntilCatches(SIGTERM));
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(second.Exited());
    second.Send(SIGTERM);
    EXPECT_EQ(second.WaitForExit(), 0);
    EXPECT_FALSE(test::Exists(home.Settings()));

    first.Send(SIGCONT);
    first.Send(SIGTERM);
    EXPECT_EQ(first.WaitForExit(), 0) << first.Stderr();
    test::ExpectEveryKey(home.Settings(), 0);
}

TEST(SecondStart, TheSocketOfAKilledInstanceIsTakenOver) {
    Home home;
    {
        ChildProcess killed({PIMVESK_EXE}, home.On());
        ASSERT_TRUE(killed.WaitUntilCatches(SIGTERM));
        killed.Send(SIGKILL);
        EXPECT_EQ(killed.WaitForExit(), -1);
    }
    ASSERT_TRUE(test::Exists(home.Path() + ".socket"));  // left behind
    ChildProcess next({PIMVESK_EXE}, home.On());
    ASSERT_TRUE(next.WaitUntilCatches(SIGTERM));
    ChildProcess second({PIMVESK_EXE}, home.On());
    EXPECT_EQ(second.WaitForExit(20s), 0) << second.Stderr();
    next.Send(SIGTERM);
    EXPECT_EQ(next.WaitForExit(), 0);
}

// --- On a real X server: the window is raised over another one -------------

// A real X server with the tools that tell which window is in front.
class XServer {
public:
    XServer() {
        if (!test::FindProgram("xwininfo").empty() && !test::FindProgram("xprop").empty()) {
            server_ = std::make_unique<test::XServer>();
        }
    }

    // Empty when the server or its tools are missing.
    std::string Display() const { return server_ ? server_->Display() : std::string(); }

    // A property of a window as xprop prints it.
    std::string Property(const std::string& id, const char* name) const {
        const ProcessOptions on{{{"DISPLAY", Display()}}, {}, "", 20s};
        return test::RunProcess({test::FindProgram("xprop"), "-id", id, name}, on).out;
    }

    // The ids of PimVesk's main windows, topmost first.
    std::vector<std::string> MainWindows() const {
        std::vector<std::string> ids;
        const ProcessOptions on{{{"DISPLAY", Display()}}, {}, "", 20s};
        const auto tree =
            test::RunProcess({test::FindProgram("xwininfo"), "-root", "-children"}, on);
        std::istringstream lines(tree.out);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.find("\"Pim * Vesk\"") != std::string::npos) {
                std::istringstream words(line);
                std::string id;
                words >> id;
                ids.push_back(id);
            }
        }
        return ids;
    }

    // The process ids of PimVesk's main windows, topmost first.
    std::vector<pid_t> WindowsTopFirst() const {
        std::vector<pid_t> pids;
        for (const std::string& id : MainWindows()) {
            const std::string prop = Property(id, "_NET_WM_PID");
            const size_t equals = prop.find('=');
            if (equals != std::string::npos) {
                pids.push_back(std::stoi(prop.substr(equals + 1)));
            }
        }
        return pids;
    }

private:
    std::unique_ptr<test::XServer> server_;
};

TEST(SecondStart, RaisesTheRunningWindowOverAnother) {
    XServer x;
    if (x.Display().empty()) {
        GTEST_SKIP() << "no X server (Xvfb, xwininfo and xprop: scripts/test.sh installs them)";
    }
    Home mine;
    Home other;
    ChildProcess first({PIMVESK_EXE}, mine.On(x.Display()));
    ASSERT_TRUE(first.WaitUntilCatches(SIGTERM));
    ChildProcess covering({PIMVESK_EXE}, other.On(x.Display()));  // another data home
    ASSERT_TRUE(covering.WaitUntilCatches(SIGTERM));
    ASSERT_TRUE(test::WaitFor([&] { return x.WindowsTopFirst().size() == 2; }, 20s));
    ASSERT_EQ(x.WindowsTopFirst().front(), covering.Pid());
    // The task bar finds the menu entry by the window's class.
    const std::string entry = test::ReadBytes(DESKTOP_ENTRY);
    const size_t key = entry.find("\nStartupWMClass=");
    ASSERT_NE(key, std::string::npos);
    const std::string wmClass = entry.substr(key + 16, entry.find('\n', key + 1) - key - 16);
    EXPECT_NE(x.Property(x.MainWindows().front(), "WM_CLASS").find(", \"" + wmClass + "\""),
              std::string::npos);

    ChildProcess second({PIMVESK_EXE}, mine.On(x.Display()));
    EXPECT_EQ(second.WaitForExit(20s), 0) << second.Stderr();
    EXPECT_TRUE(test::WaitFor([&] { return x.WindowsTopFirst().front() == first.Pid(); }, 20s));

    for (ChildProcess* program : {&first, &covering}) {
        program->Send(SIGTERM);
        EXPECT_EQ(program->WaitForExit(), 0) << program->Stderr();
    }
}

}  // namespace
}  // namespace pimvesk
