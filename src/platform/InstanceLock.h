#pragma once

#include <string>

namespace pimvesk {

// One running program per data home: an exclusive lock on a file there, held
// while the process lives. The kernel drops it when the process ends, however
// it ends, so a crashed instance leaves nothing to clean up.
class InstanceLock {
public:
    enum class State { kHeld, kTakenByAnother, kUnavailable, kNeverMade };
    // A program that writes makes the lock file; one that only reads takes the
    // lock only where a window has ever run (the window makes the file and
    // never removes it), and leaves a home it finds without one as it is.
    enum class Opening { kMakeIfMissing, kOnlyIfThere };

    explicit InstanceLock(const std::string& path, Opening opening = Opening::kMakeIfMissing);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // kUnavailable when the lock file can be neither made nor opened: then
    // nothing would stop a second start, so the caller must not run.
    // kNeverMade, with kOnlyIfThere, when nothing is at the path: no window
    // has run on the home, and none can run without making it.
    State Result() const { return state_; }
    // Why, when kUnavailable: an errno value.
    int Error() const { return error_; }

private:
    int fd_ = -1;
    State state_ = State::kUnavailable;
    int error_ = 0;
};

}  // namespace pimvesk
