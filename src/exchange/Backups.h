#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "exchange/HomeReader.h"
#include "exchange/Sources.h"
#include "store/VeskState.h"

namespace pimvesk {

// What a backup was made before. The backups made at a close are kept by the
// rule below; one made before a replace or an import can be the only copy of
// what that removed or changed, and is kept until she removes it.
enum class BackupReason { kClose, kImport, kReplace };

// One automatic backup: backups/pimvesk-YYYYMMDD-HHMMSS[-N][-before-import |
// -before-replace].json in the data home, named by the local time it was made
// and what it was made before.
struct BackupEntry {
    std::string Path;
    std::string Name;
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, Serial = 0;
    BackupReason Reason = BackupReason::kClose;

    bool operator<(const BackupEntry& other) const;  // older first
    // Kept until she removes it: made before a replace or an import.
    bool Kept() const { return Reason != BackupReason::kClose; }
};

// The folder of the automatic backups of the home whose settings path is given.
std::string BackupsFolderOf(const std::string& iniPath);

// The backups in the folder, newest first; other files are left out.
std::vector<BackupEntry> ListBackups(const std::string& folder);

// The backups that the keeping rule lets go: of those made at a close, all
// but the newest 10 and the newest of each of the last 12 months (this month
// and the 11 before). A backup made before a replace or an import never goes.
std::vector<BackupEntry> BackupsToRemove(std::vector<BackupEntry> backups, int year, int month);

// Writes a backup of the home, made before `reason`, then lets go of what the
// keeping rule does not keep; first it sweeps what backups cut off by a kill
// left. A backup at a close is written only when what the home holds differs
// from the newest backup (the time stamp aside); one before a replace or an
// import unless the newest is such a one holding the same. Nothing is written
// for a home that holds nothing of hers. The folder is made private to her
// (mode 0700). Returns the new backup's path, or "" when none was written.
// Raises Error on a failure; the home itself is only read.
std::string BackUpHome(const HomeFiles& files, const std::string& folder, std::time_t now,
                       BackupReason reason = BackupReason::kClose);

// Removes a backup she chose to remove. Raises Error when it cannot.
void RemoveBackup(const BackupEntry& backup);

// Reads a file or folder to be imported into the home of `iniPath` as
// ReadSource does; one of that home's own backups with limits that follow its
// size, so that a home grown past what an import takes from elsewhere can
// still be put back from its backups.
Incoming ReadSourceFor(const std::string& path, const std::string& iniPath);

// Replaces the data of the home of `state` with the backup's: each month file
// rewritten whole (or removed when the backup has no memo there), then the
// settings file, with the backup's settings (the defaults if it had none) and
// starts. Back up the home first. Returns the files written or removed; on a
// failure raises Error naming them.
std::vector<std::string> ReplaceHome(const Incoming& backup, VeskState& state);

}  // namespace pimvesk
