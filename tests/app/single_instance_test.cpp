#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "app/SingleInstance.h"

namespace {

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "single_instance_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs copies of the helper program that meet in one folder and stops every
// one of them at the end.
class Copies : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        ASSERT_TRUE(runtime_.isValid());
    }
    void TearDown() override {
        for (auto& copy : copies_) {
            copy->kill();
            copy->waitForFinished();
        }
    }

    QProcess& start() { return start(runtime_.path()); }

    QProcess& start(const QString& folder, const QString& mode = {}) {
        auto copy = std::make_unique<QProcess>();
        QStringList args;
        if (!folder.isNull()) {
            args << folder;
        }
        if (!mode.isEmpty()) {
            args << mode;
        }
        copy->start(QStringLiteral(VERDANEL_ONE_INSTANCE_HELPER), args);
        EXPECT_TRUE(copy->waitForStarted());
        copies_.push_back(std::move(copy));
        return *copies_.back();
    }

    // Waits for the next line of a copy that keeps running.
    static QString nextLine(QProcess& copy) {
        while (!copy.canReadLine()) {
            if (!copy.waitForReadyRead(10000)) {
                return QStringLiteral("<no line>");
            }
        }
        return QString::fromUtf8(copy.readLine()).trimmed();
    }

    static QString runToEnd(QProcess& copy) {
        EXPECT_TRUE(copy.waitForFinished(20000));
        return QString::fromUtf8(copy.readAllStandardOutput());
    }

    QString socketPath() const {
        return runtime_.path() + QStringLiteral("/Verdanel.OneInstance.Socket");
    }

    QTemporaryDir runtime_;
    std::vector<std::unique_ptr<QProcess>> copies_;
};

TEST_F(Copies, SecondCopyWarnsAsksTheFirstToComeForwardAndEnds) {
    QProcess& first = start();
    ASSERT_EQ(nextLine(first), "first");

    QProcess& second = start();
    EXPECT_EQ(runToEnd(second), "message:Verdanel|Program already running !|warning\nsecond\n");
    EXPECT_EQ(second.exitCode(), 3);
    EXPECT_EQ(nextLine(first), "forward");
    EXPECT_EQ(first.state(), QProcess::Running);

    const QFileInfo lock(runtime_.path() + QStringLiteral("/Verdanel.OneInstance.Default"));
    EXPECT_TRUE(lock.exists());
    EXPECT_TRUE(QFileInfo::exists(runtime_.path() +
                                  QStringLiteral("/Verdanel.OneInstance.CriticalSection")));
    // Only this user may ask.
    struct stat socket {};
    ASSERT_EQ(::stat(QFile::encodeName(socketPath()).constData(), &socket), 0);
    EXPECT_TRUE(S_ISSOCK(socket.st_mode));
    EXPECT_EQ(socket.st_mode & 0777, 0600u);
}

TEST_F(Copies, KilledFirstCopyDoesNotBlockTheNextStart) {
    QProcess& first = start();
    ASSERT_EQ(nextLine(first), "first");
    first.kill();
    ASSERT_TRUE(first.waitForFinished());

    QProcess& next = start();
    ASSERT_EQ(nextLine(next), "first");
    QProcess& second = start();
    EXPECT_TRUE(runToEnd(second).endsWith("second\n"));
    EXPECT_EQ(nextLine(next), "forward");
}

TEST_F(Copies, RunningCopyAnswersOnlyTheComeForwardRequest) {
    QProcess& first = start();
    ASSERT_EQ(nextLine(first), "first");

    const QByteArray request = TabfOneInstance::comeForwardRequest();
    for (const QByteArray& other :
         {QByteArray("show yourself\n"), request + "more", QByteArray(1 << 16, 'x')}) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(other);
        socket.waitForBytesWritten(5000);
        // The copy hangs up on anything it does not answer.
        EXPECT_TRUE(socket.state() == QLocalSocket::UnconnectedState ||
                    socket.waitForDisconnected(5000));
    }

    QLocalSocket socket;
    socket.connectToServer(socketPath());
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write(request);
    socket.waitForBytesWritten(5000);
    EXPECT_EQ(nextLine(first), "forward");
    EXPECT_FALSE(first.canReadLine());
}

TEST_F(Copies, ASecondCopysRequestIsAnsweredWithoutAMessage) {
    QProcess& first = start(runtime_.path(), QStringLiteral("--answer"));
    ASSERT_EQ(nextLine(first), "first");

    QProcess& second = start(runtime_.path(), QStringLiteral("--request=commands play"));
    EXPECT_EQ(runToEnd(second), "second\nanswer:got commands play\n");
    EXPECT_EQ(nextLine(first), "request:commands play");

    // A line longer than any request is hung up on unread; the come-forward
    // request still works.
    const QString tooLong = QStringLiteral("--request=") +
                            QString(TabfOneInstance::MaxRequestLength + 1, QLatin1Char('x'));
    QProcess& third = start(runtime_.path(), tooLong);
    EXPECT_EQ(runToEnd(third), "second\nanswer:\n");
    QProcess& fourth = start();
    EXPECT_TRUE(runToEnd(fourth).endsWith("second\n"));
    EXPECT_EQ(nextLine(first), "forward");
}

// A socket's address holds about a hundred bytes of path; a program folder
// may lie deeper than that.
TEST_F(Copies, CopiesInADeepFolderMeetToo) {
    QString deep = runtime_.path();
    while (deep.size() < 200) {
        deep += QStringLiteral("/a-folder-deep-down");
    }
    ASSERT_TRUE(QDir().mkpath(deep));
    QProcess& first = start(deep);
    ASSERT_EQ(nextLine(first), "first");
    QProcess& second = start(deep);
    EXPECT_EQ(runToEnd(second), "message:Verdanel|Program already running !|warning\nsecond\n");
    EXPECT_EQ(nextLine(first), "forward");
    EXPECT_TRUE(QFileInfo::exists(deep + QStringLiteral("/Verdanel.OneInstance.Default")));
    EXPECT_TRUE(QFileInfo::exists(deep + QStringLiteral("/Verdanel.OneInstance.Socket")));
}

TEST_F(Copies, WithoutAFolderOrItsLockFilesEveryCopyRunsAndSaysSo) {
    for (const QString& folder : {QString(), runtime_.path() + QStringLiteral("/missing")}) {
        SCOPED_TRACE(folder.toStdString());
        QProcess& first = start(folder);
        ASSERT_EQ(nextLine(first), "first");
        QProcess& second = start(folder);
        ASSERT_EQ(nextLine(second), "first");
        for (QProcess* copy : {&first, &second}) {
            copy->kill();
            copy->waitForFinished();
            EXPECT_TRUE(
                QString::fromUtf8(copy->readAllStandardError()).contains("running without"));
        }
    }
}

TEST(OneInstanceIdentity, ComesFromTheApplicationName) {
    application();
    QCoreApplication::setApplicationName(QStringLiteral("Verdanel"));
    EXPECT_EQ(TabfOneInstance::Identity(), "Verdanel.OneInstance.");
}

}  // namespace
