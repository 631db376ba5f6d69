/*
 * Makes, lists, prunes, removes and restores JSON backups of the data home in a backups folder
 * beside the memos. A backup's name holds its local second, an optional serial of 2 or more, and
 * an optional reason tag, and EntryOfName accepts only that form. BackUpHome clears cut-off
 * writes, reads the home, and skips writing when the home holds nothing of hers or matches the
 * newest backup. It then writes under a unique name and prunes by BackupsToRemove. ReplaceHome
 * rewrites every month file and the settings from a backup, and on failure reports which files
 * were already changed.
 */
#include "exchange/Backups.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "exchange/Files.h"
#include "exchange/Import.h"
#include "exchange/Writers.h"
#include "platform/DateTime.h"
#include "platform/Error.h"
#include "platform/IntText.h"
#include "store/BodyFiles.h"
#include "store/BodyStore.h"
#include "store/Memos.h"
#include "store/Paths.h"
#include "store/Settings.h"

namespace pimvesk {

namespace {

// Besides the ten newest, the newest backup of each of the last twelve months is kept.
constexpr size_t kKeptNewest = 10;
constexpr int kKeptMonths = 12;

struct ReasonTag {
    BackupReason reason;
    const char* tag;  // before ".json"
};
// Only these two reasons have tags. TagOf gives "" for any other reason, such as a close.
constexpr ReasonTag kReasonTags[] = {{BackupReason::kImport, "-before-import"},
                                     {BackupReason::kReplace, "-before-replace"}};

std::string TagOf(BackupReason reason) {
    for (const ReasonTag& tag : kReasonTags) {
        if (tag.reason == reason) {
            return tag.tag;
        }
    }
    return "";
}

// Accepts only "pimvesk-" followed by 8 digits, "-", 6 digits, then an optional "-N", an optional
// tag, and ".json". Any other name yields none.
std::optional<BackupEntry> EntryOfName(const std::string& folder, const std::string& name) {
    BackupEntry entry;
    int used = 0;
    if (std::sscanf(name.c_str(), "pimvesk-%4d%2d%2d-%2d%2d%2d%n", &entry.Year, &entry.Month,
                    &entry.Day, &entry.Hour, &entry.Minute, &entry.Second, &used) != 6 ||
        used != 23 || !name.ends_with(".json")) {
        return std::nullopt;
    }
    // What lies between the time stamp and ".json": empty, a serial, a tag, or a serial then a
    // tag.
    std::string rest = name.substr(static_cast<size_t>(used), name.size() - 5 - 23);
    for (const ReasonTag& tag : kReasonTags) {
        // Without a matching tag, the entry keeps BackupEntry's default reason.
        if (rest.ends_with(tag.tag)) {
            entry.Reason = tag.reason;
            rest.resize(rest.size() - std::string_view(tag.tag).size());
            break;
        }
    }
    if (rest.empty()) {
        entry.Serial = 0;
    } else if (std::sscanf(rest.c_str(), "-%d", &entry.Serial) != 1 || entry.Serial < 2 ||
               rest != "-" + std::to_string(entry.Serial)) {
        return std::nullopt;
    }
    entry.Name = name;
    entry.Path = folder + name;
    return entry;
}

std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// Parsing does not throw: bad JSON becomes a discarded value. The "exported" stamp is dropped, so
// two backups of the same data compare equal.
nlohmann::json WithoutStamp(const std::string& text) {
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_object()) {
        document.erase("exported");
    }
    return document;
}

// Creates the folder as 0700, accepts one that already exists, insists it is a directory, and
// resets its mode to 0700 when it differs.
void MakePrivateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        throw Error(CannotWriteMessage(folder, errno));
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw Error(CannotWriteMessage(folder, ENOTDIR));
    }
    if ((info.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) {
        throw Error(CannotWriteMessage(folder, errno));
    }
}

// What a backup's write cut off by a kill leaves: the backup's name and the
// ".XXXXXX" of its temporary file (WritePrivateFile).
bool IsLeftoverOfBackup(const std::string& folder, const std::string& name) {
    // A '.' followed by six characters, as in a backup's name plus ".Ab12Cd". The part before the
    // dot must itself parse as a backup name.
    constexpr size_t kSuffix = 7;
    if (name.size() <= kSuffix || name[name.size() - kSuffix] != '.') {
        return false;
    }
    const std::string_view random = std::string_view(name).substr(name.size() - kSuffix + 1);
    return std::all_of(random.begin(), random.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; }) &&
           EntryOfName(folder, name.substr(0, name.size() - kSuffix)).has_value();
}

// Removes those leftovers: no backup of ours is being written while the
// instance lock is held, as it is wherever a backup is made.
void RemoveLeftovers(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsLeftoverOfBackup(folder, entry->d_name)) {
            leftovers.push_back(folder + entry->d_name);
        }
    }
    ::closedir(dir);
    // Unlink failures are ignored; a leftover that stays does no harm to listing, since it does
    // not end in ".json".
    for (const std::string& path : leftovers) {
        ::unlink(path.c_str());
    }
}

// Limits that let a backup of the home be read whatever its size.
ReadLimits OwnBackupLimits(const std::string& path) {
    // Both limits are raised to the file's size, never below the defaults. A stat failure leaves
    // the defaults.
    struct stat info {};
    const size_t size = ::stat(path.c_str(), &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
    return {std::max(kMaxInputBytes, size), std::max(kMaxRecords, size)};
}

// Compares device and inode, so different spellings of one folder, such as through a symlink,
// count as the same.
bool SameFolder(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// No start, no memo, and no settings but those a first close writes: nothing
// to lose, so a look at a new home leaves no backup behind.
bool HoldsNothingOfHers(const Holdings& holdings) {
    if (!holdings.Starts.empty() || !holdings.Memos.empty() || !holdings.Body.empty()) {
        return false;
    }
    if (!holdings.Settings) {
        return true;
    }
    SettingsRecord settings = *holdings.Settings;
    // Extras that are exactly the defaults' keys are cleared first, so a record a first close
    // wrote can match DefaultSettingsRecord().
    if (settings.Extra == ExtraKeys(ExtraSettings{})) {
        settings.Extra.clear();
    }
    return settings == DefaultSettingsRecord();
}

}  // namespace

// Oldest to newest by time stamp, then serial; the reason plays no part.
bool BackupEntry::operator<(const BackupEntry& other) const {
    return std::tie(Year, Month, Day, Hour, Minute, Second, Serial) <
           std::tie(other.Year, other.Month, other.Day, other.Hour, other.Minute, other.Second,
                    other.Serial);
}

std::string BackupsFolderOf(const std::string& iniPath) {
    return MemoDirectoryOf(iniPath) + "backups/";
}

std::vector<BackupEntry> ListBackups(const std::string& folder) {
    std::vector<BackupEntry> backups;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return backups;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (auto backup = EntryOfName(folder, entry->d_name)) {
            backups.push_back(std::move(*backup));
        }
    }
    ::closedir(dir);
    // Newest first, as BackupsToRemove and BackUpHome's front() expect.
    std::sort(backups.begin(), backups.end(),
              [](const BackupEntry& a, const BackupEntry& b) { return b < a; });
    return backups;
}

// Kept backups are taken out first, so they are never removed and never count toward the ten.
// Example: with 15 backups all from this month, index 0 is the newest of the month and indices 1
// to 9 are among the ten, so indices 10 to 14 are removed.
std::vector<BackupEntry> BackupsToRemove(std::vector<BackupEntry> backups, int year, int month) {
    std::erase_if(backups, [](const BackupEntry& backup) { return backup.Kept(); });
    std::sort(backups.begin(), backups.end(),
              [](const BackupEntry& a, const BackupEntry& b) { return b < a; });
    const int now = year * 12 + (month - 1);
    std::set<std::pair<int, int>> monthsKept;
    std::vector<BackupEntry> removed;
    for (size_t i = 0; i < backups.size(); ++i) {
        const BackupEntry& backup = backups[i];
        const int age = now - (backup.Year * 12 + (backup.Month - 1));
        const bool newestOfItsMonth =
            age >= 0 && age < kKeptMonths && monthsKept.insert({backup.Year, backup.Month}).second;
        if (i >= kKeptNewest && !newestOfItsMonth) {
            removed.push_back(backup);
        }
    }
    return removed;
}

std::string BackUpHome(const HomeFiles& files, const std::string& folder, std::time_t now,
                       BackupReason reason) {
    // Leftovers are removed before anything is listed or compared.
    RemoveLeftovers(folder);
    LoadReport warnings;
    const Holdings holdings = ReadHome(files, warnings);
    // An empty home returns "" and writes nothing.
    if (HoldsNothingOfHers(holdings)) {
        return "";
    }
    const std::string document = BackupJson(holdings, UtcStampIso(), warnings);
    const std::vector<BackupEntry> existing = ListBackups(folder);
    // A backup to keep is written even when a close's backup holds the same:
    // that one may go by the rule.
    if (!existing.empty() && (reason == BackupReason::kClose || existing.front().Kept())) {
        std::string newest;
        try {
            newest =
                ReadInputFile(existing.front().Path, OwnBackupLimits(existing.front().Path).Bytes);
        } catch (const Error&) {
            // An unreadable or empty newest backup never suppresses the new one.
            newest.clear();  // an unreadable backup is no reason to make none
        }
        if (!newest.empty() && WithoutStamp(newest) == WithoutStamp(document)) {
            return "";
        }
    }
    MakePrivateFolder(folder);
    std::tm local{};
    // The name uses local time, and the pruning below uses the same local year and month.
    localtime_r(&now, &local);
    const std::string stem = "pimvesk-" + std::to_string(local.tm_year + 1900) +
                             TwoDigits(local.tm_mon + 1) + TwoDigits(local.tm_mday) + "-" +
                             TwoDigits(local.tm_hour) + TwoDigits(local.tm_min) +
                             TwoDigits(local.tm_sec);
    // A serial of its own among the backups of that second, whatever their reasons.
    const auto taken = [&folder](const std::string& name) {
        struct stat info {};
        for (const std::string& tag :
             {std::string(), TagOf(BackupReason::kImport), TagOf(BackupReason::kReplace)}) {
            if (::stat((folder + name + tag + ".json").c_str(), &info) == 0) {
                return true;
            }
        }
        return false;
    };
    std::string name = stem;
    for (int serial = 2; taken(name); ++serial) {
        name = stem + "-" + std::to_string(serial);
    }
    const std::string path = folder + name + TagOf(reason) + ".json";
    WritePrivateFile(path, document);
    // Pruning runs after the write, so the new backup is among the ten newest and pushes out the
    // oldest.
    for (const BackupEntry& old :
         BackupsToRemove(ListBackups(folder), local.tm_year + 1900, local.tm_mon + 1)) {
        ::unlink(old.Path.c_str());
    }
    // The written path. "" means nothing was written.
    return path;
}

void RemoveBackup(const BackupEntry& backup) {
    if (::unlink(backup.Path.c_str()) != 0 && errno != ENOENT) {
        // Adds a permission note when errno is EACCES or EPERM; an already missing file counts as
        // removed.
        throw Error(std::string(backup.Path) + " を消せません" +
                    (errno == EACCES || errno == EPERM ? "（権限がありません）" : ""));
    }
}

Incoming ReadSourceFor(const std::string& path, const std::string& iniPath) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Size limits are lifted only for a file named like a backup that sits in this home's own
    // backups folder, compared by inode; any other file gets the default limits.
    if (EntryOfName(folder, name) && SameFolder(folder, BackupsFolderOf(iniPath))) {
        return ReadSource(path, OwnBackupLimits(path));
    }
    return ReadSource(path);
}

std::vector<std::string> ReplaceHome(const Incoming& backup, VeskState& state) {
    std::vector<std::string> written;
    // Builds the error for a mid-way failure: the cause, then either "nothing rewritten" or the
    // list of files already replaced.
    const auto failed = [&written](const Error& error) {
        std::string message = error.what();
        message += written.empty() ? "\n何も書き換えていません" : "\n書き換えたファイル:";
        for (const std::string& path : written) {
            message += "\n  " + path;
        }
        return Error(message);
    };
    // The backup's memos by month, as the files will hold them.
    ImportPlan plan = PlanImport(backup, HerData{}, "", static_cast<int32_t>(WholeDay(Today())));
    std::map<std::pair<int64_t, unsigned>, std::vector<MemoRecord>> months;
    for (MemoRecord& memo : plan.NewMemos) {
        const CivilDate civil = CivilFromSerial(memo.Day);
        months[{civil.year, civil.month}].push_back(std::move(memo));
    }
    const HomeFiles files = HomeFilesFor(state.IniPath);
    // Existing month files missing from the backup get an empty list, so they are removed rather
    // than left behind.
    for (const auto& month : MonthFilesIn(files.DataDir)) {
        months.try_emplace(month);
    }
    // Each month file rewritten whole by `fill`, or removed when the backup
    // has nothing for it.
    const auto replaceFile = [&](const std::string& path, bool empty,
                                 const std::function<void(TIniFile&)>& fill) {
        try {
            if (empty) {
                // A file that is already missing (ENOENT) counts as removed.
                if (const int error = state.Files->RemoveFile(path);
                    error != 0 && error != ENOENT) {
                    throw Error(CannotWriteMessage(path, error));
                }
            } else {
                TIniFile file(path, *state.Files);
                if (auto failure = file.ReadFailure()) {
                    throw Error(*failure);
                }
                // Every section is removed, the file is refilled, and the batch is committed once.
                IniBatch batch(file);
                for (const std::string& section : file.ListSections()) {
                    file.RemoveSection(section);
                }
                fill(file);
                batch.Commit();
            }
        } catch (const Error& error) {
            throw failed(error);
        }
        // A path is recorded only after its file was replaced or removed without error.
        written.push_back(path);
    };
    for (const auto& [month, memos] : months) {
        replaceFile(MonthMemoPath(state.IniPath, month.first, month.second), memos.empty(),
                    [&memos = memos](TIniFile& file) {
                        for (const MemoRecord& memo : memos) {
                            const std::string section = IntToStr(memo.Day);
                            file.WriteNumber(section, "category", memo.Category);
                            file.WriteText(section, "memo", memo.Text);
                        }
                    });
    }
    // Her temperatures and signs likewise, month file by month file.
    auto bodyMonths = BodyDaysByMonth(plan.NewBody);
    for (const auto& month : BodyMonthFilesIn(files.BodyDir)) {
        bodyMonths.try_emplace(month);
    }
    ForgetBodyDays(state);
    for (const auto& [month, days] : bodyMonths) {
        replaceFile(BodyMonthPath(state.IniPath, month.first, month.second), days.empty(),
                    [&days = days](TIniFile& file) { PutBodyDaysInBatch(file, days); });
    }

    // A backup without settings restores the default settings.
    PutSettings(backup.Settings.value_or(DefaultSettingsRecord()), state);
    state.Periods.clear();
    // The backup's starts replace the periods entirely, then are sorted.
    for (const IncomingStart& start : backup.Starts) {
        state.Periods.push_back(static_cast<TDateTime>(start.Day));
    }
    SortDates(state.Periods);
    try {
        SaveSettingsWithExtra(state, backup.Settings);
    } catch (const Error& error) {
        throw failed(error);
    }
    // The settings file is written last and listed only once saved.
    written.push_back(state.IniPath);
    return written;
}

}  // namespace pimvesk
