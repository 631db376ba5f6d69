/*
 * Parses month file names strictly and lists the months a folder holds. MonthOfFileName accepts
 * "<year>_<month><suffix>" only with one to four digits on each side, no leading zero and a month
 * from 1 to 12. MonthFilesIn collects the names that parse and sorts them; a missing folder gives
 * an empty list, and any other failure to open it throws.
 */
#include "store/MonthFiles.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>

#include "platform/Error.h"

namespace pimvesk {

std::optional<MonthKey> MonthOfFileName(std::string_view name, std::string_view suffix) {
    if (name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix) {
        return std::nullopt;
    }
    name.remove_suffix(suffix.size());
    const size_t underscore = name.find('_');
    if (underscore == std::string_view::npos) {
        return std::nullopt;
    }
    const auto number = [](std::string_view text) -> std::optional<int64_t> {
        // Because text[0] may not be '0', both "0" and "08" fail: "2026_08.ini" is not a month
        // file.
        if (text.empty() || text.size() > 4 || text[0] == '0' ||
            !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        int64_t value = 0;
        for (char c : text) {
            value = value * 10 + (c - '0');
        }
        return value;
    };
    const auto year = number(name.substr(0, underscore));
    const auto month = number(name.substr(underscore + 1));
    // "1998_13.pim" parses both numbers but fails here, since 13 is above 12.
    if (!year || !month || *month < 1 || *month > 12) {
        return std::nullopt;
    }
    return MonthKey{*year, static_cast<unsigned>(*month)};
}

std::vector<MonthKey> MonthFilesIn(const std::string& folder, std::string_view suffix) {
    std::vector<MonthKey> months;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        // Only a missing path or a non-folder counts as "no months"; a permission error is raised.
        if (errno == ENOENT || errno == ENOTDIR) {
            return months;
        }
        throw Error(CannotReadMessage(folder, errno));
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (auto month = MonthOfFileName(entry->d_name, suffix)) {
            months.push_back(*month);
        }
    }
    ::closedir(dir);
    // Pairs sort by year, then month: (1998, 12) comes before (1999, 1).
    std::sort(months.begin(), months.end());
    return months;
}

}  // namespace pimvesk
