#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/Files.h"

namespace pimvesk {

// One record of a CSV text and the line it starts on (1 = the first line).
struct CsvRow {
    size_t Line = 0;
    std::vector<std::string> Fields;
};

// RFC 4180: fields separated by commas, records by CRLF (or LF, or CR); a
// field in double quotes may hold commas, line breaks and doubled quotes. A
// UTF-8 BOM at the start is read past; blank lines are no records. Raises
// Error naming the line of a quote left open or a stray quote, and Error when
// the text holds more than `maxFields` fields in all.
std::vector<CsvRow> ParseCsv(std::string_view text, size_t maxFields = kMaxRecords);

// A field as written: in quotes when it holds a comma, a quote, a line break
// or blanks at either end.
std::string CsvField(std::string_view value);
// The fields joined by commas, ended by CRLF.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace pimvesk
