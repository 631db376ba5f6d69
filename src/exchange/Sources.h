#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/Files.h"
#include "exchange/Records.h"

namespace pimvesk {

struct IncomingStart {
    int32_t Day = 0;
    std::string Where;  // "12 行目", for messages
};

struct IncomingMemo {
    int32_t Day = 0;
    int32_t Category = 0;
    std::string Text;  // UTF-8, or CP932 bytes when IsCp932
    bool IsCp932 = false;
    std::string Where;
};

// A day's temperature and signs, as far as the source has them.
struct IncomingBody {
    int32_t Day = 0;
    BodyDay Record;
    std::string Where;
};

// What a file or folder brings, before it meets her data.
struct Incoming {
    std::string Format;                      // its name, for the summary
    std::optional<SettingsRecord> Settings;  // only a backup or the Windows folder has them
    std::vector<IncomingStart> Starts;
    std::vector<IncomingMemo> Memos;
    std::vector<IncomingBody> Body;
    std::vector<std::string> Skipped;  // what the reader itself could not take
};

// Reads a file or a folder, its format told by its content. Raises Error with
// the path and, where it applies, the line or entry: not a known format,
// invalid or cut-short content, a date that does not exist, a binary or too
// big file (or one that holds or inflates to more than `limits`), one that
// cannot be read, a folder without PIMVESK.ini.
Incoming ReadSource(const std::string& path, const ReadLimits& limits = {});

// The same on a file's bytes; `path` names it in messages.
Incoming ReadSourceBytes(std::string bytes, const std::string& path, const ReadLimits& limits = {});

// The readers, on the text (UTF-8) of a file at `path`.
Incoming ReadOurCsv(const std::vector<struct CsvRow>& rows, const std::string& path);
Incoming ReadDripCsv(const std::vector<struct CsvRow>& rows, const std::string& path);
Incoming ReadDateList(std::string_view text, const std::string& path,
                      size_t maxRecords = kMaxRecords);
Incoming ReadTemperatureList(const std::vector<struct CsvRow>& rows, const std::string& path);
// Two columns, a date (a time after it allowed) and a temperature, under a
// header line or none.
bool LooksLikeTemperatureList(const std::vector<struct CsvRow>& rows);
Incoming ReadJsonSource(std::string_view text, const std::string& path,
                        size_t maxValues = kMaxRecords);
Incoming ReadWindowsFolder(const std::string& path);

// "<path>: <what>", the form of every message about a source.
std::string SourceError(const std::string& path, const std::string& what);

}  // namespace pimvesk
