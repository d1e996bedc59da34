#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

// Runs the event loop until `condition` holds; false after ten seconds.
template <typename Condition>
bool waitFor(Condition condition) {
    const QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}
