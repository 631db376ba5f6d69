#pragma once

#include <QString>

#include "model/Cycle.h"
#include "platform/DateTime.h"
#include "store/VeskState.h"

namespace pimvesk {

// The kind of a day in words ("生理日", "危険日", "排卵日"); empty for an
// ordinary day.
QString KindWord(TDayKind kind);

// The symbol of a kind, as the cycle listing marks it: ☆ period, × danger,
// ！ ovulation; empty for an ordinary day.
QString KindSymbol(TDayKind kind);

// A day of the calendar with 記号を表示 on: a recorded period day ★, a period
// day of a projected cycle ☆ (so that a projection is never taken for a
// record); the other kinds as KindSymbol.
QString DaySymbol(TDayKind kind, bool projected);
// The same in words: "生理予定日" for a projected period day, else KindWord.
QString DayWord(TDayKind kind, bool projected);

// "月曜日" .. "日曜日" for the calendar's columns 0 (Monday) to 6 (Sunday).
QString ColumnWeekday(int col);

// A day of the calendar as a screen reader says it: month and day, weekday,
// its kind, whether it is today, and its memo with its category, e.g.
// "12月15日 火曜日 生理日 今日 メモ: 頭痛（体調）".
QString DayCellName(const VeskState& s, TDateTime date);

}  // namespace pimvesk
