/*
 * Checks the texts of a `pimvesk temp` reading and turns them into a day and a reading, and
 * carries those same texts over the instance socket as one line. ReadTempRequest reads the value
 * first, then takes today as the day unless --date names another, then the exclusion reason; it
 * stops at the first problem and returns only its message. EncodeTempRequest and DecodeTempRequest
 * are each other's inverse: "temp" followed by three percent-encoded fields, separated by single
 * spaces.
 */
#include "app/TempRequest.h"

#include <QByteArray>
#include <QList>

#include "exchange/Dates.h"

namespace pimvesk {

namespace {

constexpr char kTemp[] = "temp";

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TempReading ReadTempRequest(const TempRequest& request, TDateTime today) {
    TempReading result;
    const TemperatureEntry entry = ReadTemperatureEntry(request.value.toStdString());
    if (!entry.Hundredths) {
        result.problem = QString::fromStdString(entry.Problem);
        return result;
    }
    result.reading.Hundredths = *entry.Hundredths;
    // Today is the default, and it also marks the latest day allowed: a --date equal to today
    // passes the check below, and only a later one is refused.
    result.day = static_cast<int32_t>(WholeDay(today));
    if (!request.date.isEmpty()) {
        const std::string text = request.date.toStdString();
        const ParsedDate parsed = ParseIsoDate(text);
        if (parsed.Check != DateCheck::kDay) {
            result.problem = "--date: " + QString::fromStdString(DateProblem(parsed, text)) +
                             "（YYYY-MM-DD で指定してください）";
            return result;
        }
        if (parsed.Day > result.day) {
            result.problem = QString("--date: %1 はまだ来ていない日です").arg(request.date);
            return result;
        }
        result.day = parsed.Day;
    }
    if (!request.exclude.isEmpty()) {
        const auto reason = DisturbanceOf(request.exclude.toStdString());
        if (!reason) {
            QString known;
            // The refusal lists every code DisturbanceOf could accept, joined with 、, so she sees
            // what to type instead.
            for (Disturbance value :
                 {Disturbance::kFever, Disturbance::kShortSleep, Disturbance::kAlcohol,
                  Disturbance::kTimeShift, Disturbance::kOther}) {
                known += (known.isEmpty() ? "" : "、") + FromUtf8(DisturbanceCode(value));
            }
            result.problem = QString("--exclude: 「%1」という理由はありません（%2）")
                                 .arg(request.exclude, known);
            return result;
        }
        result.reading.Disturbed = *reason;
    }
    return result;
}

std::string EncodeTempRequest(const TempRequest& request) {
    QByteArray line(kTemp);
    // Empty texts still give a field, and percent-encoding turns any space inside a text into %20.
    // For example, {"36.42", "", ""} becomes "temp 36.42  " plus the newline, which splits into
    // exactly four parts.
    for (const QString& text : {request.value, request.date, request.exclude}) {
        line += ' ' + text.toUtf8().toPercentEncoding();
    }
    return line.toStdString() + '\n';
}

std::optional<TempRequest> DecodeTempRequest(const std::string& line) {
    const QList<QByteArray> parts = QByteArray::fromStdString(line).split(' ');
    // Any other number of parts, or another first word, means the line is not a reading, and the
    // caller then tries nothing else with it.
    if (parts.size() != 4 || parts[0] != kTemp) {
        return std::nullopt;
    }
    const auto text = [](const QByteArray& part) {
        return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
    };
    return TempRequest{text(parts[1]), text(parts[2]), text(parts[3])};
}

}  // namespace pimvesk
