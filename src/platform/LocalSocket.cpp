/*
 * Connects a second start to the running program over a Unix-domain stream socket. The server side
 * is ListenAt, which creates a non-blocking listener, and AcceptFrom, which takes a waiting
 * connection. AskAt is the client side. It works against one deadline, fixed when it starts, that
 * covers retrying the connection, sending the whole request and reading up to the first line
 * break. The helpers turn interrupted system calls into retries and report a timeout as failure.
 */
#include "platform/LocalSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace pimvesk {

namespace {

using Clock = std::chrono::steady_clock;

// The address is zeroed first, and a path as long as sun_path is rejected, so the copy always
// leaves a terminating zero after the path.
bool AddressOf(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// The result is clamped at zero, so a deadline that has passed makes poll return at once; a
// negative timeout would make poll wait forever.
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for `events` on `fd` until the deadline; false when it passed.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, MillisecondsLeft(deadline));
        if (ready > 0) {
            return true;
        }
        // EINTR starts the poll again with whatever time is left. A timeout or any other error
        // ends the wait as false.
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

int ConnectBefore(const sockaddr_un& address, Clock::time_point deadline) {
    for (;;) {
        // A fresh socket is made for each attempt; the one whose connect failed is closed first.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return -1;
        }
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return fd;
        }
        ::close(fd);
        // The running one may be between taking the lock and listening.
        if (Clock::now() >= deadline) {
            return -1;
        }
        // Sleeps 50 ms, or less when the deadline is closer, so the last try falls near the
        // deadline.
        std::this_thread::sleep_for(
            std::min<Clock::duration>(std::chrono::milliseconds(50), deadline - Clock::now()));
    }
}

}  // namespace

int ListenAt(const std::string& path) {
    sockaddr_un address;
    if (!AddressOf(path, address)) {
        return -1;
    }
    struct stat info {};
    // Removes any non-directory left at the path so that bind does not fail on an existing name. A
    // directory is left in place, and bind then fails.
    if (::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        ::unlink(path.c_str());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    // listen comes after chmod, so no connection can be queued before the file's mode is 0600. The
    // backlog holds 8 connections.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Retries only on EINTR. Because the listener is non-blocking, an empty queue returns -1 instead
// of waiting.
int AcceptFrom(int listener) {
    for (;;) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0 || errno != EINTR) {
            return fd;
        }
    }
}

std::string AskAt(const std::string& path, std::string_view request,
                  std::chrono::milliseconds patience) {
    // The deadline is taken before anything else, so every later step shares what is left of
    // `patience`.
    const Clock::time_point deadline = Clock::now() + patience;
    sockaddr_un address;
    if (!AddressOf(path, address)) {
        return {};
    }
    const int fd = ConnectBefore(address, deadline);
    if (fd < 0) {
        return {};
    }
    std::string answer;
    bool sent = true;
    // Sends until the whole request is out. EINTR loops, EAGAIN waits for room until the deadline,
    // and any other error gives up. MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
    for (std::string_view rest = request; !rest.empty() && sent;) {
        const ssize_t put = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put > 0) {
            rest.remove_prefix(static_cast<size_t>(put));
        } else if (put < 0 && errno != EINTR && errno != EAGAIN) {
            sent = false;
        } else if (put < 0 && errno == EAGAIN) {
            sent = WaitFor(fd, POLLOUT, deadline);
        }
    }
    // Reads until a line break has arrived, the peer closes, an error occurs or the deadline
    // passes. If a wakeup finds nothing to read, the loop polls again.
    while (sent && answer.find('\n') == std::string::npos && WaitFor(fd, POLLIN, deadline)) {
        char buffer[256];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            answer.append(buffer, static_cast<size_t>(got));
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            break;
        }
    }
    ::close(fd);
    // Only a complete line counts. "ok\nmore" gives "ok", while text with no break, even when some
    // arrived, gives an empty answer.
    const size_t end = answer.find('\n');
    return end == std::string::npos ? std::string() : answer.substr(0, end);
}

}  // namespace pimvesk
