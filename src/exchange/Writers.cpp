/*
 * Writes the Holdings in three export forms. BackupJson writes a JSON backup with settings,
 * starts, memos and body days. SpreadsheetCsv writes a UTF-8 CSV with a byte order mark and one
 * row per day that has a start, memo or body record. CalendarIcs writes an iCalendar file of
 * predicted periods and ovulation days for the next twelve cycles, counted on from the last start.
 * Start days outside the years 1 to 9999 are dropped with a LoadReport warning in the first two
 * writers, and calendar events outside that range are left out without one. UtcStampIso and
 * UtcStampIcs supply the current UTC time in the two textual forms these formats use.
 */
#include "exchange/Writers.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>

#include "exchange/Csv.h"
#include "exchange/Dates.h"
#include "platform/Cp932.h"
#include "platform/DateTime.h"
#include "platform/Error.h"

namespace pimvesk {

namespace {

using Json = nlohmann::ordered_json;

// Converts a day serial to a civil date and accepts only years 1 to 9999.
bool InDateRange(int32_t day) {
    const CivilDate civil = CivilFromSerial(day);
    return civil.year >= 1 && civil.year <= 9999;
}

// Two lowercase hex digits per byte, high nibble first: byte 0xA0 gives "a0".
std::string Hex(std::string_view bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

// A CP932 text as JSON: its UTF-8 form, and its bytes too when that form
// would not give them back (bytes that do not decode).
void PutText(Json& object, const char* key, const std::string& cp932) {
    // The text is converted to UTF-8 and back to see whether the bytes survive. If they do not,
    // their hex goes under the fixed key "cp932", whatever `key` is, so each object must hold at
    // most one such text. Each category object and each memo entry has just one.
    std::string utf8 = Cp932ToUtf8(cp932);
    const auto back = Utf8ToCp932(utf8);
    object[key] = utf8;
    if (!back || *back != cp932) {
        object["cp932"] = Hex(cp932);
    }
}

Json SettingsJson(const SettingsRecord& s) {
    Json settings;
    settings["fixedAverage"] = s.FixedAverage;
    settings["averageDays"] = s.AverageDays;
    settings["periodDays"] = s.PeriodDays;
    settings["ovulationDay"] = s.OvulationDay;
    settings["colors"] =
        Json{{"back", s.BackColor}, {"period", s.PeriodColor},     {"danger", s.DangerColor},
             {"date", s.DateColor}, {"saturday", s.SaturdayColor}, {"holiday", s.HolidayColor}};
    Json categories = Json::array();
    // Writes exactly the first five category names and colors, in index order.
    for (size_t k = 0; k < 5; ++k) {
        Json category;
        PutText(category, "name", s.CategoryNames[k]);
        category["color"] = s.CategoryColors[k];
        categories.push_back(std::move(category));
    }
    settings["categories"] = std::move(categories);
    Json extra = Json::object();
    for (const auto& [key, value] : s.Extra) {
        // Extra keys and values are converted without PutText's hex fallback, so bytes that do not
        // decode are not kept here.
        extra[Cp932ToUtf8(key)] = Cp932ToUtf8(value);
    }
    settings["extra"] = std::move(extra);
    return settings;
}

// A day's temperature and signs, with only what she recorded.
Json BodyJson(int32_t day, const BodyDay& body) {
    Json entry;
    entry["date"] = IsoDate(day);
    if (const auto& reading = body.Temperature) {
        // Hundredths to degrees: 3650 gives 36.5. Disturbance is written only for a reading that
        // does not count, and time only when minutes were recorded.
        entry["temperature"] = reading->Hundredths / 100.0;
        if (!reading->Counts()) {
            entry["disturbed"] = DisturbanceCode(reading->Disturbed);
        }
        if (reading->Minutes) {
            entry["time"] = ClockTimeText(*reading->Minutes);
        }
    }
    if (body.Bleed) {
        entry["bleeding"] = BleedingCode(*body.Bleed);
    }
    if (body.Discharge) {
        entry["mucus"] = MucusCode(*body.Discharge);
    }
    if (body.Sex) {
        entry["sex"] = IntercourseCode(*body.Sex);
    }
    if (body.LhTest) {
        entry["lh"] = OvulationTestCode(*body.LhTest);
    }
    if (body.Medicine) {
        entry["medicine"] = true;
    }
    if (body.Clinic) {
        entry["clinic"] = true;
    }
    return entry;
}

// The spreadsheet's columns of a day's temperature and signs.
std::vector<std::string> BodyCells(const BodyDay* body) {
    // No body gives nine empty cells, one for each body column of the header, from "temperature"
    // through "clinic".
    if (body == nullptr) {
        return std::vector<std::string>(9);
    }
    const auto& reading = body->Temperature;
    // Gives an empty cell for an absent optional, otherwise the code name of its value.
    const auto code = [](const auto& value, auto name) {
        return value ? std::string(name(*value)) : std::string();
    };
    return {reading ? TemperatureText(reading->Hundredths) : "",
            reading && !reading->Counts() ? std::string(DisturbanceCode(reading->Disturbed)) : "",
            reading && reading->Minutes ? ClockTimeText(*reading->Minutes) : "",
            code(body->Bleed, BleedingCode),
            code(body->Discharge, MucusCode),
            code(body->Sex, IntercourseCode),
            code(body->LhTest, OvulationTestCode),
            body->Medicine ? "1" : "",
            body->Clinic ? "1" : ""};
}

std::string TwoDigits(int value) {
    char text[16];
    // Zero-pads to two digits: 7 gives "07".
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::tm UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // Breaks the current time down as UTC, which both stamp functions rely on.
    gmtime_r(&now, &utc);
    return utc;
}

}  // namespace

std::string BackupJson(const Holdings& holdings, const std::string& exportedAt,
                       LoadReport& warnings) {
    Json document;
    document["format"] = kBackupFormat;
    document["version"] = kBackupVersion;
    document["exported"] = exportedAt;
    document["settings"] = holdings.Settings ? SettingsJson(*holdings.Settings) : Json(nullptr);
    Json starts = Json::array();
    // Only starts are range-checked. Memo and body days are written as they are.
    for (int32_t day : holdings.Starts) {
        if (InDateRange(day)) {
            starts.push_back(IsoDate(day));
        } else {
            warnings.Add("生理開始日 " + std::to_string(day) +
                         " は西暦 1 年から 9999 年の外にあるため書き出しません");
        }
    }
    document["starts"] = std::move(starts);
    Json memos = Json::array();
    for (const MemoRecord& memo : holdings.Memos) {
        Json entry;
        entry["date"] = IsoDate(memo.Day);
        entry["category"] = memo.Category;
        PutText(entry, "text", memo.Text);
        memos.push_back(std::move(entry));
    }
    document["memos"] = std::move(memos);
    Json body = Json::array();
    for (const auto& [day, record] : holdings.Body) {
        body.push_back(BodyJson(day, record));
    }
    document["body"] = std::move(body);
    // One-space indent, with non-ASCII kept as UTF-8 rather than escaped. Invalid UTF-8 is
    // replaced with U+FFFD instead of making dump throw.
    return document.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string SpreadsheetCsv(const Holdings& holdings, LoadReport& warnings) {
    // Without settings, the category names come from the defaults.
    const SettingsRecord settings = holdings.Settings.value_or(DefaultSettingsRecord());
    struct Row {
        bool start = false;
        int32_t cycle = -1;
        const MemoRecord* memo = nullptr;
        const BodyDay* body = nullptr;
    };
    // Keyed by day, so rows come out in date order and each day's start, memo and body merge into
    // one row.
    std::map<int32_t, Row> rows;
    std::vector<int32_t> starts = holdings.Starts;
    // std::unique removes only adjacent repeats, so duplicates collapse fully only when Starts is
    // sorted. A row's cycle length is the gap to the next start: starts 100 and 128 give 28 on day
    // 100. The last start keeps -1 and an empty cell.
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    for (size_t i = 0; i < starts.size(); ++i) {
        if (!InDateRange(starts[i])) {
            warnings.Add("生理開始日 " + std::to_string(starts[i]) +
                         " は西暦 1 年から 9999 年の外にあるため書き出しません");
            continue;
        }
        Row& row = rows[starts[i]];
        row.start = true;
        if (i + 1 < starts.size()) {
            row.cycle = starts[i + 1] - starts[i];
        }
    }
    for (const MemoRecord& memo : holdings.Memos) {
        // A later memo on the same day replaces the pointer, so a row shows one memo per day.
        rows[memo.Day].memo = &memo;
    }
    for (const auto& [day, body] : holdings.Body) {
        rows[day].body = &body;
    }
    // The UTF-8 byte order mark leads the file.
    std::string csv = "\xEF\xBB\xBF";
    csv += CsvLine({"date", "period_start", "cycle_length", "category", "category_name", "memo",
                    "temperature", "disturbed", "time", "bleeding", "mucus", "sex", "lh",
                    "medicine", "clinic"});
    for (const auto& [day, row] : rows) {
        std::string category;
        std::string name;
        std::string text;
        if (row.memo != nullptr) {
            // Categories are stored from 0 and written from 1, so 0 gives "1". Widening to int64
            // keeps the +1 from overflowing. A name is written only for categories 0 to 4.
            category = std::to_string(int64_t{row.memo->Category} + 1);
            if (row.memo->Category >= 0 && row.memo->Category < 5) {
                name = Cp932ToUtf8(settings.CategoryNames[static_cast<size_t>(row.memo->Category)]);
            }
            text = Cp932ToUtf8(row.memo->Text);
        }
        std::vector<std::string> cells = {IsoDate(day),
                                          row.start ? "1" : "",
                                          row.cycle >= 0 ? std::to_string(row.cycle) : "",
                                          category,
                                          name,
                                          text};
        for (std::string& cell : BodyCells(row.body)) {
            cells.push_back(std::move(cell));
        }
        csv += CsvLine(cells);
    }
    return csv;
}

// Folds a content line so no physical line exceeds 75 octets, ending each line in CRLF. A
// continuation line starts with one space, so its width starts at 1. The lead byte fixes how long
// a UTF-8 sequence is (4, 3 or 2 bytes), which keeps a character from being split across lines.
// For example, 74 ASCII bytes followed by a three-byte character fold before that character, and
// the new line's width becomes 4.
std::string FoldIcsLine(const std::string& line) {
    std::string folded;
    size_t width = 0;  // octets on the current physical line
    for (size_t i = 0; i < line.size();) {
        size_t length = 1;
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte >= 0xF0) {
            length = 4;
        } else if (byte >= 0xE0) {
            length = 3;
        } else if (byte >= 0xC0) {
            length = 2;
        }
        // A sequence cut short at the end of the line is clamped to the bytes that remain.
        length = std::min(length, line.size() - i);
        if (width + length > 75) {
            folded += "\r\n ";
            width = 1;
        }
        folded.append(line, i, length);
        width += length;
        i += length;
    }
    return folded + "\r\n";
}

std::string CalendarIcs(const Holdings& holdings, const std::string& stampUtc) {
    const SettingsRecord settings = holdings.Settings.value_or(DefaultSettingsRecord());
    // With no start or a non-positive average there is nothing to predict.
    if (holdings.Starts.empty() || settings.AverageDays <= 0) {
        throw Error(
            "カレンダーに書き出す予定がありません（生理開始日が記録されていないか、平均周期が 0 "
            "日以下です）");
    }
    // Predictions count from the last element of Starts.
    const int64_t last = holdings.Starts.back();
    std::string ics;
    const auto line = [&ics](const std::string& text) { ics += FoldIcsLine(text); };
    line("BEGIN:VCALENDAR");
    line("VERSION:2.0");
    line("PRODID:-//PimVesk//PimVesk 1.0//JA");
    line("CALSCALE:GREGORIAN");
    const auto event = [&](int64_t day, const char* kind, const char* summary) {
        // Both the day and the day after must be in range, because DTEND names the next day.
        if (!InDateRange(static_cast<int32_t>(day)) ||
            !InDateRange(static_cast<int32_t>(day + 1))) {
            return;
        }
        std::string date = IsoDate(static_cast<int32_t>(day));
        std::string next = IsoDate(static_cast<int32_t>(day + 1));
        // Dashes are removed to get the basic YYYYMMDD date form that iCalendar uses.
        std::erase(date, '-');
        std::erase(next, '-');
        line("BEGIN:VEVENT");
        // The same day and kind gives the same UID, so her calendar replaces
        // the event at the next import instead of adding it twice.
        line("UID:" + date + "-" + kind + "@pimvesk");
        line("DTSTAMP:" + stampUtc);
        line("DTSTART;VALUE=DATE:" + date);
        line("DTEND;VALUE=DATE:" + next);
        line(std::string("SUMMARY:") + summary);
        line("TRANSP:TRANSPARENT");
        line("END:VEVENT");
    };
    for (int k = 1; k <= 12; ++k) {
        // The k-th predicted start is k average cycles after the last start: with 28 days, k = 2
        // gives last + 56.
        const int64_t start = last + int64_t{k} * settings.AverageDays;
        event(start, "period", "生理予定日");
        // The day the calendar marks as the ovulation day of that cycle.
        if (settings.OvulationDay >= 1 && settings.OvulationDay - 1 <= settings.AverageDays) {
            event(start + settings.OvulationDay - 1, "ovulation", "排卵予定日");
        }
    }
    line("END:VCALENDAR");
    return ics;
}

std::string UtcStampIso() {
    const std::tm utc = UtcNow();
    // Extended form with separators, for the backup's "exported" field.
    return std::to_string(utc.tm_year + 1900) + "-" + TwoDigits(utc.tm_mon + 1) + "-" +
           TwoDigits(utc.tm_mday) + "T" + TwoDigits(utc.tm_hour) + ":" + TwoDigits(utc.tm_min) +
           ":" + TwoDigits(utc.tm_sec) + "Z";
}

std::string UtcStampIcs() {
    const std::tm utc = UtcNow();
    // Basic form without separators, as DTSTAMP takes it.
    return std::to_string(utc.tm_year + 1900) + TwoDigits(utc.tm_mon + 1) + TwoDigits(utc.tm_mday) +
           "T" + TwoDigits(utc.tm_hour) + TwoDigits(utc.tm_min) + TwoDigits(utc.tm_sec) + "Z";
}

}  // namespace pimvesk
