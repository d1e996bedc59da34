#pragma once

// Drives windows on the private X display of a desktop test through xdotool.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QSystemTrayIcon>

#include <algorithm>

#include "WaitFor.h"

// A desktop tool's printed output (xdotool, gdbus ...), trimmed.
inline QString run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished()) << qPrintable(args.join(' '));
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

inline QString xdotool(const QStringList& args) {
    return run(QStringLiteral("xdotool"), args);
}

// The windows that `xdotool search` finds with these options.
inline QStringList findWindows(const QStringList& search) {
    return xdotool(QStringList{QStringLiteral("search")} + search)
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The windows whose field (--class, --classname) matches.
inline QStringList findWindows(const QString& field, const QString& pattern) {
    return findWindows({field, pattern});
}

inline QRect geometryOf(const QString& window) {
    QRect rect;
    for (const QString& line :
         xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
             .split(QLatin1Char('\n'))) {
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (line.startsWith(QStringLiteral("X="))) {
            rect.moveLeft(value);
        } else if (line.startsWith(QStringLiteral("Y="))) {
            rect.moveTop(value);
        } else if (line.startsWith(QStringLiteral("WIDTH="))) {
            rect.setWidth(value);
        } else if (line.startsWith(QStringLiteral("HEIGHT="))) {
            rect.setHeight(value);
        }
    }
    return rect;
}

// The panel of the tray host.
inline QRect trayPanel() {
    const QStringList panels =
        findWindows(QStringLiteral("--classname"), QStringLiteral("^panel$"));
    EXPECT_EQ(panels.size(), 1);
    return panels.isEmpty() ? QRect() : geometryOf(panels.first());
}

// The process's icon: its window inside the tray's panel, waited for; empty
// when none comes.
inline QString trayIcon(qint64 pid) {
    const QRect panel = trayPanel();
    QString icon;
    waitFor([&] {
        for (const QString& window : findWindows({QStringLiteral("--pid"), QString::number(pid)})) {
            if (panel.contains(geometryOf(window))) {
                icon = window;
            }
        }
        return !icon.isEmpty();
    });
    return icon;
}

inline void click(const QString& window, const QStringList& clicks) {
    xdotool(QStringList{QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                        QStringLiteral("8"), QStringLiteral("8"), QStringLiteral("click")} +
            clicks);
}

inline const QStringList kRightClick{QStringLiteral("3")};
inline const QStringList kDoubleClick{QStringLiteral("--repeat"), QStringLiteral("2"),
                                      QStringLiteral("--delay"), QStringLiteral("80"),
                                      QStringLiteral("1")};

// The process's visible main window, told from its tray icon and messages
// (titled "Verdanel" too) by its size; empty when none is shown.
inline QString mainWindow(qint64 pid) {
    const QStringList windows = findWindows(
        {QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)});
    const auto main = std::find_if(windows.begin(), windows.end(), [](const QString& window) {
        return geometryOf(window).size() == QSize(371, 346);
    });
    return main == windows.end() ? QString() : *main;
}

inline bool windowShown(qint64 pid) {
    return !mainWindow(pid).isEmpty();
}

// The tray host takes the tray a little after its window appears: a program
// started before that finds no tray. Needs the test's own QApplication.
inline bool trayReady() {
    return waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); });
}
