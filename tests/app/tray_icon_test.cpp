#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QWidget>

#include "app/TrayIcon.h"
#include "app/widgets/TrayMenu.h"

namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "tray_icon_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics may already be gone.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

enum class Window { Shown, InTray, OnTaskbar };

Window windowOf(const QWidget& w) {
    if (!w.isVisible()) {
        return Window::InTray;
    }
    return w.isMinimized() ? Window::OnTaskbar : Window::Shown;
}

class TrayIcon : public ::testing::Test {
protected:
    void SetUp() override {
        tray_.setMainWindow(&window_);
        tray_.setTrayAvailableCheck([this] { return trayAvailable_; });
        window_.show();
    }

    void put(Window state) {
        window_.showNormal();
        if (state == Window::InTray) {
            window_.hide();
        } else if (state == Window::OnTaskbar) {
            window_.showMinimized();
        }
        ASSERT_EQ(windowOf(window_), state);
    }

    QApplication& app_ = application();
    QWidget window_;
    TabfTrayIcon tray_;
    bool trayAvailable_ = true;
};

TEST_F(TrayIcon, HideAndShowStateTable) {
    enum class Act { Minimize, Restore, DoubleClick };
    struct Case {
        bool tray;
        Window from;
        Act act;
        Window to;
    };
    const Case cases[] = {
        {true, Window::Shown, Act::Minimize, Window::InTray},
        {false, Window::Shown, Act::Minimize, Window::OnTaskbar},
        {true, Window::InTray, Act::Restore, Window::Shown},
        {false, Window::OnTaskbar, Act::Restore, Window::Shown},
        {true, Window::Shown, Act::Restore, Window::Shown},
        {true, Window::Shown, Act::DoubleClick, Window::InTray},
        {true, Window::InTray, Act::DoubleClick, Window::Shown},
        {true, Window::OnTaskbar, Act::DoubleClick, Window::Shown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "tray " << c.tray << " from " << int(c.from) << " act " << int(c.act));
        trayAvailable_ = c.tray;
        put(c.from);
        switch (c.act) {
            case Act::Minimize:
                tray_.MinimizeApplication();
                break;
            case Act::Restore:
                tray_.RestoreApplication();
                break;
            case Act::DoubleClick:
                tray_.DoubleClick();
                break;
        }
        QApplication::processEvents();
        EXPECT_EQ(windowOf(window_), c.to);
        EXPECT_EQ(tray_.ApplicationMinimized(), c.to != Window::Shown);
    }
}

TEST_F(TrayIcon, DoubleClickHandlerRunsOnceAfterShowingAndBeforeHiding) {
    std::vector<Window> seen;
    QObject::connect(&tray_, &TabfTrayIcon::dblClick, [&] { seen.push_back(windowOf(window_)); });
    tray_.DoubleClick();
    tray_.DoubleClick();
    EXPECT_EQ(seen, (std::vector<Window>{Window::Shown, Window::Shown}));
    EXPECT_EQ(windowOf(window_), Window::Shown);
}

TEST_F(TrayIcon, ActivationThatToggles) {
    struct Case {
        bool statusNotifier;
        QSystemTrayIcon::ActivationReason reason;
        bool toggles;
    };
    const Case cases[] = {
        {false, QSystemTrayIcon::Trigger, false},     {false, QSystemTrayIcon::DoubleClick, true},
        {false, QSystemTrayIcon::MiddleClick, false}, {true, QSystemTrayIcon::Trigger, true},
        {true, QSystemTrayIcon::Context, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sni " << c.statusNotifier << " reason " << c.reason);
        put(Window::Shown);
        tray_.setStatusNotifier(c.statusNotifier);
        emit tray_.systemTrayIcon()->activated(c.reason);
        EXPECT_EQ(windowOf(window_), c.toggles ? Window::InTray : Window::Shown);
    }
}

TEST_F(TrayIcon, WindowMinimisedByTheWindowManagerGoesIntoTheTray) {
    window_.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_EQ(windowOf(window_), Window::InTray);

    trayAvailable_ = false;
    put(Window::Shown);
    window_.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_EQ(windowOf(window_), Window::OnTaskbar);
}

TEST_F(TrayIcon, StatusNotifierTrayGetsThePlainMenuWithTheSameItems) {
    TLMDPopupMenu menu;
    QAction* show = menu.addAction(QStringLiteral("Show"));
    QAction* close = menu.addAction(QStringLiteral("Close"));
    tray_.setStatusNotifier(false);
    tray_.setPopupMenu(&menu);
    EXPECT_EQ(tray_.systemTrayIcon()->contextMenu(), &menu);

    tray_.setStatusNotifier(true);
    QMenu* plain = tray_.systemTrayIcon()->contextMenu();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(qobject_cast<TLMDPopupMenu*>(plain), nullptr);
    EXPECT_EQ(plain->actions(), (QList<QAction*>{show, close}));
}

TEST_F(TrayIcon, HintGoesToTheTooltip) {
    tray_.setHint(QStringLiteral("Verdanel"));
    EXPECT_EQ(tray_.systemTrayIcon()->toolTip(), "Verdanel");
}

}  // namespace
