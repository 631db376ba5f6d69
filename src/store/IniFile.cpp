#include "store/IniFile.h"

#include <cerrno>

#include "platform/Error.h"
#include "platform/IntText.h"

namespace pimvesk {

namespace {

// A file in UTF-16 is not ours to parse as CP932, nor to append CP932 lines to.
bool IsUtf16(std::string_view bytes) {
    return bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
}

}  // namespace

TIniFile::TIniFile(std::string path, FileSystem& fs) : path_(std::move(path)), fs_(fs) {}

const ProfileDocument& TIniFile::Current() {
    if (inBatch_) {
        return document_;
    }
    FileStamp stamp;
    const int statError = fs_.Stat(path_, stamp);
    if (statError == ENOENT || statError == ENOTDIR) {
        if (!(cached_ && missing_)) {
            document_ = ProfileDocument();
            cached_ = FileStamp{};
            missing_ = true;
            unreadable_ = false;
        }
        loaded_ = true;
        return document_;
    }
    const bool known = statError == 0 && cached_ && !missing_ && !unreadable_;
    if (known && !racy_ && cached_->SameVersion(stamp)) {
        return document_;
    }
    const int64_t readStart = FileClockNow();
    if (known && racy_ && cached_->SameVersion(stamp)) {
        // Most likely the same bytes still: compared without a second copy.
        bool same = false;
        if (fs_.CompareWhole(path_, document_.Source(), same, stamp) == 0 && same) {
            cached_ = stamp;
            racy_ = MayChangeUnseen(stamp, readStart);
            return document_;
        }
    }
    std::string bytes;
    const int readError = statError != 0 ? statError : fs_.ReadWhole(path_, bytes, stamp);
    if (known && readError == 0 && bytes == document_.Source()) {
        cached_ = stamp;
        racy_ = MayChangeUnseen(stamp, readStart);
        return document_;
    }
    racy_ = readError == 0 && MayChangeUnseen(stamp, readStart);
    missing_ = readError == ENOENT;
    unreadable_ = (readError != 0 && !missing_) || IsUtf16(bytes);
    readError_ = readError != 0 ? readError : EILSEQ;
    neverWrite_ = neverWrite_ || (unreadable_ && !loaded_);
    loaded_ = loaded_ || !unreadable_;
    document_ = ProfileDocument();  // before the new one is built: one at a time in memory
    if (!unreadable_) {
        document_ = ProfileDocument(std::move(bytes));
    }
    // An unreadable file is looked at again at the next read.
    cached_ = unreadable_ ? std::nullopt : std::optional<FileStamp>(stamp);
    return document_;
}

std::string TIniFile::ReadText(std::string_view section, std::string_view key,
                               std::string_view defaultText) {
    if (auto value = Current().Find(section, key)) {
        return *value;
    }
    return std::string(defaultText);
}

int32_t TIniFile::ReadNumber(std::string_view section, std::string_view key,
                             int32_t defaultNumber) {
    const auto value = Current().Find(section, key);
    if (!value) {
        return defaultNumber;
    }
    return TryStrToInt(*value).value_or(defaultNumber);
}

bool TIniFile::ReadFlag(std::string_view section, std::string_view key, bool defaultFlag) {
    return ReadNumber(section, key, defaultFlag ? 1 : 0) != 0;
}

ProfileDocument::KeyValues TIniFile::ReadSection(std::string_view section) {
    return Current().SectionValues(section);
}

size_t TIniFile::KeyCount(std::string_view section) {
    return Current().KeyCount(section);
}

void TIniFile::ForEachKey(std::string_view section, const ProfileDocument::KeyVisitor& visit) {
    Current().ForEachKey(section, visit);
}

std::vector<std::string> TIniFile::ListSections() {
    return Current().SectionNames();
}

std::optional<std::string> TIniFile::ReadFailure() {
    Current();
    if (unreadable_) {
        return CannotReadMessage(path_, readError_);
    }
    return std::nullopt;
}

template <typename Change>
void TIniFile::Apply(Change change) {
    if (inBatch_) {
        batchChanged_ = change(document_) || batchChanged_;
        return;
    }
    BeginBatch();
    try {
        batchChanged_ = change(document_);
        CommitBatch();
    } catch (...) {
        DiscardBatch();
        throw;
    }
}

void TIniFile::WriteText(std::string_view section, std::string_view key, std::string_view text) {
    Apply([&](ProfileDocument& document) { return document.Set(section, key, text); });
}

void TIniFile::WriteNumber(std::string_view section, std::string_view key, int64_t number) {
    WriteText(section, key, IntToStr(number));
}

void TIniFile::WriteFlag(std::string_view section, std::string_view key, bool flag) {
    WriteText(section, key, flag ? "1" : "0");
}

std::string TIniFile::RefusalMessage() const {
    if (neverWrite_) {
        return CannotWriteMessage(path_) + "（読み込めなかったファイルは上書きしません）";
    }
    return CannotWriteMessage(path_, readError_);
}

void TIniFile::RefuseRemovalFromUnknown() const {
    // A file that could not be read holds nothing we can see: a removal from
    // it would seem done while what it removes stays in the file.
    if (neverWrite_ || unreadable_) {
        throw Error(RefusalMessage());
    }
}

void TIniFile::RemoveKey(std::string_view section, std::string_view key) {
    Apply([&](ProfileDocument& document) {
        RefuseRemovalFromUnknown();
        return document.RemoveKey(section, key);
    });
}

void TIniFile::RemoveKeysIf(std::string_view section,
                            const std::function<bool(std::string_view folded)>& remove) {
    Apply([&](ProfileDocument& document) {
        RefuseRemovalFromUnknown();
        return document.RemoveKeysIf(section, remove);
    });
}

void TIniFile::ReplaceKeys(
    std::string_view section, const std::function<bool(std::string_view folded)>& remove,
    size_t count,
    const std::function<void(size_t j, std::string& key, std::string& value)>& entry) {
    Apply([&](ProfileDocument& document) {
        RefuseRemovalFromUnknown();
        return document.ReplaceKeys(section, remove, count, entry);
    });
}

void TIniFile::RemoveSection(std::string_view section) {
    Apply([&](ProfileDocument& document) {
        RefuseRemovalFromUnknown();
        return document.RemoveSection(section);
    });
}

void TIniFile::BeginBatch() {
    Current();
    inBatch_ = true;
    batchChanged_ = false;
}

void TIniFile::CommitBatch() {
    inBatch_ = false;
    if (!batchChanged_) {
        return;
    }
    batchChanged_ = false;
    // After a failed first look, or on a file that could not be read when
    // the batch began (the next write reads it again): its content is unknown.
    if (neverWrite_ || unreadable_) {
        cached_.reset();
        throw Error(RefusalMessage());
    }
    // Operations that undo each other (a key removed and written again) leave
    // the file as it was: nothing to write.
    if (!missing_ && document_.SerializesTo(document_.Source())) {
        return;
    }
    // Written in pieces straight from the document: a long list of starts is
    // never held twice. Memory is ahead of the disk from here, whatever the
    // write's outcome: the next read reads the file again.
    const auto forget = [this] {
        document_ = ProfileDocument();
        cached_.reset();
    };
    try {
        ReplaceFileAtomically(fs_, path_, [this](int fd) {
            int error = 0;
            document_.SerializeInPieces([&](std::string_view piece) {
                if (error == 0) {
                    error = fs_.WriteAll(fd, piece);
                }
            });
            return error;
        });
    } catch (...) {
        forget();
        throw;
    }
    forget();
}

void TIniFile::DiscardBatch() {
    inBatch_ = false;
    if (batchChanged_) {
        cached_.reset();
    }
    batchChanged_ = false;
}

}  // namespace pimvesk
