#pragma once

#include <optional>
#include <string>

#include "desktop/Notifications.h"
#include "platform/DateTime.h"
#include "store/VeskState.h"

namespace pimvesk {

// The reminder before her next period, as the window and `pimvesk remind`
// both decide it: on, the next projected start on or after today at most the
// chosen number of days away, and not yet shown today.
enum class ReminderState {
    kOff,           // the option is off
    kNoProjection,  // no start recorded, or an average of 0 or less
    kNotYet,        // the next start is further away than the chosen days
    kShownToday,    // already shown today
    kDue,           // to be shown now
};

struct ReminderCheck {
    ReminderState state = ReminderState::kOff;
    TDateTime nextStart = 0;  // the next projected start, unless kOff or kNoProjection
    int32_t daysLeft = 0;
    Notice notice;  // what to show when kDue (the discreet one when she chose it)
};

// `stateHome` holds the day of the last reminder (see StateHome()).
ReminderCheck CheckReminder(const VeskState& state, TDateTime today, const std::string& stateHome);

// "生理予定日まで あと 2 日", or "今日は生理予定日です"; the body names the date.
Notice ReminderNotice(TDateTime start, int32_t daysLeft);
// With 通知に内容を出さない on, for anyone who glances at her screen: only
// "PimVesk" and "お知らせがあります".
Notice DiscreetNotice();

// The day a reminder was last shown, from `stateHome`/reminded ("yyyy-mm-dd");
// none when missing or unreadable.
std::optional<TDateTime> LastReminderDay(const std::string& stateHome);
// Keeps `day` as that day (UTF-8, mode 0600, whole or not at all). Throws Error.
void RecordReminderDay(const std::string& stateHome, TDateTime day);

}  // namespace pimvesk
