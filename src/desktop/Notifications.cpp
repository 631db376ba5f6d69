/*
 * Sends freedesktop Notify calls on the session bus in two ways. ShowNotice blocks up to a
 * caller-given timeout, for the command. NoticeSender::Send answers later through a callback, for
 * the window. Both build the same message and turn a failure into one Japanese line, with an empty
 * string meaning shown. CurrentNoticeSender returns the installed replacement when there is one,
 * else the static real sender.
 */
#include "desktop/Notifications.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusSignature>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QVariantMap>

#include "desktop/AppId.h"

namespace pimvesk {

namespace {

// The asynchronous path uses this fixed timeout, while ShowNotice uses whatever the caller passes.
constexpr int kAsyncTimeoutMs = 10000;

QDBusMessage NotifyCall(const Notice& notice) {
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                       "/org/freedesktop/Notifications",
                                                       "org.freedesktop.Notifications", "Notify");
    // The desktop entry lets the notification centre group it under PimVesk.
    const QVariantMap hints{{"desktop-entry", QString(kAppId)},
                            {"urgency", QVariant::fromValue<uchar>(1)}};
    // Notify's arguments in order: application name, replaces id 0 (a new notification), icon
    // name, summary, body, no actions, hints, and an expiry of -1, which leaves the time on screen
    // to the server.
    call << QString("PimVesk") << 0u << QString(kAppId) << notice.summary << notice.body
         << QStringList() << hints << -1;
    return call;
}

QString WhyNotShown(const QDBusError& error) {
    // ServiceUnknown means no process owns the notification service's name on the bus.
    if (error.type() == QDBusError::ServiceUnknown) {
        return "デスクトップの通知サービスがありません";
    }
    return QString("通知を出せません（%1）").arg(error.message());
}

QString NoBus(const QDBusConnection& bus) {
    return QString("セッションバスにつながりません（%1）").arg(bus.lastError().message());
}

NoticeSender& RealSender() {
    // Built on first use, and only when no replacement is installed.
    static NoticeSender sender;
    return sender;
}

// Null means the real sender is used.
NoticeSender* installed = nullptr;

}  // namespace

namespace {

// Qt 6.4 registers its D-Bus types lazily, and the bus thread may read a
// message before they exist ("invalid type" on stderr): register them first.
void RegisterBusTypes() {
    qRegisterMetaType<QDBusArgument>();
    qRegisterMetaType<QDBusObjectPath>();
    qRegisterMetaType<QDBusSignature>();
    qRegisterMetaType<QDBusUnixFileDescriptor>();
    qRegisterMetaType<QDBusVariant>();
    qRegisterMetaType<QDBusMessage>();
    qRegisterMetaType<QDBusError>();
}

}  // namespace

QString ShowNotice(const Notice& notice, int timeoutMs) {
    RegisterBusTypes();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return NoBus(bus);
    }
    // Blocks until the reply or timeoutMs. A timeout also comes back as an ErrorMessage reply.
    const QDBusMessage reply = bus.call(NotifyCall(notice), QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        return WhyNotShown(QDBusError(reply));
    }
    return {};
}

void NoticeSender::Send(const Notice& notice, QObject* context,
                        std::function<void(const QString& error)> done) {
    RegisterBusTypes();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // With no bus, `done` runs at once, inside Send, rather than later.
        done(NoBus(bus));
        return;
    }
    // The watcher is parented to `context`, and the connection uses `context` as its receiver. If
    // the context is destroyed first, the watcher goes with it and `done` never runs.
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(NotifyCall(notice), kAsyncTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, done = std::move(done)] {
                         // deleteLater rather than delete, because the watcher is still emitting
                         // the signal that runs this lambda.
                         watcher->deleteLater();
                         done(watcher->isError() ? WhyNotShown(watcher->error()) : QString());
                     });
}

NoticeSender& CurrentNoticeSender() {
    return installed != nullptr ? *installed : RealSender();
}

void SetNoticeSender(NoticeSender* sender) {
    installed = sender;
}

}  // namespace pimvesk
