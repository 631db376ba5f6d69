// Each format's reader on a small fixture written from its public
// description, recognised by content whatever the file is called.
#include <gtest/gtest.h>

#include "HomeFixture.h"
#include "exchange/Dates.h"
#include "exchange/Sources.h"
#include "platform/Error.h"

namespace pimvesk {
namespace {

using test::J;
using test::WriteBytes;

// Turns an ISO date into the day number that ReadSource reports, so each expectation can be
// written as a readable date rather than a serial.
int32_t D(const char* iso) {
    return ParseIsoDate(iso).Day;
}

// Keeps only the day of each start, in the order ReadSource gives them, so a comparison checks
// both which starts were found and their order.
std::vector<int32_t> StartsOf(const Incoming& incoming) {
    std::vector<int32_t> days;
    for (const IncomingStart& start : incoming.Starts) {
        days.push_back(start.Day);
    }
    return days;
}

// A flattened view of one IncomingMemo; the defaulted == compares day, category and text together,
// so one EXPECT_EQ can cover a whole memo list.
struct MemoSeen {
    int32_t day;
    int32_t category;
    std::string text;
    bool operator==(const MemoSeen&) const = default;
};

std::vector<MemoSeen> MemosOf(const Incoming& incoming) {
    std::vector<MemoSeen> memos;
    for (const IncomingMemo& memo : incoming.Memos) {
        // Text still held as undecoded bytes gets a "cp932:" prefix, so a test tells it apart from
        // decoded text with the same bytes; the Windows folder case expects "cp932:" + J("病院").
        memos.push_back({memo.Day, memo.Category, memo.IsCp932 ? "cp932:" + memo.Text : memo.Text});
    }
    return memos;
}

// One input per format: the bytes written to disk, the Format label ReadSource must report, and
// the starts and memos it must find.
struct FormatCase {
    const char* name;
    const char* fileName;  // deliberately not telling the format
    std::string bytes;
    const char* format;
    std::vector<int32_t> starts;
    std::vector<MemoSeen> memos;
};

TEST(Sources, EachFormatsFixture) {
    // Starts are expected only on the isCycleStart rows, in either "true" or "TRUE"; the quoted
    // notes, one holding a comma and one a newline, each come back whole as a category-0 memo; the
    // mood.happy row adds no memo.
    const std::string dripCsv =
        "date,temperature.value,isCycleStart,bleeding.value,note.value,mood.happy\n"
        "2023-03-01,,true,2,\"cramps, heavy\",\n"
        "2023-03-02,,false,2,,true\n"
        "2023-03-29,36.5,TRUE,1,\"line one\nline two\",\n";
    // Only 03-01 and 03-29 are expected as starts: the light day 03-02 and the 03-30 day continue
    // a run, spotting on 03-04 starts none, the pain entry adds nothing, and the time suffix on
    // 03-29 still reads as that date.
    const std::string clue = R"([
        {"date": "2023-03-01", "type": "period", "value": {"option": "medium"}},
        {"date": "2023-03-02", "type": "period", "value": {"option": "light"}},
        {"date": "2023-03-02", "type": "pain", "value": [{"option": "headache"}]},
        {"date": "2023-03-04", "type": "spotting", "value": {}},
        {"date": "2023-03-29T00:00:00Z", "type": "period", "value": {"option": "heavy"}},
        {"date": "2023-03-30", "type": "period", "value": {"option": "light"}}
    ])";
    // Each period_start_date becomes a start, even with a null end date; the entry with only
    // cycle_length and the user block add nothing.
    const std::string flo = R"({
        "operationalData": {
            "cycles": [
                {"period_start_date": "2022-12-13 00:00:00.0", "period_end_date": "2022-12-17 00:00:00.0"},
                {"period_start_date": "2023-01-10 00:00:00.0", "period_end_date": null},
                {"cycle_length": 28}
            ]
        },
        "user": {"name": "x"}
    })";
    // The backup is an array of objects holding "data" and "notes". The expectations take starts
    // from eventtype 1, given as a number or as the string "1". A note becomes a memo, and one
    // with empty content gives none.
    const std::string periodical = R"([
        {"data": [
            {"eventtype": 1, "eventdate": "20230105", "intensity": 2},
            {"eventtype": 2, "eventdate": "20230106", "intensity": 1},
            {"eventtype": "1", "eventdate": "20230202"}
        ]},
        {"notes": [
            {"eventdate": "20230106", "content": "腹痛"},
            {"eventdate": "20230107", "content": ""}
        ]}
    ])";
    // In our CSV, memo categories are 1-based: category 2 comes back as 1, and the row with no
    // category as 0. The date list skips its blank line, trims spaces, accepts slashes and
    // unpadded months, and needs no final newline.
    const FormatCase cases[] = {
        {"our CSV",
         "a.txt",
         "\xEF\xBB\xBF"
         "date,period_start,cycle_length,category,category_name,memo\r\n"
         "1998-07-18,1,28,,,\r\n"
         "1998-08-15,1,,2,通院,\"婦人科, 10:30\"\r\n"
         "1998-08-23,,,,,種類なし\r\n",
         "PimVesk の CSV",
         {D("1998-07-18"), D("1998-08-15")},
         {{D("1998-08-15"), 1, "婦人科, 10:30"}, {D("1998-08-23"), 0, "種類なし"}}},
        {"date list",
         "starts",
         "2023-01-05\r\n\r\n 2023/02/03 \n2023/3/4",
         "日付の一覧",
         {D("2023-01-05"), D("2023-02-03"), D("2023-03-04")},
         {}},
        {"drip CSV",
         "export",
         dripCsv,
         "drip の CSV",
         {D("2023-03-01"), D("2023-03-29")},
         {{D("2023-03-01"), 0, "cramps, heavy"}, {D("2023-03-29"), 0, "line one\nline two"}}},
        {"Clue measurements.json",
         "m",
         clue,
         "Clue のデータ（measurements.json）",
         {D("2023-03-01"), D("2023-03-29")},
         {}},
        {"Flo JSON", "flo.txt", flo, "Flo のデータ", {D("2022-12-13"), D("2023-01-10")}, {}},
        {"Periodical gzipped backup",
         "backup.dat",
         test::Gzip(periodical),
         "Periodical のバックアップ",
         {D("2023-01-05"), D("2023-02-02")},
         {{D("2023-01-06"), 0, "腹痛"}}},
    };
    // Each case gets its own TempDir so no file from one case is seen by the next; the misleading
    // names make detection rest on content alone.
    for (const FormatCase& c : cases) {
        test::TempDir dir;
        WriteBytes(dir.File(c.fileName), c.bytes);
        const Incoming incoming = ReadSource(dir.File(c.fileName));
        EXPECT_EQ(incoming.Format, c.format) << c.name;
        EXPECT_EQ(StartsOf(incoming), c.starts) << c.name;
        EXPECT_EQ(MemosOf(incoming), c.memos) << c.name;
        // None of these formats carries settings; only the Windows folder case at the end expects
        // them.
        EXPECT_FALSE(incoming.Settings) << c.name;
    }
}

// Pairs a day with its whole BodyDay; the defaulted == compares every recorded field, so a stray
// extra field fails the case.
struct BodySeen {
    int32_t day;
    BodyDay record;
    bool operator==(const BodySeen&) const = default;
};

std::vector<BodySeen> BodyOf(const Incoming& incoming) {
    std::vector<BodySeen> body;
    for (const IncomingBody& entry : incoming.Body) {
        body.push_back({entry.Day, entry.Record});
    }
    return body;
}

// Builds a day holding only a temperature, in hundredths of a degree (3655 is 36.55), with an
// optional time in minutes after midnight (390 is 06:30).
BodyDay Reading(int32_t hundredths, Disturbance disturbed = Disturbance::kNone,
                std::optional<int32_t> minutes = std::nullopt) {
    BodyDay day;
    day.Temperature = TemperatureReading{hundredths, disturbed, minutes};
    return day;
}

template <typename Change>
BodyDay With(BodyDay day, Change change) {
    change(day);
    return day;
}

// skipped is the number of Skipped messages the read must report; values that cannot be read are
// left out one by one rather than failing the whole file.
struct BodyCase {
    const char* name;
    std::string bytes;
    const char* format;
    std::vector<BodySeen> body;
    size_t skipped;
};

// Temperatures and signs where each source has them.
TEST(Sources, TemperaturesAndSignsOfEachFormat) {
    // Expected: 36.45 gives 3645 and the string "36.7" gives 3670; 0 and null give no record and
    // no message; "warm" gives one Skipped message; eventcvx 0 adds no sign to 01-05.
    const std::string periodical = R"([
        {"data": [
            {"eventtype": 1, "eventdate": "20230105", "eventcvx": 0, "eventtemp": 36.45},
            {"eventtype": 2, "eventdate": "20230106", "eventtemp": 0},
            {"eventtype": 2, "eventdate": "20230107", "eventtemp": null},
            {"eventtype": 2, "eventdate": "20230108", "eventtemp": "36.7"},
            {"eventtype": 2, "eventdate": "20230109", "eventtemp": "warm"}
        ]}
    ])";
    // In the drip rows, temperature.exclude true gives kOther, and a "06:30" time gives 390.
    // Bleeding 2 gives kNormal, 3 gives kHeavy, and 0 with bleeding.exclude gives kIrregular.
    // Mucus.value 1 to 4 gives kNone, kLittle, kMuch and kStretchy. On 03-04 the bad time "7:5" is
    // skipped, yet the temperature is kept without minutes.
    const BodyCase cases[] = {
        {"drip CSV",
         // Columns as drip's export names them; the values as it writes them.
         "date,temperature.value,temperature.exclude,temperature.time,temperature.note,"
         "isCycleStart,bleeding.value,bleeding.exclude,mucus.feeling,mucus.texture,mucus.value,"
         "mucus.exclude,note.value,sex.solo,sex.partner,sex.condom,sex.pill\n"
         "2023-03-01,36.55,false,06:30,,true,2,false,,,,,,,,,\n"
         "2023-03-02,36.5,true,,\"bad night\",false,0,true,1,0,1,false,,,,,\n"
         "2023-03-03,,,,,false,3,false,2,2,4,false,,,true,,\n"
         "2023-03-04,36.49,,7:5,,false,,,,,2,,,true,,true,true\n"
         "2023-03-05,hot,,,,false,9,,,,3,,,,,,\n",
         "drip の CSV",
         {{D("2023-03-01"), With(Reading(3655, Disturbance::kNone, 390),
                                 [](BodyDay& d) { d.Bleed = Bleeding::kNormal; })},
          {D("2023-03-02"), With(Reading(3650, Disturbance::kOther),
                                 [](BodyDay& d) {
                                     d.Bleed = Bleeding::kIrregular;
                                     d.Discharge = Mucus::kNone;
                                 })},
          {D("2023-03-03"), With(BodyDay{},
                                 [](BodyDay& d) {
                                     d.Bleed = Bleeding::kHeavy;
                                     d.Discharge = Mucus::kStretchy;
                                     d.Sex = Intercourse::kYes;
                                 })},
          {D("2023-03-04"), With(Reading(3649),
                                 [](BodyDay& d) {
                                     d.Discharge = Mucus::kLittle;
                                     d.Sex = Intercourse::kYes;  // a condom: with a partner
                                 })},
          {D("2023-03-05"), With(BodyDay{}, [](BodyDay& d) { d.Discharge = Mucus::kMuch; })}},
         3},  // 7:5, hot, 9
        {"Periodical gzipped backup",
         test::Gzip(periodical),
         "Periodical のバックアップ",
         {{D("2023-01-05"), Reading(3645)}, {D("2023-01-08"), Reading(3670)}},
         1},
        {"a list of dates and temperatures",
         "2026-12-01,36.42\r\n2026-12-02,\r\n2026/12/03,3648\r\n",
         "体温の一覧",
         {{D("2026-12-01"), Reading(3642)}, {D("2026-12-03"), Reading(3648)}},
         0},
        {"the same under a Japanese header, with times and a decimal comma",
         "日付,体温\n2026/12/01 06:45,36.42\n\"2026/12/02\",\"36,50\"\n",
         "体温の一覧",
         {{D("2026-12-01"), Reading(3642, Disturbance::kNone, 405)},
          {D("2026-12-02"), Reading(3650)}},
         0},
        {"our CSV with its body columns",
         "date,period_start,cycle_length,category,category_name,memo,temperature,disturbed,time,"
         "bleeding,mucus,sex,lh,medicine,clinic\r\n"
         "2026-12-01,1,,,,,36.42,寝不足,06:05,多い,,yes,,1,\r\n"
         "2026-12-02,,,,,,,,,,stretchy,,positive,,1\r\n",
         "PimVesk の CSV",
         {{D("2026-12-01"), With(Reading(3642, Disturbance::kShortSleep, 365),
                                 [](BodyDay& d) {
                                     d.Bleed = Bleeding::kHeavy;
                                     d.Sex = Intercourse::kYes;
                                     d.Medicine = true;
                                 })},
          {D("2026-12-02"), With(BodyDay{},
                                 [](BodyDay& d) {
                                     d.Discharge = Mucus::kStretchy;
                                     d.LhTest = OvulationTest::kPositive;
                                     d.Clinic = true;
                                 })}},
         0},
    };
    for (const BodyCase& c : cases) {
        test::TempDir dir;
        WriteBytes(dir.File("in"), c.bytes);
        const Incoming incoming = ReadSource(dir.File("in"));
        EXPECT_EQ(incoming.Format, c.format) << c.name;
        EXPECT_EQ(BodyOf(incoming), c.body) << c.name;
        EXPECT_EQ(incoming.Skipped.size(), c.skipped) << c.name;
        for (const std::string& skipped : incoming.Skipped) {
            // Each skipped value must bring a message containing 読み込みません, so every value left out
            // is reported.
            EXPECT_NE(skipped.find("読み込みません"), std::string::npos) << skipped;
        }
    }
}

// Bleeding on 9/8, none on 9/9, bleeding 9/10 to 9/14: one period, as drip
// counts them; two days without (9/15, 9/16) part it from the next, on 9/17.
// Spotting alone (10/1) starts none, nor the day before the bleeding (10/5).
struct BleedingCase {
    const char* name;
    std::string bytes;
};

TEST(Sources, BleedingDaysAtMostOneDayApartAreOnePeriodAndSpottingStartsNone) {
    // Builds one measurement object as Clue writes it, so the day list below stays readable.
    const auto clueDay = [](const char* date, const char* type, const char* option) {
        return std::string(R"({"date": ")") + date + R"(", "type": ")" + type +
               R"(", "value": {"option": ")" + option + "\"}}";
    };
    std::string clue = "[";
    for (const char* date : {"2023-09-08", "2023-09-10", "2023-09-11", "2023-09-12", "2023-09-13",
                             "2023-09-14", "2023-09-17", "2023-10-06", "2023-10-07"}) {
        clue += clueDay(date, "period", "medium") + ",\n";
    }
    // The spotting type on 10-01 and a period day whose option is "spotting" on 10-05 must start
    // nothing, though 10-05 lies right before the bleeding of 10-06.
    clue += clueDay("2023-10-01", "spotting", "red") + ",\n" +
            clueDay("2023-10-05", "period", "spotting") + "]";

    // drip writes bleeding 0 on 10-01 and 10-05; the row for 10-20 has bleeding.exclude true and
    // must start no period, though it is three weeks after 10-06.
    std::string drip = "date,bleeding.value,bleeding.exclude,note.value\n";
    std::string dripWithStarts = "date,isCycleStart,bleeding.value,bleeding.exclude\n";
    for (const auto& [date, value] :
         std::vector<std::pair<std::string, std::string>>{{"2023-09-08", "2"},
                                                          {"2023-09-10", "3"},
                                                          {"2023-09-11", "2"},
                                                          {"2023-09-12", "1"},
                                                          {"2023-09-13", "1"},
                                                          {"2023-09-14", "1"},
                                                          {"2023-09-17", "2"},
                                                          {"2023-10-01", "0"},
                                                          {"2023-10-05", "0"},
                                                          {"2023-10-06", "2"},
                                                          {"2023-10-07", "1"},
                                                          {"2023-10-20", "3"}}) {
        // The trailing comma fills the empty note.value column; dripWithStarts has no such column
        // and so none.
        const bool excluded = date == "2023-10-20";  // she left it out of her cycles
        drip += date + "," + value + "," + (excluded ? "true" : "false") + ",\n";
        // drip's own marks, as an older export has them: spotting counts there.
        const bool start = date == "2023-09-08" || date == "2023-09-17" || date == "2023-10-01" ||
                           date == "2023-10-05";
        // The marks on 10-01 and 10-05 match no expected start, and 10-06, unmarked, must be one:
        // the expectation follows the bleeding days, not drip's marks.
        dripWithStarts += date + "," + (start ? "true" : "false") + "," + value + "," +
                          (excluded ? "true" : "false") + "\n";
    }

    // The eventtype 1 entry on 09-10 falls one day after 09-08 and must not split the period, and
    // the missing 09-13 leaves 09-12 and 09-14 one day apart, so they stay one period too.
    const std::string periodical = R"([{"data": [
        {"eventtype": 1, "eventdate": "20230908", "intensity": 2},
        {"eventtype": 1, "eventdate": "20230910", "intensity": 3},
        {"eventtype": 2, "eventdate": "20230911", "intensity": 2},
        {"eventtype": 2, "eventdate": "20230912", "intensity": 1},
        {"eventtype": 2, "eventdate": "20230914", "intensity": 1},
        {"eventtype": 1, "eventdate": "20230917", "intensity": 2},
        {"eventtype": 1, "eventdate": "20231006", "intensity": 2},
        {"eventtype": 2, "eventdate": "20231007", "intensity": 1}]}])";

    // Flo lists 09-08 and 09-10 as separate cycles; with a single day between them, they are
    // expected to merge into one period.
    const std::string flo = R"({"operationalData": {"cycles": [
        {"period_start_date": "2023-09-08 00:00:00.0", "period_end_date": "2023-09-08 00:00:00.0"},
        {"period_start_date": "2023-09-10 00:00:00.0", "period_end_date": "2023-09-14 00:00:00.0"},
        {"period_start_date": "2023-09-17 00:00:00.0", "period_end_date": null},
        {"period_start_date": "2023-10-06 00:00:00.0", "period_end_date": "2023-10-07 00:00:00.0"}
    ]}})";

    const BleedingCase cases[] = {
        {"Clue", clue},
        {"drip", drip},
        {"drip with its own start marks", dripWithStarts},
        {"Periodical", test::Gzip(periodical)},
        {"Flo", flo},
    };
    // The same three starts are expected from every source, whatever each format's own way of
    // marking bleeding.
    const std::vector<int32_t> expected = {D("2023-09-08"), D("2023-09-17"), D("2023-10-06")};
    for (const BleedingCase& c : cases) {
        test::TempDir dir;
        WriteBytes(dir.File("export"), c.bytes);
        EXPECT_EQ(StartsOf(ReadSource(dir.File("export"))), expected) << c.name;
    }
}

// A memo of a category that is not one of the five would be invisible on the
// calendar and to a screen reader: skipped, with the reason, the rest read.
TEST(Sources, CategoriesOutsideTheFiveAreSkippedWithTheirReason) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<MemoSeen> memos;
        std::vector<std::string> skipped;  // a piece of each reason, in order
    };
    // The backup's categories run from 0 to 4. The entries -1, 5 and 2147483647 are each skipped;
    // the message numbers the entries in memos from 1.
    const std::string backup =
        R"({"format": "pimvesk-backup", "version": 1, "settings": null, "starts": [],
            "memos": [{"date": "2023-03-01", "category": 0, "text": "一"},
                      {"date": "2023-03-02", "category": -1, "text": "負"},
                      {"date": "2023-03-03", "category": 4, "text": "五"},
                      {"date": "2023-03-04", "category": 5, "text": "六"},
                      {"date": "2023-03-05", "category": 2147483647, "text": "大"}]})";
    const Case cases[] = {
        {"our CSV",
         "date,period_start,cycle_length,category,category_name,memo\r\n"
         "2023-03-01,,,1,,一\r\n2023-03-02,,,0,,零\r\n2023-03-03,,,-7,,負\r\n"
         "2023-03-04,,,5,,五\r\n2023-03-05,,,6,,六\r\n",
         {{D("2023-03-01"), 0, "一"}, {D("2023-03-04"), 4, "五"}},
         {"3 行目: category は 1 から 5 の数です（「0」）",
          "4 行目: category は 1 から 5 の数です（「-7」）",
          "6 行目: category は 1 から 5 の数です（「6」）"}},
        {"our backup",
         backup,
         {{D("2023-03-01"), 0, "一"}, {D("2023-03-03"), 4, "五"}},
         {"memos 項目 2: category は 0 から 4 の数です（「-1」）",
          "memos 項目 4: category は 0 から 4 の数です（「5」）",
          "memos 項目 5: category は 0 から 4 の数です（「2147483647」）"}},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        WriteBytes(dir.File("in"), c.bytes);
        const Incoming incoming = ReadSource(dir.File("in"));
        EXPECT_EQ(MemosOf(incoming), c.memos) << c.name;
        // ASSERT rather than EXPECT: with a count that differs, the loop below would index past
        // the end of Skipped.
        ASSERT_EQ(incoming.Skipped.size(), c.skipped.size()) << c.name;
        for (size_t i = 0; i < c.skipped.size(); ++i) {
            EXPECT_NE(incoming.Skipped[i].find(c.skipped[i]), std::string::npos)
                << c.name << ": " << incoming.Skipped[i];
        }
    }
}

TEST(Sources, ABadTemperatureListOrColumnSaysWhere) {
    const std::pair<std::string, std::string> cases[] = {
        {"日付,体温\n2026-12-01,36.42\n2026-13-01,36.50\n", "3 行目"},
        {"2026-12-01,36.42\n2026-12-02,warm\n", "2 行目: 「warm」は体温として読めません"},
        {"2026-12-01,36.42\n2026-12-02,36.40,extra\n", "2 行目: 日付と体温の 2 つの列"},
        {"date,period_start,cycle_length,category,category_name,memo,temperature\r\n"
         "2026-12-01,,,,,,36.4.2\r\n",
         "2 行目: temperature の「36.4.2」は読めません"},
        {"date,period_start,cycle_length,category,category_name,memo,temperature,bleeding\r\n"
         "2026-12-01,,,,,,36.42,lots\r\n",
         "2 行目: bleeding の「lots」は読めません"},
    };
    for (const auto& [bytes, where] : cases) {
        test::TempDir dir;
        WriteBytes(dir.File("in.csv"), bytes);
        try {
            ReadSource(dir.File("in.csv"));
            // Reached only when ReadSource returned without throwing.
            ADD_FAILURE() << "read: " << bytes;
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find(where), std::string::npos) << error.what();
        }
    }
}

// gzip files may hold several members one after another (what `cat a.gz b.gz`
// makes): all of them are read, none dropped in silence.
TEST(Sources, EveryMemberOfAGzipFileIsRead) {
    test::TempDir dir;
    // Two gzip streams are simply joined in one file; both dates must come back, in the order of
    // the members.
    WriteBytes(dir.File("starts.gz"), test::Gzip("2023-01-05\n") + test::Gzip("2023-02-03\n"));
    EXPECT_EQ(StartsOf(ReadSource(dir.File("starts.gz"))),
              (std::vector<int32_t>{D("2023-01-05"), D("2023-02-03")}));
}

TEST(Sources, ASpreadsheetSavedAsShiftJisReadsToo) {
    test::TempDir dir;
    WriteBytes(dir.File("edited.csv"),
               J("date,period_start,cycle_length,category,category_name,memo\r\n"
                 "1998-08-15,1,,1,メモ1,頭痛\r\n"));
    const Incoming incoming = ReadSource(dir.File("edited.csv"));
    // The memo must come back as the plain literal, not flagged as undecoded bytes, and its file
    // category 1 as 0.
    EXPECT_EQ(MemosOf(incoming), (std::vector<MemoSeen>{{D("1998-08-15"), 0, "頭痛"}}));
}

TEST(Sources, TheWindowsProgramsFolder) {
    test::TempDir dir;
    // The source here is a folder, not a file: PIMVESK.INI holds the start in [date] and the
    // settings, and data/1998_8.pim holds one month's memos.
    WriteBytes(dir.File("win/PIMVESK.INI"),
               J("[option]\r\nsetaverage=0\r\naverageday=30\r\n[date]\r\n0=36022\r\ncount=1\r\n"
                 "[memo]\r\ncat1=日記\r\n"));
    WriteBytes(dir.File("win/data/1998_8.pim"), J("[036023]\r\ncategory=2\r\nmemo=病院\r\n"));
    const Incoming incoming = ReadSource(dir.File("win"));
    EXPECT_EQ(incoming.Format, "Windows 版のフォルダー");
    // 0=36022 under [date] is taken as the day number itself, with no date parsing.
    EXPECT_EQ(StartsOf(incoming), (std::vector<int32_t>{36022}));
    // The section name 036023 gives the day, and category 2 stays 2, unlike the CSV's 1-based
    // numbers; the text is kept as its raw bytes.
    EXPECT_EQ(MemosOf(incoming), (std::vector<MemoSeen>{{36023, 2, "cp932:" + J("病院")}}));
    ASSERT_TRUE(incoming.Settings);
    EXPECT_EQ(incoming.Settings->AverageDays, 30);
    // cat1 in the INI fills CategoryNames[0].
    EXPECT_EQ(incoming.Settings->CategoryNames[0], J("日記"));
}

}  // namespace
}  // namespace pimvesk
