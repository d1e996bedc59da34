// The whole program on the desktop's media controls, driven by gdbus and
// dbus-send on a private session bus, with a display, a tray and a sound server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>

#include <algorithm>

#include "DesktopDriver.h"
#include "ProgramProcess.h"

namespace {

const QString Service = QStringLiteral("org.mpris.MediaPlayer2.verdanel");
const QString Path = QStringLiteral("/org/mpris/MediaPlayer2");
const QString Player = QStringLiteral("org.mpris.MediaPlayer2.Player");

QApplication& application() {
    static int argc = 1;
    static char name[] = "program_mpris_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics may already be gone.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Calls a method of the player with gdbus and gives its printed reply.
QString call(const QString& method, const QStringList& args = {}) {
    return run(QStringLiteral("gdbus"),
               QStringList{QStringLiteral("call"), QStringLiteral("--session"),
                           QStringLiteral("--dest"), Service, QStringLiteral("--object-path"), Path,
                           QStringLiteral("--method"), method} +
                   args);
}

QString property(const QString& name) {
    return call(QStringLiteral("org.freedesktop.DBus.Properties.Get"), {Player, name});
}

QString status() {
    return property(QStringLiteral("PlaybackStatus"));
}

bool serviceUp() {
    return run(QStringLiteral("gdbus"),
               {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("--object-path"),
                QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("--method"),
                QStringLiteral("org.freedesktop.DBus.NameHasOwner"), Service}) == "(true,)";
}

// The signals the player sends, as gdbus monitor prints them.
class Monitor {
public:
    Monitor() {
        process_.start(QStringLiteral("gdbus"),
                       {QStringLiteral("monitor"), QStringLiteral("--session"),
                        QStringLiteral("--dest"), Service});
        EXPECT_TRUE(process_.waitForStarted());
        // It watches once it has found the name's owner.
        EXPECT_TRUE(waitFor([this] { return text().contains(QStringLiteral("is owned by")); }));
    }
    ~Monitor() {
        process_.kill();
        process_.waitForFinished();
    }
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    const QString& text() {
        output_ += QString::fromUtf8(process_.readAllStandardOutput());
        return output_;
    }
    // Whether the player has sent a change of its properties that reads `change`.
    bool saw(const QString& change) {
        return waitFor([&] {
            const QStringList lines = text().split(QLatin1Char('\n'));
            return std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
                return line.contains(
                           QStringLiteral("PropertiesChanged ('org.mpris.MediaPlayer2.Player'")) &&
                       line.contains(change);
            });
        });
    }

private:
    QProcess process_;
    QString output_;
};

class Mpris : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        ASSERT_TRUE(trayReady());
    }
    ProgramCopies copies_;
};

TEST_F(Mpris, MediaControlsDriveThePlayerAndFollowEveryChange) {
    writeFile(copies_.settings(), "[sys]\nSelection=8\nAutoPlay=On\n");
    QProcess& program = copies_.start();
    ASSERT_TRUE(waitFor(serviceUp));
    EXPECT_EQ(status(), "(<'Playing'>,)");
    const QString metadata = property(QStringLiteral("Metadata"));
    EXPECT_TRUE(metadata.contains("'xesam:title': <'Relaxed Heartbeat'>")) << qPrintable(metadata);
    EXPECT_TRUE(metadata.contains("'mpris:artUrl': <'file://" + copies_.path() +
                                  "icons/verdanel-256.png'>"))
        << qPrintable(metadata);

    Monitor monitor;
    // Auto-play took the window into the tray; Raise brings it out.
    EXPECT_FALSE(windowShown(program.processId()));
    call(QStringLiteral("org.mpris.MediaPlayer2.Raise"));
    EXPECT_TRUE(waitFor([&] { return windowShown(program.processId()); }));

    struct Step {
        const char* method;
        const char* status;
    };
    const Step steps[] = {{"Pause", "Stopped"}, {"PlayPause", "Playing"}, {"PlayPause", "Stopped"},
                          {"Play", "Playing"},  {"Play", "Playing"},      {"Stop", "Stopped"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.method);
        call(Player + '.' + step.method);
        EXPECT_EQ(status(), QStringLiteral("(<'%1'>,)").arg(step.status));
    }
    EXPECT_TRUE(monitor.saw("'PlaybackStatus': <'Stopped'>"));
    EXPECT_TRUE(monitor.saw("'PlaybackStatus': <'Playing'>"));

    // A press of the window's own Start button is reported as well.
    const QString window = mainWindow(program.processId());
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("185"),
             QStringLiteral("108"), QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(waitFor([] { return status() == "(<'Playing'>,)"; }));
    EXPECT_TRUE(waitFor([&] { return playing(program); }));

    // Next and Previous wrap round the eight scenes.
    call(Player + QStringLiteral(".Next"));
    EXPECT_TRUE(monitor.saw("'xesam:title': <'Tranquil Stream'>"));
    EXPECT_TRUE(
        property(QStringLiteral("Metadata")).contains("'xesam:title': <'Tranquil Stream'>"));
    EXPECT_EQ(status(), "(<'Playing'>,)");
    call(Player + QStringLiteral(".Previous"));
    EXPECT_TRUE(property(QStringLiteral("Metadata")).contains("<'Relaxed Heartbeat'>"));

    // Quit closes as Close does: the settings are written.
    run(QStringLiteral("dbus-send"),
        {QStringLiteral("--session"), QStringLiteral("--type=method_call"), "--dest=" + Service,
         Path, QStringLiteral("org.mpris.MediaPlayer2.Quit")});
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(readBytes(copies_.settings()).contains("Selection=8\n"));
    EXPECT_FALSE(serviceUp());
}

TEST_F(Mpris, ProgramRunsOnWithoutASessionBus) {
    QProcessEnvironment noBus;
    noBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                 QStringLiteral("unix:path=") + copies_.path() + QStringLiteral("no-bus"));
    QProcess& program = copies_.start(noBus);
    ASSERT_TRUE(waitFor([&] { return windowShown(program.processId()); }));
    EXPECT_FALSE(serviceUp());
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(readBytes(copies_.settings()).contains("Selection=1\n"));
}

}  // namespace
