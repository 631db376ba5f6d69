/*
 * Turns a day's kind into a word and a symbol and builds the name a screen reader gets for a
 * calendar cell: month, day and weekday, the kind, whether it is today, then any memo with its
 * category. The kind comes from the periods, average days and cycle in VeskState; a projected
 * period day gets its own word and an outline star, a recorded one a filled star.
 */
#include "ui/DayText.h"

#include "store/Memos.h"
#include "ui/UiText.h"

namespace pimvesk {

QString KindWord(TDayKind kind) {
    switch (kind) {
        case dkPeriod:
            return QStringLiteral("生理日");
        case dkDanger:
            return QStringLiteral("危険日");
        case dkOvulation:
            return QStringLiteral("排卵日");
        case dkNormal:
            break;
    }
    // dkNormal, and any value not listed, has no word, so DayCellName adds nothing for it.
    return {};
}

QString KindSymbol(TDayKind kind) {
    switch (kind) {
        case dkPeriod:
            return QStringLiteral("☆");
        case dkDanger:
            return QStringLiteral("×");
        case dkOvulation:
            return QStringLiteral("！");
        case dkNormal:
            break;
    }
    return {};
}

QString DaySymbol(TDayKind kind, bool projected) {
    if (kind == dkPeriod) {
        return projected ? QStringLiteral("☆") : QStringLiteral("★");
    }
    return KindSymbol(kind);
}

QString DayWord(TDayKind kind, bool projected) {
    if (kind == dkPeriod && projected) {
        return QStringLiteral("生理予定日");
    }
    return KindWord(kind);
}

QString ColumnWeekday(int col) {
    static const char* const kNames[] = {"月曜日", "火曜日", "水曜日", "木曜日",
                                         "金曜日", "土曜日", "日曜日"};
    // A column outside 0 to 6 gives an empty string.
    return col >= 0 && col < 7 ? QString::fromUtf8(kNames[col]) : QString();
}

QString DayCellName(const VeskState& s, TDateTime date) {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    DecodeDate(date, year, month, day);
    // DayOfWeek counts from Sunday (1); the calendar's columns from Monday.
    QString name =
        QString("%1月%2日 %3").arg(month).arg(day).arg(ColumnWeekday((DayOfWeek(date) + 5) % 7));
    const QString kind = DayWord(KindOfDate(date, s.Periods, s.AverageDays, s.Cycle()),
                                 IsProjectedDate(date, s.Periods, s.AverageDays));
    if (!kind.isEmpty()) {
        name += ' ' + kind;
    }
    if (WholeDay(date) == WholeDay(s.Today)) {
        name += QStringLiteral(" 今日");
    }
    std::string text;
    int32_t category = FindMemo(s.Memos, date, text);
    // A negative category means the day has no memo; a category above 4 is named as category 0,
    // keeping the CategoryNames index in range.
    if (category >= 0) {
        if (category > 4) {
            category = 0;  // painted in the first category's colour too
        }
        name += QStringLiteral(" メモ");
        if (!text.empty()) {
            // Memo text and category names are held in CP932 and converted before joining the
            // name.
            name += QStringLiteral(": ") + FromCp932(text);
        }
        const QString categoryName = FromCp932(s.CategoryNames[static_cast<size_t>(category)]);
        if (!categoryName.isEmpty()) {
            name += QStringLiteral("（") + categoryName + QStringLiteral("）");
        }
    }
    return name;
}

}  // namespace pimvesk
