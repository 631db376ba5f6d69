#pragma once

#include <string>

#include "exchange/Records.h"
#include "store/FileSystem.h"
#include "store/LoadReport.h"

namespace pimvesk {

// Where a data home's files are: its settings file, its memo folder and the
// folder of her temperatures and signs.
struct HomeFiles {
    std::string IniPath;
    std::string DataDir;  // with its closing separator
    std::string BodyDir;  // likewise; none read when empty
};

// The files of the data home that the settings path belongs to.
HomeFiles HomeFilesFor(const std::string& iniPath);

// Reads everything the home holds with the program's own rules (leading
// zeros, sections of other months, the first of two equal names) and writes
// nothing: what a load would write back is applied in memory only, the months
// visited in date order. Values the program would skip go into `warnings`. A
// file that exists but cannot be read raises Error: a copy without it would
// not be her data.
Holdings ReadHome(const HomeFiles& files, LoadReport& warnings,
                  FileSystem& fs = DefaultFileSystem());

// The memos of the month files in `dataDir` alone, read as ReadHome reads them.
std::vector<MemoRecord> ReadMemos(const std::string& dataDir, LoadReport& warnings,
                                  FileSystem& fs = DefaultFileSystem());

// The temperatures and signs of the month files in `bodyDir`, read as the
// window reads them (a value that does not read goes into `warnings`); a
// file that cannot be read raises Error.
BodyDays ReadBodyFolder(const std::string& bodyDir, LoadReport& warnings,
                        FileSystem& fs = DefaultFileSystem());

// The memo files of the folder, as (year, month), in date order: only the
// names the program itself reads.
std::vector<std::pair<int64_t, unsigned>> MonthFilesIn(const std::string& dataDir);

}  // namespace pimvesk
