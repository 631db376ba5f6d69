/*
 * Splits CSV text into records of fields, and writes fields and lines back out. ParseCsv walks the
 * text once, character by character, and three flags tell it where it stands within a field. At
 * each line break outside quotes, and again at the end of the text, the current record goes to
 * endRecord. endRecord drops blank records and checks the running field count against the limit.
 * CsvField and CsvLine do the writing, and they add quotes only where a reader would otherwise
 * split the field or lose part of it.
 */
#include "exchange/Csv.h"

#include "exchange/Files.h"
#include "platform/Error.h"

namespace pimvesk {

namespace {

std::string LineError(size_t line, const char* what) {
    return std::to_string(line) + " 行目: " + what;
}

// A record holding one empty field: an empty line, or a line holding only "", since a quoted empty
// field leaves the same record.
bool IsBlankRecord(const CsvRow& row) {
    return row.Fields.size() == 1 && row.Fields[0].empty();
}

}  // namespace

std::vector<CsvRow> ParseCsv(std::string_view text, size_t maxFields) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    std::vector<CsvRow> rows;
    // Each record starts with one empty field, so characters can always be appended to
    // Fields.back().
    CsvRow row{1, {std::string()}};
    size_t line = 1;
    bool quoted = false;        // inside a quoted field
    bool afterQuote = false;    // a quoted field has closed; only , or a break may follow
    bool fieldStarted = false;  // the current field has at least one character
    size_t fields = 0;          // of the rows taken so far
    const auto tooMany = [&] { return Error(TooMany("欄", "個", maxFields)); };
    const auto endRecord = [&] {
        if (!IsBlankRecord(row)) {
            fields += row.Fields.size();
            if (fields > maxFields) {
                throw tooMany();
            }
            rows.push_back(std::move(row));
        }
        // `line` has already moved past the break, so the next record's Line is the line after it.
        row = CsvRow{line, {std::string()}};
        afterQuote = false;
        fieldStarted = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                // A doubled quote inside quotes stands for one quote, and both characters are
                // consumed.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    row.Fields.back() += '"';
                    ++i;
                } else {
                    quoted = false;
                    afterQuote = true;
                }
            } else {
                // Breaks inside a quoted field still advance the line count; a CR followed by LF
                // is counted once, on the LF.
                if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
                    ++line;
                }
                row.Fields.back() += c;
            }
            continue;
        }
        if (c == ',') {
            // Each field costs far more than its comma: their count is bounded.
            if (fields + row.Fields.size() >= maxFields) {
                throw tooMany();
            }
            row.Fields.emplace_back();
            afterQuote = false;
            fieldStarted = false;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            ++line;
            endRecord();
        } else if (afterQuote) {
            throw Error(LineError(line, "閉じた引用符の後に文字があります"));
        } else if (c == '"') {
            // A quote may only open a field, so `a"b` and ` "b"` both fail here.
            if (fieldStarted) {
                throw Error(LineError(line, "引用符の位置が正しくありません"));
            }
            quoted = true;
            fieldStarted = true;
        } else {
            row.Fields.back() += c;
            fieldStarted = true;
        }
    }
    if (quoted) {
        throw Error(
            LineError(row.Line, "引用符が閉じられていません（ファイルが途中で切れています）"));
    }
    // Text that ends in a line break leaves an empty row here, which is dropped as blank.
    endRecord();
    return rows;
}

std::string CsvField(std::string_view value) {
    const bool needsQuotes = value.find_first_of(",\"\r\n") != std::string_view::npos ||
                             (!value.empty() && (value.front() == ' ' || value.back() == ' ' ||
                                                 value.front() == '\t' || value.back() == '\t'));
    if (!needsQuotes) {
        return std::string(value);
    }
    std::string field = "\"";
    for (char c : value) {
        // Each quote inside is doubled: a"b is written as "a""b".
        if (c == '"') {
            field += '"';
        }
        field += c;
    }
    field += '"';
    return field;
}

std::string CsvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        line += CsvField(fields[i]);
    }
    line += "\r\n";
    return line;
}

}  // namespace pimvesk
