/*
 * Lays one month out on six Monday-first week rows and looks cells up both ways: BuildMonthGrid
 * fills them, CellDay reads one by column and 1-based row, and FindDayCell finds a day's cell.
 */
#include "model/MonthGrid.h"

namespace pimvesk {

MonthCells BuildMonthGrid(TDateTime viewDate) {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    DecodeDate(viewDate, year, month, day);
    TDateTime date = EncodeDate(year, month, 1);
    // Day of the week 1 (Sunday) .. 7 (Saturday) to a Monday-first column.
    static constexpr int kFirstColumn[] = {6, 0, 1, 2, 3, 4, 5};
    const int first = kFirstColumn[DayOfWeek(date) - 1];
    MonthCells cells;
    cells.fill(-1);
    // Walks one day per cell from the first's column until the month ends. For example, a 31-day
    // month starting on a Sunday (column 6) fills cells 6 to 36.
    for (int i = first, n = 1; i < 42; ++i, ++n, date += 1) {
        uint16_t y = 0;
        uint16_t m = 0;
        DecodeDate(date, y, m, day);
        if (m != month) {
            break;
        }
        cells[static_cast<size_t>(i)] = n;
    }
    return cells;
}

int32_t CellDay(const MonthCells& cells, int32_t col, int32_t row) {
    if (col < 0 || col > 6 || row < 1 || row > 6) {
        return -1;
    }
    return cells[static_cast<size_t>((row - 1) * 7 + col)];
}

bool FindDayCell(const MonthCells& cells, int32_t day, int32_t& col, int32_t& row) {
    for (size_t i = 0; i < cells.size(); ++i) {
        // The day >= 1 test keeps -1 from matching the empty cells.
        if (day >= 1 && cells[i] == day) {
            col = static_cast<int32_t>(i % 7);
            row = static_cast<int32_t>(i / 7) + 1;
            return true;
        }
    }
    return false;
}

}  // namespace pimvesk
