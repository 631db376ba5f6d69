// The text sources: our spreadsheet CSV, drip's CSV, a plain list of dates
// and a plain list of dates and temperatures.
#include <algorithm>
#include <array>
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
    // Gives a line label such as "12 行目". It is used both in messages and as the Where of each
    // imported item.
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
    // A row shorter than the header reads its missing cells as empty. The static empty string lets
    // a reference be returned for any row.
    return column < row.Fields.size() ? row.Fields[column] : kEmpty;
}

// A column the file may or may not have.
std::optional<size_t> ColumnOf(const std::vector<std::string>& header, std::string_view name) {
    const auto found = std::find(header.begin(), header.end(), name);
    if (found == header.end()) {
        return std::nullopt;
    }
    return static_cast<size_t>(found - header.begin());
}

const std::string& FieldOr(const CsvRow& row, std::optional<size_t> column) {
    static const std::string kEmpty;
    // A column the header lacks reads as empty, the same as an empty cell.
    return column ? Field(row, *column) : kEmpty;
}

int32_t DayOf(const std::string& text, const std::string& path, size_t line) {
    // Only ISO dates are accepted here; the looser forms are left to the date and temperature
    // lists.
    const ParsedDate parsed = ParseIsoDate(text);
    if (parsed.Check != DateCheck::kDay) {
        throw Error(SourceError(path, LineOf(line) + ": " + DateProblem(parsed, text)));
    }
    return parsed.Day;
}

bool IsTrue(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Only "true" in any letter case counts. "1", "yes" and " true" with a space are all false.
    return text == "true";
}

std::string_view Trim(std::string_view text) {
    // Surrounding blanks are removed, and a text made only of blanks gives an empty view. For
    // example, "  a b " gives "a b".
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
    // At most 40 bytes are kept. While the byte at the cut is a UTF-8 continuation byte
    // (10xxxxxx), the cut moves back, so a character that straddles byte 40 is dropped whole. The
    // ellipsis is added only when something was cut.
    while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + (cut < text.size() ? "…" : "");
}

}  // namespace

namespace {

// The temperature and sign columns of our CSV (a spreadsheet of an earlier
// version has none). A value that does not read refuses the file, naming
// its line and column, as the other columns do.
class OurBodyColumns {
public:
    // Each column is optional, and a missing one reads as empty, so a spreadsheet without these
    // columns adds no body data. path_ keeps a reference, so the path passed in must outlive this
    // object; in ReadOurCsv both live for the length of the call.
    OurBodyColumns(const std::vector<std::string>& header, const std::string& path) : path_(path) {
        for (size_t k = 0; k < kNames.size(); ++k) {
            columns_[k] = ColumnOf(header, kNames[k]);
        }
    }

    // The disturbance and time cells are read only when there is a temperature; without one they
    // are ignored even if filled. A row that fills none of these cells gives no body entry.
    std::optional<IncomingBody> Read(const CsvRow& row, int32_t day) const {
        IncomingBody body{day, {}, LineOf(row.Line)};
        BodyDay& record = body.Record;
        if (const std::string& text = Cell(row, kTemperature); !text.empty()) {
            const auto hundredths = ParseTemperature(text);
            if (!hundredths) {
                Refuse(row, kTemperature, text);
            }
            // Refuse never returns, so *hundredths is reached only when the temperature was read.
            TemperatureReading reading{*hundredths, Disturbance::kNone, std::nullopt};
            if (const std::string& reason = Cell(row, kDisturbed); !reason.empty()) {
                // An empty reason keeps kNone, so a filled reason cell is the only way to mark a
                // reading as disturbed.
                reading.Disturbed = Parsed(row, kDisturbed, DisturbanceOf);
            }
            if (const std::string& time = Cell(row, kTime); !time.empty()) {
                reading.Minutes = Parsed(row, kTime, ParseClockTime);
            }
            record.Temperature = reading;
        }
        record.Bleed = Sign(row, kBleeding, BleedingOf);
        record.Discharge = Sign(row, kMucus, MucusOf);
        record.Sex = Sign(row, kSex, IntercourseOf);
        record.LhTest = Sign(row, kLh, OvulationTestOf);
        record.Medicine = Flag(row, kMedicine);
        record.Clinic = Flag(row, kClinic);
        if (record.Empty()) {
            return std::nullopt;
        }
        return body;
    }

private:
    // The enum indexes both kNames and columns_, and kCount sizes both arrays. A new column needs
    // its name at the same position in kNames.
    enum Column : size_t {
        kTemperature,
        kDisturbed,
        kTime,
        kBleeding,
        kMucus,
        kSex,
        kLh,
        kMedicine,
        kClinic,
        kCount
    };
    static constexpr std::array<const char*, kCount> kNames = {
        "temperature", "disturbed", "time", "bleeding", "mucus", "sex", "lh", "medicine", "clinic"};

    const std::string& Cell(const CsvRow& row, Column column) const {
        return FieldOr(row, columns_[column]);
    }

    [[noreturn]] void Refuse(const CsvRow& row, Column column, const std::string& text) const {
        throw Error(SourceError(path_, LineOf(row.Line) + ": " + kNames[column] + " の「" +
                                           ShownInMessage(text) + "」は読めません"));
    }

    // Returns the value inside parse's optional. Any text that fails to parse refuses the file
    // through Refuse, naming the line and the column.
    template <typename Parse>
    auto Parsed(const CsvRow& row, Column column, Parse parse) const ->
        typename decltype(parse(std::string_view()))::value_type {
        const std::string& text = Cell(row, column);
        const auto value = parse(text);
        if (!value) {
            Refuse(row, column, text);
        }
        return *value;
    }

    template <typename Parse>
    auto Sign(const CsvRow& row, Column column, Parse parse) const
        -> decltype(parse(std::string_view())) {
        if (Cell(row, column).empty()) {
            return std::nullopt;
        }
        return Parsed(row, column, parse);
    }

    // Only an empty cell, "0" or "1" is accepted. "true" and "yes" refuse the file.
    bool Flag(const CsvRow& row, Column column) const {
        const std::string& text = Cell(row, column);
        if (text.empty() || text == "0") {
            return false;
        }
        if (text != "1") {
            Refuse(row, column, text);
        }
        return true;
    }

    const std::string& path_;
    std::array<std::optional<size_t>, kCount> columns_;
};

// drip's columns of a day's temperature and signs, each optional. Its values
// (bleeding 0 spotting, 1 light, 2 medium, 3 heavy, and excluded when it was
// not a period; mucus as the NFP scale 0 t, 1 Ø, 2 f, 3 S, 4 S+) map onto the
// marks of a paper chart. A value that does not read is reported and skipped.
class DripBodyColumns {
public:
    explicit DripBodyColumns(const std::vector<std::string>& header)
        : temperature_(ColumnOf(header, "temperature.value")),
          exclude_(ColumnOf(header, "temperature.exclude")),
          time_(ColumnOf(header, "temperature.time")),
          bleeding_(ColumnOf(header, "bleeding.value")),
          bleedingExcluded_(ColumnOf(header, "bleeding.exclude")),
          mucus_(ColumnOf(header, "mucus.value")),
          partner_(ColumnOf(header, "sex.partner")),
          condom_(ColumnOf(header, "sex.condom")),
          diaphragm_(ColumnOf(header, "sex.diaphragm")) {}

    // Unlike our own columns, a value that cannot be read here is only reported, and the rest of
    // the row is still used.
    std::optional<IncomingBody> Read(const CsvRow& row, int32_t day,
                                     std::vector<std::string>& skipped) const {
        IncomingBody body{day, {}, LineOf(row.Line)};
        BodyDay& record = body.Record;
        const auto bad = [&](const char* column, const std::string& text) {
            skipped.push_back(LineOf(row.Line) + ": " + column + " の「" + ShownInMessage(text) +
                              "」は読めないため読み込みません");
        };
        if (const std::string text(Trim(FieldOr(row, temperature_))); !text.empty()) {
            if (const auto hundredths = ParseTemperature(text)) {
                TemperatureReading reading{*hundredths, Disturbance::kNone, std::nullopt};
                // An excluded temperature is kept but marked as disturbed (kOther) rather than
                // dropped.
                if (IsTrue(FieldOr(row, exclude_))) {
                    reading.Disturbed = Disturbance::kOther;
                }
                if (const std::string time(Trim(FieldOr(row, time_))); !time.empty()) {
                    reading.Minutes = ParseClockTime(time);
                    if (!reading.Minutes) {
                        bad("temperature.time", time);
                    }
                }
                record.Temperature = reading;
            } else {
                bad("temperature.value", text);
            }
        }
        if (const std::string text(Trim(FieldOr(row, bleeding_))); !text.empty()) {
            // The digit indexes this table, so 0 and 1 both give light bleeding. When
            // bleeding.exclude is true, the digit is ignored and the day is marked kIrregular.
            static constexpr Bleeding kBleedings[] = {Bleeding::kLight, Bleeding::kLight,
                                                      Bleeding::kNormal, Bleeding::kHeavy};
            // Only a single digit from 0 to 3 is accepted. "3.0" or "4" is reported and no
            // bleeding is recorded.
            if (text.size() == 1 && text[0] >= '0' && text[0] <= '3') {
                record.Bleed = IsTrue(FieldOr(row, bleedingExcluded_)) ? Bleeding::kIrregular
                                                                       : kBleedings[text[0] - '0'];
            } else {
                bad("bleeding.value", text);
            }
        }
        if (const std::string text(Trim(FieldOr(row, mucus_))); !text.empty()) {
            // Mucus digits 0 and 1 both give none, 2 gives little, 3 gives much and 4 gives
            // stretchy.
            static constexpr Mucus kMucus[] = {Mucus::kNone, Mucus::kNone, Mucus::kLittle,
                                               Mucus::kMuch, Mucus::kStretchy};
            if (text.size() == 1 && text[0] >= '0' && text[0] <= '4') {
                record.Discharge = kMucus[text[0] - '0'];
            } else {
                bad("mucus.value", text);
            }
        }
        // With a partner, or with a method used only then.
        if (IsTrue(FieldOr(row, partner_)) || IsTrue(FieldOr(row, condom_)) ||
            IsTrue(FieldOr(row, diaphragm_))) {
            // Sex is only ever set to yes here; no column of this format records a no.
            record.Sex = Intercourse::kYes;
        }
        if (record.Empty()) {
            return std::nullopt;
        }
        return body;
    }

private:
    std::optional<size_t> temperature_, exclude_, time_, bleeding_, bleedingExcluded_, mucus_,
        partner_, condom_, diaphragm_;
};

// "2026-12-01" or "2026/12/01 06:45": a date, and a time after it if any.
struct DateAndTime {
    ParsedDate date;
    std::optional<int32_t> minutes;
};

// The text is split at the first space or "T". The time part is trimmed and cut to five
// characters, so "06:45:30" reads as 06:45. A time that cannot be read replaces the whole result
// with an empty ParsedDate, even when the date part itself was fine.
DateAndTime DateWithTime(std::string_view text) {
    text = Trim(text);
    const size_t blank = text.find_first_of(" T");
    if (blank == std::string_view::npos) {
        return {ParseLooseDate(text), std::nullopt};
    }
    const auto minutes = ParseClockTime(Trim(text.substr(blank + 1)).substr(0, 5));
    if (!minutes) {
        return {ParsedDate{}, std::nullopt};
    }
    return {ParseLooseDate(text.substr(0, blank)), minutes};
}

}  // namespace

Incoming ReadOurCsv(const std::vector<CsvRow>& rows, const std::string& path) {
    Incoming incoming;
    incoming.Format = "PimVesk の CSV";
    // rows.front() is the header, so at least one row must be present. The four named columns are
    // required; the body columns are optional.
    const auto columns =
        Columns(rows.front().Fields, {"date", "period_start", "category", "memo"}, path);
    const OurBodyColumns bodyColumns(rows.front().Fields, path);
    for (size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        // Every row needs a full ISO date, even a row that records nothing else.
        const int32_t day = DayOf(Field(row, columns[0]), path, row.Line);
        if (auto body = bodyColumns.Read(row, day)) {
            incoming.Body.push_back(std::move(*body));
        }
        const std::string& start = Field(row, columns[1]);
        // Only "1" marks a start. Any other non-empty value refuses the file rather than being
        // ignored.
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
            // The character check also refuses forms such as "+3" or " 3" that are not plain
            // digits and minus signs.
            if (!number || category.find_first_not_of("-0123456789") != std::string::npos) {
                throw Error(SourceError(path, problem));
            }
            // A number, but not one of the five: that memo alone is left out.
            if (*number < 1 || *number > 5) {
                // For example, "7" is reported and only this memo is dropped. The row's body and
                // start have already been taken.
                incoming.Skipped.push_back(problem + "。このメモは読み込みません");
                continue;
            }
            // The spreadsheet numbers categories from 1 to 5 and the stored index runs from 0 to
            // 4, so "3" becomes 2.
            index = *number - 1;
        }
        // The memo text is stored as it was read and is flagged as not being CP932.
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
    // The date column is the only column this format requires.
    const size_t date = Columns(header, {"date"}, path).front();
    // The bleeding days when the file has them (drip leaves its own start marks
    // out of its exports now, and counted spotting in them); else those marks.
    const std::optional<size_t> bleeding = column("bleeding.value");
    const std::optional<size_t> excluded = column("bleeding.exclude");
    const std::optional<size_t> cycleStart = column("isCycleStart");
    const std::optional<size_t> note = column("note.value");
    std::vector<BleedingDays> bleedingDays;
    const DripBodyColumns bodyColumns(header);
    for (size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        const int32_t day = DayOf(Field(row, date), path, row.Line);
        // When the file has a bleeding column, isCycleStart is ignored completely. Starts then
        // come only from PeriodStarts over the collected bleeding days, after the loop.
        if (bleeding) {
            // 0 is spotting; a day she excluded from her cycles starts none.
            const std::string& value = Field(row, *bleeding);
            // An empty value, "0", or a day marked as excluded is not a bleeding day. Any other
            // non-empty text counts here, even one that DripBodyColumns reports as unreadable.
            if (!value.empty() && value != "0" && !(excluded && IsTrue(Field(row, *excluded)))) {
                bleedingDays.push_back({day, day, LineOf(row.Line)});
            }
        } else if (cycleStart && IsTrue(Field(row, *cycleStart))) {
            incoming.Starts.push_back({day, LineOf(row.Line)});
        }
        if (auto body = bodyColumns.Read(row, day, incoming.Skipped)) {
            incoming.Body.push_back(std::move(*body));
        }
        if (note) {
            const std::string text(Trim(Field(row, *note)));
            if (!text.empty()) {
                // Notes are trimmed, and a non-empty one becomes a memo in the first category.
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
    // A leading UTF-8 byte-order mark is dropped, so the first date still parses.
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
            // When the first line is not a date at all, the file is reported as an unknown format,
            // quoting a shortened first line. Later lines, or a first line that is a bad date, get
            // the specific date problem instead.
            if (parsed.Check == DateCheck::kNotADate && line == 1) {
                throw Error(SourceError(path, "知らない形式のファイルです（1 行目「" +
                                                  ShownInMessage(Beginning(value)) +
                                                  "」は日付ではありません）"));
            }
            throw Error(SourceError(path, LineOf(line) + ": " + DateProblem(parsed, value)));
        }
        // This check runs before each push, so at most maxRecords starts are kept. One more date
        // refuses the whole file.
        if (incoming.Starts.size() == maxRecords) {
            throw Error(SourceError(path, TooMany("記録", "件", maxRecords)));
        }
        incoming.Starts.push_back({parsed.Day, LineOf(line)});
    }
    return incoming;
}

bool LooksLikeTemperatureList(const std::vector<CsvRow>& rows) {
    const auto isReading = [](const CsvRow& row) {
        return row.Fields.size() == 2 &&
               DateWithTime(row.Fields[0]).date.Check == DateCheck::kDay &&
               ParseTemperature(row.Fields[1]).has_value();
    };
    // The first row must have exactly two fields. Then either the first row is a full reading, or
    // the second row is one below a header.
    if (rows.empty() || rows.front().Fields.size() != 2) {
        return false;
    }
    // The first line is a reading, or a header such as 日付,体温 above one.
    return isReading(rows.front()) || (rows.size() > 1 && isReading(rows[1]));
}

Incoming ReadTemperatureList(const std::vector<CsvRow>& rows, const std::string& path) {
    Incoming incoming;
    incoming.Format = "体温の一覧";
    for (size_t r = 0; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        const DateAndTime when = DateWithTime(Field(row, 0));
        // Only the first row can be skipped as a header, and only when its cell is not a date at
        // all. A bad date on the first row is still refused.
        if (r == 0 && when.date.Check == DateCheck::kNotADate) {
            continue;  // the header
        }
        // The field count is checked after the header skip, so a header may be shaped differently
        // from the readings.
        if (row.Fields.size() != 2) {
            throw Error(
                SourceError(path, LineOf(row.Line) + ": 日付と体温の 2 つの列でありません"));
        }
        if (when.date.Check != DateCheck::kDay) {
            throw Error(SourceError(
                path, LineOf(row.Line) + ": " + DateProblem(when.date, Trim(Field(row, 0)))));
        }
        const std::string_view typed = Trim(Field(row, 1));
        // An empty temperature cell is passed over without a report, even though its date was
        // already checked.
        if (typed.empty()) {
            continue;  // a day without a reading
        }
        const auto hundredths = ParseTemperature(typed);
        if (!hundredths) {
            throw Error(SourceError(path, LineOf(row.Line) + ": 「" +
                                              ShownInMessage(Beginning(typed)) +
                                              "」は体温として読めません"));
        }
        IncomingBody body{when.date.Day, {}, LineOf(row.Line)};
        // The time comes from the date cell through DateWithTime; without one, Minutes stays
        // empty.
        body.Record.Temperature = TemperatureReading{*hundredths, Disturbance::kNone, when.minutes};
        incoming.Body.push_back(std::move(body));
    }
    return incoming;
}

}  // namespace pimvesk
