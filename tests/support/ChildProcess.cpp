/*
 * Starts a program in a forked child and lets a test watch it while it runs. The child's stdin is
 * /dev/null and its stderr goes to a mkstemp file under /tmp, which Stderr reads by path. Exited
 * reaps the child with WNOHANG and caches its status in status_, which WaitForExit then turns into
 * an exit code. Catches reads the child's caught-signal mask from /proc. The destructor kills and
 * reaps a child that is still running and removes the stderr file. WaitFor and FindProgram are
 * free helpers for polling a condition and for searching PATH.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace pimvesk::test {

// If mkstemp fails, errFd is negative and the child keeps the stderr it inherited.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
    char pattern[] = "/tmp/pimvesk-child-stderr-XXXXXX";
    const int errFd = ::mkstemp(pattern);
    stderrPath_ = pattern;
    pid_ = ::fork();
    if (pid_ == 0) {
        if (errFd >= 0) {
            ::dup2(errFd, 2);
        }
        const int devNull = ::open("/dev/null", O_RDWR);
        ::dup2(devNull, 0);
        ExecInChild(argv, options);
    }
    // The parent's copy is closed; the file stays on disk for Stderr until the destructor unlinks
    // it.
    if (errFd >= 0) {
        ::close(errFd);
    }
}

ChildProcess::~ChildProcess() {
    if (!Exited() && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ::unlink(stderrPath_.c_str());
}

// SigCgt is a hex mask in which bit signal-1 is set for each caught signal; SIGTERM (15), for
// example, is bit 14, or 0x4000. It gives false when the status file or the line is missing.
bool ChildProcess::Catches(int signal) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (signal - 1)) & 1u;
        }
    }
    return false;
}

// It stops at once with false if the child has exited, since a dead process never installs a
// handler.
bool ChildProcess::WaitUntilCatches(int signal, std::chrono::seconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < end) {
        if (Exited()) {
            return false;
        }
        if (Catches(signal)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The status is cached, so a child that has been reaped is never waited on again.
bool ChildProcess::Exited() {
    if (!status_ && pid_ > 0) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
        }
    }
    return status_.has_value();
}

// A timeout leaves the child running. The result is -1 both for a timeout and for a death by
// signal.
int ChildProcess::WaitForExit(std::chrono::seconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (!Exited() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!status_) {
        return -1;
    }
    return WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -1;
}

void ChildProcess::Send(int signal) const {
    ::kill(pid_, signal);
}

std::string ChildProcess::Stderr() const {
    std::ifstream file(stderrPath_);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty PATH entry stands for the current directory. An empty string is returned when
        // no executable is found.
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

}  // namespace pimvesk::test
