#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

namespace pimvesk::test {

// Runs `act` on the next modal window to open, as soon as it is up: a test
// reads a real dialog while it waits for her, then closes it.
inline void WhenAModalOpens(std::function<void(QWidget*)> act) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            poll->stop();
            poll->deleteLater();
            act(modal);
        }
    });
    poll->start();
}

}  // namespace pimvesk::test
