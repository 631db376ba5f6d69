#pragma once

#include <QByteArray>
#include <array>
#include <string>
#include <vector>

#include "model/TemperatureShift.h"
#include "store/LoadReport.h"
#include "store/VeskState.h"

class QPagedPaintDevice;

namespace pimvesk {

// How many months of calendars a sheet may hold.
constexpr int kMinSheetMonths = 1;
constexpr int kMaxSheetMonths = 120;
constexpr int kDefaultSheetMonths = 6;

struct SheetMonth {
    int64_t year = 0;
    unsigned month = 0;
    MemoList memos;  // of this month, in date order
};

// A cycle of her basal temperatures on the sheet, and its days.
struct SheetCycle {
    CycleTemperature evaluation;
    BodyDays days;
};

// Everything of hers that goes on the sheet for her doctor, and nothing else.
struct SheetData {
    TDateTime today = 0;            // the date made
    std::vector<TDateTime> starts;  // ascending
    int32_t averageDays = 28;
    CycleOptions cycle;
    TColor periodColor = 0;
    TColor dangerColor = 0;
    bool holidays = false;  // 祝日を表示: national holidays' numbers in holidayColor
    TColor holidayColor = 0;
    std::array<std::string, 5> categoryNames;  // CP932
    std::vector<SheetMonth> months;            // oldest first, ending with today's month
    // The cycles that reach into those months with a reading or a sign,
    // oldest first: a 基礎体温表 for each.
    std::vector<SheetCycle> temperatureCycles;
};

// The sheet of `months` months ending with the month of state.Today. The memos
// of the month the window shows come from state.Memos, the others from their
// files, read only, as her temperatures and signs are; what cannot be read
// goes into the report.
SheetData CollectSheet(const VeskState& state, int months, LoadReport& report);

// A4 portrait with 15 mm margins: what the sheet is laid out for. The pages
// are scaled to fit whatever printable area the device has.
void UseSheetPageLayout(QPagedPaintDevice& device);

// Page 1 (the statistics, the starts, the chart), then the 基礎体温表, two
// cycles to a page, then one calendar per month, scaled to the device's pages. Raises Error when
// the device cannot be painted on.
void PaintSheet(QPagedPaintDevice& device, const SheetData& data);

// The sheet as a PDF file's bytes.
QByteArray SheetPdf(const SheetData& data);

// Writes the PDF as the exports are written: a whole new file of mode 0600
// put in the place of whatever was at `path` (a link is replaced, never
// written through). A path inside her data home, the folder of `iniPath`, is
// refused: the sheet could replace her records there. Raises Error with a
// plain message when it cannot write.
void SaveSheetPdf(const SheetData& data, const std::string& path, const std::string& iniPath);

}  // namespace pimvesk
