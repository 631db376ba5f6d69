#include "app/RunningInstance.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace pimvesk {

namespace {

// One line each way: "show" and the activation token, then "shown".
constexpr char kShow[] = "show";
constexpr char kShown[] = "shown\n";
// A request is a few dozen bytes; anything longer is not ours and is dropped.
constexpr qint64 kMaxRequest = 4096;

QByteArray Encode(const ShowRequest& request) {
    return QByteArray(kShow) + ' ' + request.activationToken.toUtf8() + '\n';
}

std::optional<ShowRequest> Decode(QByteArray line) {
    line.chop(1);  // the '\n'
    if (line != kShow && !line.startsWith(QByteArray(kShow) + ' ')) {
        return std::nullopt;
    }
    ShowRequest request;
    request.activationToken = QString::fromUtf8(line.mid(sizeof kShow)).trimmed();
    return request;
}

}  // namespace

InstanceServer::InstanceServer(const QString& path, std::function<bool(const ShowRequest&)> show)
    : server_(new QLocalServer(this)), show_(std::move(show)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);
    if (server_->listen(path)) {
        connect(server_, &QLocalServer::newConnection, this, [this] { Accept(); });
    }
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::Listening() const {
    return server_->isListening();
}

void InstanceServer::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxRequest) {
                    socket->abort();
                }
                return;
            }
            const std::optional<ShowRequest> request = Decode(socket->readLine(kMaxRequest));
            if (!request || !show_(*request)) {
                socket->abort();
                return;
            }
            socket->write(kShown);
            socket->disconnectFromServer();  // after the answer is written
        });
    }
}

bool AskRunningInstanceToShow(const QString& path, const ShowRequest& request, int patienceMs) {
    const QDeadlineTimer deadline(patienceMs);
    QLocalSocket socket;
    // The running one may be between taking the lock and listening: try again
    // until the patience is spent.
    for (;;) {
        socket.connectToServer(path);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            break;
        }
        socket.abort();
        if (deadline.remainingTime() <= 0) {
            return false;
        }
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(50, deadline.remainingTime())));
    }
    socket.write(Encode(request));
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
        return false;
    }
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (deadline.hasExpired() ||
            !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            return false;
        }
        answer += socket.readAll();
    }
    return answer.startsWith(kShown);
}

bool BringForward(QWidget* mainWindow, QWidget* memoDialog, const ShowRequest& request) {
    if (!mainWindow->isVisible()) {
        return false;
    }
    if (mainWindow->isMinimized()) {
        mainWindow->setWindowState(mainWindow->windowState() & ~Qt::WindowMinimized);
    }
    mainWindow->show();
    QWidget* front = mainWindow;
    if (memoDialog != nullptr && memoDialog->isVisible()) {
        if (memoDialog->isMinimized()) {
            memoDialog->setWindowState(memoDialog->windowState() & ~Qt::WindowMinimized);
        }
        front = memoDialog;
    }
    // A Wayland compositor raises a window only with the token its launcher
    // gave the start that asked; Qt takes it from the environment.
    if (!request.activationToken.isEmpty()) {
        qputenv("XDG_ACTIVATION_TOKEN", request.activationToken.toUtf8());
    }
    mainWindow->raise();
    if (front != mainWindow) {
        front->raise();
    }
    front->activateWindow();
    return true;
}

}  // namespace pimvesk
