#include "SingleInstance.h"

#include "SystemMessage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kRequestTimeoutMs = 2000;

// The identity names files here, where a slash cannot stand.
QString pathFor(const QString& folder, const QString& suffix) {
    QString name = TabfOneInstance::Identity() + suffix;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return folder + QLatin1Char('/') + name;
}

// Opens (creating if need be) and locks a file without waiting; -1 when the
// file cannot be had or another process holds the lock.
int lockFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool peerIsThisUser(const QLocalSocket* socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED,
                        &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

}  // namespace

TabfOneInstance::TabfOneInstance(QObject* owner) : QObject(owner) {}

TabfOneInstance::~TabfOneInstance() {
    if (defaultLock_ >= 0) {
        ::close(defaultLock_);
    }
}

QString TabfOneInstance::Identity() {
    QString identity = QCoreApplication::applicationName() + QStringLiteral(".OneInstance.");
    identity.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return identity;
}

QString TabfOneInstance::Folder() {
    // $XDG_RUNTIME_DIR, or else a 0700 folder of the user's that Qt creates
    // and checks for its owner and mode.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QByteArray TabfOneInstance::comeForwardRequest() {
    return QByteArrayLiteral("come-forward\n");
}

bool TabfOneInstance::Loaded() {
    if (IsFirst()) {
        return true;
    }
    const QString folder = Folder();
    if (!folder.isEmpty() && claimLocks(folder)) {
        listen(folder);
        return true;
    }
    if (showMessage_) {
        showSystemMessage(message_, MessageIcon::Warning);
    }
    if (!folder.isEmpty()) {
        askRunningCopy(folder);
    }
    return false;
}

bool TabfOneInstance::claimLocks(const QString& folder) {
    // Held only while this copy decides: a copy that finds it taken is
    // starting at the same moment as another and gives way.
    const int critical = lockFile(pathFor(folder, QStringLiteral("CriticalSection")));
    if (critical < 0) {
        return false;
    }
    defaultLock_ = lockFile(pathFor(folder, QStringLiteral("Default")));
    ::close(critical);
    return defaultLock_ >= 0;
}

void TabfOneInstance::listen(const QString& folder) {
    const QString name = pathFor(folder, QStringLiteral("Socket"));
    // This copy holds the lock, so a socket file left there is a dead copy's.
    QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &TabfOneInstance::acceptPending);
    server_->listen(name);
}

void TabfOneInstance::acceptPending() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
        readRequest(socket);
    }
}

void TabfOneInstance::readRequest(QLocalSocket* socket) {
    const QByteArray request = comeForwardRequest();
    const QByteArray received = socket->peek(request.size() + 1);
    if (!request.startsWith(received)) {
        socket->abort();
        return;
    }
    if (received.size() == request.size()) {
        socket->disconnectFromServer();
        emit comeForwardRequested();
    }
}

void TabfOneInstance::askRunningCopy(const QString& folder) {
    QLocalSocket socket;
    socket.connectToServer(pathFor(folder, QStringLiteral("Socket")));
    if (!socket.waitForConnected(kRequestTimeoutMs)) {
        return;
    }
    socket.write(comeForwardRequest());
    socket.waitForBytesWritten(kRequestTimeoutMs);
    socket.disconnectFromServer();
}
