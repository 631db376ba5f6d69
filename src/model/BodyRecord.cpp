/*
 * Maps each sign's enum value to a short code and a Japanese label through small constant tables,
 * and reads what she types as clock minutes or as temperatures in hundredths. A typed temperature
 * goes through Narrowed, which turns full-width digits, separators and the ideographic space into
 * ASCII, and then through Trimmed before ParseTemperature splits it. ReadTemperatureEntry combines
 * parsing, the range check and Quoted, and gives either a value or a message. TemperatureText and
 * ClockTimeText write values in forms that the parsers read back.
 */
#include "model/BodyRecord.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/Error.h"

namespace pimvesk {

namespace {

// One row of a sign's table: the enum value, its short code and the label she sees.
template <typename Enum>
struct Word {
    Enum value;
    std::string_view code;
    std::string_view label;
};

constexpr std::array<Word<Disturbance>, 6> kDisturbances{{
    {Disturbance::kNone, "none", "なし"},
    {Disturbance::kFever, "fever", "発熱"},
    {Disturbance::kShortSleep, "sleep", "寝不足"},
    {Disturbance::kAlcohol, "alcohol", "飲酒"},
    {Disturbance::kTimeShift, "time", "測定時刻のずれ"},
    {Disturbance::kOther, "other", "その他"},
}};

constexpr std::array<Word<Bleeding>, 5> kBleedings{{
    {Bleeding::kNone, "none", "なし"},
    {Bleeding::kLight, "light", "少量"},
    {Bleeding::kNormal, "normal", "普通"},
    {Bleeding::kHeavy, "heavy", "多い"},
    {Bleeding::kIrregular, "irregular", "不正出血"},
}};

constexpr std::array<Word<Mucus>, 4> kMucus{{
    {Mucus::kNone, "none", "なし"},
    {Mucus::kLittle, "little", "少ない"},
    {Mucus::kMuch, "much", "多い"},
    {Mucus::kStretchy, "stretchy", "のびる"},
}};

constexpr std::array<Word<Intercourse>, 2> kIntercourse{{
    {Intercourse::kNo, "no", "なし"},
    {Intercourse::kYes, "yes", "あり"},
}};

constexpr std::array<Word<OvulationTest>, 3> kOvulationTests{{
    {OvulationTest::kNotTaken, "none", "なし"},
    {OvulationTest::kNegative, "negative", "陰性"},
    {OvulationTest::kPositive, "positive", "陽性"},
}};

// A value that is not in the table falls back to the first row. In every table here, that row is
// the none, no or not-taken value.
template <typename Enum, size_t N>
const Word<Enum>& WordOf(const std::array<Word<Enum>, N>& words, Enum value) {
    for (const Word<Enum>& word : words) {
        if (word.value == value) {
            return word;
        }
    }
    return words.front();
}

// Each row's code and label are compared byte for byte, in table order. Any other text, including
// a different case or surrounding blanks, gives nothing.
template <typename Enum, size_t N>
std::optional<Enum> ValueOf(const std::array<Word<Enum>, N>& words, std::string_view text) {
    for (const Word<Enum>& word : words) {
        if (word.code == text || word.label == text) {
            return word.value;
        }
    }
    return std::nullopt;
}

// Full-width digits, separators and blanks as she may type them with an
// input method on, in their ASCII form; other bytes as they are.
std::string Narrowed(std::string_view utf8) {
    std::string narrow;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const std::string_view rest = utf8.substr(i);
        if (rest.size() >= 3 && rest[0] == '\xEF' && rest[1] == '\xBC') {
            const auto third = static_cast<unsigned char>(rest[2]);
            // The third byte's distance from 0x90 gives the digit. The i += 2 here, together with
            // the loop's ++i, steps past all three bytes of the character.
            if (third >= 0x90 && third <= 0x99) {
                narrow += static_cast<char>('0' + (third - 0x90));
                i += 2;
                continue;
            }
            if (third == 0x8E || third == 0x8C) {  // ． ，
                narrow += third == 0x8E ? '.' : ',';
                i += 2;
                continue;
            }
        }
        if (rest.substr(0, 3) == "\xE3\x80\x80") {  // ideographic space
            narrow += ' ';
            i += 2;
            continue;
        }
        // Every other byte is copied unchanged, including the remaining bytes of any other
        // multi-byte character.
        narrow += utf8[i];
    }
    return narrow;
}

// Only spaces and tabs are trimmed, so callers narrow first to turn an ideographic space into one.
// Text that is all blanks gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Empty text does not count as digits, so ParseClockTime refuses ":30" and "7:".
bool AllDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// There is no overflow check here; the callers shown pass at most four digits.
int32_t DigitsValue(std::string_view digits) {
    int32_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// What she typed, as a message quotes it: never cut inside a character.
std::string Quoted(std::string_view utf8) {
    constexpr size_t kShown = 24;
    size_t cut = std::min(utf8.size(), kShown);
    // The cut steps back while it would land on a UTF-8 continuation byte (10xxxxxx), so the quote
    // ends on a whole character. The ellipsis shows that text was cut.
    while (cut < utf8.size() && cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return "「" + ShownInMessage(utf8.substr(0, cut)) + (cut < utf8.size() ? "…" : "") + "」";
}

}  // namespace

std::string_view DisturbanceCode(Disturbance value) {
    return WordOf(kDisturbances, value).code;
}
std::string_view DisturbanceLabel(Disturbance value) {
    return WordOf(kDisturbances, value).label;
}
std::optional<Disturbance> DisturbanceOf(std::string_view codeOrLabel) {
    return ValueOf(kDisturbances, codeOrLabel);
}

std::string_view BleedingCode(Bleeding value) {
    return WordOf(kBleedings, value).code;
}
std::string_view BleedingLabel(Bleeding value) {
    return WordOf(kBleedings, value).label;
}
std::optional<Bleeding> BleedingOf(std::string_view codeOrLabel) {
    return ValueOf(kBleedings, codeOrLabel);
}

std::string_view MucusCode(Mucus value) {
    return WordOf(kMucus, value).code;
}
std::string_view MucusLabel(Mucus value) {
    return WordOf(kMucus, value).label;
}
std::optional<Mucus> MucusOf(std::string_view codeOrLabel) {
    return ValueOf(kMucus, codeOrLabel);
}

std::string_view IntercourseCode(Intercourse value) {
    return WordOf(kIntercourse, value).code;
}
std::string_view IntercourseLabel(Intercourse value) {
    return WordOf(kIntercourse, value).label;
}
std::optional<Intercourse> IntercourseOf(std::string_view codeOrLabel) {
    return ValueOf(kIntercourse, codeOrLabel);
}

std::string_view OvulationTestCode(OvulationTest value) {
    return WordOf(kOvulationTests, value).code;
}
std::string_view OvulationTestLabel(OvulationTest value) {
    return WordOf(kOvulationTests, value).label;
}
std::optional<OvulationTest> OvulationTestOf(std::string_view codeOrLabel) {
    return ValueOf(kOvulationTests, codeOrLabel);
}

// "7:05" gives 425. The minute part must have exactly two digits, so "7:5" is refused, and "24:00"
// fails the range check.
std::optional<int32_t> ParseClockTime(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view hours = text.substr(0, colon);
    const std::string_view minutes = text.substr(colon + 1);
    if (!AllDigits(hours) || hours.size() > 2 || !AllDigits(minutes) || minutes.size() != 2) {
        return std::nullopt;
    }
    const int32_t h = DigitsValue(hours);
    const int32_t m = DigitsValue(minutes);
    if (h > 23 || m > 59) {
        return std::nullopt;
    }
    return h * 60 + m;
}

// The inverse of ParseClockTime: 425 gives "07:05" and 1439 gives "23:59".
std::string ClockTimeText(int32_t minutes) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", (minutes / 60) % 100, minutes % 60);
    return text;
}

std::optional<int32_t> ParseTemperature(std::string_view utf8) {
    // Trace of "３６．４２ ℃": narrowing gives "36.42 ℃", the sign and blanks are dropped, and then
    // whole 36 and fraction 42 give 3642.
    const std::string narrow = Narrowed(utf8);
    std::string_view text = Trimmed(narrow);
    if (text.size() >= 3 && text.substr(text.size() - 3) == "\xE2\x84\x83") {  // ℃
        text = Trimmed(text.substr(0, text.size() - 3));
    }
    // Only the first separator splits the text, so "36.4.2" leaves a fraction that is not all
    // digits and is refused.
    const size_t separator = text.find_first_of(".,");
    if (separator == std::string_view::npos) {
        // Digits alone: the thermometer's figures without the point.
        if (!AllDigits(text) || text.size() < 2 || text.size() > 4) {
            return std::nullopt;
        }
        const int32_t value = DigitsValue(text);
        // Two digits are whole degrees, three digits carry one decimal, and four carry two: "36"
        // gives 3600, "364" gives 3640 and "3642" gives 3642.
        return text.size() == 2 ? value * 100 : text.size() == 3 ? value * 10 : value;
    }
    const std::string_view whole = text.substr(0, separator);
    const std::string_view fraction = text.substr(separator + 1);
    // An empty side, as in "36." or ".5", is refused because AllDigits rejects empty text.
    if (!AllDigits(whole) || whole.size() > 2 || !AllDigits(fraction) || fraction.size() > 2) {
        return std::nullopt;
    }
    // A single fractional digit counts as tenths: "36.4" gives 40 hundredths, so 3640.
    const int32_t hundredths = DigitsValue(fraction) * (fraction.size() == 1 ? 10 : 1);
    return DigitsValue(whole) * 100 + hundredths;
}

std::string TemperatureText(int32_t hundredths) {
    char text[24];
    // The value is widened to 64 bits so that the magnitude of any int32 fits. For example, -5
    // gives "-0.05" and 3640 gives "36.40".
    const int64_t value = hundredths;
    const int64_t magnitude = value < 0 ? -value : value;
    std::snprintf(text, sizeof text, "%s%lld.%02lld", value < 0 ? "-" : "",
                  static_cast<long long>(magnitude / 100), static_cast<long long>(magnitude % 100));
    return text;
}

bool InTemperatureRange(int32_t hundredths) {
    // Both bounds count as in range, so 34.00 and 42.00 are accepted.
    return hundredths >= kMinTemperature && hundredths <= kMaxTemperature;
}

TemperatureEntry ReadTemperatureEntry(std::string_view utf8) {
    TemperatureEntry entry;
    // The check runs after narrowing, so text made only of ideographic spaces counts as empty and
    // gets the asking message rather than the unreadable one.
    if (Trimmed(Narrowed(utf8)).empty()) {
        entry.Problem = "体温を入れてください（36.42、36,42、3642 のように）";
        return entry;
    }
    const auto value = ParseTemperature(utf8);
    if (!value) {
        entry.Problem =
            Quoted(utf8) + "は体温として読めません（36.42、36,42、3642 のように入れてください）";
        return entry;
    }
    if (!InTemperatureRange(*value)) {
        const std::string read = TemperatureText(*value);
        // The value as read is added in parentheses only when it differs from what she typed.
        // Typed "4300" is shown together with 43.00, while typed "43.00" is quoted alone.
        const std::string shown =
            read == Trimmed(Narrowed(utf8)) ? Quoted(utf8) : Quoted(utf8) + "（" + read + " ℃）";
        entry.Problem = "体温" + shown + "は " + TemperatureText(kMinTemperature) + "〜" +
                        TemperatureText(kMaxTemperature) + " ℃ の範囲にないため記録できません";
        return entry;
    }
    entry.Hundredths = value;
    return entry;
}

}  // namespace pimvesk
