#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pimvesk {

// Temperatures are whole hundredths of a degree Celsius: 36.42 ℃ is 3642, so
// that no floating-point margin decides a comparison.
constexpr int32_t kMinTemperature = 3400;
constexpr int32_t kMaxTemperature = 4200;

// Why a reading must not count.
enum class Disturbance : uint8_t { kNone, kFever, kShortSleep, kAlcohol, kTimeShift, kOther };

// The marks of a paper chart's rows. Each sign is either recorded with one of
// its values or not recorded at all.
enum class Bleeding : uint8_t { kNone, kLight, kNormal, kHeavy, kIrregular };
enum class Mucus : uint8_t { kNone, kLittle, kMuch, kStretchy };
enum class Intercourse : uint8_t { kNo, kYes };
enum class OvulationTest : uint8_t { kNotTaken, kNegative, kPositive };

struct TemperatureReading {
    int32_t Hundredths = 0;
    Disturbance Disturbed = Disturbance::kNone;
    std::optional<int32_t> Minutes;  // the time taken, minutes after midnight (0..1439)

    bool Counts() const { return Disturbed == Disturbance::kNone; }
    bool operator==(const TemperatureReading&) const = default;
};

// What she recorded of her body on one day.
struct BodyDay {
    std::optional<TemperatureReading> Temperature;
    std::optional<Bleeding> Bleed;
    std::optional<Mucus> Discharge;
    std::optional<Intercourse> Sex;
    std::optional<OvulationTest> LhTest;
    bool Medicine = false;  // 服薬: recorded only when taken
    bool Clinic = false;    // 通院: recorded only when she went

    bool Empty() const {
        return !Temperature && !Bleed && !Discharge && !Sex && !LhTest && !Medicine && !Clinic;
    }
    bool operator==(const BodyDay&) const = default;
};

// Her body records by whole-day number.
using BodyDays = std::map<int32_t, BodyDay>;

// The short words the files, the exports and the command line use for each
// value, and the Japanese words she sees. A value is found by either word;
// unknown words give nothing.
std::string_view DisturbanceCode(Disturbance value);
std::string_view DisturbanceLabel(Disturbance value);
std::optional<Disturbance> DisturbanceOf(std::string_view codeOrLabel);

std::string_view BleedingCode(Bleeding value);
std::string_view BleedingLabel(Bleeding value);
std::optional<Bleeding> BleedingOf(std::string_view codeOrLabel);

std::string_view MucusCode(Mucus value);
std::string_view MucusLabel(Mucus value);
std::optional<Mucus> MucusOf(std::string_view codeOrLabel);

std::string_view IntercourseCode(Intercourse value);
std::string_view IntercourseLabel(Intercourse value);
std::optional<Intercourse> IntercourseOf(std::string_view codeOrLabel);

std::string_view OvulationTestCode(OvulationTest value);
std::string_view OvulationTestLabel(OvulationTest value);
std::optional<OvulationTest> OvulationTestOf(std::string_view codeOrLabel);

// "HH:MM" <-> minutes after midnight; hours 0..23 (one or two digits), minutes 00..59.
std::optional<int32_t> ParseClockTime(std::string_view text);
std::string ClockTimeText(int32_t minutes);

// A temperature as she types it: "3642", "36.42" or "36,42" (also "36.4",
// "364", "36", full-width digits and separators, blanks around). Nothing for
// text that is not such a number; the range is not checked here.
std::optional<int32_t> ParseTemperature(std::string_view utf8);
// "36.42".
std::string TemperatureText(int32_t hundredths);
bool InTemperatureRange(int32_t hundredths);

// A typed temperature taken whole, or the message (UTF-8) that names the value
// and says what is accepted.
struct TemperatureEntry {
    std::optional<int32_t> Hundredths;
    std::string Problem;
};
TemperatureEntry ReadTemperatureEntry(std::string_view utf8);

}  // namespace pimvesk
