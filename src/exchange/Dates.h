#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pimvesk {

// What a date text in a file can be, and why it is not a day.
enum class DateCheck { kDay, kNotADate, kNoSuchDay };

struct ParsedDate {
    DateCheck Check = DateCheck::kNotADate;
    int32_t Day = 0;  // whole-day number when Check is kDay
};

// "YYYY-MM-DD" exactly.
ParsedDate ParseIsoDate(std::string_view text);
// YYYY-MM-DD, YYYY/MM/DD, YYYY/M/D (and YYYY-M-D).
ParsedDate ParseLooseDate(std::string_view text);
// "YYYYMMDD".
ParsedDate ParseCompactDate(std::string_view text);

// "YYYY-MM-DD" of a day in years 1 to 9999.
std::string IsoDate(int32_t day);
// "YYYY/MM/DD", the program's own short date.
std::string ShortDate(int32_t day);

// The message for a date text that is not a day.
std::string DateProblem(const ParsedDate& parsed, std::string_view text);

}  // namespace pimvesk
