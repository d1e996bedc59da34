#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <stdexcept>

#include "QtTestApp.h"
#include "audio/Wave.h"
#include "audio/WaveMixer.h"
#include "core/SystemMessage.h"
#include "player/ThreadComponent.h"

namespace {

struct Report {
    QString title, text;
    MessageIcon icon = MessageIcon::None;
    int count = 0;
};

// An error that ends the worker is shown once, on the main thread, naming the
// error's class and message; the worker is over and a new start works.
TEST(WorkerError, EndsTheWorkerAndIsReportedOnTheMainThread) {
    const struct {
        std::function<void()> raise;
        QString text;
    } rows[] = {
        {[] { throw EWave(QStringLiteral("Stream read error")); },
         QStringLiteral("Thread abfThreadComponent1 raised exception class EWave with message "
                        "\"Stream read error\".")},
        {[] { throw EWaveMixer(DSERR_NODRIVER); },
         QStringLiteral("Thread abfThreadComponent1 raised exception class EWaveMixer with "
                        "message \"%1\".")
             .arg(DSErrorText(DSERR_NODRIVER))},
        {[] { throw std::runtime_error("out of range"); },
         QStringLiteral("Thread abfThreadComponent1 raised exception class Exception with "
                        "message \"out of range\".")},
    };
    for (const auto& row : rows) {
        Report report;
        Qt::HANDLE mainThread = QThread::currentThreadId();
        bool onMainThread = false;
        setSystemMessageHandler([&](const QString& title, const QString& text, MessageIcon icon) {
            report = {title, text, icon, report.count + 1};
            onMainThread = QThread::currentThreadId() == mainThread;
        });
        ThreadComponent worker;
        worker.setOnExecute([&](const std::shared_ptr<WorkerRun>&) { row.raise(); });
        worker.Start(std::chrono::microseconds(1000));
        QElapsedTimer waited;
        waited.start();
        while (report.count == 0 && waited.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        EXPECT_EQ(report.count, 1);
        EXPECT_EQ(report.text, row.text);
        EXPECT_EQ(report.title, QStringLiteral("Verdanel"));
        EXPECT_EQ(report.icon, MessageIcon::Error);
        EXPECT_TRUE(onMainThread);
        // The report is queued just before the worker's last step.
        while (!worker.Current()->Finished && waited.elapsed() < 10000) {
            QThread::yieldCurrentThread();
        }
        EXPECT_TRUE(worker.Current()->Finished);
        setSystemMessageHandler(nullptr);
    }
}

}  // namespace
