#include "core/QueuedCalls.h"

#include <QMetaObject>

QueuedCalls::QueuedCalls(QObject* owner) : QObject(owner) {}

void QueuedCalls::post(std::function<void()> call) {
    bool idle = false;
    {
        std::lock_guard lock(mutex_);
        idle = pending_.empty();
        pending_.push_back(std::move(call));
    }
    if (idle) {
        wake();
    }
}

void QueuedCalls::wake() {
    // By name: the queued event is then made wholly inside Qt.
    QMetaObject::invokeMethod(this, "runPending", Qt::QueuedConnection);
}

void QueuedCalls::runPending() {
    // One at a time, so that a call that opens a nested event loop (a modal
    // message) keeps the later ones in order.
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) {
                return;
            }
            call = std::move(pending_.front());
            pending_.pop_front();
        }
        try {
            call();
        } catch (...) {
            // The error is reported further up; the rest still run.
            wake();
            throw;
        }
    }
}
