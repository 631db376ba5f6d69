/*
 * Runs a program to its end through three pipes. One poll loop feeds options.input to its stdin
 * while it drains stdout and stderr. Neither side can then block on a full pipe while the other
 * waits. The loop ends when both output pipes reach end of file or the patience runs out, in which
 * case the child is killed. ExecInChild is shared with ChildProcess.
 */
#include "support/RunProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace pimvesk::test {

namespace {

void MakePipe(int fds[2]) {
    // O_CLOEXEC keeps the pipe ends out of the program that execs. The copies made by dup2 onto 0,
    // 1 and 2 do not have the flag, so they survive the exec.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
}

}  // namespace

// setEnv is applied before unsetEnv, so a name in both lists ends up removed. execv does not
// search PATH, and a failed exec exits with 127.
void ExecInChild(const std::vector<std::string>& argv, const ProcessOptions& options) {
    for (const auto& [name, value] : options.setEnv) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    for (const std::string& name : options.unsetEnv) {
        ::unsetenv(name.c_str());
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
    int in[2];
    int out[2];
    int err[2];
    MakePipe(in);
    MakePipe(out);
    MakePipe(err);
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ExecInChild(argv, options);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    ::signal(SIGPIPE, SIG_IGN);
    size_t written = 0;
    // With no input, stdin is closed at once so that the child reads end of file.
    if (options.input.empty()) {
        ::close(in[1]);
        in[1] = -1;
    }
    ProcessResult result;
    const auto deadline = std::chrono::steady_clock::now() + options.patience;
    bool outOpen = true;
    bool errOpen = true;
    while (outOpen || errOpen) {
        // The stdin entry is last, so passing a count of 2 drops it once stdin is closed. A -1 fd
        // makes poll skip that entry.
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // When the deadline has passed, the child is killed. The waitpid after the loop then reaps
        // it, and the signal death gives -1.
        if (left.count() <= 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        // A poll interrupted by a signal (EINTR) goes round the loop again.
        if (::poll(fds, in[1] >= 0 ? 3 : 2, static_cast<int>(left.count())) < 0 && errno != EINTR) {
            break;
        }
        char buffer[4096];
        for (int i = 0; i < 2; ++i) {
            // POLLHUP and POLLERR also lead to a read, whose 0 or error marks that stream closed.
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
                } else {
                    (i == 0 ? outOpen : errOpen) = false;
                    fds[i].fd = -1;
                }
            }
        }
        // A failed write, such as EPIPE once the child has closed its stdin, closes our end.
        // SIGPIPE is ignored above, so such a write returns an error instead of killing the test.
        if (in[1] >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n =
                ::write(in[1], options.input.data() + written, options.input.size() - written);
            if (n > 0) {
                written += static_cast<size_t>(n);
            }
            if (n <= 0 || written == options.input.size()) {
                ::close(in[1]);
                in[1] = -1;
            }
        }
        // A finished stream is given -1 so that the next poll ignores it.
        if (!outOpen) {
            out[0] = -1;
        }
        if (!errOpen) {
            err[0] = -1;
        }
    }
    for (int fd : {in[1], out[0], err[0]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // -1 when the child died by a signal, including the kill at the deadline.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace pimvesk::test
