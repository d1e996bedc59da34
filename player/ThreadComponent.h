#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/QueuedCalls.h"

// One run of the scene worker: the flags it shares with the main thread and
// the means to wake it at once from any wait.
class WorkerRun {
public:
    explicit WorkerRun(std::chrono::microseconds second) : Second(second) {}

    // The length of one of the scheduler's seconds (shortened in tests).
    const std::chrono::microseconds Second;
    std::atomic<bool> StopRequested{false};
    std::atomic<bool> IntervalElapsed{false};
    // The pause the worker waits for (0: none); a tick of an older pause is ignored.
    std::atomic<unsigned> PauseId{0};
    std::atomic<bool> Finished{false};

    // After this returns the worker begins no further operation.
    void requestStop();
    // The pause `pauseId` has ended.
    void elapse(unsigned pauseId);
    // Waits until the pause has ended or a stop; false on a stop.
    bool waitForInterval();
    // Sleeps for `duration` unless a stop comes first; false on a stop.
    bool sleepFor(std::chrono::microseconds duration);

    // Runs `fn` unless the run was stopped, and keeps a stop out while it
    // runs; false when stopped.
    template <typename Fn>
    bool ifRunning(Fn&& fn) {
        std::lock_guard lock(mutex_);
        if (StopRequested) {
            return false;
        }
        fn();
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
};

// Owns the scene worker thread. A start replaces any running worker by a
// fresh one; a reset ends it. Neither waits for the old worker: it is told to
// stop, wakes at once and ends on its own; its thread is joined later.
class ThreadComponent : public QObject {
    Q_OBJECT

public:
    using Body = std::function<void(const std::shared_ptr<WorkerRun>&)>;

    explicit ThreadComponent(QObject* owner = nullptr);
    ~ThreadComponent() override;

    void setOnExecute(Body body) { onExecute_ = std::move(body); }

    void Start(std::chrono::microseconds second);
    void Reset();
    // The running worker's run, or null. Main thread only.
    const std::shared_ptr<WorkerRun>& Current() const { return current_; }

private:
    struct Worker {
        std::shared_ptr<WorkerRun> run;
        std::thread thread;
    };

    void reportException(const QString& className, const QString& message);
    void joinFinished();

    QueuedCalls* mainThreadCalls_;
    Body onExecute_;
    std::shared_ptr<WorkerRun> current_;
    std::vector<Worker> workers_;
};
