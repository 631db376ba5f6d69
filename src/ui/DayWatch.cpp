#include "ui/DayWatch.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace pimvesk {

namespace {

// The longest the watch sleeps between two looks at the clock.
constexpr qint64 kLongestWaitMs = 5 * 60 * 1000;
// Past midnight by this much, so that a timer a little early still finds the
// new day (a timer found early simply waits again).
constexpr qint64 kPastMidnightMs = 20;

}  // namespace

DayWatch::DayWatch(QWidget* window, std::function<void(TDateTime)> onNewDay)
    : QObject(window),
      clock_([] { return QDateTime::currentDateTime(); }),
      onNewDay_(std::move(onNewDay)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { Check(); });
    window->installEventFilter(this);
    day_ = ClockDay();
    Schedule();
}

void DayWatch::SetClock(Clock clock) {
    clock_ = std::move(clock);
    Check();
}

bool DayWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        Check();
    }
    return QObject::eventFilter(watched, event);
}

TDateTime DayWatch::ClockDay() const {
    const QDate date = clock_().date();
    return TryEncodeDate(date.year(), date.month(), date.day()).value_or(day_);
}

void DayWatch::Check() {
    const TDateTime day = ClockDay();
    if (WholeDay(day) != WholeDay(day_)) {
        day_ = day;
        onNewDay_(day);
    }
    Schedule();
}

void DayWatch::Schedule() {
    const QDateTime now = clock_();
    // startOfDay: where a time zone skips midnight, the day begins later.
    const qint64 toMidnight = now.msecsTo(now.date().addDays(1).startOfDay()) + kPastMidnightMs;
    timer_.start(static_cast<int>(std::clamp<qint64>(toMidnight, 0, kLongestWaitMs)));
}

}  // namespace pimvesk
