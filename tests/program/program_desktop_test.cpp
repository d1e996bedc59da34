// The whole program on a private X display with a tray host and a sound
// server: its icon in the tray, hiding and showing by the icon, auto-play at
// start, and the guard against a second copy.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "DesktopDriver.h"
#include "ProgramFolder.h"
#include "ProgramProcess.h"

namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "program_desktop_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics may already be gone.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        ASSERT_TRUE(trayReady());
    }

    QString settings() const { return copies_.settings(); }
    QProcess& start() { return copies_.start(); }
    static QString messages(const QProcess& copy) { return ProgramCopies::messages(copy); }

    ProgramCopies copies_;
};

TEST_F(Program, AutoPlayHidesIntoTheTraySecondCopyBringsItForward) {
    writeFile(settings(), "[sys]\nSelection=8\nAutoPlay=On\n");
    QProcess& first = start();
    const QString icon = trayIcon(first.processId());
    ASSERT_FALSE(icon.isEmpty());
    EXPECT_TRUE(waitFor([&] { return playing(first); }));
    EXPECT_FALSE(windowShown(first.processId()));

    const QByteArray settingsBefore = readBytes(settings());
    const QDateTime modifiedBefore = QFileInfo(settings()).lastModified();
    QProcess& second = start();
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(messages(second), "system\twarning\tVerdanel\tProgram already running !\n");
    EXPECT_TRUE(waitFor([&] { return windowShown(first.processId()); }));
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
    EXPECT_TRUE(waitFor([&] { return !windowShown(first.processId()); }));
    click(icon, kDoubleClick);
    EXPECT_TRUE(waitFor([&] { return windowShown(first.processId()); }));
    EXPECT_TRUE(playing(first));
}

TEST_F(Program, FirstCopyKilledDoesNotBlockTheNextStart) {
    QProcess& first = start();
    ASSERT_TRUE(waitFor([&] { return windowShown(first.processId()); }));
    first.kill();
    ASSERT_TRUE(first.waitForFinished());

    QProcess& next = start();
    ASSERT_TRUE(waitFor([&] { return windowShown(next.processId()); }));
    EXPECT_FALSE(messages(next).contains(QStringLiteral("Program already running !")));
    EXPECT_FALSE(trayIcon(next.processId()).isEmpty());
}

}  // namespace
