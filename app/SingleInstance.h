#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

#include "core/OwnedFd.h"

class LocalConnection;
class QSocketNotifier;

// Lets only one copy of the program run per user. The identity comes from the
// application name; two lock files carry it, held with flock so that the
// kernel frees them when a copy dies. They lie in the folder the copies write
// (the program folder, or the user's private copy of it), so that the copies
// meet whatever their environment. A second copy warns, asks the running copy
// to come forward over a local socket beside the locks and ends; or, given a
// request, sends that instead, without a word, and takes the running copy's
// answer.
class TabfOneInstance : public QObject {
    Q_OBJECT
public:
    explicit TabfOneInstance(QObject* owner = nullptr);
    ~TabfOneInstance() override;

    // The folder the copies meet in: the one they write. Set before Loaded.
    const QString& Folder() const { return folder_; }
    void setFolder(const QString& folder) { folder_ = folder; }
    const QString& Message() const { return message_; }
    void setMessage(const QString& text) { message_ = text; }
    bool ShowMessage() const { return showMessage_; }
    void setShowMessage(bool show) { showMessage_ = show; }
    // What a second copy sends in place of the come-forward request: one
    // line, without its line feed, of at most MaxRequestLength bytes. No
    // message is shown then.
    void setRequest(const QByteArray& line) { request_ = line; }
    // The running copy's answer to the request, without its line feed; empty
    // when none came.
    const QByteArray& Answer() const { return answer_; }
    // The first copy's answer to a request line other than come-forward
    // (received from outside: the handler takes it as untrusted). Without a
    // handler such a line is refused by closing the connection.
    void setRequestHandler(std::function<QByteArray(const QByteArray&)> handler) {
        requestHandler_ = std::move(handler);
    }

    static constexpr qsizetype MaxRequestLength = 512;

    // Claims the identity. True for the first copy, which from then on
    // listens for the come-forward request, and for a copy without a folder
    // or whose lock files cannot be opened (said on standard error). False
    // for a second copy, which has shown the message (if ShowMessage and no
    // request) and asked the first to come forward, or sent its request and
    // taken the answer, by the time this returns.
    bool Loaded();
    bool IsFirst() const { return defaultLock_ >= 0; }

    // "Verdanel.OneInstance." for the application name "Verdanel".
    static QString Identity();
    // The bytes of the one request the running copy answers.
    static QByteArray comeForwardRequest();

signals:
    // A second copy asked the running one to show itself.
    void comeForwardRequested();

private:
    enum class Claim { First, Second, NoLocks };
    Claim claimLocks();
    void listen();
    void acceptPending();
    void readRequest(LocalConnection* asker);
    void askRunningCopy();
    void runWithout(const char* why) const;

    QString folder_;
    QString message_;
    bool showMessage_ = true;
    QByteArray request_;
    QByteArray answer_;
    std::function<QByteArray(const QByteArray&)> requestHandler_;
    int defaultLock_ = -1;
    OwnedFd serverFolder_;  // where the socket's name goes through the folder
    QString serverName_;
    OwnedFd server_;
    QSocketNotifier* serverNotifier_ = nullptr;
};
