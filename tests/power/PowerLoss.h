#pragma once

// Power cuts in the middle of real saves. A save runs on a real directory
// through a FileSystem that records each operation that changes the disk;
// from the record and the directory as it was before, every state that a
// power cut could leave on the disk is built: after every prefix of the
// operations, with each write not yet made durable by an fsync of its file
// lost, cut short or whole, and each creation, rename, unlink or mkdir not yet
// made durable by an fsync of its directory undone or kept.
//
// The model is the one POSIX promises, weaker than any journalling file
// system: an fsync of a file makes its data durable but not its name; an
// fsync of a directory makes the names in it durable.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "store/FileSystem.h"

namespace pimvesk::power {

struct Op {
    enum Kind { kMkdir, kCreate, kWrite, kSync, kClose, kRename, kSyncDir, kUnlink };
    Kind kind;
    std::string path;   // relative to the root: the directory, file or rename source
    std::string to;     // a rename's target
    int inode = -1;     // the file that a create, write, sync or rename concerns
    std::string bytes;  // what a write wrote
    size_t offset = 0;  // where in its file
};

// The real file system under `root`, recording what changes the disk. With
// `fileSyncs` false an fsync of a file does nothing and is not recorded, as
// if a save lacked it.
class RecordingFileSystem : public FileSystem {
public:
    explicit RecordingFileSystem(std::string root, bool fileSyncs = true);

    const std::vector<Op>& Ops() const { return ops_; }

    int CreateFile(const std::string& path, mode_t mode, int& fd) override;
    int WriteAll(int fd, std::string_view bytes) override;
    int SyncFile(int fd) override;
    int CloseFile(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    int SyncDirectory(const std::string& directory) override;
    int MakeDirectory(const std::string& directory) override;
    int RemoveFile(const std::string& path) override;

private:
    std::string Relative(const std::string& path) const;

    std::string root_;
    bool fileSyncs_;
    std::vector<Op> ops_;
    std::map<int, int> inodeOfFd_;
    int nextInode_ = 1000000;  // above the inodes of the files found before
};

// What a directory holds: relative path -> content, and the directories.
struct Tree {
    std::map<std::string, std::string> files;
    std::vector<std::string> directories;  // relative, "" for the root left out
};

Tree ReadTree(const std::string& root);
void WriteTree(const Tree& tree, const std::string& root);

struct Exploration {
    long states = 0;    // combinations of a prefix and the fate of each pending operation
    long distinct = 0;  // different disk contents among them
    long bad = 0;       // distinct contents that load as neither allowed content
    std::vector<std::string> examples;  // a few bad ones, described
};

// How finely a write not yet durable is cut: at its first byte, its middle
// and its last byte, and every `step` bytes besides (0: no more).
struct Cuts {
    size_t step = 0;
};

// Builds every power-cut state of `ops` applied to `before` (whose files are
// all durable) and asks `verdict` about each distinct one: "" when it loads
// as allowed, else why not.
Exploration Explore(const Tree& before, const std::vector<Op>& ops, const Cuts& cuts,
                    const std::function<std::string(const Tree&)>& verdict);

}  // namespace pimvesk::power
