#pragma once

#include <QString>

// The entry that starts the program when this user logs in: verdanel.desktop
// in the user's autostart folder ($XDG_CONFIG_HOME/autostart, by default
// ~/.config/autostart). It starts the program without options, so the
// program starts with its settings as they are (with auto-play on, playing
// in the tray).
class AutostartEntry {
public:
    // `program`: the executable that the entry starts.
    explicit AutostartEntry(QString program, QString folder = userFolder());

    // The user's autostart folder, from the environment.
    static QString userFolder();
    QString path() const;

    // Whether the entry found there starts a program at login: a file (also
    // through a link) that is not hidden nor switched off by the desktop.
    bool isOn() const;
    // Writes the entry (whole or not at all), or removes it. A link or
    // anything else that is not a plain file at its place is left as it is,
    // never followed. Empty on success, else what went wrong.
    QString set(bool on) const;

    // The entry's text for `program`.
    static QByteArray contents(const QString& program);

private:
    QString program_;
    QString folder_;
};
