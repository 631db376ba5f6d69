// The text sources: our spreadsheet CSV, drip's CSV and a plain list of dates.
#include <algorithm>
#include <cctype>
#include <optional>

#include "exchange/Csv.h"
#include "exchange/Dates.h"
#include "exchange/Files.h"
#include "exchange/Periods.h"
#include "exchange/Sources.h"
#include "platform/Error.h"
#include "platform/IntText.h"

namespace pimvesk {

namespace {

std::string LineOf(size_t line) {
    return std::to_string(line) + " 行目";
}

// The index of each named column; Error when one is missing.
std::vector<size_t> Columns(const std::vector<std::string>& header,
                            std::initializer_list<const char*> names, const std::string& path) {
    std::vector<size_t> columns;
    for (const char* name : names) {
        const auto found = std::find(header.begin(), header.end(), name);
        if (found == header.end()) {
            throw Error(SourceError(path, std::string("1 行目: 列「") + name + "」がありません"));
        }
        columns.push_back(static_cast<size_t>(found - header.begin()));
    }
    return columns;
}

const std::string& Field(const CsvRow& row, size_t column) {
    static const std::string kEmpty;
    return column < row.Fields.size() ? row.Fields[column] : kEmpty;
}

int32_t DayOf(const std::string& text, const std::string& path, size_t line) {
    const ParsedDate parsed = ParseIsoDate(text);
    if (parsed.Check != DateCheck::kDay) {
        throw Error(SourceError(path, LineOf(line) + ": " + DateProblem(parsed, text)));
    }
    return parsed.Day;
}

bool IsTrue(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text == "true";
}

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The start of a line for a message, never cut inside a character.
std::string Beginning(std::string_view text) {
    size_t cut = std::min<size_t>(text.size(), 40);
    while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + (cut < text.size() ? "…" : "");
}

}  // namespace

Incoming ReadOurCsv(const std::vector<CsvRow>& rows, const std::string& path) {
    Incoming incoming;
    incoming.Format = "PimVesk の CSV";
    const auto columns =
        Columns(rows.front().Fields, {"date", "period_start", "category", "memo"}, path);
    for (size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        const int32_t day = DayOf(Field(row, columns[0]), path, row.Line);
        const std::string& start = Field(row, columns[1]);
        if (start == "1") {
            incoming.Starts.push_back({day, LineOf(row.Line)});
        } else if (!start.empty()) {
            throw Error(SourceError(path, LineOf(row.Line) + ": period_start は 1 か空欄です（「" +
                                              ShownInMessage(start) + "」）"));
        }
        const std::string& category = Field(row, columns[2]);
        const std::string& memo = Field(row, columns[3]);
        if (category.empty() && memo.empty()) {
            continue;
        }
        int32_t index = 0;  // a memo typed in without a category goes to the first
        if (!category.empty()) {
            const std::string problem = LineOf(row.Line) + ": category は 1 から 5 の数です（「" +
                                        ShownInMessage(category) + "」）";
            const auto number = TryStrToInt(category);
            if (!number || category.find_first_not_of("-0123456789") != std::string::npos) {
                throw Error(SourceError(path, problem));
            }
            // A number, but not one of the five: that memo alone is left out.
            if (*number < 1 || *number > 5) {
                incoming.Skipped.push_back(problem + "。このメモは読み込みません");
                continue;
            }
            index = *number - 1;
        }
        incoming.Memos.push_back({day, index, memo, false, LineOf(row.Line)});
    }
    return incoming;
}

Incoming ReadDripCsv(const std::vector<CsvRow>& rows, const std::string& path) {
    Incoming incoming;
    incoming.Format = "drip の CSV";
    const auto& header = rows.front().Fields;
    const auto column = [&header](const char* name) -> std::optional<size_t> {
        const auto found = std::find(header.begin(), header.end(), name);
        return found == header.end() ? std::nullopt : std::optional<size_t>(found - header.begin());
    };
    const size_t date = Columns(header, {"date"}, path).front();
    // The bleeding days when the file has them (drip leaves its own start marks
    // out of its exports now, and counted spotting in them); else those marks.
    const std::optional<size_t> bleeding = column("bleeding.value");
    const std::optional<size_t> excluded = column("bleeding.exclude");
    const std::optional<size_t> cycleStart = column("isCycleStart");
    const std::optional<size_t> note = column("note.value");
    std::vector<BleedingDays> bleedingDays;
    for (size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        const int32_t day = DayOf(Field(row, date), path, row.Line);
        if (bleeding) {
            // 0 is spotting; a day she excluded from her cycles starts none.
            const std::string& value = Field(row, *bleeding);
            if (!value.empty() && value != "0" && !(excluded && IsTrue(Field(row, *excluded)))) {
                bleedingDays.push_back({day, day, LineOf(row.Line)});
            }
        } else if (cycleStart && IsTrue(Field(row, *cycleStart))) {
            incoming.Starts.push_back({day, LineOf(row.Line)});
        }
        if (note) {
            const std::string text(Trim(Field(row, *note)));
            if (!text.empty()) {
                incoming.Memos.push_back({day, 0, text, false, LineOf(row.Line)});
            }
        }
    }
    if (bleeding) {
        incoming.Starts = PeriodStarts(std::move(bleedingDays));
    }
    return incoming;
}

Incoming ReadDateList(std::string_view text, const std::string& path, size_t maxRecords) {
    Incoming incoming;
    incoming.Format = "日付の一覧";
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    size_t line = 0;
    while (!text.empty()) {
        ++line;
        size_t end = text.find_first_of("\r\n");
        const std::string_view raw = text.substr(0, end);
        if (end == std::string_view::npos) {
            text = {};
        } else {
            if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
                ++end;
            }
            text.remove_prefix(end + 1);
        }
        const std::string_view value = Trim(raw);
        if (value.empty()) {
            continue;
        }
        const ParsedDate parsed = ParseLooseDate(value);
        if (parsed.Check != DateCheck::kDay) {
            if (parsed.Check == DateCheck::kNotADate && line == 1) {
                throw Error(SourceError(path, "知らない形式のファイルです（1 行目「" +
                                                  ShownInMessage(Beginning(value)) +
                                                  "」は日付ではありません）"));
            }
            throw Error(SourceError(path, LineOf(line) + ": " + DateProblem(parsed, value)));
        }
        if (incoming.Starts.size() == maxRecords) {
            throw Error(SourceError(path, TooMany("記録", "件", maxRecords)));
        }
        incoming.Starts.push_back({parsed.Day, LineOf(line)});
    }
    return incoming;
}

}  // namespace pimvesk
