// RFC 4180 reading and writing, and the date texts of the formats.
#include <gtest/gtest.h>

#include "exchange/Csv.h"
#include "exchange/Dates.h"
#include "platform/DateTime.h"
#include "platform/Error.h"

namespace pimvesk {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Keeps only the fields of each row, dropping the line numbers so the rows can be compared against
// plain tables.
Rows FieldsOf(const std::vector<CsvRow>& rows) {
    Rows fields;
    for (const CsvRow& row : rows) {
        fields.push_back(row.Fields);
    }
    return fields;
}

TEST(Csv, ReadsQuotedFieldsBreaksAndTheBom) {
    struct Case {
        const char* name;
        std::string text;
        Rows rows;
    };
    // The cases show that a UTF-8 byte-order mark is skipped, that blank lines yield no record,
    // and that a lone CR ends a record just as CRLF and LF do.
    const Case cases[] = {
        {"plain CRLF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        {"LF and no final break", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"BOM read past",
         "\xEF\xBB\xBF"
         "a,b\r\n",
         {{"a", "b"}}},
        {"quoted comma and doubled quote",
         "\"x,y\",\"say \"\"hi\"\"\"\r\n",
         {{"x,y", "say \"hi\""}}},
        {"line break inside quotes", "\"one\r\ntwo\",3\r\n", {{"one\r\ntwo", "3"}}},
        {"empty fields", ",,\r\n", {{"", "", ""}}},
        {"blank lines are no records", "a\r\n\r\nb\r\n", {{"a"}, {"b"}}},
        {"CR alone ends a record", "a\rb\r", {{"a"}, {"b"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldsOf(ParseCsv(c.text)), c.rows) << c.name;
    }
}

TEST(Csv, CountsLinesAcrossQuotedBreaks) {
    const auto rows = ParseCsv("h\r\n\"a\nb\nc\"\r\nnext\r\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].Line, 2u);
    EXPECT_EQ(rows[2].Line, 5u);
}

TEST(Csv, RefusesBrokenQuotingWithItsLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The three faults are an unclosed quote, text after a closing quote, and a quote inside an
    // unquoted field. Each message must name the line where the faulty record starts.
    const Case cases[] = {
        {"a,b\r\n1,\"open\r\n", "2 行目: 引用符が閉じられていません"},
        {"a\r\n\"x\"y\r\n", "2 行目: 閉じた引用符の後に文字があります"},
        {"a\r\nx\"y\r\n", "2 行目: 引用符の位置が正しくありません"},
    };
    for (const Case& c : cases) {
        try {
            ParseCsv(c.text);
            // Reached only when ParseCsv accepts the broken text without throwing.
            ADD_FAILURE() << c.text;
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(Csv, WritesWhatItReadsBack) {
    // These fields cover every case that needs quoting, along with spaces that must be kept and
    // multibyte text.
    const std::vector<std::string> fields = {
        "plain", "with,comma", "with \"quote\"", "two\r\nlines", " padded ", "", "頭痛"};
    const std::string line = CsvLine(fields);
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
    EXPECT_EQ(CsvField("plain"), "plain");
    // A field that holds a quote is itself quoted, and its inner quote is doubled.
    EXPECT_EQ(CsvField("a\"b"), "\"a\"\"b\"");
    const auto rows = ParseCsv(line);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Fields, fields);
}

TEST(Dates, ParsesTheFormatsTexts) {
    struct Case {
        const char* text;
        // Each case names its parser through a function pointer, so one table covers all three
        // formats.
        ParsedDate (*parse)(std::string_view);
        DateCheck check;
        int year, month, day;
    };
    // A kNotADate result means the text has the wrong shape, while kNoSuchDay means it has the
    // right shape but names no calendar day, as with February 29 in 2023 or year zero. The ISO
    // form requires zero padding, the loose form accepts slashes or dashes with one- or two-digit
    // parts, and the compact form needs exactly eight digits.
    const Case cases[] = {
        {"2023-01-05", ParseIsoDate, DateCheck::kDay, 2023, 1, 5},
        {"2024-02-29", ParseIsoDate, DateCheck::kDay, 2024, 2, 29},
        {"2023-02-29", ParseIsoDate, DateCheck::kNoSuchDay, 0, 0, 0},
        {"2023-13-01", ParseIsoDate, DateCheck::kNoSuchDay, 0, 0, 0},
        {"2023-1-5", ParseIsoDate, DateCheck::kNotADate, 0, 0, 0},
        {"0000-01-01", ParseIsoDate, DateCheck::kNoSuchDay, 0, 0, 0},
        {"hello", ParseIsoDate, DateCheck::kNotADate, 0, 0, 0},
        {"2023/3/4", ParseLooseDate, DateCheck::kDay, 2023, 3, 4},
        {"2023/03/04", ParseLooseDate, DateCheck::kDay, 2023, 3, 4},
        {"2023-03-04", ParseLooseDate, DateCheck::kDay, 2023, 3, 4},
        {"2023/2/30", ParseLooseDate, DateCheck::kNoSuchDay, 0, 0, 0},
        {"2023/03/04/05", ParseLooseDate, DateCheck::kNotADate, 0, 0, 0},
        {"20230105", ParseCompactDate, DateCheck::kDay, 2023, 1, 5},
        {"20230132", ParseCompactDate, DateCheck::kNoSuchDay, 0, 0, 0},
        {"2023015", ParseCompactDate, DateCheck::kNotADate, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const ParsedDate parsed = c.parse(c.text);
        EXPECT_EQ(parsed.Check, c.check) << c.text;
        if (c.check == DateCheck::kDay) {
            // A parsed day is compared as a serial day number built from the expected year, month
            // and day.
            EXPECT_EQ(parsed.Day, SerialFromCivil(c.year, static_cast<unsigned>(c.month),
                                                  static_cast<unsigned>(c.day)))
                << c.text;
        }
    }
    // Serial 36022 falls on 1998-08-15. The ISO form joins the parts with dashes and the short
    // form with slashes.
    EXPECT_EQ(IsoDate(36022), "1998-08-15");
    EXPECT_EQ(ShortDate(36022), "1998/08/15");
}

}  // namespace
}  // namespace pimvesk
