#pragma once

#include <array>
#include <cstdint>

#include "platform/DateTime.h"

namespace pimvesk {

// Japan's national holidays as the law has named and moved them since it took
// effect on 1948-07-20: every 国民の祝日 with its changes of date and name,
// 春分の日 and 秋分の日 by the usual approximation of the equinox (1900-2150;
// none is named outside those years), 振替休日 by the rule of its time (the
// Monday after a Sunday holiday from 1973-04-12; the first day after it that
// is no holiday from 2007), 国民の休日 from 1985-12-27, and the one-off days
// of the imperial ceremonies.
//
// The holiday's name (UTF-8, e.g. "元日"), or nullptr when the day is none.
// Only years 1948 to 9999 can hold one.
const char* HolidayName(int64_t year, unsigned month, unsigned day);
const char* HolidayName(TDateTime date);

// The holidays of one month: entry d - 1 is day d's name or nullptr.
struct MonthHolidays {
    std::array<const char*, 31> names{};
    bool any = false;
};
MonthHolidays HolidaysOfMonth(int64_t year, unsigned month);

}  // namespace pimvesk
