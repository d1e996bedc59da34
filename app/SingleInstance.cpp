#include "app/SingleInstance.h"

#include "core/SystemMessage.h"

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
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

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

// A folder of this user's alone. `ownCopy`: a folder this program made, a
// real folder (not a link) whose mode is put right where it was loosened.
bool privateFolder(const QByteArray& path, bool ownCopy) {
    struct stat st {};
    if ((ownCopy ? ::lstat(path.constData(), &st) : ::stat(path.constData(), &st)) != 0 ||
        !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        return false;
    }
    if ((st.st_mode & 077) == 0) {
        return true;
    }
    return ownCopy && ::chmod(path.constData(), 0700) == 0;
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
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && privateFolder(runtime, false)) {
        return QFile::decodeName(runtime);
    }
    // Without it (su, sudo, ssh sessions) a folder in the user's own cache:
    // the shared temporary folder's fallback can be taken by another user first.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) {
        return {};
    }
    const QString folder = cache + QStringLiteral("/verdanel");
    QDir().mkpath(cache);
    const QByteArray native = QFile::encodeName(folder);
    ::mkdir(native.constData(), 0700);
    return privateFolder(native, true) ? folder : QString();
}

QByteArray TabfOneInstance::comeForwardRequest() {
    return QByteArrayLiteral("come-forward\n");
}

bool TabfOneInstance::Loaded() {
    if (IsFirst()) {
        return true;
    }
    const QString folder = Folder();
    if (folder.isEmpty()) {
        // Refusing to start for want of a folder would be worse than a second copy.
        std::fprintf(stderr,
                     "%s: no private folder for the lock files that keep a second copy "
                     "from starting (XDG_RUNTIME_DIR, ~/.cache/verdanel): running "
                     "without them\n",
                     qPrintable(QCoreApplication::applicationName()));
        return true;
    }
    if (claimLocks(folder)) {
        listen(folder);
        return true;
    }
    if (showMessage_) {
        showSystemMessage(message_, MessageIcon::Warning);
    }
    askRunningCopy(folder);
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
