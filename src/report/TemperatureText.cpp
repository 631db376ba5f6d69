/*
 * Turns a cycle's temperature evaluation, single readings and the summary over all cycles into
 * Japanese text for the pages and for messages. DegreesText and RuleText are the pieces the rest
 * build on. CycleTemperatureLines gives one fact a line, and CycleFactsText packs the same facts
 * into three lines, borrowing the no-shift sentence from CycleTemperatureLines. Days within a
 * cycle are counted from the span's start as day 1.
 */
#include "report/TemperatureText.h"

#include "model/BodyRecord.h"

namespace pimvesk {

namespace {

// Shown in place of a summary figure that has no value.
const QString kUnknown = QStringLiteral("—");

// Day 1 is the cycle's start.
QString DayWithCycleDay(const CycleTemperature& cycle, int32_t day) {
    // The date is followed by its day in the cycle: with a start of 46350 and a day of 46357 the
    // count is 46357 - 46350 + 1 = 8. The subtraction is done in int64_t, so it cannot overflow
    // int32_t.
    return QString("%1（周期 %2 日目）")
        .arg(DateText(static_cast<TDateTime>(day)))
        .arg(int64_t{day} - cycle.Span.Start + 1);
}

}  // namespace

QString DegreesText(int32_t hundredths) {
    return QString::fromStdString(TemperatureText(hundredths)) + " ℃";
}

QString RuleText(ShiftRule rule) {
    switch (rule) {
        case ShiftRule::kFirstException:
            return "例外ルール1";
        case ShiftRule::kSecondException:
            return "例外ルール2";
        case ShiftRule::kRegular:
            // kRegular leaves the switch for the shared return below. A value outside the three
            // cases gets the same text.
            break;
    }
    return "基本ルール";
}

QStringList CycleTemperatureLines(const CycleTemperature& cycle) {
    QStringList lines;
    QString count = QString("体温の記録 %1 件").arg(cycle.Readings.size());
    if (cycle.Disturbed > 0) {
        count += QString("（ほかに判定に使わない記録 %1 件）").arg(cycle.Disturbed);
    }
    lines << count;
    // With no shift there are exactly two lines: the count, then why there is nothing more. Either
    // there are too few readings (at most kLowReadings), or no rise is found among enough of them.
    // CycleFactsText takes index 1 of this list.
    if (!cycle.Shift) {
        lines
            << (cycle.Readings.size() <= kLowReadings
                    ? QString("体温の上昇を見るには、%1 件より多い記録が要ります").arg(kLowReadings)
                    : QString("体温の上昇は見つかっていません"));
        return lines;
    }
    // From here LowMean, HighMean, Difference() and HighDays are dereferenced unchecked, so the
    // evaluation must set them whenever it sets Shift.
    const TemperatureShift& shift = *cycle.Shift;
    lines << "高温期の始まり " + DayWithCycleDay(cycle, shift.FirstHighDay);
    lines << QString("確定 %1（%2）")
                 .arg(DayWithCycleDay(cycle, shift.CompleteDay), RuleText(shift.Rule));
    lines << "カバーライン " + DegreesText(shift.CoverLine);
    lines << QString("低温期の平均 %1、高温期の平均 %2（差 %3）")
                 .arg(DegreesText(*cycle.LowMean), DegreesText(*cycle.HighMean),
                      DegreesText(*cycle.Difference()));
    lines << QString("高温期 %1 日%2")
                 .arg(*cycle.HighDays)
                 .arg(cycle.Span.Current ? "（今日まで）" : "");
    return lines;
}

QString RecordedText(int32_t day, const TemperatureReading& reading,
                     const std::optional<TemperatureReading>& before) {
    QString text = DateText(static_cast<TDateTime>(day)) + " の基礎体温";
    // A correction is worded only when there was an earlier reading and its value differs.
    // Recording the same value again reads as a fresh recording.
    if (before && before->Hundredths != reading.Hundredths) {
        text += QString("を %1 から %2 に直しました")
                    .arg(DegreesText(before->Hundredths), DegreesText(reading.Hundredths));
    } else {
        text += " " + DegreesText(reading.Hundredths) + " を記録しました";
    }
    // The label is converted from its data and size, so it need not end in a null.
    if (!reading.Counts()) {
        text += QString("（%1のため判定に使いません）")
                    .arg(QString::fromUtf8(
                        DisturbanceLabel(reading.Disturbed).data(),
                        static_cast<qsizetype>(DisturbanceLabel(reading.Disturbed).size())));
    }
    return text;
}

QString CycleFactsText(const CycleTemperature& cycle) {
    const QString count = QString("体温の記録 %1 件").arg(cycle.Readings.size());
    if (!cycle.Shift) {
        // Only the reason sentence is borrowed; the count line is rebuilt above.
        return count + "\n" + CycleTemperatureLines(cycle)[1];
    }
    const TemperatureShift& shift = *cycle.Shift;
    // Month and day without the year or zero padding, e.g. 12/1.
    const auto dayOf = [&cycle](int32_t day) {
        const CivilDate civil = CivilFromSerial(day);
        return QString("%1/%2").arg(civil.month).arg(civil.day);
    };
    return QString("%1・高温期 %2（%3 日目）から、%4 に確定（%5）\n")
               .arg(count, dayOf(shift.FirstHighDay))
               .arg(int64_t{shift.FirstHighDay} - cycle.Span.Start + 1)
               .arg(dayOf(shift.CompleteDay), RuleText(shift.Rule)) +
           QString("カバーライン %1・低温期の平均 %2・高温期の平均 %3\n")
               .arg(DegreesText(shift.CoverLine), DegreesText(*cycle.LowMean),
                    DegreesText(*cycle.HighMean)) +
           QString("差 %1・高温期 %2 日%3")
               .arg(DegreesText(*cycle.Difference()))
               .arg(*cycle.HighDays)
               .arg(cycle.Span.Current ? "（今日まで）" : "");
}

// A figure with no value, such as a mean over no measured cycles, shows kUnknown.
std::vector<StatFigure> TemperatureFigures(const TemperatureSummary& summary) {
    return {
        {"体温の記録がある周期", QString::number(summary.CyclesWithReadings)},
        {"体温の上昇が見つかった周期", QString::number(summary.CyclesWithShift)},
        {"高温期の長さの平均",
         summary.HighDaysTenths ? TenthsText(*summary.HighDaysTenths) + " 日" : kUnknown},
        {"低温期と高温期の差の平均",
         summary.DifferenceMean ? DegreesText(*summary.DifferenceMean) : kUnknown},
    };
}

}  // namespace pimvesk
