#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "SingleInstance.h"

namespace {

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "single_instance_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs copies of the helper program in one private runtime folder and stops
// every one of them at the end.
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

    QProcess& start() {
        auto copy = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        copy->setProcessEnvironment(env);
        copy->start(QStringLiteral(VERDANEL_ONE_INSTANCE_HELPER), {});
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

TEST(OneInstanceFolder, WithoutXdgRuntimeDirIsPrivateToTheUser) {
    application();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const QString folder = TabfOneInstance::Folder();
    qputenv("TMPDIR", savedTemp);
    if (!savedRuntime.isEmpty()) {
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
    }

    ASSERT_TRUE(folder.startsWith(temp.path())) << qPrintable(folder);
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());
}

TEST(OneInstanceIdentity, ComesFromTheApplicationName) {
    application();
    QCoreApplication::setApplicationName(QStringLiteral("Verdanel"));
    EXPECT_EQ(TabfOneInstance::Identity(), "Verdanel.OneInstance.");
}

}  // namespace
