/*
 * Simulates power cuts over a recorded run of file operations. RecordingFileSystem wraps the
 * FileSystem calls and logs each successful create, write, file sync, rename, directory sync,
 * mkdir and unlink as an Op, with paths relative to root and inode numbers of its own. Explore
 * takes a starting Tree and that log. For each cut point, it tries every combination of outcomes
 * for the operations not yet made durable by a later sync, and builds the resulting disk with
 * Build. It dedups the results by KeyOf and passes each new one to a verdict callback. ReadTree
 * and WriteTree move a Tree to and from a real directory.
 */
#include "PowerLoss.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "support/TestFiles.h"

namespace pimvesk::power {

namespace {

// For example, "a/b/c" gives "a/b". A path without a slash gives the empty string, which stands
// for the root.
std::string ParentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// These operations change names, which become durable only through a directory sync. Writes are
// handled separately, and syncs and closes are never pending.
bool IsDirectoryOp(Op::Kind kind) {
    return kind == Op::kMkdir || kind == Op::kCreate || kind == Op::kRename || kind == Op::kUnlink;
}

// The directories whose fsync makes a name operation durable.
std::vector<std::string> DirectoriesOf(const Op& op) {
    // A rename touches both parents, and both must be synced before it is durable.
    if (op.kind == Op::kRename) {
        return {ParentOf(op.path), ParentOf(op.to)};
    }
    return {ParentOf(op.path)};
}

// Whether operation `i` is durable at a cut just before operation `end`.
bool Durable(const std::vector<Op>& ops, size_t i, size_t end) {
    const Op& op = ops[i];
    if (op.kind == Op::kWrite) {
        for (size_t j = i + 1; j < end; ++j) {
            if (ops[j].kind == Op::kSync && ops[j].inode == op.inode) {
                return true;
            }
        }
        return false;
    }
    for (const std::string& directory : DirectoriesOf(op)) {
        bool synced = false;
        for (size_t j = i + 1; j < end && !synced; ++j) {
            synced = ops[j].kind == Op::kSyncDir && ops[j].path == directory;
        }
        if (!synced) {
            return false;
        }
    }
    return true;
}

// The lengths a write not yet durable may have reached the disk with.
std::vector<size_t> Fates(size_t size, const Cuts& cuts) {
    // For example, size 10 with step 4 gives 0, 1, 4, 5, 8, 9 and 10. A size of 0 gives only 0,
    // and a step of 0 adds no extra lengths.
    std::set<size_t> lengths = {0, size};
    if (size > 0) {
        lengths.insert({1, size / 2, size - 1});
    }
    if (cuts.step > 0) {
        for (size_t at = cuts.step; at < size; at += cuts.step) {
            lengths.insert(at);
        }
    }
    return {lengths.begin(), lengths.end()};
}

// Directories carry inode -1, and files index into the contents map.
struct Entry {
    bool directory = false;
    int inode = -1;
};

// The disk after the operations before `end`, each pending one given its fate:
// for a name operation 0 (undone) or 1 (kept), for a write the length that
// reached the disk.
Tree Build(const Tree& before, const std::vector<Op>& ops, size_t end,
           const std::map<size_t, size_t>& fates) {
    // The starting files get inodes 0, 1, 2 and so on in path order, and directories are entered
    // first.
    std::map<std::string, Entry> entries;
    std::map<int, std::string> contents;
    int inode = 0;
    for (const std::string& directory : before.directories) {
        entries[directory] = {true, -1};
    }
    for (const auto& [path, bytes] : before.files) {
        entries[path] = {false, inode};
        contents[inode++] = bytes;
    }
    for (size_t i = 0; i < end; ++i) {
        const Op& op = ops[i];
        const auto fate = fates.find(i);
        const bool pending = fate != fates.end();
        // An undone name operation is skipped entirely. A pending write with fate 0 writes
        // nothing, as the length check below shows.
        if (IsDirectoryOp(op.kind) && pending && fate->second == 0) {
            continue;  // undone
        }
        switch (op.kind) {
            case Op::kMkdir:
                entries[op.path] = {true, -1};
                break;
            case Op::kCreate:
                entries[op.path] = {false, op.inode};
                // try_emplace leaves any contents already held under the inode in place.
                contents.try_emplace(op.inode);
                break;
            case Op::kRename:
                // The destination always gets the inode. The source is removed only while it still
                // refers to that same inode.
                entries[op.to] = {false, op.inode};
                if (const auto from = entries.find(op.path);
                    from != entries.end() && from->second.inode == op.inode) {
                    entries.erase(from);
                }
                break;
            case Op::kUnlink:
                entries.erase(op.path);
                break;
            case Op::kWrite: {
                // A pending write lands only the length its fate chose; a write that is not
                // pending lands in full.
                const size_t length = pending ? fate->second : op.bytes.size();
                if (length > 0) {
                    std::string& bytes = contents[op.inode];
                    // A write that lands after one that was lost leaves a hole of zeros.
                    if (bytes.size() < op.offset + length) {
                        bytes.resize(op.offset + length, '\0');
                    }
                    // Only the first `length` bytes of the write are copied, so a torn write keeps
                    // its prefix. For example, offset 5 and length 3 over 4 existing bytes resizes
                    // to 8 and zero-fills byte 4.
                    bytes.replace(op.offset, length, op.bytes, 0, length);
                }
                break;
            }
            default:
                break;
        }
    }
    // What a power cut leaves reachable: names whose every folder is there.
    const auto reachable = [&](const std::string& path) {
        // The walk climbs parent by parent until the empty root, and each ancestor must exist as a
        // directory entry.
        for (std::string parent = ParentOf(path); !parent.empty(); parent = ParentOf(parent)) {
            const auto found = entries.find(parent);
            if (found == entries.end() || !found->second.directory) {
                return false;
            }
        }
        return true;
    };
    Tree tree;
    // Map order keeps tree.directories sorted, matching ReadTree's sorting, so equal disks give
    // equal keys.
    for (const auto& [path, entry] : entries) {
        if (!reachable(path)) {
            continue;
        }
        if (entry.directory) {
            tree.directories.push_back(path);
        } else {
            // An inode with no recorded contents reads as an empty file.
            tree.files[path] = contents[entry.inode];
        }
    }
    return tree;
}

std::string KeyOf(const Tree& tree) {
    std::ostringstream key;
    for (const std::string& directory : tree.directories) {
        key << "D " << directory << '\n';
    }
    for (const auto& [path, bytes] : tree.files) {
        // Each file's byte length is written before its bytes, so contents containing newlines
        // cannot make two different trees share a key.
        key << "F " << path << ' ' << bytes.size() << '\n' << bytes << '\n';
    }
    return key.str();
}

}  // namespace

RecordingFileSystem::RecordingFileSystem(std::string root, bool fileSyncs)
    : root_(std::move(root)), fileSyncs_(fileSyncs) {}

// For example, with root "/r", "/r//a/b/" gives "a/b", "/r" gives the empty string, and paths
// outside root come back only cleaned.
std::string RecordingFileSystem::Relative(const std::string& path) const {
    std::string clean;
    for (char c : path) {
        // A slash directly after another slash is dropped, which collapses runs of slashes into
        // one.
        if (!(c == '/' && !clean.empty() && clean.back() == '/')) {
            clean += c;
        }
    }
    // A lone "/" is kept, and only longer paths lose trailing slashes.
    while (clean.size() > 1 && clean.back() == '/') {
        clean.pop_back();
    }
    if (clean == root_) {
        return "";
    }
    // rfind with position 0 tests whether the path starts with root followed by a slash.
    if (clean.rfind(root_ + "/", 0) == 0) {
        return clean.substr(root_.size() + 1);
    }
    return clean;
}

int RecordingFileSystem::CreateFile(const std::string& path, mode_t mode, int& fd) {
    const int error = FileSystem::CreateFile(path, mode, fd);
    if (error == 0) {
        // Each successful create gets a new inode, and the fd is mapped to it so that later
        // writes, syncs and the close can find it.
        const int inode = nextInode_++;
        inodeOfFd_[fd] = inode;
        ops_.push_back({Op::kCreate, Relative(path), "", inode, ""});
    }
    return error;
}

int RecordingFileSystem::WriteAll(int fd, std::string_view bytes) {
    const int error = FileSystem::WriteAll(fd, bytes);
    // at() throws for an fd not opened through CreateFile. Writes are taken as sequential: the
    // offset is where the last recorded write to this inode ended. For example, after writes of 4
    // and 6 bytes, the next starts at 10.
    const int inode = inodeOfFd_.at(fd);
    size_t offset = 0;
    for (const Op& op : ops_) {
        if (op.kind == Op::kWrite && op.inode == inode) {
            offset = op.offset + op.bytes.size();
        }
    }
    ops_.push_back({Op::kWrite, "", "", inode, std::string(bytes), offset});
    return error;
}

int RecordingFileSystem::SyncFile(int fd) {
    // With file syncs turned off, nothing is synced or recorded, so Explore treats every write as
    // pending.
    if (!fileSyncs_) {
        return 0;
    }
    const int error = FileSystem::SyncFile(fd);
    if (error == 0) {
        ops_.push_back({Op::kSync, "", "", inodeOfFd_.at(fd), ""});
    }
    return error;
}

int RecordingFileSystem::CloseFile(int fd) {
    // The close is recorded and the fd's mapping dropped before the real close.
    ops_.push_back({Op::kClose, "", "", inodeOfFd_.at(fd), ""});
    inodeOfFd_.erase(fd);
    return FileSystem::CloseFile(fd);
}

int RecordingFileSystem::Rename(const std::string& from, const std::string& to) {
    const int error = FileSystem::Rename(from, to);
    if (error == 0) {
        int inode = -1;
        // The inode comes from the last create of the same relative path. It stays -1 for a file
        // not created through this recorder.
        for (const Op& op : ops_) {
            if (op.kind == Op::kCreate && op.path == Relative(from)) {
                inode = op.inode;
            }
        }
        ops_.push_back({Op::kRename, Relative(from), Relative(to), inode, ""});
    }
    return error;
}

int RecordingFileSystem::SyncDirectory(const std::string& directory) {
    const int error = FileSystem::SyncDirectory(directory);
    if (error == 0) {
        ops_.push_back({Op::kSyncDir, Relative(directory), "", -1, ""});
    }
    return error;
}

int RecordingFileSystem::MakeDirectory(const std::string& directory) {
    const int error = FileSystem::MakeDirectory(directory);
    if (error == 0) {
        ops_.push_back({Op::kMkdir, Relative(directory), "", -1, ""});
    }
    return error;
}

int RecordingFileSystem::RemoveFile(const std::string& path) {
    const int error = FileSystem::RemoveFile(path);
    if (error == 0) {
        ops_.push_back({Op::kUnlink, Relative(path), "", -1, ""});
    }
    return error;
}

Tree ReadTree(const std::string& root) {
    Tree tree;
    // Iteration order is unspecified, so the directories are sorted afterwards. Files go into a
    // map, and entries that are neither directories nor regular files are skipped.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string path = std::filesystem::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            tree.directories.push_back(path);
        } else if (entry.is_regular_file()) {
            tree.files[path] = test::ReadBytes(entry.path().string());
        }
    }
    std::sort(tree.directories.begin(), tree.directories.end());
    return tree;
}

void WriteTree(const Tree& tree, const std::string& root) {
    // The root is created first so an empty Tree still yields a directory, and create_directories
    // also makes any missing parents.
    std::filesystem::create_directories(root);
    for (const std::string& directory : tree.directories) {
        std::filesystem::create_directories(root + "/" + directory);
    }
    for (const auto& [path, bytes] : tree.files) {
        test::WriteBytes(root + "/" + path, bytes);
    }
}

Exploration Explore(const Tree& before, const std::vector<Op>& ops, const Cuts& cuts,
                    const std::function<std::string(const Tree&)>& verdict) {
    Exploration result;
    std::set<std::string> seen;
    // `end` runs from 0 to ops.size() inclusive: from a cut before the first operation to one
    // after the last.
    for (size_t end = 0; end <= ops.size(); ++end) {
        // The operations still pending at a cut before `end`, each with its fates.
        std::vector<std::pair<size_t, std::vector<size_t>>> pending;
        for (size_t i = 0; i < end; ++i) {
            const Op& op = ops[i];
            // Only writes and name operations can be lost. A write may land at any of its Fates
            // lengths, and a name operation is either undone (0) or kept (1).
            if ((IsDirectoryOp(op.kind) || op.kind == Op::kWrite) && !Durable(ops, i, end)) {
                pending.emplace_back(i, op.kind == Op::kWrite ? Fates(op.bytes.size(), cuts)
                                                              : std::vector<size_t>{0, 1});
            }
        }
        // `choice` acts as an odometer: digit k picks one of pending[k]'s fates. The number of
        // states at a cut is the product of the fate counts.
        std::vector<size_t> choice(pending.size(), 0);
        for (;;) {
            std::map<size_t, size_t> fates;
            for (size_t k = 0; k < pending.size(); ++k) {
                fates[pending[k].first] = pending[k].second[choice[k]];
            }
            const Tree tree = Build(before, ops, end, fates);
            // `states` counts every combination. `distinct` counts only trees whose key is new,
            // and the verdict runs once per distinct tree.
            ++result.states;
            if (seen.insert(KeyOf(tree)).second) {
                ++result.distinct;
                if (std::string why = verdict(tree); !why.empty()) {
                    ++result.bad;
                    // Every bad tree is counted, but only the first five are described.
                    if (result.examples.size() < 5) {
                        std::ostringstream described;
                        described << "cut before operation " << end << " of " << ops.size();
                        for (const auto& [i, fate] : fates) {
                            described
                                << ", op " << i << (ops[i].kind == Op::kWrite ? " wrote " : " ")
                                << (ops[i].kind == Op::kWrite ? std::to_string(fate) + " bytes"
                                                              : (fate ? "kept" : "undone"));
                        }
                        result.examples.push_back(described.str() + ": " + why);
                    }
                }
            }
            // The next combination.
            size_t k = 0;
            // Increment the first digit, and carry while it wraps. For example, with 2 and 3 fates
            // the order is (0,0), (1,0), (0,1) and so on up to (1,2). After that, every digit
            // wraps, k reaches pending.size() and the loop stops. With nothing pending, it stops
            // after one state.
            while (k < pending.size() && ++choice[k] == pending[k].second.size()) {
                choice[k++] = 0;
            }
            if (k == pending.size()) {
                break;
            }
        }
    }
    return result;
}

}  // namespace pimvesk::power
