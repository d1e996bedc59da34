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

#include "app/SingleInstance.h"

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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        return start(env);
    }

    // A copy as su, sudo or ssh start it: no XDG_RUNTIME_DIR, the shared
    // temporary folder's fallback taken by someone else (a file in its place),
    // the cache folder given.
    QProcess& startWithoutRuntimeFolder(const QString& cacheHome) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("TMPDIR"), runtime_.path());
        env.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
        QFile taken(runtime_.path() + QStringLiteral("/runtime-") +
                    QString::fromLocal8Bit(qgetenv("USER")));
        taken.open(QIODevice::WriteOnly);
        return start(env);
    }

    QProcess& start(const QProcessEnvironment& env) {
        auto copy = std::make_unique<QProcess>();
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

TEST_F(Copies, WithoutARuntimeFolderTheGuardLivesInTheUsersCache) {
    const QString cache = runtime_.path() + QStringLiteral("/cache");
    QProcess& first = startWithoutRuntimeFolder(cache);
    ASSERT_EQ(nextLine(first), "first");
    QProcess& second = startWithoutRuntimeFolder(cache);
    EXPECT_EQ(runToEnd(second), "message:Verdanel|Program already running !|warning\nsecond\n");
    EXPECT_EQ(nextLine(first), "forward");

    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(cache + QStringLiteral("/verdanel")).constData(), &info),
              0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
}

TEST_F(Copies, WithNoPrivateFolderAtAllEveryCopyRunsAndSaysSo) {
    // The cache folder cannot be made: its parent is a file.
    const QString blocked = runtime_.path() + QStringLiteral("/file");
    QFile(blocked).open(QIODevice::WriteOnly);
    QProcess& first = startWithoutRuntimeFolder(blocked + QStringLiteral("/cache"));
    ASSERT_EQ(nextLine(first), "first");
    QProcess& second = startWithoutRuntimeFolder(blocked + QStringLiteral("/cache"));
    ASSERT_EQ(nextLine(second), "first");
    for (QProcess* copy : {&first, &second}) {
        copy->kill();
        copy->waitForFinished();
        EXPECT_TRUE(QString::fromUtf8(copy->readAllStandardError()).contains("running without"));
    }
}

// Folder() with the environment given, put back afterwards.
QString folderWith(const QByteArray& runtime, const QString& cacheHome) {
    application();
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    runtime.isEmpty() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome));
    const QString folder = TabfOneInstance::Folder();
    savedRuntime.isEmpty() ? qunsetenv("XDG_RUNTIME_DIR")
                           : qputenv("XDG_RUNTIME_DIR", savedRuntime);
    savedCache.isEmpty() ? qunsetenv("XDG_CACHE_HOME") : qputenv("XDG_CACHE_HOME", savedCache);
    return folder;
}

TEST(OneInstanceFolder, OnlyAFolderOfTheUsersAloneIsTaken) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString cache = temp.path() + QStringLiteral("/cache");
    const QString own = cache + QStringLiteral("/verdanel");
    const QByteArray open = QFile::encodeName(temp.path() + QStringLiteral("/open"));
    ASSERT_EQ(::mkdir(open.constData(), 0755), 0);
    ::chmod(open.constData(), 0755);

    EXPECT_EQ(folderWith(QFile::encodeName(temp.path()), cache), temp.path());
    // A runtime folder others may enter is passed over for the cache.
    EXPECT_EQ(folderWith(open, cache), own);
    // The program's own folder, loosened since, is made private again.
    ::chmod(QFile::encodeName(own).constData(), 0755);
    EXPECT_EQ(folderWith({}, cache), own);
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A link in its place may lead anywhere: no folder.
    QDir(own).removeRecursively();
    ASSERT_TRUE(QFile::link(QString::fromLocal8Bit(open), own));
    EXPECT_EQ(folderWith({}, cache), QString());
}

TEST(OneInstanceIdentity, ComesFromTheApplicationName) {
    application();
    QCoreApplication::setApplicationName(QStringLiteral("Verdanel"));
    EXPECT_EQ(TabfOneInstance::Identity(), "Verdanel.OneInstance.");
}

}  // namespace
