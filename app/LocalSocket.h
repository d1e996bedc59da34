#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

#include "core/OwnedFd.h"

// Unix stream sockets through which the copies of the program speak, on the
// Qt event loop. Qt's network module would do the same, but loads a dozen
// libraries (Kerberos, the proxy resolver) at every start for this channel.
namespace localsocket {

// Whether a socket's address holds `path` (about a hundred bytes).
bool addressHolds(const QString& path);

// A socket listening at `path` that only this user may connect to; a file
// left at that place is removed first. Invalid (-1) when it cannot listen.
OwnedFd listenAt(const QString& path);

// A connection to the socket at `path`, whose sends give up after `timeout`;
// invalid when no one listens there.
OwnedFd connectTo(const QString& path, std::chrono::milliseconds timeout);

// Sends all of `bytes`; false when they could not all go.
bool sendAll(int fd, const QByteArray& bytes);

// Waits up to `timeout` for bytes and appends at most `max` of them to
// `into`; false at the end of the stream, on an error or after the wait.
bool receiveSome(int fd, QByteArray& into, qsizetype max, std::chrono::milliseconds timeout);

// Whether the process at the other end runs as this user.
bool peerIsThisUser(int fd);

}  // namespace localsocket

// A connection taken by a listener: what arrives is gathered, up to `limit`
// bytes, and each time more has come `onReceived` runs. A connection that
// sends nothing for `patience` is closed, as is one whose other end closes.
class LocalConnection : public QObject {
public:
    LocalConnection(OwnedFd fd, qsizetype limit, std::chrono::milliseconds patience,
                    QObject* parent);

    void setOnReceived(std::function<void()> onReceived) { onReceived_ = std::move(onReceived); }
    const QByteArray& received() const { return received_; }
    // No more is read, and no wait ends it: its request is being answered.
    void stopReceiving();
    // Best effort: an answer is a short line, which a socket always has room for.
    void send(const QByteArray& bytes);
    // Closes the connection now; the object goes once the event loop runs.
    void close();

private:
    void receive();

    OwnedFd fd_;
    QSocketNotifier notifier_;
    QTimer patience_;
    QByteArray received_;
    qsizetype limit_;
    std::function<void()> onReceived_;
};
