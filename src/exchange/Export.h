#pragma once

#include <optional>
#include <string>

#include "exchange/HomeReader.h"
#include "store/LoadReport.h"

namespace pimvesk {

enum class ExportFormat { kCsv, kJson, kIcs };

// The format a file name asks for by its extension (any letter case).
std::optional<ExportFormat> ExportFormatFor(const std::string& path);

// The document of that format for what the home holds.
std::string ExportDocument(const Holdings& holdings, ExportFormat format, LoadReport& warnings);

// Reads the home as last saved (writing nothing there) and writes `path`
// whole, mode 0600. Raises Error with the reason: a name without .csv, .json
// or .ics, a home file that cannot be read, a file that cannot be written.
void ExportHome(const HomeFiles& files, const std::string& path, LoadReport& warnings);

}  // namespace pimvesk
