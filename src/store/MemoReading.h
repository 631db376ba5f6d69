#pragma once

#include <cstdint>

#include "store/LoadReport.h"
#include "store/VeskState.h"

namespace pimvesk {

// The memos of one month as its file holds them, for reading only: nothing is
// written back. Days of other months that a hand-edited file holds are left to
// their own month. A section name that is not a day and a file that cannot be
// read go into the report.
MemoList ReadMonthMemos(const VeskState& state, int64_t year, unsigned month, LoadReport& report);

}  // namespace pimvesk
