/*
 * Removes the temporary files, as TemporaryFileTarget recognises them, that stand for the settings
 * file or for a month file. RemoveIn lists one folder, keeps each entry whose target passes that
 * folder's test, closes the listing, sorts the paths and removes them in turn, recording only the
 * removals that succeed. The settings folder matches the settings file's exact name; data/ and
 * body/ match month file names ending in .pim and .ini.
 */
#include "store/Leftovers.h"

#include <dirent.h>

#include <algorithm>
#include <functional>
#include <string_view>

#include "store/Paths.h"

namespace pimvesk {

namespace {

bool AllDigits(std::string_view text) {
    // Empty text is not digits, so names such as "_5.pim" or "1998_.pim" fail.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// <year>_<month><suffix>: .pim as MonthMemoPath names them, .ini as BodyMonthPath.
bool IsMonthFileName(std::string_view name, std::string_view suffix) {
    // The name must be longer than the suffix, so ".pim" alone is rejected.
    if (name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix) {
        return false;
    }
    name.remove_suffix(suffix.size());
    const size_t underscore = name.find('_');
    if (underscore == std::string_view::npos) {
        return false;
    }
    std::string_view year = name.substr(0, underscore);
    // One leading '-' is allowed on the year, so "-5_3.pim" passes; leading zeros and any number
    // of digits pass too.
    if (!year.empty() && year.front() == '-') {
        year.remove_prefix(1);
    }
    return AllDigits(year) && AllDigits(name.substr(underscore + 1));
}

void RemoveIn(FileSystem& fs, const std::string& directory,
              const std::function<bool(std::string_view target)>& ours,
              std::vector<std::string>& removed) {
    DIR* listing = ::opendir(directory.c_str());
    if (listing == nullptr) {
        return;  // no such folder: nothing left there
    }
    // The paths are collected first and removed only after closedir, so no file is removed while
    // the listing is still being read.
    std::vector<std::string> doomed;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        const std::string_view target = TemporaryFileTarget(name);
        if (!target.empty() && ours(target)) {
            doomed.push_back(directory + "/" + std::string(name));
        }
    }
    ::closedir(listing);
    std::sort(doomed.begin(), doomed.end());
    for (const std::string& path : doomed) {
        // A result of 0 counts as removed; any other result leaves the path out of the returned
        // list.
        if (fs.RemoveFile(path) == 0) {
            removed.push_back(path);
        }
    }
}

}  // namespace

std::vector<std::string> RemoveLeftoverTemporaries(FileSystem& fs, const std::string& iniPath) {
    std::vector<std::string> removed;
    const size_t slash = iniPath.find_last_of('/');
    // For "cfg/vesk.ini", home is "cfg" and settingsName is "vesk.ini"; with no slash, home is "."
    // and settingsName is the whole path.
    const std::string home = slash == std::string::npos ? "." : iniPath.substr(0, slash);
    const std::string settingsName = iniPath.substr(slash == std::string::npos ? 0 : slash + 1);
    RemoveIn(
        fs, home, [&](std::string_view target) { return target == settingsName; }, removed);
    RemoveIn(
        fs, MemoDirectoryOf(iniPath) + "data",
        [](std::string_view target) { return IsMonthFileName(target, ".pim"); }, removed);
    RemoveIn(
        fs, MemoDirectoryOf(iniPath) + "body",
        [](std::string_view target) { return IsMonthFileName(target, ".ini"); }, removed);
    return removed;
}

}  // namespace pimvesk
