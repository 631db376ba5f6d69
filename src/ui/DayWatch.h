#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

#include "platform/DateTime.h"

class QWidget;

namespace pimvesk {

// Tells the window when the local date changes while it is open: a timer to
// the next local midnight, checked again at least every few minutes (a timer
// does not run while the machine sleeps, and the clock or the time zone may be
// changed) and whenever the window is activated.
class DayWatch : public QObject {
public:
    using Clock = std::function<QDateTime()>;

    // `onNewDay` gets the new date as a whole day. Starts from the clock's day.
    DayWatch(QWidget* window, std::function<void(TDateTime)> onNewDay);

    // Tests set the time here; the day is checked at once.
    void SetClock(Clock clock);
    TDateTime Day() const { return day_; }
    // How long the timer waits now, in milliseconds.
    int Interval() const { return timer_.interval(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Check();
    void Schedule();
    TDateTime ClockDay() const;

    Clock clock_;
    std::function<void(TDateTime)> onNewDay_;
    QTimer timer_;
    TDateTime day_ = 0;
};

}  // namespace pimvesk
