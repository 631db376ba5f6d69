#pragma once

#include <QString>
#include <functional>

class QObject;

namespace pimvesk {

// One desktop notification from PimVesk, with its name and icon.
struct Notice {
    QString summary;
    QString body;
};

// Shows it through org.freedesktop.Notifications on the session bus, waiting
// at most `timeoutMs` for the answer. Empty when it was shown, else why not,
// in one line.
QString ShowNotice(const Notice& notice, int timeoutMs);

// The window's way: the same without blocking its event loop. `done` runs
// later with the same answer, unless `context` is gone by then. Tests install
// a replacement that records what would have been shown.
class NoticeSender {
public:
    virtual ~NoticeSender() = default;
    virtual void Send(const Notice& notice, QObject* context,
                      std::function<void(const QString& error)> done);
};

NoticeSender& CurrentNoticeSender();
// Installs a replacement (tests); null puts the real one back.
void SetNoticeSender(NoticeSender* sender);

}  // namespace pimvesk
