/*
 * Turns cycle statistics into the Japanese text that the screen and the printed sheet show. Values
 * kept in tenths become one-decimal text, and missing values become a dash. The cycle day, the
 * next start and the notes on missing cycles each come in two forms: one for the screen, relative
 * to today, and one for the sheet, relative to the day it was made.
 */
#include "report/StatsText.h"

#include "platform/DateTime.h"

namespace pimvesk {

namespace {

const QString kUnknown = QStringLiteral("—");

QString Days(const QString& number) {
    return number + " 日";
}

template <typename T, typename Show>
QString OrUnknown(const std::optional<T>& value, Show show) {
    // An empty optional gives the dash; otherwise show formats the held value.
    return value ? show(*value) : kUnknown;
}

// A median is whole or a half: 28 or 28.5.
QString MedianText(int64_t tenths) {
    // A median in tenths is whole or ends in 5: 280 gives 28 and 285 gives 28.5.
    return tenths % 10 == 0 ? QString::number(tenths / 10) : TenthsText(tenths);
}

}  // namespace

QString TenthsText(int64_t tenths) {
    // Sign and magnitude are split so a negative keeps one clean digit: -15 gives -1.5, where
    // dividing -15 directly would give -1 and -5.
    const QString sign = tenths < 0 ? "-" : "";
    const int64_t magnitude = tenths < 0 ? -tenths : tenths;
    return sign + QString::number(magnitude / 10) + "." + QString::number(magnitude % 10);
}

std::vector<StatFigure> StatFigures(const CycleStatistics& stats) {
    const auto tenthsDays = [](int64_t tenths) { return Days(TenthsText(tenths)); };
    const auto wholeDays = [](int32_t days) { return Days(QString::number(days)); };
    // The sheet depends on this order, putting the first five in its left column and the rest on
    // its right.
    return {
        {"周期の数", QString::number(stats.Lengths.size())},
        {"平均", OrUnknown(stats.MeanTenths, tenthsDays)},
        {"中央値", OrUnknown(stats.MedianTenths, [](int64_t t) { return Days(MedianText(t)); })},
        {"最短", OrUnknown(stats.Shortest, wholeDays)},
        {"最長", OrUnknown(stats.Longest, wholeDays)},
        {"ばらつき（標準偏差）", OrUnknown(stats.DeviationTenths, tenthsDays)},
        {QString("直近%1周期の平均").arg(kRecentCycles),
         OrUnknown(stats.RecentMeanTenths, tenthsDays)},
    };
}

QString CycleDayText(const CycleStatistics& stats) {
    return QString("今日は周期の %1 日目")
        .arg(stats.CycleDay ? QString::number(*stats.CycleDay) : kUnknown);
}

QString NextStartText(const CycleStatistics& stats) {
    if (!stats.NextStart || !stats.DaysToNext) {
        return "次の生理予定日 " + kUnknown;
    }
    const QString until =
        *stats.DaysToNext == 0 ? QString("今日") : QString("あと %1 日").arg(*stats.DaysToNext);
    return QString("次の生理予定日 %1（%2）").arg(DateText(*stats.NextStart), until);
}

QString SheetCycleDayText(const CycleStatistics& stats, TDateTime made) {
    return QString("作成日 (%1) の時点で周期の %2 日目")
        .arg(DateText(made), stats.CycleDay ? QString::number(*stats.CycleDay) : kUnknown);
}

QString SheetNextStartText(const CycleStatistics& stats) {
    if (!stats.NextStart || !stats.DaysToNext) {
        return "次の生理予定日 " + kUnknown;
    }
    const QString when = *stats.DaysToNext == 0
                             ? QString("作成日当日")
                             : QString("作成日の %1 日後").arg(*stats.DaysToNext);
    return QString("次の生理予定日 %1（%2）").arg(DateText(*stats.NextStart), when);
}

QString SheetMissingCyclesText(size_t startCount) {
    if (startCount == 0) {
        return "生理の開始日は記録されていません。";
    }
    if (startCount == 1) {
        return "記録された開始日は 1 つだけで、周期はまだ数えられません。";
    }
    // Two or more starts give an empty string.
    return {};
}

QString MissingCyclesText(size_t startCount) {
    if (startCount == 0) {
        return "生理の開始日がまだ記録されていません。\n"
               "詳細のページで開始日を 2 つ以上記録すると、周期の統計とグラフが出ます。";
    }
    if (startCount == 1) {
        return "記録された開始日は 1 つだけです。\n"
               "周期を数えるには開始日が 2 つ以上必要です。";
    }
    // As on the sheet, any count of two or more gives an empty string.
    return {};
}

QString DateText(TDateTime date) {
    return QString::fromStdString(DateToStr(date));
}

}  // namespace pimvesk
