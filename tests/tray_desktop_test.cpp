// The tray icon in a real tray host on a private X display, driven by real
// mouse clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QWidget>

#include "TrayIcon.h"
#include "widgets/TrayMenu.h"

namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "tray_desktop_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics may already be gone.
    static QApplication* app = new QApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verdanel"));
    return *app;
}

template <typename Condition>
bool waitFor(Condition condition) {
    const QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QString xdotool(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    EXPECT_TRUE(process.waitForFinished()) << qPrintable(args.join(' '));
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The windows whose field (--class, --classname) matches.
QStringList findWindows(const QString& field, const QString& pattern) {
    return xdotool({QStringLiteral("search"), field, pattern})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QRect geometryOf(const QString& window) {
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

void click(const QString& window, const QStringList& clicks) {
    xdotool(QStringList{QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                        QStringLiteral("8"), QStringLiteral("8"), QStringLiteral("click")} +
            clicks);
}

const QStringList kDoubleClick{QStringLiteral("--repeat"), QStringLiteral("2"),
                               QStringLiteral("--delay"), QStringLiteral("80"),
                               QStringLiteral("1")};

TEST(TrayDesktop, IconSitsInTheTrayOpensItsMenuAndToggles) {
    application();
    ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Win"));
    window.resize(371, 346);
    window.show();
    TLMDPopupMenu menu;
    menu.addAction(QStringLiteral("Show"));
    menu.addAction(QStringLiteral("Close"));
    TabfTrayIcon tray;
    QPixmap image(32, 32);
    image.fill(QColor(0x00, 0x72, 0xA8));
    tray.setIcon(QIcon(image));
    tray.setHint(QStringLiteral("Verdanel"));
    tray.setPopupMenu(&menu);
    tray.setMainWindow(&window);
    int handled = 0;
    QObject::connect(&tray, &TabfTrayIcon::dblClick, [&] { ++handled; });
    tray.setVisible(true);

    QSystemTrayIcon& icon = *tray.systemTrayIcon();
    ASSERT_TRUE(waitFor([&] { return window.isVisible(); }));
    // Of the program's windows, the icon's is the one inside the tray's panel.
    const QStringList panels =
        findWindows(QStringLiteral("--classname"), QStringLiteral("^panel$"));
    ASSERT_EQ(panels.size(), 1);
    const QRect panel = geometryOf(panels.first());
    QString iconWindow;
    ASSERT_TRUE(waitFor([&] {
        for (const QString& candidate :
             findWindows(QStringLiteral("--class"), QStringLiteral("^Verdanel$"))) {
            if (panel.contains(geometryOf(candidate))) {
                iconWindow = candidate;
            }
        }
        return !iconWindow.isEmpty();
    }));

    click(iconWindow, {QStringLiteral("3")});
    ASSERT_TRUE(waitFor([&] { return menu.isVisible(); }));
    menu.hide();

    click(iconWindow, kDoubleClick);
    EXPECT_TRUE(waitFor([&] { return !window.isVisible(); }));
    EXPECT_TRUE(icon.isVisible());

    click(iconWindow, kDoubleClick);
    EXPECT_TRUE(waitFor([&] { return window.isVisible() && !window.isMinimized(); }));
    EXPECT_EQ(handled, 2);
}

}  // namespace
