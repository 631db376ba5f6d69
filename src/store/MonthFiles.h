#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pimvesk {

// A month as (year, month).
using MonthKey = std::pair<int64_t, unsigned>;

// "1998_8.pim", "2026_12.ini": the year and month as the program writes them
// (no leading zeros, years up to four digits) before `suffix`.
std::optional<MonthKey> MonthOfFileName(std::string_view name, std::string_view suffix);

// The files of the folder named so, as months, in date order; none when the
// folder is not there. Raises Error when it cannot be read.
std::vector<MonthKey> MonthFilesIn(const std::string& folder, std::string_view suffix);

}  // namespace pimvesk
