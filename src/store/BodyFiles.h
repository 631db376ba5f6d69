#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/BodyRecord.h"
#include "store/FileSystem.h"
#include "store/IniFile.h"
#include "store/LoadReport.h"

namespace pimvesk {

// Her temperatures and the day's signs live in files of their own, never in
// the memo files: the Windows program would take a day section without a memo
// for an empty memo and erase it with the memo. One file a month,
// body/<year>_<month>.ini beside data/, one section a day named by its
// whole-day number, as the memo files are:
//
//   [46357]
//   temp=36.42
//   disturbed=fever      (when the reading must not count: fever, sleep,
//                         alcohol, time, other)
//   time=06:45
//   bleeding=light       (none, light, normal, heavy, irregular)
//   mucus=stretchy       (none, little, much, stretchy)
//   sex=yes              (no, yes)
//   lh=positive          (none, negative, positive)
//   medicine=1
//   clinic=1

std::string BodyFolderOf(const std::string& iniPath);  // with its closing separator
std::string BodyMonthPath(const std::string& iniPath, int64_t year, unsigned month);

// The month files in the folder, as (year, month), in date order.
std::vector<std::pair<int64_t, unsigned>> BodyMonthFilesIn(const std::string& folder);

// The days grouped by the month file each belongs in.
std::map<std::pair<int64_t, unsigned>, BodyDays> BodyDaysByMonth(const BodyDays& days);

// The days of one month as its file holds them, read leniently: a value that
// does not read, a section that is not a day of this month and a file that
// cannot be read go into the report, and the rest of the month still loads.
// Nothing is written.
BodyDays ReadBodyMonth(TIniFile& file, int64_t year, unsigned month, LoadReport& report);

// Writes the day as `day` has it into the file, as one new file: the keys of
// what is recorded are set, the other known keys removed, keys this version
// does not know kept; the section goes when nothing is left in it. Raises
// Error when the file cannot be written (or could not be read).
void WriteBodyDay(TIniFile& file, int32_t dayNumber, const BodyDay& day);
// The same for several days of the file's month, in one new file.
void WriteBodyDays(TIniFile& file, const BodyDays& days);
// The same inside a batch that the caller has begun and commits.
void PutBodyDaysInBatch(TIniFile& file, const BodyDays& days);

}  // namespace pimvesk
