// The tray icon in a real tray host on a private X display, driven by real
// mouse clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QWidget>

#include "DesktopDriver.h"
#include "app/TrayIcon.h"
#include "app/widgets/TrayMenu.h"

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
    const QRect panel = trayPanel();
    ASSERT_FALSE(panel.isEmpty());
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

    click(iconWindow, kRightClick);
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
