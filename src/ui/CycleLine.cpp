/*
 * Builds the Japanese texts about the cycle: the line under the calendar, picked case by case from
 * a CyclePosition, and the question asked before a doubtful start is added, picked from
 * StartConcerns. Dates appear as month/day with the weekday in parentheses, or in full through
 * DateToStr.
 */
#include "ui/CycleLine.h"

#include "platform/DateTime.h"

namespace pimvesk {

namespace {

const QString kSeparator = QStringLiteral(" ・ ");

QString DaysLeft(int64_t days) {
    return QString("あと %1 日").arg(days);
}

QString FullDate(TDateTime date) {
    return QString::fromStdString(DateToStr(date));
}

// "1月", or "2027年1月" when the year is not today's.
QString MonthName(const CyclePosition& position, TDateTime today) {
    const QString month = QString("%1月").arg(position.shownMonth);
    // The year is left out only when the shown year is today's civil year.
    if (position.shownYear == CivilFromSerial(WholeDay(today)).year) {
        return month;
    }
    return QString("%1年").arg(position.shownYear) + month;
}

QString TodaysNext(const CyclePosition& position) {
    // Relies on nextStart and daysToNext both holding values.
    const QString date = MonthDayWeekday(*position.nextStart);
    if (*position.daysToNext == 0) {
        return "次の生理予定日は今日 " + date;
    }
    return "次の生理予定日 " + date + "まで " + DaysLeft(*position.daysToNext);
}

}  // namespace

QString MonthDayWeekday(TDateTime date) {
    static const char* const kDays[] = {"日", "月", "火", "水", "木", "金", "土"};
    const CivilDate civil = CivilFromSerial(WholeDay(date));
    // DayOfWeek counts from Sunday as 1, so (weekday + 6) % 7 sends 1 to index 0 (日) and 7 to
    // index 6 (土).
    const int weekday = DayOfWeek(date);
    return QString("%1/%2（%3）")
        .arg(civil.month)
        .arg(civil.day)
        .arg(QString::fromUtf8(kDays[(weekday + 6) % 7]));
}

QString CycleLineText(const CyclePosition& position, TDateTime today) {
    if (!position.anyStart) {
        return "生理が始まった日を記録すると、ここに周期が出ます";
    }
    const QString day =
        position.cycleDay ? QString("周期 %1 日目").arg(*position.cycleDay) : QString();
    // The cycle day and the separator lead the text only when a cycle day is known; otherwise the
    // rest stands alone.
    const auto withDay = [&day](const QString& rest) {
        return day.isEmpty() ? rest : day + kSeparator + rest;
    };
    if (!position.projects) {
        return withDay("平均周期 0 日以下では予定日が出ません");
    }
    if (position.laterMonth) {
        const QString month = MonthName(position, today);
        if (!position.nextStart) {
            return month + "に生理予定日はありません";
        }
        return month + "の生理予定日 " + MonthDayWeekday(*position.nextStart) + "まで " +
               DaysLeft(*position.daysToNext);
    }
    if (!position.cycleDay) {
        // The last recorded start lies ahead of today.
        return "記録した開始日 " + MonthDayWeekday(*position.nextStart) + "まで " +
               DaysLeft(*position.daysToNext);
    }
    // On cycle day 1 with zero days to the next start, this sentence replaces the countdown.
    if (*position.cycleDay == 1 && *position.daysToNext == 0) {
        return withDay("今日が生理開始日です");
    }
    return withDay(TodaysNext(position));
}

QString NewStartQuestion(const StartConcerns& concerns, TDateTime day) {
    const QString date = FullDate(day);
    QString reason;
    // Checked in order: an already recorded day wins; a future day near another start gets one
    // combined sentence; otherwise either concern alone.
    if (concerns.recorded) {
        reason = date + " は、もう生理開始日として記録されています。";
    } else if (concerns.afterToday && concerns.nearStart) {
        reason =
            QString("%1 はまだ来ていない日で、記録した開始日 %2 から %3 日しか離れていません。")
                .arg(date, FullDate(*concerns.nearStart))
                .arg(concerns.daysApart);
    } else if (concerns.afterToday) {
        reason = date + " はまだ来ていない日です。";
    } else if (concerns.nearStart) {
        reason = QString("%1 は、記録した開始日 %2 から %3 日しか離れていません。")
                     .arg(date, FullDate(*concerns.nearStart))
                     .arg(concerns.daysApart);
    } else {
        return {};
    }
    return reason + "\nそれでも生理開始日として追加しますか？";
}

}  // namespace pimvesk
