#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "model/TemperatureShift.h"
#include "report/StatsText.h"

namespace pimvesk {

// "36.42 ℃".
QString DegreesText(int32_t hundredths);

// "基本ルール", "例外ルール1", "例外ルール2".
QString RuleText(ShiftRule rule);

// What one cycle's readings show, in plain words, one fact a line: the
// readings, the shift (or that none is found), the cover line, the phase
// means and the high phase's length. No judgement of fertility: the facts.
QStringList CycleTemperatureLines(const CycleTemperature& cycle);

// What recording a reading did: "2026/12/01 の基礎体温 36.42 ℃ を記録しました",
// "… を 36.40 ℃ から 36.42 ℃ に直しました", with the reason when it does not count.
QString RecordedText(int32_t day, const TemperatureReading& reading,
                     const std::optional<TemperatureReading>& before);

// The same facts in short lines, for a page: the readings and the shift;
// the cover line and the phase means; their difference and the high phase's
// length.
QString CycleFactsText(const CycleTemperature& cycle);

// The 統計 page's figures of her temperatures over every cycle.
std::vector<StatFigure> TemperatureFigures(const TemperatureSummary& summary);

}  // namespace pimvesk
