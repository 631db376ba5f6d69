// The calendar export read back by libical's parser and checked against
// RFC 5545's restrictions, as her calendar program would read it.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <set>

#include "exchange/Dates.h"
#include "exchange/Writers.h"

namespace pimvesk {
namespace {

// One VEVENT reduced to the fields the tests compare; the defaulted three-way comparison also
// supplies the == that EXPECT_EQ uses on whole vectors of events.
struct Event {
    std::string uid;
    std::string summary;
    int year, month, day;
    bool allDay;
    auto operator<=>(const Event&) const = default;
};

// Sets valid to false and returns no events if libical cannot parse the text. Otherwise valid
// needs both RFC 5545 restrictions passing and no error properties inserted by the parser.
std::vector<Event> ParseEvents(const std::string& ics, bool& valid) {
    icalcomponent* calendar = icalparser_parse_string(ics.c_str());
    EXPECT_NE(calendar, nullptr);
    std::vector<Event> events;
    if (calendar == nullptr) {
        valid = false;
        return events;
    }
    valid = icalrestriction_check(calendar) == 1 && icalcomponent_count_errors(calendar) == 0;
    EXPECT_NE(icalcomponent_get_first_property(calendar, ICAL_PRODID_PROPERTY), nullptr);
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         event != nullptr;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        EXPECT_NE(icalcomponent_get_first_property(event, ICAL_DTSTAMP_PROPERTY), nullptr);
        const icaltimetype start = icalcomponent_get_dtstart(event);
        // The UID and summary are copied into std::string here, so the events stay usable after
        // the component is freed below.
        events.push_back({icalcomponent_get_uid(event), icalcomponent_get_summary(event),
                          start.year, start.month, start.day, start.is_date == 1});
    }
    icalcomponent_free(calendar);
    return events;
}

TEST(IcsParser, ProjectedStartsAndOvulationDaysAreValidAllDayEvents) {
    Holdings holdings;
    SettingsRecord settings = DefaultSettingsRecord();
    settings.AverageDays = 28;
    settings.OvulationDay = 14;
    holdings.Settings = settings;
    holdings.Starts = {45000, 45292};  // 2023-03-15, 2024-01-01
    const std::string ics = CalendarIcs(holdings, "20240501T010203Z");
    // Only the first line break is checked: its LF must come right after a CR.
    EXPECT_EQ(ics.find('\n'), ics.find("\r\n") + 1) << "lines end in CRLF";

    bool valid = false;
    const std::vector<Event> events = ParseEvents(ics, valid);
    EXPECT_TRUE(valid);
    // There are 12 projected starts, each followed by its ovulation day. The first start is 45292
    // + 28, which is 2024-01-29, and its ovulation day is 13 days later, on 2024-02-11
    // (OvulationDay 14 counts the start as day 1).
    ASSERT_EQ(events.size(), 24u);
    EXPECT_EQ(events[0], (Event{"20240129-period@pimvesk", "生理予定日", 2024, 1, 29, true}));
    EXPECT_EQ(events[1], (Event{"20240211-ovulation@pimvesk", "排卵予定日", 2024, 2, 11, true}));
    EXPECT_EQ(events[22].uid, "20241202-period@pimvesk");  // 45292 + 12 * 28, a leap year
    std::set<std::string> uids;
    for (const Event& event : events) {
        uids.insert(event.uid);
    }
    EXPECT_EQ(uids.size(), events.size());

    // A second export replaces: the same events under the same UIDs.
    bool againValid = false;
    // The two exports differ only in DTSTAMP, which Event does not hold. Equal results mean each
    // UID comes from its date and not from the export time.
    EXPECT_EQ(ParseEvents(CalendarIcs(holdings, "20250101T000000Z"), againValid), events);
}

TEST(IcsParser, NoOvulationEventOutsideTheCycle) {
    Holdings holdings;
    SettingsRecord settings = DefaultSettingsRecord();
    settings.AverageDays = 10;
    // OvulationDay 14 is past a 10-day cycle, so only the 12 start events remain.
    settings.OvulationDay = 14;  // after the next start: never marked
    holdings.Settings = settings;
    holdings.Starts = {45292};
    bool valid = false;
    const auto events = ParseEvents(CalendarIcs(holdings, "20240501T010203Z"), valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(events.size(), 12u);
}

}  // namespace
}  // namespace pimvesk
