// A temperature as she types it, the clock time, and the words each sign is
// stored and shown by.
#include "model/BodyRecord.h"

#include <gtest/gtest.h>

namespace pimvesk {
namespace {

// ParseTemperature returns hundredths of a degree. Without a separator, four digits are hundredths
// ("3642"), three are tenths ("364" → 3640) and two are whole degrees ("36" → 3600). One digit or
// five digits are refused.
TEST(BodyRecord, TypedTemperatures) {
    // Full-width digits, the full-width comma and point, surrounding spaces and a trailing ℃ are
    // accepted. Signs, hex, inner spaces and more than one separator are not.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"3642", 3642},
        {"36.42", 3642},
        {"36,42", 3642},
        {" 36.42 ", 3642},
        {"36.4", 3640},
        {"364", 3640},
        {"36", 3600},
        {"36.", std::nullopt},
        {"37.05", 3705},
        {"３６．４２", 3642},  // full width, as an input method types it
        {"３６，４２", 3642},
        {"\xE3\x80\x80"
         "3642",
         3642},  // an ideographic space before it
        {"36.42℃", 3642},
        {"4300", 4300},  // a number: the range is checked apart
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"36.425", std::nullopt},  // two decimals at most
        {"36.4.2", std::nullopt},
        {"36.4,2", std::nullopt},
        {"-36.42", std::nullopt},
        {"+3642", std::nullopt},
        {"36 42", std::nullopt},
        {"36642", std::nullopt},
        {"3", std::nullopt},
        {".42", std::nullopt},
        {"3642x", std::nullopt},
        {"0x3642", std::nullopt},
    };
    // The typed text is streamed so that a failure shows which case it was.
    for (const auto& [typed, expected] : cases) {
        EXPECT_EQ(ParseTemperature(typed), expected) << typed;
    }
}

// ReadTemperatureEntry adds the 34.00–42.00 range check to parsing. Both ends are inclusive (3400
// and 4200 pass), and a refusal echoes the typed text in 「」.
TEST(BodyRecord, TheEntryNamesARefusedValue) {
    struct Case {
        const char* typed;
        std::optional<int32_t> value;
        std::vector<std::string> words;  // in the message
    };
    // "4201" parses as 4201 hundredths, which is out of range. The message then also shows that
    // reading, 42.01 ℃. Text of only spaces gives a prompt to enter a value instead of
    // "unreadable".
    const Case cases[] = {
        {"36,42", 3642, {}},
        {"34.00", 3400, {}},
        {"42.00", 4200, {}},
        {"33.99", std::nullopt, {"「33.99」", "34.00〜42.00"}},
        {"4201", std::nullopt, {"「4201」（42.01 ℃）", "34.00〜42.00"}},
        {"364x", std::nullopt, {"「364x」", "読めません"}},
        {"  ", std::nullopt, {"体温を入れてください"}},
    };
    for (const Case& c : cases) {
        const TemperatureEntry entry = ReadTemperatureEntry(c.typed);
        EXPECT_EQ(entry.Hundredths, c.value) << c.typed;
        // Problem is empty exactly when a value was accepted, never both or neither.
        EXPECT_EQ(entry.Problem.empty(), c.value.has_value()) << c.typed;
        for (const std::string& word : c.words) {
            EXPECT_NE(entry.Problem.find(word), std::string::npos) << entry.Problem;
        }
    }
    // A long text is cut in the message, never inside a character.
    const TemperatureEntry longText = ReadTemperatureEntry("体温体温体温体温体温体温体温体温体温");
    // Only the kept prefix and the ellipsis are checked, which shows the cut falls on whole
    // characters.
    EXPECT_NE(longText.Problem.find("体温体温…"), std::string::npos) << longText.Problem;
}

// Always two decimals, with a zero-padded fraction: 3605 → "36.05".
TEST(BodyRecord, TemperatureText) {
    EXPECT_EQ(TemperatureText(3642), "36.42");
    EXPECT_EQ(TemperatureText(3605), "36.05");
    EXPECT_EQ(TemperatureText(4200), "42.00");
}

// ParseClockTime returns minutes after midnight: "07:05" → 7 × 60 + 5 = 425. The hour may have one
// digit, but the minutes need two. 24:00 and :60 are refused.
TEST(BodyRecord, ClockTimes) {
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"07:05", 425},          {"7:05", 425},           {"00:00", 0},
        {"23:59", 1439},         {"24:00", std::nullopt}, {"12:60", std::nullopt},
        {"12:5", std::nullopt},  {"1205", std::nullopt},  {"", std::nullopt},
        {"-1:00", std::nullopt},
    };
    for (const auto& [text, minutes] : cases) {
        EXPECT_EQ(ParseClockTime(text), minutes) << text;
    }
    EXPECT_EQ(ClockTimeText(425), "07:05");
}

// Each enum value must round-trip through its stored code. Disturbance must also round-trip
// through its label.
TEST(BodyRecord, EveryValueHasOneCodeAndOneLabel) {
    for (auto value : {Disturbance::kNone, Disturbance::kFever, Disturbance::kShortSleep,
                       Disturbance::kAlcohol, Disturbance::kTimeShift, Disturbance::kOther}) {
        EXPECT_EQ(DisturbanceOf(DisturbanceCode(value)), value);
        EXPECT_EQ(DisturbanceOf(DisturbanceLabel(value)), value);  // the command takes either
    }
    for (auto value : {Bleeding::kNone, Bleeding::kLight, Bleeding::kNormal, Bleeding::kHeavy,
                       Bleeding::kIrregular}) {
        EXPECT_EQ(BleedingOf(BleedingCode(value)), value);
    }
    for (auto value : {Mucus::kNone, Mucus::kLittle, Mucus::kMuch, Mucus::kStretchy}) {
        EXPECT_EQ(MucusOf(MucusCode(value)), value);
    }
    for (auto value : {Intercourse::kNo, Intercourse::kYes}) {
        EXPECT_EQ(IntercourseOf(IntercourseCode(value)), value);
    }
    for (auto value :
         {OvulationTest::kNotTaken, OvulationTest::kNegative, OvulationTest::kPositive}) {
        EXPECT_EQ(OvulationTestOf(OvulationTestCode(value)), value);
    }
    EXPECT_EQ(BleedingLabel(Bleeding::kIrregular), "不正出血");
    EXPECT_EQ(MucusLabel(Mucus::kStretchy), "のびる");
    // Bleeding also reads its label, but an English word or an empty text gives no value.
    EXPECT_EQ(BleedingOf("少量"), Bleeding::kLight);  // a spreadsheet may hold the label
    EXPECT_FALSE(BleedingOf("Light"));
    EXPECT_FALSE(DisturbanceOf(""));
}

}  // namespace
}  // namespace pimvesk
