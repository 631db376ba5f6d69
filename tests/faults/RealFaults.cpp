/*
 * Sets up real file system faults for the fault tests. PrivateMounts moves the process once into a
 * mount namespace of its own and makes every mount under "/" private. Each mounting helper calls
 * it first, so the tmpfs, ramfs and read-only bind mounts exist only inside this test process.
 * RerunUnprivileged runs the current test again under setpriv as uid and gid 65534 and turns the
 * child's printed summary into this test's outcome. PermissionBitsBind checks whether mode bits
 * actually refuse writes for the current user. Failures come back as text built from errno, and ""
 * means success.
 */
#include "RealFaults.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

extern char** environ;

namespace pimvesk::test {

namespace {

// Reads errno at the moment it is called, so it must run straight after the failing call, before
// any other call can change errno.
std::string Why(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Records the current test as skipped.
void Skip(const std::string& why) {
    GTEST_SKIP() << why;
}

}  // namespace

std::string PrivateMounts() {
    // A function-local static is initialised once, so unshare runs only on the first call. Later
    // calls return the stored result, including a stored failure, without trying again.
    static const std::string result = [] {
        if (::unshare(CLONE_NEWNS) != 0) {
            return Why("unshare(CLONE_NEWNS)");
        }
        // Making "/" recursively private stops later mounts from propagating out of the new
        // namespace when the parent's mounts are shared.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return Why("mount --make-rprivate /");
        }
        return std::string();
    }();
    return result;
}

std::string MountTmpfs(const std::string& directory, long bytes) {
    if (std::string why = PrivateMounts(); !why.empty()) {
        return why;
    }
    // For example, bytes = 1048576 gives "size=1048576,mode=0755".
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("pimvesk-test", directory.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        return Why("mount -t tmpfs");
    }
    return "";
}

std::string MountRamfs(const std::string& directory) {
    if (std::string why = PrivateMounts(); !why.empty()) {
        return why;
    }
    if (::mount("pimvesk-test", directory.c_str(), "ramfs", 0, "mode=0755") != 0) {
        return Why("mount -t ramfs");
    }
    return "";
}

std::string BindReadOnly(const std::string& directory) {
    if (std::string why = PrivateMounts(); !why.empty()) {
        return why;
    }
    if (::mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        return Why("mount --bind");
    }
    // A bind mount is created writable even when MS_RDONLY is passed, so read-only takes a second
    // remount with MS_BIND. If that remount fails, the bind is detached so the directory is not
    // left mounted over itself.
    if (::mount(nullptr, directory.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
        0) {
        // The message is built before umount2, because umount2 may overwrite errno.
        const std::string why = Why("mount -o remount,bind,ro");
        ::umount2(directory.c_str(), MNT_DETACH);
        return why;
    }
    return "";
}

// MNT_DETACH unmounts lazily, even while files are still open; any error is ignored.
void Unmount(const std::string& directory) {
    ::umount2(directory.c_str(), MNT_DETACH);
}

bool RerunUnprivileged() {
    if (::geteuid() != 0) {
        return false;
    }
    char self[PATH_MAX];
    // readlink does not add a terminator, so it reads at most PATH_MAX - 1 bytes, leaving room for
    // the '\0' written below.
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        ADD_FAILURE() << "cannot find this test program";
        return true;
    }
    self[length] = '\0';
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The filter makes the child run only this test, as in "--gtest_filter=Suite.Name".
    const std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::vector<std::string> args = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                     self,      filter};
    std::vector<char*> argv;
    // The non-const data() gives the char* that argv needs; args must outlive the spawn, because
    // argv points into it.
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0) {
        ADD_FAILURE() << Why("pipe");
        return true;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both the child's stdout and stderr go into the pipe, and the child closes the read end it
    // inherits.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, "setpriv", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (error != 0) {
        ::close(out[0]);
        // Not being able to start setpriv counts as a skip, not a failure.
        Skip("setpriv cannot be started, so this test cannot run as an unprivileged user");
        return true;
    }
    std::string output;
    char buffer[4096];
    // Reads until end of file (0 bytes). EINTR is retried, and any other error stops reading with
    // the output gathered so far.
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            break;
        }
        output.append(buffer, static_cast<size_t>(got));
    }
    ::close(out[0]);
    int status = 0;
    // Retries on EINTR so that the child is reaped and its status is filled in.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const bool exitedZero = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Matches the gtest summary lines. A child that exits 0 and reports a skip becomes a skip
    // here, carrying its output. Anything other than exit 0 together with a passed summary is
    // recorded as a failure.
    if (exitedZero && output.find("[  SKIPPED ] 1 test") != std::string::npos) {
        Skip("as user nobody: " + output);
    } else if (!exitedZero || output.find("[  PASSED  ] 1 test") == std::string::npos) {
        ADD_FAILURE() << "as user nobody (setpriv --reuid=65534), the test failed:\n" << output;
    }
    return true;
}

std::string PermissionBitsBind(const std::string& scratchDirectory) {
    const std::string probe = scratchDirectory + "/.probe";
    // Creating with O_CREAT gives a writable descriptor even at mode 0444, so the check is the
    // second open below.
    const int created = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0444);
    if (created < 0) {
        return Why("creating a probe file");
    }
    ::close(created);
    const int opened = ::open(probe.c_str(), O_WRONLY);
    // errno is saved before unlink can change it.
    const int error = errno;
    ::unlink(probe.c_str());
    if (opened >= 0) {
        ::close(opened);
        return "a file of mode 0444 opens for writing: permission bits do not stop this user";
    }
    // EACCES means the mode bits were enforced, so the result is "". Any other errno is reported
    // as unexpected.
    return error == EACCES ? "" : std::string("unexpected: ") + std::strerror(error);
}

}  // namespace pimvesk::test
