// Starting PimVesk again on the same data home, with real processes: the
// second start asks the running one to come forward and ends with code 0,
// without a box; only a running one that does not answer gets the old box.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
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

// Connections to the socket that say nothing: the window holds a handful at
// most, drops each after a second of silence and never spends the descriptors
// its close needs to save (1,100 of them once made that save fail).
TEST(InstanceSocket, IdleConnectionsAreFewAndShortAndTheCloseStillSaves) {
    const std::string prlimit = test::FindProgram("prlimit");
    if (prlimit.empty()) {
        GTEST_SKIP() << "prlimit (util-linux) is missing";
    }
    Home home;
    test::WriteBytes(home.Settings(), "[date]\r\n0=45000\r\ncount=1\r\n");
    ChildProcess window({prlimit, "--nofile=256", PIMVESK_EXE}, home.On());
    ASSERT_TRUE(window.WaitUntilCatches(SIGTERM));
    const auto descriptors = [&window] {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator("/proc/" + std::to_string(window.Pid()) + "/fd")) {
            ++count;
        }
        return count;
    };
    const size_t before = descriptors();

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = home.Path() + ".socket";
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    std::vector<int> idle;
    for (int i = 0; i < 600; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            idle.push_back(fd);
        } else {
            ::close(fd);  // the queue is full: the window is not taking more
        }
        if (i % 20 == 19) {
            std::this_thread::sleep_for(20ms);  // time for the window to take what it takes
        }
    }
    ASSERT_FALSE(idle.empty());
    EXPECT_LE(descriptors(), before + 8) << "the window holds every idle connection";

    // Each is dropped after its second of silence: the first one sees the end.
    pollfd first{idle.front(), POLLIN, 0};
    char byte = 0;
    EXPECT_TRUE(::poll(&first, 1, 5000) == 1 && ::recv(idle.front(), &byte, 1, 0) == 0)
        << "an idle connection was never dropped";

    window.Send(SIGTERM);
    EXPECT_EQ(window.WaitForExit(20s), 0) << window.Stderr();
    test::ExpectEveryKey(home.Settings(), 1);
    for (int fd : idle) {
        ::close(fd);
    }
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
