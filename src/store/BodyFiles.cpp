/*
 * Reads and writes the monthly body files, one INI section per day. DayReader turns one section
 * into a BodyDay, reporting each value that does not parse and dropping only that value.
 * ReadBodyMonth walks the sections, keeps those that name a day of the file's own month, and lets
 * a later section of the same day replace an earlier one. Writing goes the other way: PutDay sets
 * or removes each known key from a BodyDay, and WriteBodyDays runs the puts inside an IniBatch
 * that is committed once after all the days.
 */
#include "store/BodyFiles.h"

#include <algorithm>
#include <cerrno>

#include "platform/Cp932.h"
#include "platform/DateTime.h"
#include "platform/Error.h"
#include "platform/IntText.h"
#include "store/MonthFiles.h"
#include "store/Paths.h"

namespace pimvesk {

namespace {

// Key names as they appear in the files. The reader and the writer share these constants, so the
// two stay matched.
constexpr const char* kTemp = "temp";
constexpr const char* kDisturbed = "disturbed";
constexpr const char* kTime = "time";
constexpr const char* kBleeding = "bleeding";
constexpr const char* kMucus = "mucus";
constexpr const char* kSex = "sex";
constexpr const char* kLh = "lh";
constexpr const char* kMedicine = "medicine";
constexpr const char* kClinic = "clinic";

// Reads one day's section, reporting each value that does not read.
class DayReader {
public:
    // Holds references to the file, the section name and the report. ReadBodyMonth creates one for
    // a single Read call, so the references outlive it.
    DayReader(TIniFile& file, const std::string& section, LoadReport& report)
        : file_(file), section_(section), report_(report) {}

    BodyDay Read() {
        BodyDay day;
        ReadReading(day);
        day.Bleed = Sign(kBleeding, BleedingOf);
        day.Discharge = Sign(kMucus, MucusOf);
        day.Sex = Sign(kSex, IntercourseOf);
        day.LhTest = Sign(kLh, OvulationTestOf);
        day.Medicine = Flag(kMedicine);
        day.Clinic = Flag(kClinic);
        return day;
    }

private:
    // An absent key and an empty value both read as no value.
    std::optional<std::string> Value(const char* key) {
        std::string value = file_.ReadText(section_, key, "");
        if (value.empty()) {
            return std::nullopt;
        }
        return value;
    }

    // Each message names the file, the section and the key. The section and the value are
    // converted from CP932 to UTF-8 and passed through ShownInMessage before they go into the
    // report.
    void Bad(const char* key, const std::string& value, const char* why) {
        report_.Add(file_.FileName() + ": [" + ShownInMessage(Cp932ToUtf8(section_)) + "] " + key +
                    "=" + ShownInMessage(Cp932ToUtf8(value)) + " " + why);
    }

    void ReadReading(BodyDay& day) {
        const auto temp = Value(kTemp);
        const auto disturbed = Value(kDisturbed);
        const auto time = Value(kTime);
        // disturbed and time belong to a reading. Without temp they are reported and ignored, and
        // the day has no Temperature. When both are present, only disturbed is named.
        if (!temp) {
            if (disturbed || time) {
                Bad(disturbed ? kDisturbed : kTime, disturbed ? *disturbed : *time,
                    "は体温のない日には読みません");
            }
            return;
        }
        const auto hundredths = ParseTemperature(*temp);
        // A temperature that parses but lies out of range is dropped like one that does not parse.
        // Its disturbed and time are then not looked at.
        if (!hundredths || !InTemperatureRange(*hundredths)) {
            Bad(kTemp, *temp, "は体温として読めないため読みません");
            return;
        }
        // The reading counts unless a disturbed key says otherwise.
        TemperatureReading reading{*hundredths, Disturbance::kNone, std::nullopt};
        if (disturbed) {
            const auto reason = DisturbanceOf(*disturbed);
            if (!reason) {
                // A reading marked as not counting stays left out: only its
                // reason is unknown.
                Bad(kDisturbed, *disturbed, "は知らない理由のため「その他」として読みます");
            }
            reading.Disturbed = reason.value_or(Disturbance::kOther);
        }
        if (time) {
            // An unreadable time is reported and left empty, but the reading itself is kept.
            reading.Minutes = ParseClockTime(*time);
            if (!reading.Minutes) {
                Bad(kTime, *time, "は時刻として読めないため読みません");
            }
        }
        day.Temperature = reading;
    }

    template <typename Parse>
    auto Sign(const char* key, Parse parse) -> decltype(parse(std::string_view())) {
        const auto value = Value(key);
        if (!value) {
            return std::nullopt;
        }
        auto sign = parse(*value);
        if (!sign) {
            Bad(key, *value, "は知らない値のため読みません");
        }
        return sign;
    }

    bool Flag(const char* key) {
        const auto value = Value(key);
        // Only "1" sets a flag. "0" or an absent key clears it silently; any other value is
        // reported and read as false.
        if (!value || *value == "0") {
            return false;
        }
        if (*value != "1") {
            Bad(key, *value, "は 1 か 0 でないため読みません");
            return false;
        }
        return true;
    }

    TIniFile& file_;
    const std::string& section_;
    LoadReport& report_;
};

void Put(TIniFile& file, const std::string& section, const char* key,
         const std::optional<std::string>& value) {
    // Removing the key when there is no value means a field cleared from the day leaves no stale
    // key in the file.
    if (value) {
        file.WriteText(section, key, *value);
    } else {
        file.RemoveKey(section, key);
    }
}

template <typename Enum, typename Code>
std::optional<std::string> CodeOf(const std::optional<Enum>& value, Code code) {
    // Maps a present enum to its code text and an absent one to no value.
    return value ? std::optional<std::string>(code(*value)) : std::nullopt;
}

std::optional<std::string> FlagOf(bool set) {
    // A flag that is off is written as an absent key, never as "0".
    return set ? std::optional<std::string>("1") : std::nullopt;
}

// The known keys of one day as `day` has them.
void PutDay(TIniFile& file, int32_t dayNumber, const BodyDay& day) {
    const std::string section = IntToStr(dayNumber);
    const std::optional<TemperatureReading>& reading = day.Temperature;
    Put(file, section, kTemp,
        reading ? std::optional<std::string>(TemperatureText(reading->Hundredths)) : std::nullopt);
    // disturbed is written only for a reading that does not count. A counting reading, or no
    // reading at all, removes the key.
    Put(file, section, kDisturbed,
        reading && !reading->Counts()
            ? std::optional<std::string>(DisturbanceCode(reading->Disturbed))
            : std::nullopt);
    Put(file, section, kTime,
        reading && reading->Minutes ? std::optional<std::string>(ClockTimeText(*reading->Minutes))
                                    : std::nullopt);
    Put(file, section, kBleeding, CodeOf(day.Bleed, BleedingCode));
    Put(file, section, kMucus, CodeOf(day.Discharge, MucusCode));
    Put(file, section, kSex, CodeOf(day.Sex, IntercourseCode));
    Put(file, section, kLh, CodeOf(day.LhTest, OvulationTestCode));
    Put(file, section, kMedicine, FlagOf(day.Medicine));
    Put(file, section, kClinic, FlagOf(day.Clinic));
    // Put leaves keys this code does not know in place. So the section is removed only when no key
    // at all remains, and unknown keys keep it alive.
    if (file.KeyCount(section) == 0) {
        file.RemoveSection(section);
    }
}

}  // namespace

std::string BodyFolderOf(const std::string& iniPath) {
    return MemoDirectoryOf(iniPath) + "body/";
}

std::string BodyMonthPath(const std::string& iniPath, int64_t year, unsigned month) {
    // Year 2026, month 3 gives body/2026_3.ini; the month is not zero-padded.
    return BodyFolderOf(iniPath) + std::to_string(year) + "_" + std::to_string(month) + ".ini";
}

std::vector<std::pair<int64_t, unsigned>> BodyMonthFilesIn(const std::string& folder) {
    return MonthFilesIn(folder, ".ini");
}

std::map<std::pair<int64_t, unsigned>, BodyDays> BodyDaysByMonth(const BodyDays& days) {
    std::map<std::pair<int64_t, unsigned>, BodyDays> months;
    for (const auto& [day, body] : days) {
        const CivilDate civil = CivilFromSerial(day);
        // Each day goes into the map of its (year, month), so every group can be written to its
        // own file.
        months[{civil.year, civil.month}].emplace(day, body);
    }
    return months;
}

BodyDays ReadBodyMonth(TIniFile& file, int64_t year, unsigned month, LoadReport& report) {
    BodyDays days;
    const std::vector<std::string> sections = file.ListSections();
    // The failure is checked after listing the sections. A file that cannot be read is reported
    // and yields no days.
    if (auto failure = file.ReadFailure()) {
        report.Add(*failure);
        return days;
    }
    for (const std::string& name : sections) {
        const auto day = TryStrToInt(name);
        const std::string where =
            file.FileName() + ": [" + ShownInMessage(Cp932ToUtf8(name)) + "] ";
        if (!day) {
            report.Add(where + NotAnIntegerMessage(Cp932ToUtf8(name)));
            continue;
        }
        const CivilDate civil = CivilFromSerial(*day);
        // A section whose day falls outside the file's month is reported and skipped, so a day
        // loads only from its own month file.
        if (civil.year != year || civil.month != month) {
            report.Add(where + "はこのファイルの月の日ではないため読みません");
            continue;
        }
        BodyDay record = DayReader(file, name, report).Read();
        if (record.Empty()) {
            // An empty record removes whatever an earlier section of the same day gave, so the
            // last section wins even when it holds nothing.
            days.erase(*day);  // as a later section of the same day has it
            continue;
        }
        days[*day] = record;
    }
    return days;
}

void WriteBodyDay(TIniFile& file, int32_t dayNumber, const BodyDay& day) {
    // A single day is written as a one-entry map through the batched path.
    WriteBodyDays(file, {{dayNumber, day}});
}

void WriteBodyDays(TIniFile& file, const BodyDays& days) {
    // All the puts happen inside the batch, which is committed once after the last day. An
    // exception from a put leaves the function before Commit.
    IniBatch batch(file);
    PutBodyDaysInBatch(file, days);
    batch.Commit();
}

void PutBodyDaysInBatch(TIniFile& file, const BodyDays& days) {
    for (const auto& [dayNumber, day] : days) {
        PutDay(file, dayNumber, day);
    }
}

}  // namespace pimvesk
