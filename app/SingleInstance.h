#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// Lets only one copy of the program run per user. The identity comes from the
// application name; two lock files in the user's runtime folder carry it, held
// with flock so that the kernel frees them when a copy dies. A second copy
// warns, asks the running copy to come forward over a local socket and ends.
class TabfOneInstance : public QObject {
    Q_OBJECT
public:
    explicit TabfOneInstance(QObject* owner = nullptr);
    ~TabfOneInstance() override;

    const QString& Message() const { return message_; }
    void setMessage(const QString& text) { message_ = text; }
    bool ShowMessage() const { return showMessage_; }
    void setShowMessage(bool show) { showMessage_ = show; }

    // Claims the identity. True for the first copy, which from then on
    // listens for the come-forward request, and for a copy that finds no
    // folder for the guard (said on standard error). False for a second copy, which
    // has shown the message (if ShowMessage) and asked the first to come
    // forward by the time this returns.
    bool Loaded();
    bool IsFirst() const { return defaultLock_ >= 0; }

    // "Verdanel.OneInstance." for the application name "Verdanel".
    static QString Identity();
    // The folder of the lock files and the socket: $XDG_RUNTIME_DIR, else
    // ~/.cache/verdanel (made 0700); empty when no private folder of the
    // user's can be had, and the copy then runs without the guard.
    static QString Folder();
    // The bytes of the one request the running copy answers.
    static QByteArray comeForwardRequest();

signals:
    // A second copy asked the running one to show itself.
    void comeForwardRequested();

private:
    bool claimLocks(const QString& folder);
    void listen(const QString& folder);
    void acceptPending();
    void readRequest(QLocalSocket* socket);
    static void askRunningCopy(const QString& folder);

    QString message_;
    bool showMessage_ = true;
    int defaultLock_ = -1;
    QLocalServer* server_ = nullptr;
};
