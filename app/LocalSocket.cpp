#include "app/LocalSocket.h"

#include <QFile>
#include <QPointer>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace localsocket {

namespace {

std::optional<sockaddr_un> addressOf(const QString& path) {
    if (path.isEmpty() || !addressHolds(path)) {
        return std::nullopt;
    }
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    return address;
}

timeval timevalOf(std::chrono::milliseconds timeout) {
    return {static_cast<time_t>(timeout.count() / 1000),
            static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
}

}  // namespace

bool addressHolds(const QString& path) {
    // With its terminating zero.
    return QFile::encodeName(path).size() < static_cast<qsizetype>(sizeof(sockaddr_un::sun_path));
}

OwnedFd listenAt(const QString& path) {
    const auto address = addressOf(path);
    if (!address) {
        return OwnedFd();
    }
    OwnedFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0) {
        return OwnedFd();
    }
    ::unlink(address->sun_path);
    // No one can connect before listen, so the file is this user's alone by then.
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        return OwnedFd();
    }
    if (::chmod(address->sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(socket.get(), 16) != 0) {
        ::unlink(address->sun_path);
        return OwnedFd();
    }
    return socket;
}

OwnedFd connectTo(const QString& path, std::chrono::milliseconds timeout) {
    const auto address = addressOf(path);
    if (!address) {
        return OwnedFd();
    }
    OwnedFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0) {
        return OwnedFd();
    }
    // A connect to a listener with a full backlog waits as long as a send.
    const timeval wait = timevalOf(timeout);
    ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    int result = 0;
    do {
        result =
            ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? std::move(socket) : OwnedFd();
}

bool sendAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done,
                                 static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno != EINTR) {
            return false;
        }
    }
    return true;
}

bool receiveSome(int fd, QByteArray& into, qsizetype max, std::chrono::milliseconds timeout) {
    pollfd waiting{fd, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&waiting, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0 || max <= 0) {
        return false;
    }
    QByteArray chunk(max, Qt::Uninitialized);
    const ssize_t n = ::recv(fd, chunk.data(), static_cast<size_t>(max), MSG_DONTWAIT);
    if (n <= 0) {
        return false;
    }
    into.append(chunk.constData(), n);
    return true;
}

bool peerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

}  // namespace localsocket

LocalConnection::LocalConnection(OwnedFd fd, qsizetype limit, std::chrono::milliseconds patience,
                                 QObject* parent)
    : QObject(parent),
      fd_(std::move(fd)),
      notifier_(fd_.get(), QSocketNotifier::Read),
      limit_(limit) {
    connect(&notifier_, &QSocketNotifier::activated, this, &LocalConnection::receive);
    patience_.setSingleShot(true);
    connect(&patience_, &QTimer::timeout, this, &LocalConnection::close);
    patience_.start(patience);
}

void LocalConnection::receive() {
    bool ended = false;
    while (received_.size() < limit_) {
        char chunk[512];
        const auto wanted =
            static_cast<size_t>(std::min<qsizetype>(sizeof chunk, limit_ - received_.size()));
        const ssize_t n = ::recv(fd_.get(), chunk, wanted, MSG_DONTWAIT);
        if (n > 0) {
            received_.append(chunk, n);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            ended = true;
            break;
        } else if (errno != EINTR) {
            break;
        }
    }
    if (received_.size() >= limit_) {
        // Nothing more is wanted: the owner closes it or answers.
        notifier_.setEnabled(false);
    }
    const QPointer<LocalConnection> self(this);
    if (onReceived_) {
        onReceived_();
    }
    if (self && ended && notifier_.isEnabled()) {
        close();
    }
}

void LocalConnection::stopReceiving() {
    notifier_.setEnabled(false);
    patience_.stop();
}

void LocalConnection::send(const QByteArray& bytes) {
    if (fd_.get() >= 0) {
        localsocket::sendAll(fd_.get(), bytes);
    }
}

void LocalConnection::close() {
    stopReceiving();
    fd_ = OwnedFd();
    deleteLater();
}
