#include "app/SingleInstance.h"

#include "core/OwnedFd.h"
#include "core/SystemMessage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr int kRequestTimeoutMs = 2000;
// A request is answered once it has been carried out: a scene may take a while to load.
constexpr int kAnswerTimeoutMs = 10000;
// The longest path a local socket's address holds, with its terminating zero.
constexpr qsizetype kSocketPathMax = sizeof(sockaddr_un::sun_path) - 1;

// The identity names files here, where a slash cannot stand.
QString nameFor(const QString& suffix) {
    QString name = TabfOneInstance::Identity() + suffix;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name;
}

QString pathFor(const QString& folder, const QString& suffix) {
    return QDir(folder).filePath(nameFor(suffix));
}

// The socket's name: its path, or where that is longer than a socket address
// holds (a deep program folder), the same file reached through `folderFd`,
// opened here on the folder and kept open while the name is in use.
QString socketName(const QString& folder, OwnedFd& folderFd) {
    const QString path = pathFor(folder, QStringLiteral("Socket"));
    if (QFile::encodeName(path).size() <= kSocketPathMax) {
        return path;
    }
    folderFd =
        OwnedFd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return QStringLiteral("/proc/self/fd/%1/%2")
        .arg(folderFd.get())
        .arg(nameFor(QStringLiteral("Socket")));
}

// Opens (creating if need be) and locks a file without waiting: the file, or
// -1 with errno (EWOULDBLOCK when another process holds the lock).
int lockFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    // Read access is all flock needs.
    const int fd = ::open(native.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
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
    // The server removes its socket by its name, which may go through serverFolder_.
    delete server_;
    if (defaultLock_ >= 0) {
        ::close(defaultLock_);
    }
}

QString TabfOneInstance::Identity() {
    QString identity = QCoreApplication::applicationName() + QStringLiteral(".OneInstance.");
    identity.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return identity;
}

QByteArray TabfOneInstance::comeForwardRequest() {
    return QByteArrayLiteral("come-forward\n");
}

bool TabfOneInstance::Loaded() {
    if (IsFirst()) {
        return true;
    }
    if (folder_.isEmpty()) {
        runWithout("there is no folder for them");
        return true;
    }
    switch (claimLocks()) {
        case Claim::First:
            listen();
            return true;
        case Claim::NoLocks:
            runWithout("they cannot be opened");
            return true;
        case Claim::Second:
            break;
    }
    if (showMessage_ && request_.isEmpty()) {
        showSystemMessage(message_, MessageIcon::Warning);
    }
    askRunningCopy();
    return false;
}

// Refusing to start for want of the locks would be worse than a second copy.
void TabfOneInstance::runWithout(const char* why) const {
    std::fprintf(stderr,
                 "%s: the lock files that keep a second copy from starting are not in use "
                 "(%s: %s): running without them\n",
                 qPrintable(QCoreApplication::applicationName()), why, qPrintable(folder_));
}

TabfOneInstance::Claim TabfOneInstance::claimLocks() {
    // Held only while this copy decides: a copy that finds it taken is
    // starting at the same moment as another and gives way.
    const int critical = lockFile(pathFor(folder_, QStringLiteral("CriticalSection")));
    if (critical < 0) {
        return errno == EWOULDBLOCK ? Claim::Second : Claim::NoLocks;
    }
    defaultLock_ = lockFile(pathFor(folder_, QStringLiteral("Default")));
    const int error = errno;
    ::close(critical);
    if (defaultLock_ >= 0) {
        return Claim::First;
    }
    return error == EWOULDBLOCK ? Claim::Second : Claim::NoLocks;
}

void TabfOneInstance::listen() {
    const QString name = socketName(folder_, serverFolder_);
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
    const QByteArray received = socket->peek(MaxRequestLength + 2);
    const qsizetype end = received.indexOf('\n');
    if (end < 0) {
        // A line longer than any request, or one that cannot become come-forward
        // while there is no one to answer anything else.
        if (received.size() > MaxRequestLength ||
            (!requestHandler_ && !comeForwardRequest().startsWith(received))) {
            socket->abort();
        }
        return;
    }
    const QByteArray line = socket->read(end + 1).chopped(1);
    if (line + '\n' == comeForwardRequest()) {
        // Nothing may follow it.
        if (socket->bytesAvailable() > 0) {
            socket->abort();
            return;
        }
        socket->disconnectFromServer();
        emit comeForwardRequested();
        return;
    }
    if (!requestHandler_ || end > MaxRequestLength) {
        socket->abort();
        return;
    }
    // Read to the end first: the handler may run the event loop (a message),
    // and a byte more must not bring this here again; nor may the socket,
    // given up meanwhile, be used after it.
    socket->readAll();
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    const QPointer<QLocalSocket> asker(socket);
    const QByteArray answer = requestHandler_(line);
    if (!asker) {
        return;
    }
    socket->write(answer + '\n');
    socket->flush();
    socket->disconnectFromServer();
}

void TabfOneInstance::askRunningCopy() {
    OwnedFd folder;
    QLocalSocket socket;
    socket.connectToServer(socketName(folder_, folder));
    if (!socket.waitForConnected(kRequestTimeoutMs)) {
        return;
    }
    socket.write(request_.isEmpty() ? comeForwardRequest() : request_ + '\n');
    socket.waitForBytesWritten(kRequestTimeoutMs);
    if (request_.isEmpty()) {
        socket.disconnectFromServer();
        return;
    }
    QByteArray received;
    while (!received.contains('\n') && received.size() <= MaxRequestLength &&
           socket.waitForReadyRead(kAnswerTimeoutMs)) {
        received += socket.read(MaxRequestLength + 1 - received.size());
    }
    received += socket.read(MaxRequestLength + 1 - received.size());
    const qsizetype end = received.indexOf('\n');
    answer_ = end < 0 ? QByteArray() : received.left(end);
}
