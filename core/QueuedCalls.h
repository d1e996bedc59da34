#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

// Runs functions on the thread of its owner, posted from any thread, in the
// order they were posted; those still pending when it is destroyed never run.
// The functions pass through a queue under a std::mutex, not through Qt's
// event queue alone, so that the thread sanitizer sees the hand-over (Qt's
// own locking is invisible to it).
class QueuedCalls : public QObject {
    Q_OBJECT

public:
    explicit QueuedCalls(QObject* owner);

    void post(std::function<void()> call);

private:
    Q_INVOKABLE void runPending();
    void wake();

    std::mutex mutex_;
    std::deque<std::function<void()>> pending_;
};
