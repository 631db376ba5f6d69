/*
 * Chooses an export format from a file name's extension and writes the home in that format.
 * ExportHome checks the name first, then reads the home. It hands the holdings to ExportDocument
 * and writes the result as a private file. Warnings gathered while reading and converting go into
 * the caller's report.
 */
#include "exchange/Export.h"

#include <algorithm>
#include <cctype>

#include "exchange/Files.h"
#include "exchange/Writers.h"
#include "platform/Error.h"

namespace pimvesk {

std::optional<ExportFormat> ExportFormatFor(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name, so "a.b/notes" has no extension.
    // "notes." gives an empty extension and no format.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return std::nullopt;
    }
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "csv") {
        return ExportFormat::kCsv;
    }
    if (extension == "json") {
        return ExportFormat::kJson;
    }
    if (extension == "ics") {
        return ExportFormat::kIcs;
    }
    return std::nullopt;
}

std::string ExportDocument(const Holdings& holdings, ExportFormat format, LoadReport& warnings) {
    switch (format) {
        case ExportFormat::kCsv:
            return SpreadsheetCsv(holdings, warnings);
        case ExportFormat::kIcs:
            return CalendarIcs(holdings, UtcStampIcs());
        case ExportFormat::kJson:
            // JSON leaves the switch and returns below, so each format returns a document.
            break;
    }
    return BackupJson(holdings, UtcStampIso(), warnings);
}

void ExportHome(const HomeFiles& files, const std::string& path, LoadReport& warnings) {
    const auto format = ExportFormatFor(path);
    // The name is checked before the home is read, so a wrong extension costs no reading.
    if (!format) {
        throw Error(path +
                    ": 書き出す形式をファイル名の拡張子で選んでください（.csv、.json、.ics）");
    }
    const Holdings holdings = ReadHome(files, warnings);
    WritePrivateFile(path, ExportDocument(holdings, *format, warnings));
}

}  // namespace pimvesk
