#pragma once

// The player on the desktop's media controls: MPRIS2 over the session bus as
// org.mpris.MediaPlayer2.verdanel. Without a session bus the program runs on
// without it.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

// What the media controls do to the player and read from it.
struct MprisHooks {
    std::function<void()> play;       // starts the current scene unless it plays
    std::function<void()> stop;       // stops it if it plays
    std::function<void(int)> select;  // selects a scene 1..8
    std::function<void()> raise;
    std::function<void()> quit;
    std::function<bool()> playing;
    std::function<int()> scene;  // 1..8
    std::function<QString()> title;
    // The auto-off time left ("23 min left"), empty while it does not run:
    // shown where the desktop shows a track's artist.
    std::function<QString()> timeLeft;
    QString artUrl;
};

class Mpris : public QObject {
    Q_OBJECT

public:
    static constexpr const char* ServiceName = "org.mpris.MediaPlayer2.verdanel";
    static constexpr const char* ObjectPath = "/org/mpris/MediaPlayer2";

    explicit Mpris(MprisHooks hooks, QObject* owner = nullptr);
    ~Mpris() override;

    // False when there is no bus or the name is taken.
    bool registerOn(QDBusConnection bus = QDBusConnection::sessionBus());

    // Call after anything that may change the play state or the scene: sends
    // PropertiesChanged for what did change.
    void refresh();

    const MprisHooks& hooks() const { return hooks_; }
    QString playbackStatus() const;
    // Next and previous scene, wrapping round the eight.
    void step(int delta);
    QVariantMap metadata() const;

private:
    MprisHooks hooks_;
    QDBusConnection bus_;
    bool registered_ = false;
    QString sentStatus_;
    QVariantMap sentMetadata_;
};
