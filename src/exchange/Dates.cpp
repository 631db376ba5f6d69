/*
 * Reads date texts in three shapes into whole-day numbers, and writes days back out as text. Each
 * parser cuts the text into year, month and day digit strings. FromParts then tells a text that is
 * no date from one that names a day that does not exist. DateProblem turns that difference into
 * the message shown.
 */
#include "exchange/Dates.h"

#include <cstdio>

#include "platform/DateTime.h"
#include "platform/Error.h"

namespace pimvesk {

namespace {

// Accepts only ASCII digits, from `least` to `most` of them; a sign, a blank or an empty part
// gives nullopt. With at most 4 digits the value cannot overflow.
std::optional<int> Digits(std::string_view text, size_t least, size_t most) {
    if (text.size() < least || text.size() > most) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

ParsedDate FromParts(std::optional<int> year, std::optional<int> month, std::optional<int> day) {
    if (!year || !month || !day) {
        return {DateCheck::kNotADate, 0};
    }
    // Year 0000 passes Digits but is refused here as no such day.
    if (*year < 1 || !IsValidDate(*year, *month, *day)) {
        return {DateCheck::kNoSuchDay, 0};
    }
    return {DateCheck::kDay,
            static_cast<int32_t>(SerialFromCivil(*year, static_cast<unsigned>(*month),
                                                 static_cast<unsigned>(*day)))};
}

ParsedDate SplitDate(std::string_view text, char separator, size_t leastPart) {
    const size_t first = text.find(separator);
    // Needs exactly two separators: "2024-01" and "2024-01-02-03" are both not dates.
    const size_t second = first == std::string_view::npos ? first : text.find(separator, first + 1);
    if (second == std::string_view::npos ||
        text.find(separator, second + 1) != std::string_view::npos) {
        return {DateCheck::kNotADate, 0};
    }
    return FromParts(Digits(text.substr(0, first), 4, 4),
                     Digits(text.substr(first + 1, second - first - 1), leastPart, 2),
                     Digits(text.substr(second + 1), leastPart, 2));
}

}  // namespace

ParsedDate ParseIsoDate(std::string_view text) {
    // Month and day must have two digits each, so "2024-1-05" is not a date.
    return SplitDate(text, '-', 2);
}

ParsedDate ParseLooseDate(std::string_view text) {
    // A slash anywhere picks '/', so "2024/01-02" has only one separator and is not a date.
    if (text.find('/') != std::string_view::npos) {
        return SplitDate(text, '/', 1);
    }
    return SplitDate(text, '-', 1);
}

ParsedDate ParseCompactDate(std::string_view text) {
    if (text.size() != 8) {
        return {DateCheck::kNotADate, 0};
    }
    return FromParts(Digits(text.substr(0, 4), 4, 4), Digits(text.substr(4, 2), 2, 2),
                     Digits(text.substr(6, 2), 2, 2));
}

std::string IsoDate(int32_t day) {
    const CivilDate civil = CivilFromSerial(day);
    char text[32];
    // %04lld pads years below 1000 to four digits: year 5 gives 0005-MM-DD.
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(civil.year),
                  civil.month, civil.day);
    return text;
}

std::string ShortDate(int32_t day) {
    return DateToStr(static_cast<TDateTime>(day));
}

std::string DateProblem(const ParsedDate& parsed, std::string_view text) {
    const std::string shown = ShownInMessage(text);
    // Only kNoSuchDay gets the no-such-day message; kNotADate, and kDay if passed, get the
    // not-a-date one.
    if (parsed.Check == DateCheck::kNoSuchDay) {
        return "「" + shown + "」という日はありません";
    }
    return "「" + shown + "」は日付ではありません";
}

}  // namespace pimvesk
