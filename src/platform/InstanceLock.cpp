#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pimvesk {

InstanceLock::InstanceLock(const std::string& path, Opening opening) {
    struct stat info {};
    if (opening == Opening::kOnlyIfThere && ::lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
        state_ = State::kNeverMade;
        return;
    }
    const int create = opening == Opening::kMakeIfMissing ? O_CREAT : 0;
    fd_ = ::open(path.c_str(), O_RDWR | create | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd_ < 0) {
        // flock needs no write access: a lock file she cannot write (left
        // read-only, or by a start under sudo) still locks when read-only.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    }
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::kHeld;
        return;
    }
    error_ = errno;
    state_ = error_ == EWOULDBLOCK ? State::kTakenByAnother : State::kUnavailable;
    ::close(fd_);
    fd_ = -1;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace pimvesk
