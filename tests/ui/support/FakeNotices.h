#pragma once

#include <QList>
#include <QTimer>

#include "desktop/Notifications.h"

namespace pimvesk::test {

// Stands in for the desktop's notification service while installed: records
// what the window would have shown and answers a moment later, as the bus
// does, with `answer` (empty: shown).
class FakeNotices : public NoticeSender {
public:
    FakeNotices() { SetNoticeSender(this); }
    ~FakeNotices() override { SetNoticeSender(nullptr); }
    FakeNotices(const FakeNotices&) = delete;
    FakeNotices& operator=(const FakeNotices&) = delete;

    void Send(const Notice& notice, QObject* context,
              std::function<void(const QString& error)> done) override {
        shown << notice;
        QTimer::singleShot(0, context, [done = std::move(done), answer = answer] { done(answer); });
    }

    QList<Notice> shown;
    QString answer;
};

}  // namespace pimvesk::test
