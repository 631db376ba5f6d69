#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pimvesk {

// What identifies one version of a file on disk: a save replaces the file, so
// its inode and times change.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    mode_t mode = 0;

    bool SameVersion(const FileStamp& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modifiedNs == other.modifiedNs && changedNs == other.changedNs;
    }
};

// The time now on the clock that stamps file times, in nanoseconds.
int64_t FileClockNow();

// Whether a file read when the clock showed `readStartNs` may since have been
// rewritten, size kept, without any change to `stamp`: file times move only
// with the kernel's clock tick (whole seconds on some file systems), so a
// rewrite within the tick of the read leaves them as they were.
bool MayChangeUnseen(const FileStamp& stamp, int64_t readStartNs);

// The file operations the stores use. Each returns 0 or an errno value. Tests
// replace single operations to inject faults or count writes.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // ENOENT when the file does not exist.
    virtual int Stat(const std::string& path, FileStamp& stamp);
    // EISDIR for a directory, ENXIO for anything else that is not a regular
    // file (a named pipe, a socket, a device); never waits on one.
    virtual int ReadWhole(const std::string& path, std::string& bytes, FileStamp& stamp);
    // Whether the file holds exactly `bytes`, read in pieces, so that a large
    // file is never held twice; errors as ReadWhole.
    virtual int CompareWhole(const std::string& path, std::string_view bytes, bool& same,
                             FileStamp& stamp);

    virtual int CreateFile(const std::string& path, mode_t mode, int& fd);
    virtual int WriteAll(int fd, std::string_view bytes);
    virtual int SyncFile(int fd);
    virtual int CloseFile(int fd);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int SyncDirectory(const std::string& directory);
    virtual int MakeDirectory(const std::string& directory);
    virtual int RemoveFile(const std::string& path);
    // 0 when this process may write the existing file at `path` itself.
    virtual int CheckWritable(const std::string& path);
    // Where `path` leads when it is a symbolic link, following links in a
    // row, also to a file that is not there; `path` itself when no link; ""
    // for links that lead round in a circle.
    virtual std::string ResolveLinks(const std::string& path);
};

FileSystem& DefaultFileSystem();

// A new name for the temporary file a save of `path` writes before renaming
// it into place: hidden beside it, ".NAME.XXXXXX.tmp" with a random part, so
// that no two writers ever share one.
std::string TemporaryPathFor(const std::string& path);

// The name of the file whose temporary file `name` (without directory) is:
// ".NAME.XXXXXX.tmp", or ".NAME.tmp" as saves named them before; empty when
// `name` is no temporary file of ours.
std::string_view TemporaryFileTarget(std::string_view name);
bool IsTemporaryFileOf(std::string_view name, std::string_view fileName);

// Replaces the file at `path` whole with `bytes`: temporary file in the same
// directory, written, fsynced, renamed over the old one, directory fsynced.
// Missing parent directories are created. A symbolic link is written through
// and never replaced; a link to a file not there yet makes that file, when its
// folder is there. A file that this process may not write is refused, though
// its directory would let the rename replace it. On failure the old file stays
// as it was and Error("%s に書き込めません（cause）") is raised.
void ReplaceFileAtomically(FileSystem& fs, const std::string& path, std::string_view bytes);
// The same with the bytes written by `write`, given the temporary file's
// descriptor: it calls fs.WriteAll, as often as it likes, and returns 0 or
// the first error. For a file too large to be held twice in memory.
void ReplaceFileAtomically(FileSystem& fs, const std::string& path,
                           const std::function<int(int fd)>& write);

}  // namespace pimvesk
