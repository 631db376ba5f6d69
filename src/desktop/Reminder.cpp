/*
 * Decides whether the period reminder is due, builds its text, and keeps the day it was last shown
 * in a small file under the state home. CheckReminder tests in order: the option, whether a start
 * can be projected, whether it falls within the chosen days, and whether a reminder was already
 * shown today. Only then does it fill in the notice. LastReminderDay reads at most 16 bytes of
 * that file, and RecordReminderDay writes it atomically in the same yyyy-mm-dd form.
 */
#include "desktop/Reminder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "model/Cycle.h"
#include "model/Reminder.h"
#include "store/FileSystem.h"

namespace pimvesk {

namespace {

std::string ReminderDayPath(const std::string& stateHome) {
    return stateHome + "reminded";
}

QString DateWithWeekday(TDateTime date) {
    // Indexed by DayOfWeek(date) - 1, so this relies on DayOfWeek returning 1 for Sunday through 7
    // for Saturday.
    static const char* const kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
    return QString("%1（%2）")
        .arg(QString::fromStdString(DateToStr(date)), kWeekdays[DayOfWeek(date) - 1]);
}

}  // namespace

Notice ReminderNotice(TDateTime start, int32_t daysLeft) {
    Notice notice;
    // Zero days left gives the "today" wording instead of a count.
    notice.summary = daysLeft == 0 ? QString("今日は生理予定日です")
                                   : QString("生理予定日まで あと %1 日").arg(daysLeft);
    notice.body = QString("生理予定日は %1です。").arg(DateWithWeekday(start));
    return notice;
}

Notice DiscreetNotice() {
    return {QString("PimVesk"), QString("お知らせがあります")};
}

ReminderCheck CheckReminder(const VeskState& state, TDateTime today, const std::string& stateHome) {
    ReminderCheck check;
    // A default ReminderCheck already has state kOff.
    if (!state.Extra.Remind) {
        return check;
    }
    std::vector<TDateTime> starts = state.Periods;
    SortDates(starts);
    // The next start is found separately from the due test, so kNotYet can still report the date
    // and days left.
    const std::optional<TDateTime> next = NextStartOnOrAfter(starts, state.AverageDays, today);
    if (!next) {
        check.state = ReminderState::kNoProjection;
        return check;
    }
    check.nextStart = *next;
    const std::optional<DueStart> due =
        StartDueWithin(starts, state.AverageDays, today, state.Extra.RemindDays);
    if (!due) {
        check.state = ReminderState::kNotYet;
        // A difference of whole days, clamped to INT32_MAX for a far-off projection. If today is
        // day N and the next start is day N + 9, daysLeft is 9.
        check.daysLeft =
            static_cast<int32_t>(std::min<int64_t>(WholeDay(*next) - WholeDay(today), INT32_MAX));
        return check;
    }
    check.daysLeft = due->daysLeft;
    const std::optional<TDateTime> last = LastReminderDay(stateHome);
    // Compares whole days, so the time of day of either value does not matter.
    if (last && WholeDay(*last) == WholeDay(today)) {
        check.state = ReminderState::kShownToday;
        return check;
    }
    check.state = ReminderState::kDue;
    check.notice =
        state.Extra.Discreet ? DiscreetNotice() : ReminderNotice(due->start, due->daysLeft);
    return check;
}

namespace {

// The first bytes of a regular file: the state file holds one date, and
// whatever else a file there holds, however much, is never read.
std::optional<std::string> FirstBytes(const std::string& path, size_t count) {
    // O_NONBLOCK keeps the open from hanging on a FIFO placed at this path. The fstat check then
    // refuses anything but a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    std::string bytes(count, '\0');
    ssize_t got = -1;
    // For a file that is not regular, `got` stays -1 and the result is none.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        do {
            got = ::read(fd, bytes.data(), count);
        } while (got < 0 && errno == EINTR);
    }
    ::close(fd);
    if (got < 0) {
        return std::nullopt;
    }
    // A single read: a shorter file simply gives fewer bytes, and an empty one gives an empty
    // string.
    bytes.resize(static_cast<size_t>(got));
    return bytes;
}

}  // namespace

std::optional<TDateTime> LastReminderDay(const std::string& stateHome) {
    // "YYYY-MM-DD" and a line break.
    const std::optional<std::string> bytes = FirstBytes(ReminderDayPath(stateHome), 16);
    if (!bytes) {
        return std::nullopt;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    // Anything after the day is ignored. Numbers that make no real date are left to TryEncodeDate.
    if (std::sscanf(bytes->c_str(), "%4d-%2d-%2d", &year, &month, &day) != 3) {
        return std::nullopt;
    }
    return TryEncodeDate(year, month, day);
}

void RecordReminderDay(const std::string& stateHome, TDateTime day) {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t date = 0;
    DecodeDate(day, year, month, date);
    // Zero-padded to the 4-2-2 widths that LastReminderDay's sscanf reads back.
    const QString text = QString("%1-%2-%3\n")
                             .arg(year, 4, 10, QChar('0'))
                             .arg(month, 2, 10, QChar('0'))
                             .arg(date, 2, 10, QChar('0'));
    ReplaceFileAtomically(DefaultFileSystem(), ReminderDayPath(stateHome), text.toStdString());
}

}  // namespace pimvesk
