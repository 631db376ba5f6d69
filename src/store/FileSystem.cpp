#include "store/FileSystem.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <functional>

#include "platform/Error.h"

namespace pimvesk {

namespace {

constexpr size_t kRandomLength = 6;  // letters of a temporary file's random part

FileStamp StampOf(const struct stat& info) {
    FileStamp stamp;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedNs = int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changedNs = int64_t{info.st_ctim.tv_sec} * 1000000000 + info.st_ctim.tv_nsec;
    stamp.mode = info.st_mode;
    return stamp;
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// mkdir -p for the directories above a file, each new one made durable in its parent.
int MakeParents(FileSystem& fs, const std::string& directory) {
    FileStamp stamp;
    if (fs.Stat(directory, stamp) == 0) {
        return 0;
    }
    const std::string parent = ParentOf(directory);
    if (parent != directory) {
        if (const int error = MakeParents(fs, parent)) {
            return error;
        }
    }
    if (const int error = fs.MakeDirectory(directory); error != 0 && error != EEXIST) {
        return error;
    }
    return fs.SyncDirectory(parent);
}

}  // namespace

int FileSystem::Stat(const std::string& path, FileStamp& stamp) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return errno;
    }
    stamp = StampOf(info);
    return 0;
}

namespace {

// Opens a regular file and hands its bytes to `take` piece by piece until it
// returns false or the file ends. Without O_NONBLOCK a named pipe there would
// wait for a writer for ever; on a regular file it changes nothing.
int ReadPieces(const std::string& path, FileStamp& stamp,
               const std::function<void(const struct stat&)>& opened,
               const std::function<bool(std::string_view)>& take) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return errno;  // ENXIO for a socket
    }
    int error = 0;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
    } else {
        stamp = StampOf(info);
        opened(info);
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                error = errno;
                break;
            }
            if (got == 0 || !take(std::string_view(buffer, static_cast<size_t>(got)))) {
                break;
            }
        }
    }
    ::close(fd);
    return error;
}

}  // namespace

int FileSystem::ReadWhole(const std::string& path, std::string& bytes, FileStamp& stamp) {
    return ReadPieces(
        path, stamp,
        [&bytes](const struct stat& info) {
            // Room for the file's size and no more, kept for as long as the
            // bytes are; more only if the file grows while being read.
            bytes.clear();
            bytes.reserve(static_cast<size_t>(info.st_size));
        },
        [&bytes](std::string_view piece) {
            bytes.append(piece);
            return true;
        });
}

int FileSystem::CompareWhole(const std::string& path, std::string_view bytes, bool& same,
                             FileStamp& stamp) {
    bool ended = true;
    const int error = ReadPieces(
        path, stamp, [&same](const struct stat&) { same = true; },
        [&](std::string_view piece) {
            if (!bytes.starts_with(piece)) {
                same = false;
                ended = false;
                return false;
            }
            bytes.remove_prefix(piece.size());
            return true;
        });
    if (error == 0 && same && ended) {
        same = bytes.empty();
    }
    return error;
}

int FileSystem::CreateFile(const std::string& path, mode_t mode, int& fd) {
    // A new file or none: never one that another writer has open.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) {
        return errno;
    }
    // The mode of the file it replaces, whatever the umask says.
    if (::fchmod(fd, mode) != 0) {
        const int error = errno;
        ::close(fd);
        fd = -1;
        return error;
    }
    return 0;
}

int FileSystem::WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(put));
    }
    return 0;
}

int FileSystem::SyncFile(int fd) {
    return ::fsync(fd) == 0 ? 0 : errno;
}

int FileSystem::CloseFile(int fd) {
    return ::close(fd) == 0 ? 0 : errno;
}

int FileSystem::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int FileSystem::SyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

int FileSystem::MakeDirectory(const std::string& directory) {
    return ::mkdir(directory.c_str(), 0700) == 0 ? 0 : errno;
}

int FileSystem::RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int FileSystem::CheckWritable(const std::string& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

std::string FileSystem::ResolveLinks(const std::string& path) {
    std::string current = path;
    // As many links in a row as the kernel follows itself.
    for (int hop = 0; hop <= 40; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<size_t>(length) >= sizeof target) {
            return "";
        }
        const std::string text(target, static_cast<size_t>(length));
        current = text.front() == '/' ? text : ParentOf(current) + "/" + text;
    }
    return "";
}

int64_t FileClockNow() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

bool MayChangeUnseen(const FileStamp& stamp, int64_t readStartNs) {
    const int64_t latest = std::max(stamp.modifiedNs, stamp.changedNs);
    // A tick is a few milliseconds (10 at most); times in whole seconds come
    // from a file system that keeps no finer ones, up to two seconds apart.
    const bool wholeSeconds =
        stamp.modifiedNs % 1000000000 == 0 && stamp.changedNs % 1000000000 == 0;
    const int64_t tick = wholeSeconds ? int64_t{2000000000} : int64_t{10000000};
    return latest + tick > readStartNs;
}

FileSystem& DefaultFileSystem() {
    static FileSystem fs;
    return fs;
}

std::string TemporaryPathFor(const std::string& path) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[kRandomLength];
    size_t got = 0;
    while (got < sizeof random) {
        const ssize_t put = ::getrandom(random + got, sizeof random - got, 0);
        if (put > 0) {
            got += static_cast<size_t>(put);
        } else if (errno != EINTR) {
            // No kernel randomness: the clock still tells two writers apart,
            // and O_EXCL refuses a name already taken.
            const auto now =
                static_cast<uint64_t>(FileClockNow()) ^ static_cast<uint64_t>(::getpid());
            for (size_t i = got; i < sizeof random; ++i) {
                random[i] = static_cast<unsigned char>(now >> (8 * (i % 8)));
            }
            got = sizeof random;
        }
    }
    std::string part;
    for (unsigned char byte : random) {
        part += kLetters[byte % (sizeof kLetters - 1)];
    }
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, nameStart) + "." + path.substr(nameStart) + "." + part + ".tmp";
}

std::string_view TemporaryFileTarget(std::string_view name) {
    constexpr std::string_view kSuffix = ".tmp";
    if (name.size() <= 1 + kSuffix.size() || name.front() != '.' ||
        name.substr(name.size() - kSuffix.size()) != kSuffix) {
        return {};
    }
    std::string_view inner = name.substr(1, name.size() - 1 - kSuffix.size());
    const size_t dot = inner.find_last_of('.');
    if (dot != std::string_view::npos && inner.size() - dot - 1 == kRandomLength &&
        std::all_of(inner.begin() + static_cast<std::ptrdiff_t>(dot) + 1, inner.end(),
                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) {
        const std::string_view target = inner.substr(0, dot);
        if (!target.empty()) {
            return target;
        }
    }
    return inner;  // the name that saves gave before it had a random part
}

bool IsTemporaryFileOf(std::string_view name, std::string_view fileName) {
    return !fileName.empty() && TemporaryFileTarget(name) == fileName;
}

void ReplaceFileAtomically(FileSystem& fs, const std::string& path, std::string_view bytes) {
    ReplaceFileAtomically(fs, path, [&](int fd) { return fs.WriteAll(fd, bytes); });
}

void ReplaceFileAtomically(FileSystem& fs, const std::string& path,
                           const std::function<int(int fd)>& write) {
    const auto fail = [&path](int error) { throw Error(CannotWriteMessage(path, error)); };
    // A link is written through, never replaced: her file lives where it points.
    const std::string target = fs.ResolveLinks(path);
    if (target.empty()) {
        fail(ELOOP);
    }
    const std::string directory = ParentOf(target);

    mode_t mode = 0600;  // private health data: only she reads a new file
    FileStamp old;
    if (fs.Stat(target, old) == 0) {
        mode = old.mode & 07777;
        // A file she made read-only is hers to unlock: never replaced behind her back.
        if (const int error = fs.CheckWritable(target)) {
            fail(error);
        }
    } else if (target != path) {
        // A link to a file not there yet: made where the link points, in a
        // folder that has to be there (a drive not mounted shows as one missing).
        FileStamp folder;
        if (fs.Stat(directory, folder) != 0) {
            throw Error(CannotWriteMessage(path) + "（リンク先 " + target +
                        " のフォルダーがありません）");
        }
    } else if (const int error = MakeParents(fs, directory)) {
        fail(error);
    }

    int fd = -1;
    std::string temporary = TemporaryPathFor(target);
    int createError = fs.CreateFile(temporary, mode, fd);
    for (int retry = 0; createError == EEXIST && retry < 100; ++retry) {
        temporary = TemporaryPathFor(target);
        createError = fs.CreateFile(temporary, mode, fd);
    }
    if (createError != 0) {
        fail(createError);
    }
    int error = write(fd);
    if (error == 0) {
        error = fs.SyncFile(fd);
    }
    const int closeError = fs.CloseFile(fd);
    if (error == 0) {
        error = closeError;
    }
    if (error == 0) {
        error = fs.Rename(temporary, target);
    }
    if (error != 0) {
        fs.RemoveFile(temporary);
        fail(error);
    }
    // After the rename the new file is in place; without this its name may not
    // survive a power cut.
    if (const int syncError = fs.SyncDirectory(directory)) {
        fail(syncError);
    }
}

}  // namespace pimvesk
