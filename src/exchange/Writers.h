#pragma once

#include <string>

#include "exchange/Records.h"
#include "store/LoadReport.h"

namespace pimvesk {

constexpr const char* kBackupFormat = "pimvesk-backup";
// 2: her temperatures and signs in "body". The reader takes every version up to this.
constexpr int kBackupVersion = 2;

// The complete backup: a versioned JSON document of everything the home
// holds. `exportedAt` is its time stamp (UTC, ISO 8601), the one part that
// two backups of the same data differ in.
std::string BackupJson(const Holdings& holdings, const std::string& exportedAt,
                       LoadReport& warnings);

// The spreadsheet: UTF-8 with a BOM, CRLF, one row per day with a start, a
// memo, a temperature or a sign, in date order.
std::string SpreadsheetCsv(const Holdings& holdings, LoadReport& warnings);

// Her calendar: the projected starts 1 to 12 and their ovulation days as
// all-day events. Raises Error when there is nothing to project (no start,
// or an average of 0 or less). `stampUtc` is "YYYYMMDDTHHMMSSZ".
std::string CalendarIcs(const Holdings& holdings, const std::string& stampUtc);

// A content line folded at 75 octets, never inside a UTF-8 character, CRLF.
std::string FoldIcsLine(const std::string& line);

// Time stamps of now, UTC: "2024-05-01T03:04:05Z" and "20240501T030405Z".
std::string UtcStampIso();
std::string UtcStampIcs();

}  // namespace pimvesk
