#pragma once

#include <sys/types.h>

#include <string>

namespace pimvesk::test {

// A virtual X server (Xvfb) on a free display, for tests of the program on a
// real platform. Display() is empty when none could be started.
class XServer {
public:
    XServer();
    ~XServer() { Stop(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& Display() const { return display_; }
    // Takes the display away, as the end of a desktop session does.
    void Stop();

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace pimvesk::test
