#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace pimvesk {

// A Unix-domain stream socket at a path: what a second start uses to reach the
// running program. Plain POSIX, so the window needs no network library.

// Listens at `path`, replacing whatever a killed owner left there (the caller
// holds the instance lock, so the path is its own). The socket file is for
// her alone (0600). Non-blocking, close-on-exec; -1 when it cannot be made,
// a path too long for a socket address among the reasons.
int ListenAt(const std::string& path);

// Takes one waiting connection, non-blocking; -1 when none is waiting.
int AcceptFrom(int listener);

// Connects to `path`, sends `request` and reads the answer up to its first
// line break, all within `patience`; retries the connection while nothing
// listens yet. The answer's line without its break, or empty on no answer.
std::string AskAt(const std::string& path, std::string_view request,
                  std::chrono::milliseconds patience);

}  // namespace pimvesk
