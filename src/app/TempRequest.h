#pragma once

#include <QString>
#include <optional>
#include <string>

#include "model/BodyRecord.h"
#include "platform/DateTime.h"

namespace pimvesk {

// A reading as `pimvesk temp` is given it: the texts as typed, so that the
// running window, when the command hands it over, checks them exactly as the
// command does.
struct TempRequest {
    QString value;    // "36.42", "36,42", "3642"
    QString date;     // "YYYY-MM-DD", or empty for today
    QString exclude;  // a reason's code or label, or empty
};

// The request taken whole, or the message (in Japanese) that names what is
// refused: a temperature outside 34.00 to 42.00 ℃ or not a number, a date
// that does not exist or lies after today, an unknown reason.
struct TempReading {
    int32_t day = 0;
    TemperatureReading reading;
    QString problem;
};
TempReading ReadTempRequest(const TempRequest& request, TDateTime today);

// One line of the instance socket: "temp" and the three texts, each
// percent-encoded so that nothing in them can break the line.
std::string EncodeTempRequest(const TempRequest& request);
std::optional<TempRequest> DecodeTempRequest(const std::string& line);

}  // namespace pimvesk
