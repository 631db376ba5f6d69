// A stand-in for the desktop's notification service, for tests on a private
// session bus: fake_notifications RECORD -- PROGRAM [ARGS...]
// Takes the name org.freedesktop.Notifications, runs PROGRAM with the same
// environment, writes each Notify call it receives as one line of RECORD
// (fields separated by tabs: application name, icon, summary, body, the
// desktop-entry hint, the urgency hint, the expiry) and ends with PROGRAM's
// exit code. PROGRAM's process id goes to RECORD.pid.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcess>
#include <cstdio>

namespace {

// Answers every call on its object path directly, without an adaptor: introspect describes the
// interface, and handleMessage sends each reply itself.
class Service : public QDBusVirtualObject {
public:
    explicit Service(QString record) : record_(std::move(record)) {}

    // Notify's argument types here match the signature string that handleMessage checks.
    QString introspect(const QString& /*path*/) const override {
        return R"(<interface name="org.freedesktop.Notifications">
  <method name="Notify">
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
    <arg type="u" direction="out"/>
  </method>
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  <method name="GetServerInformation">
    <arg type="s" direction="out"/><arg type="s" direction="out"/>
    <arg type="s" direction="out"/><arg type="s" direction="out"/>
  </method>
</interface>)";
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() == "GetCapabilities") {
            // Reports only the body capability.
            connection.send(message.createReply(QStringList{"body"}));
            return true;
        }
        if (message.member() == "GetServerInformation") {
            connection.send(message.createReply(QVariantList{
                QString("fake"), QString("pimvesk tests"), QString("1"), QString("1.2")}));
            return true;
        }
        // Any other member, or a Notify with other argument types, gets an UnknownMethod error and
        // is not recorded; returning true marks the message as handled.
        if (message.member() != "Notify" || message.signature() != "susssasa{sv}i") {
            connection.send(message.createErrorReply(QDBusError::UnknownMethod, "not here"));
            return true;
        }
        const QVariantList args = message.arguments();
        // Index 6 is the hints map. A missing desktop-entry hint records an empty field, and a
        // missing urgency records 0. The replaces id (index 1) and the actions (index 5) are not
        // recorded.
        const QVariantMap hints = qdbus_cast<QVariantMap>(args[6]);
        const QStringList fields{args[0].toString(),
                                 args[2].toString(),
                                 args[3].toString(),
                                 args[4].toString(),
                                 hints.value("desktop-entry").toString(),
                                 QString::number(hints.value("urgency").toInt()),
                                 QString::number(args[7].toInt())};
        QFile file(record_);
        // Each call reopens the record in append mode. If the open fails, the call is still
        // answered but leaves no line.
        if (file.open(QIODevice::Append)) {
            file.write(fields.join('\t').toUtf8() + '\n');
        }
        // Ids start at 1 and rise by one per answered Notify.
        connection.send(message.createReply(++lastId_));
        return true;
    }

private:
    QString record_;
    uint lastId_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // args[0] is this program's own name, so a valid command needs at least RECORD, --, PROGRAM.
    if (args.size() < 4 || args[2] != "--") {
        std::fprintf(stderr, "usage: fake_notifications RECORD -- PROGRAM [ARGS...]\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    Service service(args[1]);
    // The object is registered before the name is taken, so a client that sees the name already
    // finds Notify answered. Exit code 3 marks a failure of either step.
    if (!bus.registerVirtualObject("/org/freedesktop/Notifications", &service) ||
        !bus.registerService("org.freedesktop.Notifications")) {
        std::fprintf(stderr, "fake_notifications: %s\n", qPrintable(bus.lastError().message()));
        return 3;
    }
    QProcess program;
    // Forwarded channels pass PROGRAM's stdin, stdout and stderr straight through, so the test
    // reads its output as if it ran alone.
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.setInputChannelMode(QProcess::ForwardedInputChannel);
    QObject::connect(&program, &QProcess::finished, &app,
                     [](int code, QProcess::ExitStatus status) {
                         // A program that crashed or was killed ends this one with 128; otherwise
                         // its own exit code is passed on.
                         QCoreApplication::exit(status == QProcess::NormalExit ? code : 128);
                     });
    QObject::connect(&program, &QProcess::errorOccurred, &app, [](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            // Only a failure to start ends the loop here, with 127; other errors wait for
            // finished.
            QCoreApplication::exit(127);
        }
    });
    program.start(args[3], args.mid(4));
    // 127 is also returned when the start does not complete.
    if (!program.waitForStarted()) {
        return 127;
    }
    // Written whole under another name first: the test may be reading already.
    QFile pid(args[1] + ".pid.tmp");
    if (pid.open(QIODevice::WriteOnly)) {
        // The id written is PROGRAM's, not this process's.
        pid.write(QByteArray::number(program.processId()));
        pid.close();
        QFile::rename(pid.fileName(), args[1] + ".pid");
    }
    // The event loop serves bus calls until the finished handler calls exit.
    return app.exec();
}
