// PimVesk as a native Wayland client, under Debian's headless compositor:
// the window comes up, and the end of the session saves her settings.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include "support/ChildProcess.h"
#include "support/StoredSettings.h"
#include "support/TestFiles.h"

namespace pimvesk {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;

// weston with its headless back end on a socket in a runtime folder of its own.
class Compositor {
public:
    explicit Compositor(const std::string& runtimeDir) : runtimeDir_(runtimeDir) {
        const std::string weston = test::FindProgram("weston");
        if (weston.empty()) {
            why_ = "weston is not installed (scripts/test.sh installs it)";
            return;
        }
        test::ProcessOptions options;
        options.setEnv = {{"XDG_RUNTIME_DIR", runtimeDir_}};
        options.unsetEnv = {"WAYLAND_DISPLAY", "DISPLAY"};
        weston_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{weston, "--backend=headless-backend.so", "--socket=" + kSocket,
                                     "--idle-time=0", "--no-config"},
            options);
        const bool up = test::WaitFor(
            [&] { return test::Exists(runtimeDir_ + "/" + kSocket) || weston_->Exited(); }, 20s);
        if (!up || weston_->Exited()) {
            why_ = "weston could not start here: " + weston_->Stderr();
        }
    }

    // Empty when it runs, else why it does not.
    const std::string& WhyNot() const { return why_; }

    static inline const std::string kSocket = "wayland-pimvesk-test";

private:
    std::string runtimeDir_;
    std::unique_ptr<ChildProcess> weston_;
    std::string why_;
};

TEST(Wayland, RunsNativelyAndTheEndOfTheSessionSaves) {
    test::TempDir dir;
    const std::string runtime = dir.Path() + "/runtime";
    test::WriteBytes(runtime + "/.keep", "");
    ::chmod(runtime.c_str(), 0700);
    Compositor compositor(runtime);
    if (!compositor.WhyNot().empty()) {
        GTEST_SKIP() << compositor.WhyNot();
    }
    // Qt's Wayland plugin and libwayland keep their registry objects to the
    // end of the process; those leaks are theirs, not the program's. So is
    // what the graphics driver allocates while Qt's EGL integration sets the
    // display up (it asks, to decide on window decorations): the driver is
    // unloaded at eglTerminate, before the leak check, and with the fast
    // unwinder its leak is one frame in an "<unknown module>" (128 bytes on
    // some machines). The full unwinder reaches Qt's function, which the
    // suppression names.
    test::WriteBytes(dir.File("lsan.supp"),
                     "leak:libQt6WaylandClient.so\nleak:libwayland-client.so\n"
                     "leak:QtWaylandClient::QWaylandEglClientBufferIntegration::initialize\n");
    test::ProcessOptions options;
    options.setEnv = {
        {"XDG_RUNTIME_DIR", runtime},
        {"WAYLAND_DISPLAY", Compositor::kSocket},
        {"QT_QPA_PLATFORM", "wayland"},
        {"XDG_DATA_HOME", dir.Path()},
        {"XDG_CONFIG_HOME", dir.File("config")},
        {"XDG_STATE_HOME", dir.File("state")},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir.File("no-bus")},
        {"LSAN_OPTIONS", "suppressions=" + dir.File("lsan.supp") + ":fast_unwind_on_malloc=0"}};
    options.unsetEnv = {"DISPLAY"};
    test::WriteBytes(dir.File("pimvesk/PIMVESK.ini"), "[date]\r\ncount=1\r\n0=46000\r\n");

    ChildProcess program({PIMVESK_EXE}, options);
    ASSERT_TRUE(program.WaitUntilCatches(SIGTERM)) << program.Stderr();
    program.Send(SIGTERM);
    EXPECT_EQ(program.WaitForExit(), 0) << program.Stderr();
    test::ExpectEveryKey(dir.File("pimvesk/PIMVESK.ini"), 1);
    EXPECT_EQ(test::Stored(dir.File("pimvesk/PIMVESK.ini"), "date", "0"), "46000");
}

}  // namespace
}  // namespace pimvesk
