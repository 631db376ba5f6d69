#include "model/Holidays.h"

#include <optional>

namespace pimvesk {

namespace {

constexpr const char* kNewYear = "元日";
constexpr const char* kComingOfAge = "成人の日";
constexpr const char* kFoundation = "建国記念の日";
constexpr const char* kEmperorsBirthday = "天皇誕生日";
constexpr const char* kVernalEquinox = "春分の日";
constexpr const char* kGreenery = "みどりの日";
constexpr const char* kShowa = "昭和の日";
constexpr const char* kConstitution = "憲法記念日";
constexpr const char* kChildren = "こどもの日";
constexpr const char* kMarine = "海の日";
constexpr const char* kMountain = "山の日";
constexpr const char* kRespectForAged = "敬老の日";
constexpr const char* kAutumnalEquinox = "秋分の日";
constexpr const char* kHealthAndSports = "体育の日";
constexpr const char* kSports = "スポーツの日";
constexpr const char* kCulture = "文化の日";
constexpr const char* kLabourThanksgiving = "勤労感謝の日";
constexpr const char* kEnthronement = "天皇の即位の日";
constexpr const char* kEnthronementCeremony = "即位礼正殿の儀";
constexpr const char* kSubstitute = "振替休日";
constexpr const char* kCitizens = "国民の休日";

// Days that a law of their own made a holiday, without making them 国民の祝日.
struct OneOff {
    int64_t year;
    unsigned month;
    unsigned day;
    const char* name;
};
constexpr OneOff kOneOffs[] = {
    {1959, 4, 10, "結婚の儀"},
    {1989, 2, 24, "大喪の礼"},
    {1990, 11, 12, kEnthronementCeremony},
    {1993, 6, 9, "結婚の儀"},
};

constexpr int64_t kFirstYear = 1948;
constexpr int64_t kLastYear = 9999;

int64_t Serial(int64_t year, unsigned month, unsigned day) {
    return SerialFromCivil(year, month, day);
}

// 0 = Sunday .. 6 = Saturday; serial 0 was a Saturday.
int WeekdayOf(int64_t serial) {
    return static_cast<int>(((serial + 6) % 7 + 7) % 7);
}

// The day of the month of its n-th Monday.
unsigned NthMonday(int64_t year, unsigned month, unsigned n) {
    const int first = WeekdayOf(Serial(year, month, 1));
    return 1 + static_cast<unsigned>((8 - first) % 7) + 7 * (n - 1);
}

// The equinox's day of March or September by the usual approximation, in
// millionths of a day so that no rounding of a double can move it.
std::optional<unsigned> EquinoxDay(int64_t year, bool spring) {
    int64_t base = 0;
    int64_t leaps = (year - 1980) / 4;
    if (year >= 1900 && year <= 1979) {
        base = spring ? 20'835'700 : 23'258'800;
        leaps = (year - 1983) / 4;  // truncated toward zero, as the formula has it
    } else if (year >= 1980 && year <= 2099) {
        base = spring ? 20'843'100 : 23'248'800;
    } else if (year >= 2100 && year <= 2150) {
        base = spring ? 21'851'000 : 24'248'800;
    } else {
        return std::nullopt;
    }
    return static_cast<unsigned>((base + 242'194 * (year - 1980) - leaps * 1'000'000) / 1'000'000);
}

const char* JulyHoliday(int64_t year, unsigned day) {
    // The Olympic years moved 海の日 and スポーツの日 next to the opening.
    if (year == 2020) {
        return day == 23 ? kMarine : day == 24 ? kSports : nullptr;
    }
    if (year == 2021) {
        return day == 22 ? kMarine : day == 23 ? kSports : nullptr;
    }
    const bool marine = year >= 2003 ? day == NthMonday(year, 7, 3) : year >= 1996 && day == 20;
    return marine ? kMarine : nullptr;
}

const char* AugustHoliday(int64_t year, unsigned day) {
    const unsigned mountain = year == 2020 ? 10 : year == 2021 ? 8 : 11;
    return year >= 2016 && day == mountain ? kMountain : nullptr;
}

const char* OctoberHoliday(int64_t year, unsigned day) {
    if (year == 2019 && day == 22) {
        return kEnthronementCeremony;
    }
    if (year == 2020 || year == 2021) {
        return nullptr;  // held in July
    }
    const bool sports = year >= 2000 ? day == NthMonday(year, 10, 2) : year >= 1966 && day == 10;
    return !sports ? nullptr : year >= 2020 ? kSports : kHealthAndSports;
}

// A 国民の祝日 (the 2019 days count as such for the rules that follow them).
const char* NationalHoliday(int64_t year, unsigned month, unsigned day) {
    if (year < kFirstYear || year > kLastYear ||
        (year == kFirstYear && (month < 7 || (month == 7 && day < 20)))) {
        return nullptr;
    }
    switch (month) {
        case 1:
            if (day == 1) {
                return kNewYear;
            }
            return (year >= 2000 ? day == NthMonday(year, 1, 2) : day == 15) ? kComingOfAge
                                                                             : nullptr;
        case 2:
            if (day == 11 && year >= 1967) {
                return kFoundation;
            }
            return day == 23 && year >= 2020 ? kEmperorsBirthday : nullptr;
        case 3:
            return EquinoxDay(year, true) == day ? kVernalEquinox : nullptr;
        case 4:
            if (day != 29) {
                return nullptr;
            }
            return year < 1989 ? kEmperorsBirthday : year < 2007 ? kGreenery : kShowa;
        case 5:
            switch (day) {
                case 1:
                    return year == 2019 ? kEnthronement : nullptr;
                case 3:
                    return kConstitution;
                case 4:
                    return year >= 2007 ? kGreenery : nullptr;
                case 5:
                    return kChildren;
                default:
                    return nullptr;
            }
        case 7:
            return JulyHoliday(year, day);
        case 8:
            return AugustHoliday(year, day);
        case 9:
            if (year >= 2003 ? day == NthMonday(year, 9, 3) : year >= 1966 && day == 15) {
                return kRespectForAged;
            }
            return EquinoxDay(year, false) == day ? kAutumnalEquinox : nullptr;
        case 10:
            return OctoberHoliday(year, day);
        case 11:
            return day == 3 ? kCulture : day == 23 ? kLabourThanksgiving : nullptr;
        case 12:
            return day == 23 && year >= 1989 && year <= 2018 ? kEmperorsBirthday : nullptr;
        default:
            return nullptr;
    }
}

const char* NationalHolidayOn(int64_t serial) {
    const CivilDate date = CivilFromSerial(serial);
    return NationalHoliday(date.year, date.month, date.day);
}

// A day that is no 国民の祝日 but follows a Sunday one: under the first rule
// only the Monday right after it, since 2007 the first day after it that is
// no 国民の祝日 (2008-05-06 for 5/4 on a Sunday).
bool IsSubstitute(int64_t serial) {
    static const int64_t kFirstRule = Serial(1973, 4, 12);
    static const int64_t kSecondRule = Serial(2007, 1, 1);
    for (int64_t before = serial - 1; NationalHolidayOn(before) != nullptr; --before) {
        if (WeekdayOf(before) == 0) {
            if (before >= kSecondRule) {
                return true;
            }
            return before >= kFirstRule && before == serial - 1;
        }
    }
    return false;
}

// A day between two 国民の祝日; until 2007 never a Sunday (nor a 振替休日,
// which is looked at first).
bool IsBetweenHolidays(int64_t serial) {
    static const int64_t kFirst = Serial(1985, 12, 27);
    static const int64_t kSundaysToo = Serial(2007, 1, 1);
    if (serial < kFirst || (serial < kSundaysToo && WeekdayOf(serial) == 0)) {
        return false;
    }
    return NationalHolidayOn(serial - 1) != nullptr && NationalHolidayOn(serial + 1) != nullptr;
}

}  // namespace

const char* HolidayName(int64_t year, unsigned month, unsigned day) {
    if (year < kFirstYear || year > kLastYear ||
        !IsValidDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day))) {
        return nullptr;
    }
    if (const char* name = NationalHoliday(year, month, day)) {
        return name;
    }
    for (const OneOff& oneOff : kOneOffs) {
        if (oneOff.year == year && oneOff.month == month && oneOff.day == day) {
            return oneOff.name;
        }
    }
    const int64_t serial = Serial(year, month, day);
    if (IsSubstitute(serial)) {
        return kSubstitute;
    }
    return IsBetweenHolidays(serial) ? kCitizens : nullptr;
}

const char* HolidayName(TDateTime date) {
    const int64_t serial = WholeDay(date);
    // Outside years 1..9999 the civil arithmetic is not needed: none there.
    if (serial < Serial(kFirstYear, 1, 1) || serial > Serial(kLastYear, 12, 31)) {
        return nullptr;
    }
    const CivilDate civil = CivilFromSerial(serial);
    return HolidayName(civil.year, civil.month, civil.day);
}

MonthHolidays HolidaysOfMonth(int64_t year, unsigned month) {
    MonthHolidays holidays;
    for (unsigned day = 1; day <= 31; ++day) {
        holidays.names[day - 1] = HolidayName(year, month, day);  // none past the month's end
        holidays.any = holidays.any || holidays.names[day - 1] != nullptr;
    }
    return holidays;
}

}  // namespace pimvesk
