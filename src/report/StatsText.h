#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/CycleStats.h"

namespace pimvesk {

// How many of the latest cycles the chart and the sheet's table show.
constexpr size_t kChartCycles = 24;

// One figure of the statistics: its label and its value ("—" when unknown).
struct StatFigure {
    QString label;
    QString value;
};

// 28.4 from 284 tenths, always one decimal.
QString TenthsText(int64_t tenths);

// The figures in the order the page and the sheet show them: 周期の数, 平均,
// 中央値, 最短, 最長, ばらつき（標準偏差）, 直近6周期の平均.
std::vector<StatFigure> StatFigures(const CycleStatistics& stats);

// "今日は周期の 12 日目".
QString CycleDayText(const CycleStatistics& stats);
// "次の生理予定日 2024/07/01（あと 17 日）".
QString NextStartText(const CycleStatistics& stats);

// The same two on the printed sheet, where "today" would be read on the day
// of the appointment: "作成日 (2026/12/13) の時点で周期の 13 日目" and
// "次の生理予定日 2026/12/30（作成日の 17 日後）".
QString SheetCycleDayText(const CycleStatistics& stats, TDateTime made);
QString SheetNextStartText(const CycleStatistics& stats);

// What is missing for the chart when there is no completed cycle; empty when
// there is one.
QString MissingCyclesText(size_t startCount);
// The same on the sheet, for the doctor rather than for her: what is there,
// without the page's instructions.
QString SheetMissingCyclesText(size_t startCount);

// "2024/07/01".
QString DateText(TDateTime date);

}  // namespace pimvesk
