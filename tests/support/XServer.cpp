/*
 * Starts Xvfb as a child process and takes its display from the number Xvfb writes to a pipe.
 * Display() stays empty when Xvfb is not found, the pipe, fork or exec fails, or no number
 * arrives. Stop terminates and reaps the child once.
 */
#include "support/XServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ChildProcess.h"

namespace pimvesk::test {

XServer::XServer() {
    if (FindProgram("Xvfb").empty()) {
        return;
    }
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(pipe[0]);
        const std::string fd = std::to_string(pipe[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                 "800x600x24", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipe[1]);
    // Xvfb writes its display number once it is ready for clients.
    char c = 0;
    std::string number;
    // Reads byte by byte up to the newline. If exec fails, the child's _exit closes the write end,
    // the read sees end of file, and the number stays empty.
    while (::read(pipe[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    ::close(pipe[0]);
    if (!number.empty()) {
        display_ = ":" + number;
    }
}

void XServer::Stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        // Resetting makes a later Stop do nothing, such as the destructor's after an explicit
        // call.
        pid_ = -1;
    }
}

}  // namespace pimvesk::test
