#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/FileSystem.h"
#include "store/ProfileDocument.h"

namespace pimvesk {

// The profile store bound to one file. Creating it touches no file. Reads see
// the file as it is on disk now; every change reaches the disk as a whole new
// file, and a change that changes nothing touches no file. Inside a batch the
// operations apply in memory and Commit writes them once.
class TIniFile {
public:
    explicit TIniFile(std::string path, FileSystem& fs = DefaultFileSystem());

    const std::string& FileName() const { return path_; }

    std::string ReadText(std::string_view section, std::string_view key,
                         std::string_view defaultText);
    int32_t ReadNumber(std::string_view section, std::string_view key, int32_t defaultNumber);
    bool ReadFlag(std::string_view section, std::string_view key, bool defaultFlag);
    ProfileDocument::KeyValues ReadSection(std::string_view section);
    // The keys of the section as ReadSection gives them, one at a time.
    void ForEachKey(std::string_view section, const ProfileDocument::KeyVisitor& visit);
    size_t KeyCount(std::string_view section);
    std::vector<std::string> ListSections();

    void WriteText(std::string_view section, std::string_view key, std::string_view text);
    void WriteNumber(std::string_view section, std::string_view key, int64_t number);
    void WriteFlag(std::string_view section, std::string_view key, bool flag);
    // A removal from a file that cannot be read raises Error: nothing is
    // removed, though nothing would change in what a read sees.
    void RemoveKey(std::string_view section, std::string_view key);
    void RemoveKeysIf(std::string_view section,
                      const std::function<bool(std::string_view folded)>& remove);
    void RemoveSection(std::string_view section);
    // As ProfileDocument::ReplaceKeys: RemoveKeysIf, then a WriteText of each
    // key that `entry` gives, keeping the lines that stay as they were.
    void ReplaceKeys(
        std::string_view section, const std::function<bool(std::string_view folded)>& remove,
        size_t count,
        const std::function<void(size_t j, std::string& key, std::string& value)>& entry);

    void BeginBatch();
    // Writes the batch's changes, if any, as one new file; raises Error when the
    // file cannot be written, leaving the old file as it was.
    void CommitBatch();
    void DiscardBatch();

    // Set when the file exists but could not be read: the message to show. A
    // read then sees no content. When that happens at this store's first look,
    // what its reader holds may be defaults in place of the file's content, and
    // no write of this store replaces the file from then on; a failure after a
    // successful load fails only the writes that meet it.
    std::optional<std::string> ReadFailure();

private:
    const ProfileDocument& Current();
    std::string RefusalMessage() const;
    void RefuseRemovalFromUnknown() const;
    template <typename Change>
    void Apply(Change change);

    std::string path_;
    FileSystem& fs_;
    ProfileDocument document_;         // its Source() is the file as it was read
    std::optional<FileStamp> cached_;  // the version document_ holds; none when not loaded
    bool missing_ = false;             // no file at cached_'s last look
    // cached_ cannot tell a rewrite within the clock tick of the read: the
    // next read compares the bytes.
    bool racy_ = false;
    bool unreadable_ = false;
    int readError_ = 0;    // why, when unreadable_: an errno value
    bool loaded_ = false;  // a look has found the file's content (or no file)
    // The first look could not read the file: what the caller holds may be
    // defaults in place of its content, so this store never replaces it.
    bool neverWrite_ = false;
    bool inBatch_ = false;
    bool batchChanged_ = false;
};

// Begins a batch and discards it unless committed.
class IniBatch {
public:
    explicit IniBatch(TIniFile& file) : file_(file) { file_.BeginBatch(); }
    ~IniBatch() {
        if (!done_) {
            file_.DiscardBatch();
        }
    }
    IniBatch(const IniBatch&) = delete;
    IniBatch& operator=(const IniBatch&) = delete;

    void Commit() {
        done_ = true;
        file_.CommitBatch();
    }

private:
    TIniFile& file_;
    bool done_ = false;
};

}  // namespace pimvesk
