/*
 * File helpers for tests. TempDir is a temporary directory that is removed recursively when it is
 * destroyed. ReadBytes and WriteBytes handle raw bytes with std streams, and ListDirectory gives a
 * sorted listing. J turns fixture text into CP932. FaultyFileSystem wraps each FileSystem
 * operation in Check, which counts the calls of each Op and returns an injected errno at the
 * chosen call instead of calling through. It also counts the renames that succeeded.
 * BackupWithReminder builds a small backup document for tests.
 */
#include "support/TestFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/Cp932.h"

namespace pimvesk::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pimvesk-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so the string is passed through its writable data().
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code form keeps the destructor from throwing when the removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    // Parent directories are created, so that a file can be stored under a path that does not
    // exist yet.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

std::string ListDirectory(const std::string& path) {
    // The set sorts the names, so the listing does not depend on the order of the directory. For
    // example, "b" and "a" come out as "a b".
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        names.insert(entry.path().filename().string());
    }
    std::ostringstream out;
    for (const std::string& name : names) {
        out << (out.tellp() > 0 ? " " : "") << name;
    }
    return out.str();
}

// Throws when the text has no CP932 form, so a fixture cannot silently hold other bytes.
std::string J(std::string_view utf8) {
    auto bytes = Utf8ToCp932(utf8);
    if (!bytes) {
        throw std::runtime_error("fixture text not in CP932");
    }
    return *bytes;
}

void FaultyFileSystem::ResetCounts() {
    for (int& count : calls_) {
        count = 0;
    }
    replacements_ = 0;
}

// Every call is counted, even when no fault is set, and a failNth_ of 0 means no fault. A one-shot
// fault fails only call number failNth_, while a persistent one fails that call and every later
// one. With failNth_ = 3, for example, a one-shot fault lets calls 1, 2 and 4 through.
int FaultyFileSystem::Check(Op op) {
    ++calls_[op];
    const bool hit = persistent_ ? calls_[op] >= failNth_ : calls_[op] == failNth_;
    return failNth_ > 0 && op == failOp_ && hit ? failError_ : 0;
}

int FaultyFileSystem::Stat(const std::string& path, FileStamp& stamp) {
    if (const int error = Check(kStat)) {
        return error;
    }
    return FileSystem::Stat(path, stamp);
}

int FaultyFileSystem::ReadWhole(const std::string& path, std::string& bytes, FileStamp& stamp) {
    if (const int error = Check(kRead)) {
        return error;
    }
    return FileSystem::ReadWhole(path, bytes, stamp);
}

// Compares are counted under kRead together with whole reads, so a read fault can hit either one.
int FaultyFileSystem::CompareWhole(const std::string& path, std::string_view bytes, bool& same,
                                   FileStamp& stamp) {
    if (const int error = Check(kRead)) {
        return error;
    }
    return FileSystem::CompareWhole(path, bytes, same, stamp);
}

int FaultyFileSystem::CreateFile(const std::string& path, mode_t mode, int& fd) {
    if (const int error = Check(kCreate)) {
        return error;
    }
    return FileSystem::CreateFile(path, mode, fd);
}

int FaultyFileSystem::WriteAll(int fd, std::string_view bytes) {
    if (const int error = Check(kWrite)) {
        // A short write: part of the bytes reach the temporary file.
        FileSystem::WriteAll(fd, bytes.substr(0, bytes.size() / 2));
        return error;
    }
    return FileSystem::WriteAll(fd, bytes);
}

int FaultyFileSystem::SyncFile(int fd) {
    if (const int error = Check(kSync)) {
        return error;
    }
    return FileSystem::SyncFile(fd);
}

// The real close always runs, so the descriptor is released even when an error is injected; the
// injected error takes precedence.
int FaultyFileSystem::CloseFile(int fd) {
    const int error = Check(kClose);
    const int closed = FileSystem::CloseFile(fd);
    return error != 0 ? error : closed;
}

// Only a real rename that succeeds counts as a replacement; an injected failure leaves the count
// unchanged.
int FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
    if (const int error = Check(kRename)) {
        return error;
    }
    const int error = FileSystem::Rename(from, to);
    replacements_ += error == 0 ? 1 : 0;
    return error;
}

int FaultyFileSystem::SyncDirectory(const std::string& directory) {
    if (const int error = Check(kSyncDir)) {
        return error;
    }
    return FileSystem::SyncDirectory(directory);
}

int FaultyFileSystem::MakeDirectory(const std::string& directory) {
    if (const int error = Check(kMkdir)) {
        return error;
    }
    return FileSystem::MakeDirectory(directory);
}

// The reminder flag and reminddays are stored as JSON strings, and the remind value is "1" or "0"
// by the argument.
std::string BackupWithReminder(bool remind) {
    return std::string(R"({"format": "pimvesk-backup", "version": 1, "settings": {
        "fixedAverage": false, "averageDays": 28, "periodDays": 6, "ovulationDay": 14,
        "colors": {"back": 1, "period": 2, "danger": 3, "date": 4, "saturday": 5, "holiday": 6},
        "categories": [{"name": "a", "color": 1}, {"name": "b", "color": 1},
                       {"name": "c", "color": 1}, {"name": "d", "color": 1},
                       {"name": "e", "color": 1}],
        "extra": {"remind": ")") +
           (remind ? "1" : "0") + R"(", "reminddays": "3"}},
    "starts": ["2023-03-15"], "memos": []})";
}

}  // namespace pimvesk::test
