#include "player/ThreadComponent.h"

#include <algorithm>

#include "core/ErrorReport.h"
#include "core/Exception.h"

void WorkerRun::requestStop() {
    {
        std::lock_guard lock(mutex_);
        StopRequested = true;
    }
    wake_.notify_all();
}

void WorkerRun::elapse(unsigned pauseId) {
    {
        std::lock_guard lock(mutex_);
        if (pauseId == 0 || PauseId != pauseId) {
            return;
        }
        IntervalElapsed = true;
    }
    wake_.notify_all();
}

bool WorkerRun::waitForInterval() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return IntervalElapsed || StopRequested; });
    return !StopRequested;
}

bool WorkerRun::sleepFor(std::chrono::microseconds duration) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, duration, [this] { return StopRequested.load(); });
}

ThreadComponent::ThreadComponent(QObject* owner)
    : QObject(owner), mainThreadCalls_(new QueuedCalls(this)) {
    setObjectName(QStringLiteral("abfThreadComponent1"));
}

ThreadComponent::~ThreadComponent() {
    Reset();
    for (Worker& w : workers_) {
        w.thread.join();
    }
}

void ThreadComponent::Start(std::chrono::microseconds second) {
    Reset();
    auto run = std::make_shared<WorkerRun>(second);
    current_ = run;
    std::thread thread([this, run] {
        try {
            onExecute_(run);
        } catch (const Exception& e) {
            reportException(QString::fromUtf8(e.className()), e.Message());
        } catch (const std::exception& e) {
            reportException(QStringLiteral("Exception"), QString::fromUtf8(e.what()));
        }
        run->Finished = true;
    });
    workers_.push_back({std::move(run), std::move(thread)});
}

void ThreadComponent::Reset() {
    if (current_) {
        current_->requestStop();
        current_.reset();
    }
    joinFinished();
}

void ThreadComponent::joinFinished() {
    const auto finished = [](Worker& w) {
        if (!w.run->Finished) {
            return false;
        }
        w.thread.join();
        return true;
    };
    workers_.erase(std::remove_if(workers_.begin(), workers_.end(), finished), workers_.end());
}

void ThreadComponent::reportException(const QString& className, const QString& message) {
    const QString text = tr("Thread %1 raised exception class %2 with message \"%3\".")
                             .arg(objectName(), className, message);
    // Shown on the main thread; the worker ends meanwhile.
    mainThreadCalls_->post([text] { reportErrorText(text); });
}
