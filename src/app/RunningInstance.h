#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/TempRequest.h"

class QSocketNotifier;
class QWidget;

namespace pimvesk {

// A second start on the same data home brings the running window forward: the
// program that holds the lock listens on a local socket beside it, and the
// second start asks it there before giving up with its box.

// What the second start hands over so that the desktop lets the window come
// forward: the Wayland activation token its launcher gave it, if any.
struct ShowRequest {
    QString activationToken;
};

// What the window did with a reading that `pimvesk temp` handed it.
struct TempAnswer {
    bool recorded = false;
    QString message;  // in Japanese, as the command prints it
};

// The running program's local socket, beside its lock file in the data home.
QString InstanceSocketPath(const std::string& home);

// The running program's side. Listens at `path` (a stale socket left by a
// killed instance is removed first: whoever holds the lock owns the path).
class InstanceServer : public QObject {
public:
    // `show` brings the window forward and says whether it could: a window
    // already closed (the program is ending) is not shown again, and the
    // second start then gets no answer.
    // `temp` records a reading handed over by `pimvesk temp` and says what it did.
    InstanceServer(const QString& path, std::function<bool(const ShowRequest&)> show,
                   std::function<TempAnswer(const TempRequest&)> temp = {});
    ~InstanceServer() override;

    // False when the socket could not be made (a path too long for a socket,
    // say): a second start then shows its box, as before.
    bool Listening() const;

private:
    void Accept();
    void Read(int fd);
    void Drop(int fd);
    // Takes connections again once there is room (a connection ended, or
    // descriptors were freed).
    void ResumeAccepting();

    std::string path_;
    int listener_ = -1;
    QSocketNotifier* accepting_ = nullptr;
    // Each connection's notifier, its number (a descriptor's number comes
    // back for the next connection) and what it has sent so far.
    struct Connection {
        QSocketNotifier* notifier;
        uint64_t serial;
        std::string received;
    };
    std::map<int, Connection> connections_;
    uint64_t nextSerial_ = 0;
    std::function<bool(const ShowRequest&)> show_;
    std::function<TempAnswer(const TempRequest&)> temp_;
};

// The second start's side: asks the program listening at `path` to show its
// window; true when it answered within `patienceMs`.
bool AskRunningInstanceToShow(const QString& path, const ShowRequest& request, int patienceMs);

// `pimvesk temp`'s side: hands the reading to the program listening at
// `path`; nothing when it did not answer within `patienceMs`.
std::optional<TempAnswer> AskRunningInstanceToRecord(const QString& path,
                                                     const TempRequest& request, int patienceMs);

// Brings forward the memo dialog while it is open, else the main window:
// restored when minimised, raised and activated. False, doing nothing, when
// the main window has been closed.
bool BringForward(QWidget* mainWindow, QWidget* memoDialog, const ShowRequest& request);

}  // namespace pimvesk
