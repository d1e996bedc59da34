// The media-control service on a private session bus, driven the way the
// desktop drives it: gdbus calls and dbus-monitor for the signals.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include "app/Mpris.h"

namespace {

const QStringList kTitles = {"Tranquil Stream", "Magestic Waterfall", "Deserted Beach",
                             "Winter Rain",     "Tropical Jungle",    "Thunder Storm",
                             "Summer Night",    "Relaxed Heartbeat"};

// Stands in for the player: what Button1, SelectSound and CloseProg do to it.
struct FakePlayer {
    bool playing = false;
    int scene = 1;
    int starts = 0;
    int raises = 0;
    int quits = 0;
    QString timeLeft;

    MprisHooks hooks() {
        MprisHooks h;
        h.play = [this] {
            if (!playing) {
                playing = true;
                ++starts;
            }
        };
        h.stop = [this] { playing = false; };
        h.select = [this](int s) {
            playing = false;
            scene = s;
        };
        h.raise = [this] { ++raises; };
        h.quit = [this] { ++quits; };
        h.playing = [this] { return playing; };
        h.scene = [this] { return scene; };
        h.title = [this] { return kTitles.value(scene - 1); };
        h.timeLeft = [this] { return timeLeft; };
        h.artUrl = "file:///opt/verdanel/verdanel.png";
        return h;
    }
};

// Runs a command while the event loop keeps serving the bus.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    p.start(program, args);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return QString::fromUtf8(p.readAll()).trimmed();
}

QString call(const QString& method, const QStringList& args = {}) {
    return run("gdbus", QStringList{"call", "--session", "--dest", Mpris::ServiceName,
                                    "--object-path", Mpris::ObjectPath, "--method", method} +
                            args);
}

QString get(const QString& interface, const QString& property) {
    return call("org.freedesktop.DBus.Properties.Get", {interface, property});
}

const QString kPlayer = "org.mpris.MediaPlayer2.Player";

class MprisTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mpris.registerOn()); }
    FakePlayer player;
    Mpris mpris{player.hooks()};
};

}  // namespace

struct ControlCase {
    const char* method;
    bool playingBefore;
    int sceneBefore;
    bool playingAfter;
    int sceneAfter;
    int starts;
};

class Controls : public MprisTest, public testing::WithParamInterface<ControlCase> {};

TEST_P(Controls, ActOnThePlayer) {
    const ControlCase& c = GetParam();
    player.playing = c.playingBefore;
    player.scene = c.sceneBefore;
    EXPECT_EQ(call(kPlayer + "." + c.method), "()");
    EXPECT_EQ(player.playing, c.playingAfter);
    EXPECT_EQ(player.scene, c.sceneAfter);
    EXPECT_EQ(player.starts, c.starts);
}

INSTANTIATE_TEST_SUITE_P(Mpris, Controls,
                         testing::Values(ControlCase{"Play", false, 3, true, 3, 1},
                                         ControlCase{"Play", true, 3, true, 3, 0},
                                         ControlCase{"PlayPause", false, 3, true, 3, 1},
                                         ControlCase{"PlayPause", true, 3, false, 3, 0},
                                         ControlCase{"Pause", true, 3, false, 3, 0},
                                         ControlCase{"Stop", true, 3, false, 3, 0},
                                         ControlCase{"Stop", false, 3, false, 3, 0},
                                         ControlCase{"Next", false, 3, false, 4, 0},
                                         ControlCase{"Next", false, 8, false, 1, 0},
                                         ControlCase{"Previous", false, 1, false, 8, 0},
                                         ControlCase{"Previous", false, 5, false, 4, 0}),
                         [](const auto& info) {
                             return std::string(info.param.method) + "From" +
                                    std::to_string(info.param.sceneBefore) +
                                    (info.param.playingBefore ? "Playing" : "Idle");
                         });

TEST_F(MprisTest, RaiseAndQuitReachThePlayer) {
    call("org.mpris.MediaPlayer2.Raise");
    call("org.mpris.MediaPlayer2.Quit");
    EXPECT_EQ(player.raises, 1);
    EXPECT_EQ(player.quits, 1);
}

TEST_F(MprisTest, PropertiesDescribeTheSceneAndItsState) {
    player.scene = 6;
    EXPECT_EQ(get(kPlayer, "PlaybackStatus"), "(<'Stopped'>,)");
    player.playing = true;
    EXPECT_EQ(get(kPlayer, "PlaybackStatus"), "(<'Playing'>,)");
    const QString meta = get(kPlayer, "Metadata");
    EXPECT_TRUE(meta.contains("'xesam:title': <'Thunder Storm'>")) << meta.toStdString();
    EXPECT_TRUE(meta.contains("'mpris:artUrl': <'file:///opt/verdanel/verdanel.png'>"))
        << meta.toStdString();
    EXPECT_TRUE(meta.contains("'mpris:trackid': <objectpath '/org/verdanel/scene/6'>"))
        << meta.toStdString();
    EXPECT_FALSE(meta.contains("xesam:artist")) << meta.toStdString();
    player.timeLeft = "23 min left";
    EXPECT_TRUE(get(kPlayer, "Metadata").contains("'xesam:artist': <['23 min left']>"));
    EXPECT_EQ(get("org.mpris.MediaPlayer2", "Identity"), "(<'Verdanel'>,)");
    EXPECT_EQ(get("org.mpris.MediaPlayer2", "DesktopEntry"), "(<'verdanel'>,)");
    EXPECT_EQ(get("org.mpris.MediaPlayer2", "CanQuit"), "(<true>,)");
}

// dbus-monitor prints the bus's greeting first; after that it sees every signal.
class Monitor {
public:
    Monitor() {
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.start("dbus-monitor", {"--session", "type='signal',member='PropertiesChanged'"});
        waitFor("NameAcquired");
    }
    ~Monitor() {
        p_.terminate();
        p_.waitForFinished(5000);
    }
    bool waitFor(const QString& text) {
        QDeadlineTimer deadline(10000);
        while (!seen_.contains(text) && !deadline.hasExpired()) {
            QEventLoop loop;
            QObject::connect(&p_, &QProcess::readyRead, &loop, &QEventLoop::quit);
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
            loop.exec();
            seen_ += QString::fromUtf8(p_.readAll());
        }
        return seen_.contains(text);
    }
    QString seen() const { return seen_; }
    void clear() { seen_.clear(); }

private:
    QProcess p_;
    QString seen_;
};

TEST_F(MprisTest, ChangesAreSignalled) {
    Monitor monitor;
    monitor.clear();
    call(kPlayer + ".Next");
    EXPECT_TRUE(monitor.waitFor("Magestic Waterfall")) << monitor.seen().toStdString();

    // A change made in the window: the player reports it with refresh().
    monitor.clear();
    player.playing = true;
    mpris.refresh();
    EXPECT_TRUE(monitor.waitFor("Playing")) << monitor.seen().toStdString();
    EXPECT_FALSE(monitor.seen().contains("Metadata")) << "only what changed is sent";

    // The auto-off countdown: each new text is sent once.
    for (const char* left : {"2 min left", "1 min left"}) {
        monitor.clear();
        player.timeLeft = left;
        mpris.refresh();
        mpris.refresh();
        EXPECT_TRUE(monitor.waitFor(left)) << monitor.seen().toStdString();
        EXPECT_EQ(monitor.seen().count("PropertiesChanged"), 1) << monitor.seen().toStdString();
    }
}

TEST(MprisBus, NoBusOrATakenNameLeavesTheProgramRunning) {
    FakePlayer player;
    Mpris noBus(player.hooks());
    EXPECT_FALSE(noBus.registerOn(QDBusConnection(QStringLiteral("not-connected"))));
    noBus.refresh();

    Mpris first(player.hooks());
    ASSERT_TRUE(first.registerOn());
    Mpris second(player.hooks());
    EXPECT_FALSE(second.registerOn());
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
