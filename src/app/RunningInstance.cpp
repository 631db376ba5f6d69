#include "app/RunningInstance.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <chrono>
#include <optional>

#include "platform/LocalSocket.h"

namespace pimvesk {

namespace {

// One line each way: "show" and the activation token, then "shown"; or a
// reading ("temp ...", see TempRequest), then "recorded" or "refused" and the
// window's words, percent-encoded.
constexpr char kShow[] = "show";
constexpr char kShown[] = "shown";
constexpr char kRecorded[] = "recorded";
constexpr char kRefused[] = "refused";
// A request is a few dozen bytes; anything longer is not ours and is dropped.
constexpr size_t kMaxRequest = 4096;
// A second start asks at once and waits a second for the answer: a handful of
// connections at a time is plenty, and one that says nothing within a second
// is not a second start. Idle connections must never take the descriptors
// her saves need.
constexpr size_t kMaxConnections = 4;
constexpr int kSilenceMs = 1000;
// How long accepting waits when the process is out of descriptors.
constexpr int kOutOfDescriptorsPauseMs = 200;

std::string Encode(const ShowRequest& request) {
    return std::string(kShow) + ' ' + request.activationToken.toStdString() + '\n';
}

std::optional<ShowRequest> Decode(const std::string& line) {
    if (line != kShow && line.rfind(std::string(kShow) + ' ', 0) != 0) {
        return std::nullopt;
    }
    ShowRequest request;
    request.activationToken = QString::fromUtf8(line.substr(sizeof kShow - 1)).trimmed();
    return request;
}

std::string NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

std::string EncodeAnswer(const TempAnswer& answer) {
    return std::string(answer.recorded ? kRecorded : kRefused) + ' ' +
           answer.message.toUtf8().toPercentEncoding().toStdString() + '\n';
}

std::optional<TempAnswer> DecodeAnswer(const std::string& line) {
    const size_t blank = line.find(' ');
    const std::string word = line.substr(0, blank);
    if (blank == std::string::npos || (word != kRecorded && word != kRefused)) {
        return std::nullopt;
    }
    return TempAnswer{word == kRecorded, QString::fromUtf8(QByteArray::fromPercentEncoding(
                                             QByteArray::fromStdString(line.substr(blank + 1))))};
}

}  // namespace

QString InstanceSocketPath(const std::string& home) {
    return QString::fromStdString(home + ".socket");
}

InstanceServer::InstanceServer(const QString& path, std::function<bool(const ShowRequest&)> show,
                               std::function<TempAnswer(const TempRequest&)> temp)
    : path_(NativePath(path)),
      listener_(ListenAt(path_)),
      show_(std::move(show)),
      temp_(std::move(temp)) {
    if (listener_ >= 0) {
        accepting_ = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
        connect(accepting_, &QSocketNotifier::activated, this, [this] { Accept(); });
    }
}

InstanceServer::~InstanceServer() {
    for (auto& [fd, connection] : connections_) {
        delete connection.notifier;
        ::close(fd);
    }
    if (listener_ >= 0) {
        delete accepting_;
        ::close(listener_);
        ::unlink(path_.c_str());
    }
}

bool InstanceServer::Listening() const {
    return listener_ >= 0;
}

void InstanceServer::Accept() {
    while (connections_.size() < kMaxConnections) {
        const int fd = AcceptFrom(listener_);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The waiting connection stays queued and the socket stays
                // readable: looking again at once would spin.
                accepting_->setEnabled(false);
                QTimer::singleShot(kOutOfDescriptorsPauseMs, this, [this] { ResumeAccepting(); });
            }
            return;
        }
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        const uint64_t serial = nextSerial_++;
        connections_[fd] = {notifier, serial, {}};
        connect(notifier, &QSocketNotifier::activated, this, [this, fd] { Read(fd); });
        QTimer::singleShot(kSilenceMs, this, [this, fd, serial] {
            const auto found = connections_.find(fd);
            if (found != connections_.end() && found->second.serial == serial) {
                Drop(fd);
            }
        });
    }
    // Full: the rest wait in the socket's queue until one of these ends.
    accepting_->setEnabled(false);
}

void InstanceServer::ResumeAccepting() {
    if (accepting_ != nullptr && connections_.size() < kMaxConnections) {
        accepting_->setEnabled(true);
    }
}

void InstanceServer::Read(int fd) {
    const auto found = connections_.find(fd);
    if (found == connections_.end()) {
        return;
    }
    Connection& connection = found->second;
    char buffer[512];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
        return;
    }
    if (got <= 0) {
        Drop(fd);
        return;
    }
    connection.received.append(buffer, static_cast<size_t>(got));
    const size_t end = connection.received.find('\n');
    if (end == std::string::npos) {
        if (connection.received.size() > kMaxRequest) {
            Drop(fd);
        }
        return;
    }
    const std::string line = connection.received.substr(0, end);
    std::string answer;
    if (const std::optional<ShowRequest> request = Decode(line); request && show_(*request)) {
        answer = std::string(kShown) + '\n';
    } else if (const std::optional<TempRequest> reading = DecodeTempRequest(line);
               reading && temp_) {
        answer = EncodeAnswer(temp_(*reading));
    }
    if (!answer.empty()) {
        // A short line into an empty socket buffer: written whole at once.
        [[maybe_unused]] const ssize_t put = ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
    }
    Drop(fd);
}

void InstanceServer::Drop(int fd) {
    const auto found = connections_.find(fd);
    if (found == connections_.end()) {
        return;
    }
    found->second.notifier->setEnabled(false);
    found->second.notifier->deleteLater();
    connections_.erase(found);
    ::close(fd);
    ResumeAccepting();
}

bool AskRunningInstanceToShow(const QString& path, const ShowRequest& request, int patienceMs) {
    return AskAt(NativePath(path), Encode(request), std::chrono::milliseconds(patienceMs)) ==
           kShown;
}

std::optional<TempAnswer> AskRunningInstanceToRecord(const QString& path,
                                                     const TempRequest& request, int patienceMs) {
    return DecodeAnswer(
        AskAt(NativePath(path), EncodeTempRequest(request), std::chrono::milliseconds(patienceMs)));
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
