#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/RunProcess.h"

namespace pimvesk::test {

// A program started in the background (argv[0] is its path), for tests that
// act on it while it runs. Its stderr goes to a file the test can read. Killed
// at the end of the test if still running.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }

    // Whether it has set a handler for the signal (a window or a box is up,
    // for PimVesk: it then catches the end of the session).
    bool Catches(int signal) const;
    bool WaitUntilCatches(int signal, std::chrono::seconds patience = std::chrono::seconds(60));

    bool Exited();
    // The exit code, or -1 for a death by signal or no end in time.
    int WaitForExit(std::chrono::seconds patience = std::chrono::seconds(60));
    void Send(int signal) const;

    // What it wrote to stderr so far.
    std::string Stderr() const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string stderrPath_;
};

// Polls `condition` until it holds or the patience is spent; whether it held.
bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds patience);

// The full path of a program found on PATH, or empty.
std::string FindProgram(const std::string& name);

}  // namespace pimvesk::test
