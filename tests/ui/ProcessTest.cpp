// The real program as a process: the end of the session (SIGTERM, SIGINT,
// SIGHUP) saves her settings, also while a box is open; a second start on the
// same data home leaves the first alone; a lock left by a killed instance is
// taken over.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "store/IniFile.h"
#include "support/ChildProcess.h"
#include "support/RunProcess.h"
#include "support/StoredSettings.h"
#include "support/TestFiles.h"
#include "support/XServer.h"

namespace pimvesk {
namespace {

using test::ExpectEveryKey;
using test::Stored;

using namespace std::chrono_literals;
using test::J;

// The unprivileged user the program runs as when the test runs as root, for
// whom permission bits count as they do for her.
constexpr uid_t kNobody = 65534;

// PimVesk itself: offscreen, or on the X display given; as user nobody when
// `unprivileged` and the test runs as root.
class Program : public test::ChildProcess {
public:
    explicit Program(const std::string& dataHome, const std::string& display = "",
                     bool unprivileged = false)
        : ChildProcess(Command(unprivileged), Environment(dataHome, display, unprivileged)) {}

private:
    static std::vector<std::string> Command(bool unprivileged) {
        if (unprivileged && ::geteuid() == 0) {
            return {test::FindProgram("setpriv"), "--reuid=65534", "--regid=65534",
                    "--clear-groups", PIMVESK_EXE};
        }
        return {PIMVESK_EXE};
    }

    static test::ProcessOptions Environment(const std::string& dataHome, const std::string& display,
                                            bool unprivileged) {
        test::ProcessOptions options;
        options.setEnv = {{"XDG_DATA_HOME", dataHome}};
        if (display.empty()) {
            options.setEnv.emplace_back("QT_QPA_PLATFORM", "offscreen");
        } else {
            options.unsetEnv.push_back("QT_QPA_PLATFORM");
            options.setEnv.emplace_back("DISPLAY", display);
        }
        if (unprivileged && ::geteuid() == 0) {
            options.unsetEnv.push_back("XDG_RUNTIME_DIR");  // root's, not nobody's
        }
        return options;
    }
};

struct Home {
    test::TempDir dir;
    std::string Path() const { return dir.Path() + "/pimvesk/"; }
    std::string Settings() const { return Path() + "PIMVESK.ini"; }
};

class SessionEndSignal : public ::testing::TestWithParam<int> {};

TEST_P(SessionEndSignal, EndsWithCodeZeroAndSavesEveryKey) {
    Home home;
    // A first start, on a data home the program makes.
    Program program(home.dir.Path());
    ASSERT_TRUE(program.WaitUntilCatches(GetParam()));
    EXPECT_FALSE(test::Exists(home.Settings()));
    program.Send(GetParam());
    EXPECT_EQ(program.WaitForExit(), 0);
    ExpectEveryKey(home.Settings(), 0);
}

INSTANTIATE_TEST_SUITE_P(TermIntHup, SessionEndSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST(SessionEnd, KeepsWhatWasStored) {
    Home home;
    test::WriteBytes(home.Settings(),
                     J("[option]\r\nsetaverage=1\r\naverageday=30\r\n[date]\r\ncount=2\r\n"
                       "0=40000\r\n1=40030\r\n[memo]\r\ncat1=通院\r\n"));
    Program program(home.dir.Path());
    ASSERT_TRUE(program.WaitUntilCatches(SIGTERM));
    program.Send(SIGTERM);
    EXPECT_EQ(program.WaitForExit(), 0);
    ExpectEveryKey(home.Settings(), 2);
    EXPECT_EQ(Stored(home.Settings(), "option", "setaverage"), "1");
    EXPECT_EQ(Stored(home.Settings(), "option", "averageday"), "30");
    EXPECT_EQ(Stored(home.Settings(), "date", "1"), "40030");
    EXPECT_EQ(Stored(home.Settings(), "memo", "cat1"), J("通院"));
}

TEST(SessionEnd, WhileTheStartUpErrorBoxIsOpen) {
    Home home;
    test::WriteBytes(home.Settings(), "[color]\r\nback=abc\r\n[date]\r\ncount=1\r\n0=40000\r\n");
    Program program(home.dir.Path());
    ASSERT_TRUE(program.WaitUntilCatches(SIGTERM));
    // The box opens once the window is up; give it the moment it takes.
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(program.Exited());
    program.Send(SIGTERM);
    EXPECT_EQ(program.WaitForExit(), 0);
    ExpectEveryKey(home.Settings(), 1);
    EXPECT_EQ(Stored(home.Settings(), "date", "0"), "40000");
}

// The desktop ends by taking the display away before any signal comes: Qt
// then ends the process from inside its event loop.
TEST(SessionEnd, TheDisplayGoingAwaySavesToo) {
    test::XServer x;
    if (x.Display().empty()) {
        GTEST_SKIP() << "Xvfb could not be started here (scripts/test.sh installs it)";
    }
    Home home;
    test::WriteBytes(home.Settings(), "[date]\r\ncount=1\r\n0=40000\r\n");
    Program program(home.dir.Path(), x.Display());
    ASSERT_TRUE(program.WaitUntilCatches(SIGTERM));
    ::unlink(home.Settings().c_str());  // so that only a save on the way out makes it again
    x.Stop();
    EXPECT_EQ(program.WaitForExit(), 0);
    ExpectEveryKey(home.Settings(), 1);
    EXPECT_EQ(Stored(home.Settings(), "date", "0"), "40000");
}

// A folder or a named pipe where the settings file should be: the window
// still comes up (the start-up box says why), and one signal of the session's
// end closes that box and the window: the save that cannot go there is told
// on stderr, no box waits for her, and the process ends within two seconds.
TEST(SessionEnd, ASettingsPathThatCannotBeWrittenDoesNotHoldUpTheEnd) {
    struct Case {
        const char* name;
        int (*make)(const char* path);
        bool (*still)(mode_t mode);
    };
    const Case cases[] = {
        {"a folder", [](const char* path) { return ::mkdir(path, 0700); },
         [](mode_t mode) { return S_ISDIR(mode); }},
        {"a named pipe", [](const char* path) { return ::mkfifo(path, 0600); },
         [](mode_t mode) { return S_ISFIFO(mode); }},
    };
    for (const Case& c : cases) {
        Home home;
        ASSERT_EQ(::mkdir(home.Path().c_str(), 0700), 0);
        ASSERT_EQ(c.make(home.Settings().c_str()), 0) << c.name;
        Program program(home.dir.Path());
        ASSERT_TRUE(program.WaitUntilCatches(SIGTERM)) << c.name << ": the window never came up";
        std::this_thread::sleep_for(500ms);  // the start-up box, saying why
        program.Send(SIGTERM);
        EXPECT_EQ(program.WaitForExit(2s), 0) << c.name << ": still running 2 s after SIGTERM";
        EXPECT_NE(program.Stderr().find("書き込めません"), std::string::npos) << c.name << "\n"
                                                                              << program.Stderr();
        struct stat info {};
        ASSERT_EQ(::lstat(home.Settings().c_str(), &info), 0);
        EXPECT_TRUE(c.still(info.st_mode)) << c.name << ": written over";
    }
}

TEST(OneInstance, ASecondStartLeavesTheFirstAloneAndEndsWithCodeZero) {
    Home home;
    Program first(home.dir.Path());
    ASSERT_TRUE(first.WaitUntilCatches(SIGTERM));
    Program second(home.dir.Path());
    // The second asks the first to come forward and ends without a box (the
    // box for a first that does not answer: app/SecondStartTest.cpp).
    EXPECT_EQ(second.WaitForExit(), 0);
    // Had it run a window of its own, its close would have written the settings.
    EXPECT_FALSE(test::Exists(home.Settings()));
    EXPECT_FALSE(first.Exited());

    first.Send(SIGTERM);
    EXPECT_EQ(first.WaitForExit(), 0);
    ExpectEveryKey(home.Settings(), 0);
}

// A lock file she cannot write (0400, as a start under sudo and a chown can
// leave it): two starts as an unprivileged user, and still only the first
// runs a window; the second asks it to come forward, ends and writes nothing.
TEST(OneInstance, AReadOnlyLockFileStillKeepsASecondStartOut) {
    Home home;
    test::WriteBytes(home.Path() + ".lock", "");
    if (::geteuid() == 0) {
        for (const std::string& path : {home.dir.Path(), home.Path(), home.Path() + ".lock"}) {
            ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0) << path;
        }
    }
    ASSERT_EQ(::chmod((home.Path() + ".lock").c_str(), 0400), 0);
    if (::access("/usr/bin/setpriv", X_OK) != 0 && ::geteuid() == 0) {
        GTEST_SKIP() << "setpriv is missing, so the program cannot run as an unprivileged user";
    }

    Program first(home.dir.Path(), "", true);
    ASSERT_TRUE(first.WaitUntilCatches(SIGTERM));
    Program second(home.dir.Path(), "", true);
    EXPECT_EQ(second.WaitForExit(), 0);
    EXPECT_FALSE(test::Exists(home.Settings())) << "the second start ran a window of its own";
    EXPECT_FALSE(first.Exited());

    first.Send(SIGTERM);
    EXPECT_EQ(first.WaitForExit(), 0);
    ExpectEveryKey(home.Settings(), 0);
    struct stat info {};
    ASSERT_EQ(::stat((home.Path() + ".lock").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0400u);
}

TEST(OneInstance, TheLockOfAKilledInstanceIsTakenOver) {
    Home home;
    {
        Program killed(home.dir.Path());
        ASSERT_TRUE(killed.WaitUntilCatches(SIGTERM));
        killed.Send(SIGKILL);
        EXPECT_EQ(killed.WaitForExit(), -1);
    }
    ASSERT_TRUE(test::Exists(home.Path() + ".lock"));
    EXPECT_FALSE(test::Exists(home.Settings()));

    Program next(home.dir.Path());
    ASSERT_TRUE(next.WaitUntilCatches(SIGTERM));
    next.Send(SIGTERM);
    EXPECT_EQ(next.WaitForExit(), 0);
    ExpectEveryKey(home.Settings(), 0);  // a full instance ran and saved
}

// The window holds her data and writes it at its close: while it runs, every
// command on her data refuses (an export or a sheet made from the files
// would leave out what the window has not saved yet), and the reminder is
// left to the window.
TEST(OneInstance, EveryCommandOnHerDataWaitsWhileTheWindowRuns) {
    Home home;
    test::WriteBytes(home.Settings(), "[date]\r\n0=45000\r\ncount=1\r\n");
    test::WriteBytes(home.dir.File("starts.txt"), "2023-04-12\n");
    test::ProcessOptions options;
    options.setEnv = {{"XDG_DATA_HOME", home.dir.Path()},
                      {"XDG_STATE_HOME", home.dir.File("state")}};
    const std::string before = test::ReadBytes(home.Settings());

    Program window(home.dir.Path());
    ASSERT_TRUE(window.WaitUntilCatches(SIGTERM));
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* said;
        std::string output;  // a file the command would write
    };
    const Case cases[] = {
        {{"import", home.dir.File("starts.txt"), "--yes"}, 1, "ウィンドウが開いています", ""},
        {{"export", home.dir.File("out.csv")},
         1,
         "ウィンドウが開いています",
         home.dir.File("out.csv")},
        {{"report", home.dir.File("sheet.pdf")},
         1,
         "ウィンドウが開いています",
         home.dir.File("sheet.pdf")},
        {{"remind"}, 0, "ウィンドウが知らせます", home.dir.File("state/pimvesk/reminded")},
    };
    for (const Case& c : cases) {
        std::vector<std::string> command = {PIMVESK_EXE};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        const auto result = test::RunProcess(command, options);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments[0] << "\n" << result.err;
        EXPECT_NE((result.out + result.err).find(c.said), std::string::npos)
            << c.arguments[0] << "\n"
            << result.out << result.err;
        if (!c.output.empty()) {
            EXPECT_FALSE(test::Exists(c.output)) << c.arguments[0];
        }
    }
    EXPECT_EQ(test::ReadBytes(home.Settings()), before);

    window.Send(SIGTERM);
    EXPECT_EQ(window.WaitForExit(), 0);
    const auto imported =
        test::RunProcess({PIMVESK_EXE, "import", home.dir.File("starts.txt"), "--yes"}, options);
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(Stored(home.Settings(), "date", "1"), "45028");
    const auto exported =
        test::RunProcess({PIMVESK_EXE, "export", home.dir.File("out.csv")}, options);
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_NE(test::ReadBytes(home.dir.File("out.csv")).find("2023-04-12,1"), std::string::npos);
}

}  // namespace
}  // namespace pimvesk
