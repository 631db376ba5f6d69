/*
 * Reads a data home's settings file, memo month files and body month files into one Holdings
 * value, and writes nothing. ReadHome loads the settings only when Stat finds the settings file,
 * then calls ReadMemos and ReadBodyFolder. ReadMemos opens each month file once, as a TIniFile
 * with a batch already begun. It copies each memo it can hold into the document of the memo's own
 * month, as a load would, and then discards every batch so the disk stays as it was. A file that
 * cannot be read raises Error; a section or value that does not parse goes into warnings.
 */
#include "exchange/HomeReader.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>

#include "platform/Cp932.h"
#include "platform/Error.h"
#include "platform/IntText.h"
#include "store/BodyFiles.h"
#include "store/MonthFiles.h"
#include "store/Paths.h"
#include "store/Settings.h"

namespace pimvesk {

namespace {

using Month = std::pair<int64_t, unsigned>;

// A day serial counts only when its civil year lies in 1..9999. A section name that parses as an
// integer outside that range is reported as a bad date, not as a non-integer.
bool IsPlaceableDay(int64_t day) {
    const CivilDate civil = CivilFromSerial(day);
    return civil.year >= 1 && civil.year <= 9999;
}

Month MonthOfDay(int64_t day) {
    const CivilDate civil = CivilFromSerial(day);
    return {civil.year, civil.month};
}

// Turns a recorded read failure into an Error, so an unreadable file stops the whole read instead
// of yielding part of her data.
void ThrowIfUnreadable(TIniFile& file) {
    if (auto failure = file.ReadFailure()) {
        throw Error(*failure);
    }
}

}  // namespace

// DataDir is "data/" under MemoDirectoryOf the settings path; month file names are appended to it
// directly, so the closing separator is needed.
HomeFiles HomeFilesFor(const std::string& iniPath) {
    return {iniPath, MemoDirectoryOf(iniPath) + "data/", BodyFolderOf(iniPath)};
}

std::vector<Month> MonthFilesIn(const std::string& dataDir) {
    return MonthFilesIn(dataDir, ".pim");
}

Holdings ReadHome(const HomeFiles& files, LoadReport& warnings, FileSystem& fs) {
    Holdings holdings;
    FileStamp stamp;
    // Stat returning 0 means the settings file exists. A home without one yields no Settings and
    // no Starts, but its memos and body files are still read.
    if (fs.Stat(files.IniPath, stamp) == 0) {
        VeskState state;
        OpenDefaultState(state, files.IniPath, fs);
        ThrowIfUnreadable(*state.IniFile);
        LoadSettings(state, warnings);
        // The period starts are sorted before they are converted to whole-day serials, so Starts
        // comes out in the order SortDates leaves them.
        SortDates(state.Periods);
        SettingsRecord settings = SettingsOf(state);
        // Every key of "extra" is copied as stored, so keys this version does not know stay in the
        // record.
        for (auto& [key, value] : state.IniFile->ReadSection("extra")) {
            settings.Extra.emplace_back(key, value);
        }
        holdings.Settings = std::move(settings);
        for (TDateTime start : state.Periods) {
            holdings.Starts.push_back(static_cast<int32_t>(WholeDay(start)));
        }
    }

    holdings.Memos = ReadMemos(files.DataDir, warnings, fs);
    holdings.Body = ReadBodyFolder(files.BodyDir, warnings, fs);
    return holdings;
}

BodyDays ReadBodyFolder(const std::string& bodyDir, LoadReport& warnings, FileSystem& fs) {
    BodyDays days;
    // An empty folder path means no body folder, and the file system is not touched.
    if (bodyDir.empty()) {
        return days;
    }
    for (const auto& [year, month] : BodyMonthFilesIn(bodyDir)) {
        TIniFile file(bodyDir + std::to_string(year) + "_" + std::to_string(month) + ".ini", fs);
        ThrowIfUnreadable(file);
        days.merge(ReadBodyMonth(file, year, month, warnings));
    }
    return days;
}

std::vector<MemoRecord> ReadMemos(const std::string& dataDir, LoadReport& warnings,
                                  FileSystem& fs) {
    // Each month file as a store held in one batch that is never committed:
    // the write-backs of a load change these documents, never the disk.
    std::map<Month, std::unique_ptr<TIniFile>> documents;
    // Opens a month's document only once, on first use, and begins its batch right away so every
    // later write stays in memory. A target month reached only through a memo in another month's
    // file also gets a document here.
    const auto documentOf = [&](const Month& month) -> TIniFile& {
        auto& slot = documents[month];
        if (!slot) {
            slot = std::make_unique<TIniFile>(
                dataDir + std::to_string(month.first) + "_" + std::to_string(month.second) + ".pim",
                fs);
            ThrowIfUnreadable(*slot);
            slot->BeginBatch();
        }
        return *slot;
    };
    // Keyed by day, so the returned list is ascending by day with one memo per day.
    std::map<int64_t, MemoRecord> memos;
    // Months come in MonthFilesIn's date order, which decides which of two memos for one day is
    // kept.
    for (const Month& month : MonthFilesIn(dataDir)) {
        TIniFile& source = documentOf(month);
        for (const std::string& name : source.ListSections()) {
            const auto day = TryStrToInt(name);
            // A section named "abc" gets NotAnIntegerMessage. One that parses but falls outside
            // years 1..9999 gets BadDateMessage. Both are skipped.
            if (!day || !IsPlaceableDay(*day)) {
                warnings.Add(source.FileName() + ": [" + ShownInMessage(Cp932ToUtf8(name)) + "] " +
                             (day ? BadDateMessage() : NotAnIntegerMessage(Cp932ToUtf8(name))));
                continue;
            }
            MemoRecord memo{*day, source.ReadNumber(name, "category", 0),
                            source.ReadText(name, "memo", "")};
            // A memo the document can hold is written back into its own month's section and
            // replaces any memo kept earlier for that day. One it cannot hold is taken only when
            // no memo for that day was kept yet.
            if (ProfileDocument::CanHoldValue(memo.Text)) {
                TIniFile& target = documentOf(MonthOfDay(*day));
                const std::string section = IntToStr(*day);
                target.WriteNumber(section, "category", memo.Category);
                target.WriteText(section, "memo", memo.Text);
            } else if (memos.count(*day) != 0) {
                continue;  // the load keeps the memo it could write back
            }
            memos[*day] = std::move(memo);
        }
    }
    for (auto& [month, document] : documents) {
        // Dropping every batch throws the write-backs away, so the read leaves the files
        // unchanged.
        document->DiscardBatch();
    }
    std::vector<MemoRecord> list;
    for (auto& [day, memo] : memos) {
        list.push_back(std::move(memo));
    }
    return list;
}

}  // namespace pimvesk
