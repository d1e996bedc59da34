// The whole program on a private X display with a tray host and a sound
// server: its icon in the tray, hiding and showing by the icon, auto-play at
// start, and the guard against a second copy, with real processes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "DesktopDriver.h"
#include "ProgramFolder.h"

namespace {

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "program_desktop_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program folder with small data files and its own copy of the program,
// copies of which run in one runtime folder of their own. Every copy started
// is stopped at the end.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        ASSERT_TRUE(runtime_.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(VERDANEL_PROGRAM), program()));
    }
    void TearDown() override {
        for (auto& copy : copies_) {
            if (copy->state() != QProcess::NotRunning) {
                copy->terminate();
                if (!copy->waitForFinished(10000)) {
                    copy->kill();
                    copy->waitForFinished();
                }
            }
        }
    }

    QString program() const { return folder_.file(QStringLiteral("verdanel")); }
    QString settings() const { return folder_.file(QStringLiteral("Sonvire.INI")); }
    static QString messages(const QProcess& copy) {
        return QString::fromUtf8(readBytes(copy.property("messageLog").toString()));
    }

    QProcess& start() {
        auto copy = std::make_unique<QProcess>();
        copy->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString log =
            runtime_.filePath(QStringLiteral("messages-%1.log").arg(copies_.size()));
        copy->setProperty("messageLog", log);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        env.insert(QStringLiteral("VERDANEL_MESSAGE_LOG"), log);
        copy->setProcessEnvironment(env);
        copy->start(program(), {});
        EXPECT_TRUE(copy->waitForStarted());
        copies_.push_back(std::move(copy));
        return *copies_.back();
    }

    // The copy's visible windows named `name`.
    static QStringList windows(const QProcess& copy, const QString& name) {
        QStringList named;
        for (const QString& window :
             findWindows({QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                          QString::number(copy.processId())})) {
            if (xdotool({QStringLiteral("getwindowname"), window}) == name) {
                named << window;
            }
        }
        return named;
    }
    static bool windowShown(const QProcess& copy) {
        return windows(copy, QStringLiteral("Win")).size() == 1;
    }

    // The copy's icon: its window inside the tray's panel.
    static QString trayIcon(const QProcess& copy) {
        const QRect panel = trayPanel();
        QString icon;
        waitFor([&] {
            for (const QString& window :
                 findWindows({QStringLiteral("--pid"), QString::number(copy.processId())})) {
                if (panel.contains(geometryOf(window))) {
                    icon = window;
                }
            }
            return !icon.isEmpty();
        });
        return icon;
    }

    // Whether the copy has a stream on the sound server.
    static bool playing(const QProcess& copy) {
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"),
                    {QStringLiteral("list"), QStringLiteral("sink-inputs")});
        EXPECT_TRUE(pactl.waitForFinished());
        return QString::fromUtf8(pactl.readAllStandardOutput())
            .contains(QStringLiteral("application.process.id = \"%1\"").arg(copy.processId()));
    }

    ProgramFolder folder_;
    QTemporaryDir runtime_;
    std::vector<std::unique_ptr<QProcess>> copies_;
};

TEST_F(Program, AutoPlayHidesIntoTheTraySecondCopyBringsItForward) {
    writeFile(settings(), "[sys]\nSelection=8\nAutoPlay=On\n");
    QProcess& first = start();
    const QString icon = trayIcon(first);
    ASSERT_FALSE(icon.isEmpty());
    EXPECT_TRUE(waitFor([&] { return playing(first); }));
    EXPECT_FALSE(windowShown(first));

    const QByteArray settingsBefore = readBytes(settings());
    const QDateTime modifiedBefore = QFileInfo(settings()).lastModified();
    QProcess& second = start();
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(messages(second), "system\twarning\tVerdanel\tProgram already running !\n");
    EXPECT_TRUE(waitFor([&] { return windowShown(first); }));
    EXPECT_EQ(readBytes(settings()), settingsBefore);
    EXPECT_EQ(QFileInfo(settings()).lastModified(), modifiedBefore);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(playing(first));

    // The icon's menu and the double-click toggle, with the sound going on.
    const auto visibleWindows = [&] {
        return findWindows({QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                            QString::number(first.processId())})
            .size();
    };
    const qsizetype before = visibleWindows();
    click(icon, kRightClick);
    EXPECT_TRUE(waitFor([&] { return visibleWindows() == before + 1; }));
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(waitFor([&] { return visibleWindows() == before; }));

    click(icon, kDoubleClick);
    EXPECT_TRUE(waitFor([&] { return !windowShown(first); }));
    click(icon, kDoubleClick);
    EXPECT_TRUE(waitFor([&] { return windowShown(first); }));
    EXPECT_TRUE(playing(first));
}

TEST_F(Program, FirstCopyKilledDoesNotBlockTheNextStart) {
    QProcess& first = start();
    ASSERT_TRUE(waitFor([&] { return windowShown(first); }));
    first.kill();
    ASSERT_TRUE(first.waitForFinished());

    QProcess& next = start();
    ASSERT_TRUE(waitFor([&] { return windowShown(next); }));
    EXPECT_FALSE(messages(next).contains(QStringLiteral("Program already running !")));
    EXPECT_FALSE(trayIcon(next).isEmpty());
}

}  // namespace
