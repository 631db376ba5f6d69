// The JSON sources: our backup, Clue's measurements.json, Flo's export and
// Periodical's backup (gzipped; inflated before it gets here).
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "exchange/Dates.h"
#include "exchange/Files.h"
#include "exchange/Periods.h"
#include "exchange/Sources.h"
#include "exchange/Writers.h"
#include "platform/Cp932.h"
#include "platform/Error.h"

namespace pimvesk {

namespace {

using Json = nlohmann::json;

// Both CheckShape and HasEventDate use this depth limit. CheckShape refuses any document nested
// deeper before it is parsed, so the recursive walks further down never go more than this many
// levels into a parsed document.
constexpr int kMaxDepth = 64;

// Messages number entries from 1, so index 0 is shown as entry 1.
std::string EntryOf(size_t index) {
    return "項目 " + std::to_string(index + 1);
}

// Nesting deeper than any of these formats has, and more values than any
// holds, are refused before parsing: a small file can hold millions of "{}",
// each of which the parsed document would spend a hundred bytes on.
void CheckShape(std::string_view text, const std::string& path, size_t maxValues) {
    int depth = 0;
    size_t values = 1;  // the document; then one more for each bracket and comma
    bool inString = false;
    // The raw text is scanned once before parsing. Characters inside strings are skipped, so
    // brackets and commas in quoted text count for nothing. A backslash inside a string skips the
    // character after it, so an escaped quote does not end the string.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[' || c == ',') {
            // Each comma adds one value and each opening bracket adds one container. For example,
            // [1,2,3] counts 1 for the document, 1 for the bracket and 2 for the commas, giving 4.
            // That equals the array plus its three numbers, and it is known before anything is
            // allocated.
            if (++values > maxValues) {
                throw Error(SourceError(path, TooMany("値", "個", maxValues)));
            }
            // Only opening brackets add depth; a comma never does. So "[[[" reaches depth 3. The
            // line in the message is the line of the bracket that went one level too deep.
            if (c != ',' && ++depth > kMaxDepth) {
                throw Error(SourceError(
                    path, std::to_string(LineOfOffset(text, i)) + " 行目: 入れ子が深すぎます"));
            }
        } else if (c == '}' || c == ']') {
            // A closing bracket gives back the level its opening bracket took.
            --depth;
        }
    }
}

Json Parse(std::string_view text, const std::string& path, size_t maxValues) {
    // The shape check must come first, so that an oversized document is refused before the JSON
    // library builds it in memory.
    CheckShape(text, path, maxValues);
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& error) {
        // The error's byte position is read as one-based and turned into a zero-based offset; a
        // position of 0 stays 0.
        const size_t offset = error.byte > 0 ? error.byte - 1 : 0;
        // If the failure is at the last character, or only whitespace follows it, the text ended
        // early. It is reported as cut off rather than malformed: "{\"a\": 1" fails at its very
        // end and counts as cut.
        const bool cut = offset + 1 >= text.size() ||
                         text.find_first_not_of(" \t\r\n", offset) == std::string_view::npos;
        throw Error(SourceError(
            path, std::to_string(LineOfOffset(text, offset)) + " 行目: " +
                      (cut ? "JSON が途中で切れています" : "JSON として正しくありません")));
    } catch (const Json::exception&) {
        // A number too big for any reading, say: no format of ours has one.
        throw Error(SourceError(path, "JSON として正しくありません（扱えない値があります）"));
    }
}

// The location, such as "settings.colors" or an entry label, goes in front of the message,
// separated by a colon.
std::string Where(const std::string& path, const std::string& where, const std::string& what) {
    return SourceError(path, where + ": " + what);
}

// Returns nullptr both for a node that is not an object and for a missing key. Callers can
// therefore ask any node without checking its type first. The pointer points into the document and
// is valid only while the document lives.
const Json* Member(const Json& object, const char* key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Strings come back as they are and integers in decimal. Null, floats, booleans, objects and a
// missing member all come back empty. A missing date therefore reaches the date parser as "" and
// fails there with the parser's own message.
std::string StringOf(const Json* value) {
    if (value == nullptr) {
        return {};
    }
    if (value->is_string()) {
        return value->get<std::string>();
    }
    if (value->is_number_integer()) {
        return std::to_string(value->get<int64_t>());
    }
    return {};
}

// Only a complete, valid day passes. Any other check result becomes an error that carries the
// source location, with DateProblem describing what was wrong with the text.
int32_t DayOrThrow(const ParsedDate& parsed, const std::string& text, const std::string& path,
                   const std::string& where) {
    if (parsed.Check != DateCheck::kDay) {
        throw Error(Where(path, where, DateProblem(parsed, text)));
    }
    return parsed.Day;
}

// A temperature written as a JSON number (36.42) or text ("36.42"), in
// hundredths; nothing for anything else.
std::optional<int32_t> HundredthsOf(const Json& value) {
    // Degrees at or below zero, at or above 1000, or not finite are refused. For example, 36.42
    // times 100 may land just below 3642 in binary; lround still gives 3642, where a plain cast
    // could give 3641.
    if (value.is_number()) {
        const double degrees = value.get<double>();
        if (!std::isfinite(degrees) || degrees <= 0 || degrees >= 1000) {
            return std::nullopt;
        }
        return static_cast<int32_t>(std::lround(degrees * 100));
    }
    if (value.is_string()) {
        return ParseTemperature(value.get<std::string>());
    }
    return std::nullopt;
}

// Null, the number 0, the empty string and the string "0" all mean no reading was taken. Other
// texts, such as "0.0", are not caught here and go on to HundredthsOf.
bool IsNoTemperature(const Json& value) {
    return value.is_null() || (value.is_number() && value.get<double>() == 0) ||
           (value.is_string() &&
            (value.get<std::string>().empty() || value.get<std::string>() == "0"));
}

// ---- our backup ----

std::string Unhex(const std::string& hex) {
    // Turns the kept CP932 bytes back from hex, two digits per byte. Only lowercase hex digits are
    // accepted. An odd length or any other character throws, and TextOf turns that into a message
    // with the entry's location.
    std::string bytes;
    const auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        return -1;
    };
    if (hex.size() % 2 != 0) {
        throw Error("cp932");
    }
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = value(hex[i]);
        const int low = value(hex[i + 1]);
        if (high < 0 || low < 0) {
            throw Error("cp932");
        }
        // For example, "a2" gives 10 * 16 + 2 = 162.
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

int32_t IntOf(const Json& object, const char* key, const std::string& path,
              const std::string& where) {
    // Only a JSON integer within the int32 range passes. A missing key, a string, or a float such
    // as 28.0 refuses the file, and the message names the key.
    const Json* value = Member(object, key);
    if (value == nullptr || !value->is_number_integer() || value->get<int64_t>() < INT32_MIN ||
        value->get<int64_t>() > INT32_MAX) {
        throw Error(Where(path, where, std::string("「") + key + "」が整数でありません"));
    }
    return static_cast<int32_t>(value->get<int64_t>());
}

// A text of the backup: its CP932 bytes when they were kept, else its UTF-8.
// Returns whether it is CP932.
bool TextOf(const Json& object, const char* key, std::string& text, const std::string& path,
            const std::string& where) {
    // The key must hold a string even when "cp932" is present. When a sibling member "cp932" holds
    // a string, it takes precedence over the key's UTF-8 value. Returning true means the text
    // holds raw CP932 bytes. Returning false means it holds UTF-8 that the caller still has to
    // convert.
    const Json* value = Member(object, key);
    if (value == nullptr || !value->is_string()) {
        throw Error(Where(path, where, std::string("「") + key + "」が文字列でありません"));
    }
    if (const Json* bytes = Member(object, "cp932"); bytes != nullptr && bytes->is_string()) {
        try {
            text = Unhex(bytes->get<std::string>());
            return true;
        } catch (const Error&) {
            throw Error(Where(path, where, "「cp932」が正しくありません"));
        }
    }
    text = value->get<std::string>();
    return false;
}

SettingsRecord BackupSettings(const Json& settings, const std::string& path,
                              std::vector<std::string>& skipped) {
    const std::string where = "settings";
    if (!settings.is_object()) {
        throw Error(Where(path, where, "設定がオブジェクトでありません"));
    }
    // The record starts from the defaults because a category name can stay unset below. The flag,
    // the three day counts and all six colors are required: a missing or mistyped one refuses the
    // file rather than falling back to a default.
    SettingsRecord record = DefaultSettingsRecord();
    const Json* fixed = Member(settings, "fixedAverage");
    if (fixed == nullptr || !fixed->is_boolean()) {
        throw Error(Where(path, where, "「fixedAverage」が true か false でありません"));
    }
    record.FixedAverage = fixed->get<bool>();
    record.AverageDays = IntOf(settings, "averageDays", path, where);
    record.PeriodDays = IntOf(settings, "periodDays", path, where);
    record.OvulationDay = IntOf(settings, "ovulationDay", path, where);
    const Json* colors = Member(settings, "colors");
    if (colors == nullptr) {
        throw Error(Where(path, where, "「colors」がありません"));
    }
    // If "colors" is not an object, Member returns nullptr inside IntOf, so the first color read
    // reports the problem.
    record.BackColor = IntOf(*colors, "back", path, "settings.colors");
    record.PeriodColor = IntOf(*colors, "period", path, "settings.colors");
    record.DangerColor = IntOf(*colors, "danger", path, "settings.colors");
    record.DateColor = IntOf(*colors, "date", path, "settings.colors");
    record.SaturdayColor = IntOf(*colors, "saturday", path, "settings.colors");
    record.HolidayColor = IntOf(*colors, "holiday", path, "settings.colors");
    const Json* categories = Member(settings, "categories");
    // The categories must be an array of exactly five entries; four or six refuse the file.
    if (categories == nullptr || !categories->is_array() || categories->size() != 5) {
        throw Error(Where(path, where, "「categories」が 5 つの項目でありません"));
    }
    for (size_t k = 0; k < 5; ++k) {
        const std::string at = "settings.categories " + EntryOf(k);
        const Json& category = (*categories)[k];
        std::string name;
        // A name ends in one of four ways. Kept CP932 bytes are used as they are. UTF-8 that
        // converts to non-empty CP932 is used. UTF-8 that converts to nothing keeps the default
        // name without a report. UTF-8 with characters CP932 lacks keeps the default and is
        // reported.
        if (TextOf(category, "name", name, path, at)) {
            record.CategoryNames[k] = name;
        } else if (auto cp932 = Utf8ToCp932(name); cp932 && !cp932->empty()) {
            record.CategoryNames[k] = *cp932;
        } else if (!cp932) {
            skipped.push_back("メモの種類 " + std::to_string(k + 1) + " の名前「" +
                              ShownInMessage(name) +
                              "」は Shift-JIS にない文字を含むため、読み込みません");
        }
        // The color is read whatever happened to the name, and a bad color refuses the file.
        record.CategoryColors[k] = IntOf(category, "color", path, at);
    }
    // A missing "extra" member, or one that is not an object, is ignored. Each value goes through
    // StringOf, so floats, booleans and nested values become empty text. A pair whose key or value
    // has no CP932 form is dropped without a report.
    if (const Json* extra = Member(settings, "extra"); extra != nullptr && extra->is_object()) {
        for (const auto& [key, value] : extra->items()) {
            const auto cp932Key = Utf8ToCp932(key);
            const auto cp932Value = Utf8ToCp932(StringOf(&value));
            if (cp932Key && cp932Value) {
                record.Extra.emplace_back(*cp932Key, *cp932Value);
            }
        }
    }
    return record;
}

// A sign's word, read by `parse`; a word this version does not know (a later
// version's) is reported and left out.
template <typename Parse>
auto BackupSign(const Json& entry, const char* key, Parse parse, const std::string& path,
                const std::string& where, std::vector<std::string>& skipped)
    -> decltype(parse(std::string_view())) {
    // An absent or null member means no sign. A value that is not a string refuses the file. A
    // word `parse` does not know is reported, and the parser's empty result is returned, so the
    // day is kept without that sign.
    const Json* value = Member(entry, key);
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        throw Error(Where(path, where, std::string("「") + key + "」が文字列でありません"));
    }
    auto sign = parse(value->get<std::string>());
    if (!sign) {
        skipped.push_back(where + " の「" + key + "」の値「" +
                          ShownInMessage(value->get<std::string>()) +
                          "」は知らない値のため読み込みません");
    }
    return sign;
}

bool BackupFlag(const Json& entry, const char* key, const std::string& path,
                const std::string& where) {
    // An absent or null member means false. Anything other than a boolean, such as 1 or "true",
    // refuses the file.
    const Json* value = Member(entry, key);
    if (value == nullptr || value->is_null()) {
        return false;
    }
    if (!value->is_boolean()) {
        throw Error(
            Where(path, where, std::string("「") + key + "」が true か false でありません"));
    }
    return value->get<bool>();
}

IncomingBody BackupBody(const Json& entry, const std::string& path, const std::string& where,
                        std::vector<std::string>& skipped) {
    if (!entry.is_object()) {
        throw Error(Where(path, where, "オブジェクトでありません"));
    }
    // The date is required on every body entry, whether or not anything else is recorded for that
    // day.
    const std::string date = StringOf(Member(entry, "date"));
    IncomingBody body;
    body.Day = DayOrThrow(ParseIsoDate(date), date, path, where);
    body.Where = where;
    BodyDay& record = body.Record;
    if (const Json* temperature = Member(entry, "temperature");
        temperature != nullptr && !temperature->is_null()) {
        const auto hundredths = HundredthsOf(*temperature);
        if (!hundredths) {
            throw Error(Where(path, where, "「temperature」が体温の数でありません"));
        }
        // A reading starts undisturbed and without a time; the members that follow may change
        // both.
        TemperatureReading reading{*hundredths, Disturbance::kNone, std::nullopt};
        if (const Json* disturbed = Member(entry, "disturbed");
            disturbed != nullptr && !disturbed->is_null()) {
            // A reason this version does not know still keeps the reading out.
            reading.Disturbed = DisturbanceOf(StringOf(disturbed)).value_or(Disturbance::kOther);
            // Even a word that maps to "none" is turned into kOther. A present, non-null
            // "disturbed" member therefore always marks the reading.
            if (reading.Disturbed == Disturbance::kNone) {
                reading.Disturbed = Disturbance::kOther;
            }
        }
        if (const Json* time = Member(entry, "time"); time != nullptr && !time->is_null()) {
            // A time that cannot be read leaves Minutes empty. The temperature is still kept, and
            // the bad time is reported.
            reading.Minutes = ParseClockTime(StringOf(time));
            if (!reading.Minutes) {
                skipped.push_back(where + " の時刻「" + ShownInMessage(StringOf(time)) +
                                  "」は読めないため読み込みません");
            }
        }
        record.Temperature = reading;
    }
    // The signs are read independently of the temperature, so a day may carry signs without any
    // reading.
    record.Bleed = BackupSign(entry, "bleeding", BleedingOf, path, where, skipped);
    record.Discharge = BackupSign(entry, "mucus", MucusOf, path, where, skipped);
    record.Sex = BackupSign(entry, "sex", IntercourseOf, path, where, skipped);
    record.LhTest = BackupSign(entry, "lh", OvulationTestOf, path, where, skipped);
    record.Medicine = BackupFlag(entry, "medicine", path, where);
    record.Clinic = BackupFlag(entry, "clinic", path, where);
    return body;
}

Incoming ReadBackup(const Json& document, const std::string& path) {
    Incoming incoming;
    incoming.Format = "PimVesk のバックアップ";
    const Json* version = Member(document, "version");
    // The version must be an integer. Backups newer than kBackupVersion are refused. Older ones
    // are read, and a missing "body" section is accepted for them.
    if (version == nullptr || !version->is_number_integer()) {
        throw Error(SourceError(path, "バックアップの版がありません"));
    }
    if (version->get<int64_t>() > kBackupVersion) {
        throw Error(SourceError(path, "新しい版の PimVesk で作られたバックアップです（版 " +
                                          std::to_string(version->get<int64_t>()) + "）"));
    }
    const Json* settings = Member(document, "settings");
    // A missing or null settings section leaves Settings unset. That is different from a section
    // holding default values.
    if (settings != nullptr && !settings->is_null()) {
        incoming.Settings = BackupSettings(*settings, path, incoming.Skipped);
    }
    const Json* starts = Member(document, "starts");
    const Json* memos = Member(document, "memos");
    // Both arrays must be present, even when they are empty.
    if (starts == nullptr || !starts->is_array() || memos == nullptr || !memos->is_array()) {
        throw Error(SourceError(path, "「starts」か「memos」がありません"));
    }
    for (size_t i = 0; i < starts->size(); ++i) {
        const std::string where = "starts " + EntryOf(i);
        // A start that is not a string becomes "" through StringOf and is refused as a date.
        const std::string text = StringOf(&(*starts)[i]);
        incoming.Starts.push_back({DayOrThrow(ParseIsoDate(text), text, path, where), where});
    }
    for (size_t i = 0; i < memos->size(); ++i) {
        const std::string where = "memos " + EntryOf(i);
        const Json& entry = (*memos)[i];
        const std::string date = StringOf(Member(entry, "date"));
        IncomingMemo memo;
        memo.Day = DayOrThrow(ParseIsoDate(date), date, path, where);
        // The category, text and date are all checked before the range test. A malformed entry
        // refuses the file even when its category is out of range, and only a well-formed entry
        // with a bad number is merely skipped.
        memo.Category = IntOf(entry, "category", path, where);
        memo.IsCp932 = TextOf(entry, "text", memo.Text, path, where);
        memo.Where = where;
        // The file keeps the category as stored, 0 to 4; another number is
        // none of the five, and such a memo would show nowhere.
        if (memo.Category < 0 || memo.Category > 4) {
            incoming.Skipped.push_back(where + ": category は 0 から 4 の数です（「" +
                                       std::to_string(memo.Category) +
                                       "」）。このメモは読み込みません");
            continue;
        }
        incoming.Memos.push_back(std::move(memo));
    }
    // Version 1 had none.
    if (const Json* body = Member(document, "body"); body != nullptr && !body->is_null()) {
        // A body member that is present but not an array refuses the file. Each entry is labelled
        // by its position, so index 2 is reported as entry 3.
        if (!body->is_array()) {
            throw Error(SourceError(path, "「body」が配列でありません"));
        }
        for (size_t i = 0; i < body->size(); ++i) {
            incoming.Body.push_back(
                BackupBody((*body)[i], path, "body " + EntryOf(i), incoming.Skipped));
        }
    }
    return incoming;
}

// ---- Clue: measurements.json ----

Incoming ReadClue(const Json& entries, const std::string& path) {
    Incoming incoming;
    incoming.Format = "Clue のデータ（measurements.json）";
    // Only entries whose type is "period" and which are not marked as spotting become one-day
    // bleeding runs. Entries of any other type are skipped without a report. PeriodStarts then
    // turns these runs into start days.
    std::vector<BleedingDays> bleeding;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Json& entry = entries[i];
        // Spotting, as its own type or as a period's option, is no period day.
        const Json* value = Member(entry, "value");
        // When "value" is not an object, Member gives nullptr and StringOf gives "", so the entry
        // counts as no spotting.
        const bool spotting = value != nullptr && StringOf(Member(*value, "option")) == "spotting";
        if (StringOf(Member(entry, "type")) != "period" || spotting) {
            continue;
        }
        std::string date = StringOf(Member(entry, "date"));
        // A date may come with a time: only the day counts.
        const std::string day = date.size() > 10 && date[10] == 'T' ? date.substr(0, 10) : date;
        // Only the first ten characters are parsed when a time follows. For example,
        // "2023-01-05T08:00:00" is read as 2023-01-05. An error still quotes the date as written,
        // time included.
        const int32_t parsed = DayOrThrow(ParseIsoDate(day), date, path, EntryOf(i));
        // Each run is one day long and is labelled by its own ISO date, because these entries
        // carry no position label of their own.
        bleeding.push_back({parsed, parsed, IsoDate(parsed)});
    }
    incoming.Starts = PeriodStarts(std::move(bleeding));
    return incoming;
}

// One entry with both a "type" and a "date" member is enough. ReadJsonSource tries this test last,
// after the other array format has had its chance.
bool LooksLikeClue(const Json& document) {
    if (!document.is_array()) {
        return false;
    }
    return std::any_of(document.begin(), document.end(), [](const Json& entry) {
        return Member(entry, "type") != nullptr && Member(entry, "date") != nullptr;
    });
}

// ---- Flo ----

Incoming ReadFlo(const Json& document, const std::string& path) {
    Incoming incoming;
    incoming.Format = "Flo のデータ";
    // ReadFlo is only called after ReadJsonSource has found that operationalData is an object, so
    // the inner Member never sees a null pointer.
    const Json* cycles = Member(*Member(document, "operationalData"), "cycles");
    if (cycles == nullptr || !cycles->is_array()) {
        throw Error(SourceError(path, "operationalData に cycles がありません"));
    }
    // "2022-12-13 00:00:00.0": the day is what counts.
    const auto dayOf = [&path](const Json* value, const std::string& where) {
        // The text is cut at the first space or "T". With neither present, find_first_of gives
        // npos and the whole text is parsed.
        const std::string text = StringOf(value);
        return DayOrThrow(ParseIsoDate(text.substr(0, text.find_first_of(" T"))), text, path,
                          where);
    };
    std::vector<BleedingDays> bleeding;
    for (size_t i = 0; i < cycles->size(); ++i) {
        const std::string where = "cycles " + EntryOf(i);
        const Json* start = Member((*cycles)[i], "period_start_date");
        // A cycle with no start date adds nothing, whatever its end date says.
        if (start == nullptr || start->is_null()) {
            continue;
        }
        const int32_t first = dayOf(start, where);
        const Json* end = Member((*cycles)[i], "period_end_date");
        // With no end date, the period counts as just its first day.
        const int32_t last = end == nullptr || end->is_null() ? first : dayOf(end, where);
        // An end before the start collapses the run to one day. For example, a start of day 10 and
        // an end of day 8 gives {10, 10}.
        bleeding.push_back({first, std::max(first, last), where});
    }
    incoming.Starts = PeriodStarts(std::move(bleeding));
    return incoming;
}

// ---- Periodical ----

void CollectPeriodical(const Json& node, Incoming& incoming, std::vector<BleedingDays>& bleeding,
                       const std::string& path, size_t& entry) {
    // The walk goes depth first through arrays and objects. An object with "eventdate" is one
    // event, and its own children are not searched. Any other object has its array and object
    // members searched. `entry` counts events in document order and labels them from 1.
    if (node.is_array()) {
        for (const Json& item : node) {
            CollectPeriodical(item, incoming, bleeding, path, entry);
        }
        return;
    }
    if (!node.is_object()) {
        return;
    }
    const Json* date = Member(node, "eventdate");
    if (date != nullptr) {
        ++entry;
        const std::string where = EntryOf(entry - 1);
        const std::string text = StringOf(date);
        const Json* type = Member(node, "eventtype");
        const Json* content = Member(node, "content");
        // Its temperature column: null, empty or 0 where she recorded none.
        if (const Json* temperature = Member(node, "eventtemp");
            temperature != nullptr && !IsNoTemperature(*temperature)) {
            if (const auto hundredths = HundredthsOf(*temperature)) {
                IncomingBody body;
                // The date is parsed only where it is needed. An event with a bad date refuses the
                // file only if it has a temperature, a period kind or a memo; otherwise it is
                // passed over.
                body.Day = DayOrThrow(ParseCompactDate(text), text, path, where);
                body.Record.Temperature =
                    TemperatureReading{*hundredths, Disturbance::kNone, std::nullopt};
                body.Where = where;
                incoming.Body.push_back(std::move(body));
            } else {
                incoming.Skipped.push_back(where +
                                           " の eventtemp は体温として読めないため読み込みません");
            }
        }
        // 1: the first day of a period, 2: a day of it (spotting is a symptom there).
        const std::string kind = type != nullptr ? StringOf(type) : std::string();
        // Kinds "1" and "2" both add a single bleeding day. Whether a day starts a period is
        // decided later by PeriodStarts from the runs, not by the kind.
        if (kind == "1" || kind == "2") {
            const int32_t day = DayOrThrow(ParseCompactDate(text), text, path, where);
            bleeding.push_back({day, day, where});
        }
        // The content of a kind "1" event is not kept. Any other event with non-empty string
        // content becomes a memo in the first category, with the text marked as not CP932.
        if (kind != "1" && content != nullptr && content->is_string() &&
            !content->get<std::string>().empty()) {
            incoming.Memos.push_back({DayOrThrow(ParseCompactDate(text), text, path, where), 0,
                                      content->get<std::string>(), false, where});
        }
        return;
    }
    // Only container members are followed; scalar members of a non-event object are ignored.
    for (const auto& [key, value] : node.items()) {
        if (value.is_array() || value.is_object()) {
            CollectPeriodical(value, incoming, bleeding, path, entry);
        }
    }
}

bool HasEventDate(const Json& node, int depth = 0) {
    // Past the depth limit the search answers false rather than going deeper. It returns at the
    // first "eventdate" it finds.
    if (depth > kMaxDepth) {
        return false;
    }
    if (node.is_object()) {
        if (node.contains("eventdate")) {
            return true;
        }
        for (const auto& [key, value] : node.items()) {
            if (HasEventDate(value, depth + 1)) {
                return true;
            }
        }
    } else if (node.is_array()) {
        for (const Json& item : node) {
            if (HasEventDate(item, depth + 1)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

Incoming ReadJsonSource(std::string_view text, const std::string& path, size_t maxValues) {
    const Json document = Parse(text, path, maxValues);
    // The formats are tried in a fixed order: the backup's format tag, then an operationalData
    // object, then an array holding "eventdate" anywhere, then an array of entries with a type and
    // a date. An array that has both an "eventdate" and type/date entries is therefore read as an
    // event list.
    if (StringOf(Member(document, "format")) == kBackupFormat) {
        return ReadBackup(document, path);
    }
    if (const Json* operational = Member(document, "operationalData");
        operational != nullptr && operational->is_object()) {
        return ReadFlo(document, path);
    }
    if (document.is_array() && HasEventDate(document)) {
        Incoming incoming;
        incoming.Format = "Periodical のバックアップ";
        size_t entry = 0;
        std::vector<BleedingDays> bleeding;
        CollectPeriodical(document, incoming, bleeding, path, entry);
        incoming.Starts = PeriodStarts(std::move(bleeding));
        return incoming;
    }
    if (LooksLikeClue(document)) {
        return ReadClue(document, path);
    }
    // An empty array matches no format test, so it gets its own message rather than the
    // unknown-format one.
    if (document.is_array() && document.empty()) {
        throw Error(SourceError(path, "記録がひとつもありません"));
    }
    throw Error(SourceError(path, "知らない形式の JSON です"));
}

}  // namespace pimvesk
