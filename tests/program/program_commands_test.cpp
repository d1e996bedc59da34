// The player driven from the command line, as a script or a launcher drives
// it: a second start hands its options to the running copy without a window
// of its own, and the first start applies them once it has started. On a
// private display, session bus and sound server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QWidget>

#include "DesktopDriver.h"
#include "ProgramProcess.h"

namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "program_commands_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics may already be gone.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

QString playerProperty(const QString& name) {
    return run(QStringLiteral("gdbus"),
               {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                QStringLiteral("org.mpris.MediaPlayer2.verdanel"), QStringLiteral("--object-path"),
                QStringLiteral("/org/mpris/MediaPlayer2"), QStringLiteral("--method"),
                QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                QStringLiteral("org.mpris.MediaPlayer2.Player"), name});
}

// Playing `title`, as the media controls tell it.
bool playingScene(const QString& title) {
    return playerProperty(QStringLiteral("PlaybackStatus")) == "(<'Playing'>,)" &&
           playerProperty(QStringLiteral("Metadata")).contains("'xesam:title': <'" + title + "'>");
}

// Every window mapped on the display's top level, as the X server reports it.
class MapWatch {
public:
    MapWatch() {
        xev_.start(QStringLiteral("xev"), {QStringLiteral("-root"), QStringLiteral("-event"),
                                           QStringLiteral("substructure")});
        EXPECT_TRUE(xev_.waitForStarted());
        EXPECT_TRUE(seenMapOfOwnWindow());
        seen_.clear();
    }
    ~MapWatch() {
        xev_.kill();
        xev_.waitForFinished();
    }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    // The windows mapped since the last call. A window of the test's own is
    // mapped at the end, so that everything the server did before is in.
    QStringList mapped() {
        if (!seenMapOfOwnWindow()) {
            return {QStringLiteral("<xev saw nothing>")};
        }
        QStringList windows;
        const QStringList lines = seen_.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            // "MapNotify event, serial 18, synthetic NO, window 0x1e3,"
            // "    event 0x1e3, window 0x200003, override NO"
            if (lines[i].startsWith(QStringLiteral("MapNotify event"))) {
                windows << lines[i + 1]
                               .section(QStringLiteral("window "), 1)
                               .section(QLatin1Char(','), 0, 0);
            }
        }
        seen_.clear();
        windows.removeAll(marker_);
        return windows;
    }

private:
    // xev watches only once it has selected the events: the window is
    // mapped again until its map is seen.
    bool seenMapOfOwnWindow() {
        QWidget window;
        window.resize(10, 10);
        marker_ = QStringLiteral("0x%1").arg(window.winId(), 0, 16);
        const QString seen = QStringLiteral("window ") + marker_ + QStringLiteral(", override");
        return waitFor([&] {
            seen_ += QString::fromUtf8(xev_.readAllStandardOutput());
            if (seen_.contains(seen)) {
                return true;
            }
            window.setVisible(!window.isVisible());
            return false;
        });
    }

    QProcess xev_;
    QString seen_;
    QString marker_;
};

class Commands : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        ASSERT_TRUE(trayReady());
        env_.insert(QStringLiteral("XDG_CONFIG_HOME"), copies_.path() + QStringLiteral("config"));
    }

    // A start with `args` that ends: its status and what it said on standard error.
    std::pair<int, QString> startToEnd(const QStringList& args) {
        QProcess& copy = copies_.start(env_, args, QProcess::SeparateChannels);
        EXPECT_TRUE(copy.waitForFinished(20000));
        EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(copy.readAllStandardOutput(), QByteArray());
        return {copy.exitCode(), QString::fromUtf8(copy.readAllStandardError())};
    }

    ProgramCopies copies_;
    QProcessEnvironment env_;
};

TEST_F(Commands, ASecondStartDrivesTheRunningCopyWithoutAWindowOfItsOwn) {
    writeFile(copies_.settings(), "[sys]\nSelection=1\n");
    QProcess& first = copies_.start(env_);
    ASSERT_TRUE(waitFor([&] { return windowShown(first.processId()); }));
    ASSERT_TRUE(waitFor([] { return !playerProperty(QStringLiteral("Metadata")).isEmpty(); }));
    // Its tray icon comes just after its window: that map is not the second copy's.
    ASSERT_FALSE(trayIcon(first.processId()).isEmpty());
    MapWatch maps;

    QElapsedTimer took;
    took.start();
    EXPECT_EQ(
        startToEnd({QStringLiteral("--scene"), QStringLiteral("3"), QStringLiteral("--play")}),
        std::make_pair(0, QString()));
    EXPECT_TRUE(waitFor([] { return playingScene(QStringLiteral("Deserted Beach")); }));
    RecordProperty("milliseconds_to_play", int(took.elapsed()));
    EXPECT_TRUE(waitFor([&] { return playing(first); }));
    EXPECT_EQ(maps.mapped().join(QLatin1Char(' ')).toStdString(), "");

    // Refused before it is sent: one line, and the running copy as it was.
    const auto [status, said] = startToEnd({QStringLiteral("--scene=9")});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << qPrintable(said);
    EXPECT_TRUE(said.startsWith(QStringLiteral("verdanel: no scene '9'"))) << qPrintable(said);
    // By name, and the timer shown on the media controls.
    EXPECT_EQ(startToEnd({QStringLiteral("--scene"), QStringLiteral("summer night"),
                          QStringLiteral("--timer"), QStringLiteral("45")}),
              std::make_pair(0, QString()));
    EXPECT_TRUE(playingScene(QStringLiteral("Summer Night")));
    EXPECT_TRUE(
        playerProperty(QStringLiteral("Metadata")).contains("'xesam:artist': <['45 min left']>"));
    EXPECT_EQ(maps.mapped().join(QLatin1Char(' ')).toStdString(), "");

    // The running copy checks what reaches it too: a request it does not
    // know is refused, and a line longer than any request is hung up on.
    const QString socket = copies_.path() + QStringLiteral("Verdanel.OneInstance.Socket");
    for (const auto& [request, answer] :
         {std::pair<QByteArray, QByteArray>{"commands scene=9\n",
                                            "refused a request it does not know\n"},
          {"commands scene=2 scene=3\n", "refused a request it does not know\n"},
          {QByteArrayLiteral("commands play\0stop\n"), "refused a request it does not know\n"},
          {QByteArray(600, 'x') + '\n', ""}}) {
        QLocalSocket channel;
        channel.connectToServer(socket);
        ASSERT_TRUE(channel.waitForConnected(5000));
        channel.write(request);
        QByteArray received;
        while (channel.waitForReadyRead(5000)) {
            received += channel.readAll();
        }
        EXPECT_EQ(received, answer) << request.left(40).toStdString();
    }
    EXPECT_TRUE(playingScene(QStringLiteral("Summer Night")));

    // The login entry, then the end, as Close does it.
    EXPECT_EQ(
        startToEnd({QStringLiteral("--autostart"), QStringLiteral("on"), QStringLiteral("--quit")}),
        std::make_pair(0, QString()));
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(readBytes(copies_.settings()).contains("Selection=7\n"));
    EXPECT_TRUE(readBytes(copies_.path() + QStringLiteral("config/autostart/verdanel.desktop"))
                    .contains("Exec=\"" + QFile::encodeName(copies_.program()) + "\"\n"));
}

TEST_F(Commands, TheFirstStartAppliesThemOnceStarted) {
    QProcess& first = copies_.start(
        env_, {QStringLiteral("--scene"), QStringLiteral("Magestic Waterfall"),
               QStringLiteral("--play"), QStringLiteral("--timer"), QStringLiteral("30")});
    ASSERT_TRUE(waitFor([] { return playingScene(QStringLiteral("Magestic Waterfall")); }));
    EXPECT_TRUE(
        playerProperty(QStringLiteral("Metadata")).contains("'xesam:artist': <['30 min left']>"));
    EXPECT_TRUE(windowShown(first.processId()));
    EXPECT_EQ(startToEnd({QStringLiteral("--stop")}), std::make_pair(0, QString()));
    EXPECT_TRUE(waitFor(
        [] { return playerProperty(QStringLiteral("PlaybackStatus")) == "(<'Stopped'>,)"; }));
}

}  // namespace
