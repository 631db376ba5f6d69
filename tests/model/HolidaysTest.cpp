/*
 * Checks the holiday lookup against a fixture list read from HOLIDAYS_FIXTURE, every day from 1955
 * through 2030. It then probes chosen dates where a rule begins or ends, serials and years outside
 * the calendar, and the per-month table. PublishedHolidays parses the fixture into a map keyed by
 * (year, month, day). OurNamesFor widens each listed name into the set of names HolidayName may
 * answer for it. The day-by-day test walks every serial, compares both overloads of HolidayName
 * with that map, and counts disagreements either way.
 */
#include "model/Holidays.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace pimvesk {
namespace {

using Day = std::tuple<int64_t, unsigned, unsigned>;

// The published list: day -> name as the list writes it.
std::map<Day, std::string> PublishedHolidays() {
    // An ordered map on the tuple key, so begin() and rbegin() give the earliest and latest listed
    // day, which the test pins.
    std::map<Day, std::string> days;
    // If the fixture cannot be opened, the first getline fails and an empty map comes back; the
    // size assertion in the test then reports the path.
    std::ifstream file(HOLIDAYS_FIXTURE);
    std::string line;
    while (std::getline(file, line)) {
        int year = 0;
        unsigned month = 0;
        unsigned day = 0;
        // %n stores how many characters were read through the comma and is not counted in sscanf's
        // return, so a full match returns 3.
        int consumed = 0;
        // A header or text line fails the first %d and returns 0, so it is skipped. For example,
        // "2019/5/1,X" gives 2019, 5, 1 and consumed 9, leaving "X" as the name.
        if (line.empty() || line[0] == '#' ||
            std::sscanf(line.c_str(), "%d/%u/%u,%n", &year, &month, &day, &consumed) != 3) {
            continue;  // the comments and the header
        }
        // A day listed twice keeps the later name. The name is the raw rest of the line after the
        // comma.
        days[{year, month, day}] = line.substr(static_cast<size_t>(consumed));
    }
    return days;
}

// The list writes 振替休日 and 国民の休日 alike as 休日, and names two days of
// 2019 by what they were treated as; every other name is ours exactly.
std::set<std::string> OurNamesFor(const std::string& published) {
    // Only these three published spellings are widened; any other name must match HolidayName's
    // answer byte for byte.
    if (published == "休日") {
        return {"振替休日", "国民の休日"};
    }
    if (published == "休日（祝日扱い）") {
        return {"天皇の即位の日", "即位礼正殿の儀"};
    }
    if (published == "体育の日（スポーツの日）") {
        return {"体育の日"};  // its name until 2020
    }
    return {published};
}

TEST(HolidayName, AgreesWithThePublishedListEveryDayFrom1955To2030) {
    const std::map<Day, std::string> published = PublishedHolidays();
    // These guards stop the test before the day loop if the fixture was not fully read; otherwise
    // every listed holiday would be reported one by one as missing.
    ASSERT_GT(published.size(), 1100u) << HOLIDAYS_FIXTURE;
    ASSERT_EQ(published.begin()->first, Day(1955, 1, 1));
    ASSERT_EQ(published.rbegin()->first, Day(2030, 11, 23));

    int holidays = 0;
    int mismatches = 0;
    // Both bounds are inclusive and run to the end of 2030, past the list's last entry, so the
    // December days must all come back with no name.
    for (TDateTime date = EncodeDate(1955, 1, 1); date <= EncodeDate(2030, 12, 31); date += 1) {
        // The serial is turned back into a civil date to build the same key the fixture map uses.
        const CivilDate civil = CivilFromSerial(WholeDay(date));
        const Day day{civil.year, civil.month, civil.day};
        const char* ours = HolidayName(date);
        const auto listed = published.find(day);
        const std::string text = DateToStr(date);
        // A day absent from the list must have no name; the message streams ours, which is reached
        // only when it is non-null.
        if (listed == published.end()) {
            EXPECT_EQ(ours, nullptr) << text << " is no holiday, not " << ours;
            mismatches += ours != nullptr;
            continue;
        }
        ++holidays;
        const std::set<std::string> accepted = OurNamesFor(listed->second);
        // A null answer counts as a disagreement, and a non-null one must be in the accepted set
        // exactly once.
        const bool agrees = ours != nullptr && accepted.count(ours) == 1;
        EXPECT_TRUE(agrees) << text << ": listed as " << listed->second << ", ours "
                            << (ours != nullptr ? ours : "none");
        mismatches += !agrees;
        // Both ways of asking give the same answer.
        EXPECT_EQ(HolidayName(civil.year, civil.month, civil.day), ours) << text;
    }
    // This equality shows every fixture entry was visited, so none lies outside the loop's range
    // or on a date the loop never produces.
    EXPECT_EQ(holidays, static_cast<int>(published.size()));
    EXPECT_EQ(mismatches, 0);
}

// Which kind of day off each of the list's plain 休日 is, by the rule of its
// time, and the days where a rule begins or ends.
TEST(HolidayName, TheRulesAtTheirEdges) {
    // `year` is int64_t so that the cases can reach year 10000 and beyond the calendar.
    struct Case {
        const char* what;
        int64_t year;
        unsigned month;
        unsigned day;
        const char* name;  // nullptr: none
    };
    const Case cases[] = {
        {"before the law took effect", 1948, 5, 3, nullptr},
        {"the law's first holiday", 1948, 9, 23, "秋分の日"},
        {"the first New Year under it", 1949, 1, 1, "元日"},
        {"a Sunday holiday before substitutes existed", 1973, 2, 12, nullptr},
        {"the first substitute", 1973, 4, 30, "振替休日"},
        {"a Sunday 5/3 before 2007: its Monday", 1987, 5, 4, "振替休日"},
        {"the first day between two holidays", 1988, 5, 4, "国民の休日"},
        {"a Sunday between two holidays before 2007", 1986, 5, 4, nullptr},
        {"こどもの日 on a Sunday before 2007: its Monday", 1991, 5, 6, "振替休日"},
        {"one-off: the crown prince's wedding", 1959, 4, 10, "結婚の儀"},
        {"one-off: the funeral", 1989, 2, 24, "大喪の礼"},
        {"one-off: the enthronement ceremony", 1990, 11, 12, "即位礼正殿の儀"},
        {"one-off: the crown prince's wedding", 1993, 6, 9, "結婚の儀"},
        {"成人の日 on the 15th until 1999", 1999, 1, 15, "成人の日"},
        {"成人の日 on the second Monday from 2000", 2000, 1, 10, "成人の日"},
        {"no more on the 15th", 2000, 1, 15, nullptr},
        {"海の日 on the 20th until 2002", 2002, 7, 20, "海の日"},
        {"海の日 on the third Monday from 2003", 2003, 7, 21, "海の日"},
        {"敬老の日 on the third Monday from 2003", 2003, 9, 15, "敬老の日"},
        {"4/29 became 昭和の日", 2007, 4, 29, "昭和の日"},
        {"5/4 became みどりの日", 2007, 5, 4, "みどりの日"},
        {"since 2007 the first day that is no holiday", 2008, 5, 6, "振替休日"},
        {"the first autumn day between two holidays", 2009, 9, 22, "国民の休日"},
        {"山の日 from 2016", 2016, 8, 11, "山の日"},
        {"no 山の日 before", 2015, 8, 11, nullptr},
        {"no 天皇誕生日 in 2019", 2019, 12, 23, nullptr},
        {"between 昭和の日 and the enthronement", 2019, 4, 30, "国民の休日"},
        {"the enthronement", 2019, 5, 1, "天皇の即位の日"},
        {"between the enthronement and 憲法記念日", 2019, 5, 2, "国民の休日"},
        {"after こどもの日 on a Sunday", 2019, 5, 6, "振替休日"},
        {"the enthronement ceremony", 2019, 10, 22, "即位礼正殿の儀"},
        {"天皇誕生日 on 2/23 from 2020", 2020, 2, 23, "天皇誕生日"},
        {"スポーツの日 moved to July in 2020", 2020, 7, 24, "スポーツの日"},
        {"and none in October 2020", 2020, 10, 12, nullptr},
        {"山の日 moved in 2020", 2020, 8, 10, "山の日"},
        {"not on the 11th then", 2020, 8, 11, nullptr},
        {"山の日 on a Sunday in 2021", 2021, 8, 9, "振替休日"},
        {"海の日 not on the third Monday of 2021", 2021, 7, 19, nullptr},
        {"スポーツの日 back in October", 2022, 10, 10, "スポーツの日"},
        {"beyond the list: a day between 敬老の日 and 秋分の日", 2032, 9, 21, "国民の休日"},
        {"the last year the approximation covers", 2150, 9, 23, "秋分の日"},
        {"no equinox named after it", 2151, 3, 21, nullptr},
        {"the last year a date can hold", 9999, 1, 1, "元日"},
        {"past it", 10000, 1, 1, nullptr},
        {"not a date", 2021, 2, 30, nullptr},
        {"not a month", 2021, 13, 1, nullptr},
    };
    // Cases expecting no holiday compare pointers, so any non-null answer fails and its text is
    // streamed. The others compare the strings.
    for (const Case& c : cases) {
        const char* name = HolidayName(c.year, c.month, c.day);
        if (c.name == nullptr) {
            EXPECT_EQ(name, nullptr) << c.what << ": " << name;
        } else {
            EXPECT_STREQ(name, c.name) << c.what;
        }
    }
}

TEST(HolidayName, AnySerialAnswersWithoutFailing) {
    // Serials far below and above the calendar's range, and values near the range edges, must give
    // nullptr rather than fail.
    for (const TDateTime date : {-1e300, -693594.0, 2958465.0, 2958466.0, 1e300}) {
        EXPECT_EQ(HolidayName(date), nullptr) << date;
    }
    EXPECT_STREQ(HolidayName(EncodeDate(2027, 1, 1) + 0.75), "元日");  // a time of day ignored
}

TEST(HolidaysOfMonth, EachDayOfTheMonth) {
    // `names` is indexed by day minus one, and `any` reports whether any day of the month has a
    // name.
    const MonthHolidays january = HolidaysOfMonth(2027, 1);
    EXPECT_TRUE(january.any);
    for (unsigned day = 1; day <= 31; ++day) {
        // January 2027 begins on a Friday, so its second Monday, the day of 成人の日, is the 11th.
        const char* expected = day == 1 ? "元日" : day == 11 ? "成人の日" : nullptr;
        if (expected == nullptr) {
            EXPECT_EQ(january.names[day - 1], nullptr) << day;
        } else {
            EXPECT_STREQ(january.names[day - 1], expected) << day;
        }
    }
    const MonthHolidays june = HolidaysOfMonth(2027, 6);
    EXPECT_FALSE(june.any);
    // 1947 comes before the law's first holiday and year -5 before any calendar date, so neither
    // month has a holiday.
    EXPECT_FALSE(HolidaysOfMonth(1947, 1).any);
    EXPECT_FALSE(HolidaysOfMonth(-5, 1).any);
}

}  // namespace
}  // namespace pimvesk
