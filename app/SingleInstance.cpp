#include "app/SingleInstance.h"

#include "app/LocalSocket.h"
#include "core/OwnedFd.h"
#include "core/SystemMessage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr std::chrono::milliseconds kRequestTimeout{2000};
// A request is answered once it has been carried out: a scene may take a while to load.
constexpr std::chrono::milliseconds kAnswerTimeout{10000};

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
    if (localsocket::addressHolds(path)) {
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

}  // namespace

TabfOneInstance::TabfOneInstance(QObject* owner) : QObject(owner) {}

TabfOneInstance::~TabfOneInstance() {
    // The socket's name may go through serverFolder_, still open here.
    if (server_.get() >= 0) {
        ::unlink(QFile::encodeName(serverName_).constData());
    }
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
    serverName_ = socketName(folder_, serverFolder_);
    // This copy holds the lock, so a socket file left there is a dead copy's.
    server_ = localsocket::listenAt(serverName_);
    if (server_.get() < 0) {
        return;
    }
    serverNotifier_ = new QSocketNotifier(server_.get(), QSocketNotifier::Read, this);
    connect(serverNotifier_, &QSocketNotifier::activated, this, &TabfOneInstance::acceptPending);
}

void TabfOneInstance::acceptPending() {
    for (;;) {
        OwnedFd accepted(::accept4(server_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (accepted.get() < 0) {
            return;
        }
        if (!localsocket::peerIsThisUser(accepted.get())) {
            continue;
        }
        // Room for the longest request, its line feed and one byte more that
        // shows it too long, or that something follows come-forward.
        auto* asker =
            new LocalConnection(std::move(accepted), MaxRequestLength + 2, kRequestTimeout, this);
        asker->setOnReceived([this, asker] { readRequest(asker); });
    }
}

void TabfOneInstance::readRequest(LocalConnection* asker) {
    const QByteArray& received = asker->received();
    const qsizetype end = received.indexOf('\n');
    if (end < 0) {
        // A line longer than any request, or one that cannot become come-forward
        // while there is no one to answer anything else.
        if (received.size() > MaxRequestLength ||
            (!requestHandler_ && !comeForwardRequest().startsWith(received))) {
            asker->close();
        }
        return;
    }
    const QByteArray line = received.left(end);
    if (line + '\n' == comeForwardRequest()) {
        // Nothing may follow it.
        const bool alone = received.size() == end + 1;
        asker->close();
        if (alone) {
            emit comeForwardRequested();
        }
        return;
    }
    if (!requestHandler_ || end > MaxRequestLength) {
        asker->close();
        return;
    }
    // The handler may run the event loop (a message): a byte more must not
    // bring this here again, nor may the connection, given up meanwhile, be
    // used after it.
    asker->stopReceiving();
    const QPointer<LocalConnection> alive(asker);
    const QByteArray answer = requestHandler_(line);
    if (alive) {
        alive->send(answer + '\n');
        alive->close();
    }
}

void TabfOneInstance::askRunningCopy() {
    OwnedFd folder;
    const OwnedFd socket = localsocket::connectTo(socketName(folder_, folder), kRequestTimeout);
    if (socket.get() < 0) {
        return;
    }
    const bool sent = localsocket::sendAll(
        socket.get(), request_.isEmpty() ? comeForwardRequest() : request_ + '\n');
    if (!sent || request_.isEmpty()) {
        return;
    }
    QByteArray received;
    while (!received.contains('\n') && received.size() <= MaxRequestLength &&
           localsocket::receiveSome(socket.get(), received, MaxRequestLength + 1 - received.size(),
                                    kAnswerTimeout)) {
    }
    const qsizetype end = received.indexOf('\n');
    answer_ = end < 0 ? QByteArray() : received.left(end);
}
