// The three exports on small holdings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "exchange/Writers.h"
#include "platform/Error.h"
#include "support/TestFiles.h"

namespace pimvesk {
namespace {

using test::J;

Holdings Sample() {
    Holdings holdings;
    // Starts from the default settings, whose period colour and average of 28 days the backup test
    // checks.
    SettingsRecord settings = DefaultSettingsRecord();
    settings.CategoryNames[1] = J("通院");
    settings.Extra = {{"marks", "1"}};
    holdings.Settings = settings;
    holdings.Starts = {35994, 36022, 36050};  // 1998-07-18, 08-15, 09-12
    // Stored categories are 0-based: 1 is written to the CSV as 2 with the name set above, 0 as 1
    // with the default name メモ1, and the out-of-range 6 as 7 with no name.
    holdings.Memos = {{36022, 1, J("婦人科, 10:30")},
                      {36030, 0, J("頭痛 \"ひどい\"")},
                      {36031, 6, "hand-edited"}};
    holdings.Body[36022].Bleed = Bleeding::kHeavy;
    BodyDay& full = holdings.Body[36023];
    // 6 × 60 + 5 = 365 minutes after midnight, written as "06:05".
    full.Temperature = TemperatureReading{3642, Disturbance::kFever, 6 * 60 + 5};
    full.Discharge = Mucus::kStretchy;
    full.Sex = Intercourse::kNo;
    full.LhTest = OvulationTest::kPositive;
    full.Medicine = true;
    full.Clinic = true;
    holdings.Body[36040].Temperature = TemperatureReading{3605, Disturbance::kNone, {}};
    return holdings;
}

TEST(SpreadsheetCsv, OneRowPerDayWithAStartAMemoOrHerBodyInDateOrder) {
    LoadReport warnings;
    // warnings is passed in to collect problems; the test expects none even for category 6.
    const std::string csv = SpreadsheetCsv(Sample(), warnings);
    // The UTF-8 byte order mark, then CRLF lines in date order. A start, a memo and a bleed on
    // 08-15 share one row. cycle_length is 28 for both completed cycles and empty for the last
    // start. A field with a comma is quoted, and quotes inside it are doubled.
    const std::string expected =
        "\xEF\xBB\xBF"
        "date,period_start,cycle_length,category,category_name,memo,"
        "temperature,disturbed,time,bleeding,mucus,sex,lh,medicine,clinic\r\n"
        "1998-07-18,1,28,,,,,,,,,,,,\r\n"
        "1998-08-15,1,28,2,通院,\"婦人科, 10:30\",,,,heavy,,,,,\r\n"
        "1998-08-16,,,,,,36.42,fever,06:05,,stretchy,no,positive,1,1\r\n"
        "1998-08-23,,,1,メモ1,\"頭痛 \"\"ひどい\"\"\",,,,,,,,,\r\n"
        "1998-08-24,,,7,,hand-edited,,,,,,,,,\r\n"
        "1998-09-02,,,,,,36.05,,,,,,,,\r\n"
        "1998-09-12,1,,,,,,,,,,,,,\r\n";
    EXPECT_EQ(csv, expected);
    EXPECT_TRUE(warnings.Empty());
}

TEST(BackupJson, HoldsEverythingVersioned) {
    LoadReport warnings;
    Holdings holdings = Sample();
    // A memo whose bytes do not decode; the fourth memo, so document["memos"][3].
    holdings.Memos.push_back({36032, 0, "\x82"});  // a byte that does not decode
    const auto document =
        nlohmann::json::parse(BackupJson(holdings, "2024-05-01T00:00:00Z", warnings));
    EXPECT_EQ(document["format"], "pimvesk-backup");
    EXPECT_EQ(document["version"], 2);
    EXPECT_EQ(document["exported"], "2024-05-01T00:00:00Z");
    EXPECT_EQ(document["settings"]["averageDays"], 28);
    EXPECT_EQ(document["settings"]["colors"]["period"], 0xA2907B);
    EXPECT_EQ(document["settings"]["categories"][1]["name"], "通院");
    EXPECT_EQ(document["settings"]["extra"]["marks"], "1");
    EXPECT_EQ(document["starts"], nlohmann::json({"1998-07-18", "1998-08-15", "1998-09-12"}));
    EXPECT_EQ(document["memos"][0]["date"], "1998-08-15");
    EXPECT_EQ(document["memos"][0]["category"], 1);
    EXPECT_EQ(document["memos"][0]["text"], "婦人科, 10:30");
    EXPECT_FALSE(document["memos"][0].contains("cp932"));
    // Undecodable text is written as hex under "cp932" instead of as text.
    EXPECT_EQ(document["memos"][3]["cp932"], "82");
    // Only what she recorded of each day; the temperature as a number.
    EXPECT_EQ(document["body"], nlohmann::json::parse(R"([
        {"date": "1998-08-15", "bleeding": "heavy"},
        {"date": "1998-08-16", "temperature": 36.42, "disturbed": "fever", "time": "06:05",
         "mucus": "stretchy", "sex": "no", "lh": "positive", "medicine": true, "clinic": true},
        {"date": "1998-09-02", "temperature": 36.05}
    ])"));
    // The number must be written as 36.42 directly, not as a string or a long binary expansion,
    // which the parsed comparison above would not catch.
    const std::string text = BackupJson(holdings, "x", warnings);
    EXPECT_NE(text.find("\"temperature\": 36.42,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"temperature\": 36.05"), std::string::npos) << text;

    // With no settings the document still holds the key, set to null.
    holdings.Settings.reset();
    const auto bare = nlohmann::json::parse(BackupJson(holdings, "x", warnings));
    EXPECT_TRUE(bare["settings"].is_null());
}

// 40 three-byte characters after "SUMMARY:" make 128 bytes, well over the 75 a line may hold, so
// the line has to fold.
TEST(CalendarIcs, FoldsLongLinesBetweenCharacters) {
    std::string japanese = "SUMMARY:";
    for (int i = 0; i < 40; ++i) {
        japanese += "生";
    }
    const std::string folded = FoldIcsLine(japanese);
    size_t start = 0;
    while (start < folded.size()) {
        const size_t end = folded.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 75u);
        // Every physical line is whole UTF-8: no character is cut.
        const auto first = static_cast<unsigned char>(folded[start == 0 ? 0 : start + 1]);
        EXPECT_NE(first & 0xC0, 0x80);
        start = end + 2;
    }
    std::string unfolded = folded;
    // Unfolding removes each CRLF and space; what remains must be the input plus one final CRLF.
    for (size_t at; (at = unfolded.find("\r\n ")) != std::string::npos;) {
        unfolded.erase(at, 3);
    }
    EXPECT_EQ(unfolded, japanese + "\r\n");
}

TEST(CalendarIcs, NothingToProjectIsAnError) {
    Holdings none;
    // Holdings with no settings, or an average of 0 days, give nothing to project and must throw.
    EXPECT_THROW(CalendarIcs(none, "20240501T000000Z"), Error);
    Holdings zero = Sample();
    zero.Settings->AverageDays = 0;
    EXPECT_THROW(CalendarIcs(zero, "20240501T000000Z"), Error);
}

}  // namespace
}  // namespace pimvesk
