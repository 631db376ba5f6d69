/*
 * Reads an import source from a path and picks a reader by its content. ReadSource sends a folder
 * to ReadWindowsFolder, and otherwise reads the file within the byte limit and passes the bytes to
 * ReadSourceBytes. That function inflates gzip data, turns the bytes into text, and chooses a
 * reader. Text starting with `{` or `[` goes to the JSON reader. A comma in the first line means
 * CSV, and the header names then choose among three CSV readers. Anything else goes to the date
 * list reader. Errors carry the path in the SourceError form.
 */
#include "exchange/Sources.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "exchange/Csv.h"
#include "exchange/Files.h"
#include "platform/Error.h"

namespace pimvesk {

namespace {

// Skips a leading UTF-8 byte order mark and returns the text up to the first CR or LF, or all of
// it if there is none. For example, "a,b\r\nc" gives "a,b".
std::string_view FirstLine(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    return text.substr(0, text.find_first_of("\r\n"));
}

// Skips a byte order mark and leading whitespace. Text that is only whitespace gives an empty
// view, so ReadSourceBytes can reject it before looking at the format.
std::string_view TrimmedStart(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

bool HasColumn(const std::vector<std::string>& header, std::string_view name) {
    return std::find(header.begin(), header.end(), name) != header.end();
}

}  // namespace

std::string SourceError(const std::string& path, const std::string& what) {
    return path + ": " + what;
}

Incoming ReadSource(const std::string& path, const ReadLimits& limits) {
    struct stat info {};
    // A failed stat is raised with the errno of that call.
    if (::stat(path.c_str(), &info) != 0) {
        throw Error(CannotReadMessage(path, errno));
    }
    if (S_ISDIR(info.st_mode)) {
        return ReadWindowsFolder(path);
    }
    return ReadSourceBytes(ReadInputFile(path, limits.Bytes), path, limits);
}

Incoming ReadSourceBytes(std::string bytes, const std::string& path, const ReadLimits& limits) {
    // The same byte limit that bounds the file read is passed on to inflation.
    if (IsGzip(bytes)) {
        bytes = Gunzip(bytes, path, limits.Bytes);
    }
    const std::string text = AsText(bytes, path);
    const std::string_view start = TrimmedStart(text);
    if (start.empty()) {
        throw Error(SourceError(path, "空のファイルです"));
    }
    // The first non-space character decides JSON, so leading blank lines do not hide it.
    if (start.front() == '{' || start.front() == '[') {
        return ReadJsonSource(text, path, limits.Records);
    }
    const std::string_view firstLine = FirstLine(text);
    // The first line comes from the untrimmed text. A file that starts with a blank line therefore
    // has an empty first line and goes to the date list.
    if (firstLine.find(',') != std::string_view::npos) {
        std::vector<CsvRow> rows;
        try {
            rows = ParseCsv(text, limits.Records);
        } catch (const Error& error) {
            throw Error(SourceError(path, error.what()));
        }
        const std::vector<std::string>& header = rows.front().Fields;
        // The order of these checks matters. A header that has "date", "period_start" and also
        // "isCycleStart" goes to ReadOurCsv, not the drip reader.
        if (HasColumn(header, "date") && HasColumn(header, "period_start")) {
            return ReadOurCsv(rows, path);
        }
        if (HasColumn(header, "date") &&
            (HasColumn(header, "isCycleStart") || HasColumn(header, "bleeding.value"))) {
            return ReadDripCsv(rows, path);
        }
        // This check comes last because a temperature list may have no header to match on.
        if (LooksLikeTemperatureList(rows)) {
            return ReadTemperatureList(rows, path);
        }
        throw Error(
            SourceError(path, "知らない形式の CSV です（1 行目の見出しで形式を見分けます）"));
    }
    return ReadDateList(text, path, limits.Records);
}

}  // namespace pimvesk
