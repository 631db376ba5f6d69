#pragma once

#include <QString>

#include "model/CyclePosition.h"
#include "model/StartCheck.h"

namespace pimvesk {

// The line under the calendar, e.g. "周期 13 日目 ・ 次の生理予定日 12/30（水）まで
// あと 17 日"; a plain sentence when there is no start or no projection.
// `today` is the day the position was worked out for.
QString CycleLineText(const CyclePosition& position, TDateTime today);

// "12/30（水）".
QString MonthDayWeekday(TDateTime date);

// The question asked before a start that looks amiss goes in: the reason in
// one plain sentence, then whether to add it. Empty when nothing is amiss.
QString NewStartQuestion(const StartConcerns& concerns, TDateTime day);

}  // namespace pimvesk
