#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

// What a start of the program asks of the player: given to a second start,
// it goes to the running copy over the single-copy channel; given to the
// first, it applies once start-up is done. Applied in this order whatever the
// order of the options: scene, playback, timer, music, autostart, quit.
struct PlayerCommands {
    enum class Playback { Keep, Play, Stop, Toggle };

    int scene = 0;  // 1..8; 0 keeps the scene
    Playback playback = Playback::Keep;
    int timerMinutes = 0;  // 1..MaxTimerMinutes; 0 keeps the auto-off as it is
    std::optional<bool> music;
    std::optional<bool> autostart;
    bool quit = false;

    static constexpr int MaxTimerMinutes = 720;

    bool empty() const;
    // The request line for the channel, without its line feed: "commands scene=3 play".
    QByteArray encode() const;
    // What a request line asks, or nothing for a line that is not one that
    // encode() makes: the line comes from outside and is taken as untrusted.
    static std::optional<PlayerCommands> decode(const QByteArray& line);

    friend bool operator==(const PlayerCommands&, const PlayerCommands&) = default;
};

// The scene named by its number ("3") or its title in any case ("summer
// night"); 0 for anything else.
int sceneNamed(std::string_view text);
