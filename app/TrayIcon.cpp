#include "app/TrayIcon.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace {

std::function<bool()>& defaultTrayAvailable() {
    static std::function<bool()> check;
    return check;
}

}  // namespace

void TabfTrayIcon::setDefaultTrayAvailableCheck(std::function<bool()> check) {
    defaultTrayAvailable() = std::move(check);
}

TabfTrayIcon::TabfTrayIcon(QObject* owner)
    : QObject(owner),
      trayIcon_(new QSystemTrayIcon(this)),
      trayAvailable_(defaultTrayAvailable()
                         ? defaultTrayAvailable()
                         : std::function<bool()>(&QSystemTrayIcon::isSystemTrayAvailable)) {
    connect(trayIcon_, &QSystemTrayIcon::activated, this, &TabfTrayIcon::activated);
}

TabfTrayIcon::~TabfTrayIcon() {
    // The tray must not keep a menu that dies before it.
    trayIcon_->setContextMenu(nullptr);
}

void TabfTrayIcon::setHint(const QString& hint) {
    hint_ = hint;
    trayIcon_->setToolTip(hint);
}

void TabfTrayIcon::setIcon(const QIcon& icon) {
    icon_ = icon;
    trayIcon_->setIcon(icon);
}

bool TabfTrayIcon::Visible() const {
    return trayIcon_->isVisible();
}

void TabfTrayIcon::setVisible(bool visible) {
    // The bus's round trips wait until the icon is wanted: not before the
    // window has shown.
    if (visible && !statusNotifier_) {
        setStatusNotifier(statusNotifierHostPresent());
    }
    trayIcon_->setVisible(visible);
}

void TabfTrayIcon::setPopupMenu(QMenu* menu) {
    popupMenu_ = menu;
    applyMenu();
}

void TabfTrayIcon::setStatusNotifier(bool on) {
    statusNotifier_ = on;
    applyMenu();
}

void TabfTrayIcon::applyMenu() {
    if (!popupMenu_) {
        trayIcon_->setContextMenu(nullptr);
        plainMenu_.reset();
        return;
    }
    if (!StatusNotifier()) {
        trayIcon_->setContextMenu(popupMenu_);
        plainMenu_.reset();
        return;
    }
    // The host renders the menu from its actions; a painted bar would never
    // be seen there.
    auto plain = std::make_unique<QMenu>();
    plain->addActions(popupMenu_->actions());
    connect(plain.get(), &QMenu::aboutToShow, popupMenu_.data(), &QMenu::aboutToShow);
    trayIcon_->setContextMenu(plain.get());
    plainMenu_ = std::move(plain);
}

void TabfTrayIcon::setMainWindow(QWidget* window) {
    if (mainWindow_) {
        mainWindow_->removeEventFilter(this);
    }
    mainWindow_ = window;
    if (mainWindow_) {
        mainWindow_->installEventFilter(this);
    }
}

bool TabfTrayIcon::ApplicationMinimized() const {
    return mainWindow_ && (!mainWindow_->isVisible() || mainWindow_->isMinimized());
}

void TabfTrayIcon::MinimizeApplication() {
    if (!mainWindow_) {
        return;
    }
    if (minimizeToTray_ && trayAvailable_()) {
        mainWindow_->hide();
    } else {
        mainWindow_->showMinimized();
    }
}

void TabfTrayIcon::RestoreApplication() {
    if (!ApplicationMinimized()) {
        return;
    }
    mainWindow_->showNormal();
    mainWindow_->raise();
    mainWindow_->activateWindow();
}

void TabfTrayIcon::DoubleClick() {
    if (ApplicationMinimized()) {
        RestoreApplication();
        emit dblClick();
        return;
    }
    // The handler restores a minimised application, so the window goes into
    // the tray only after it: the double-click stays a toggle.
    emit dblClick();
    MinimizeApplication();
}

void TabfTrayIcon::activated(QSystemTrayIcon::ActivationReason reason) {
    const bool toggle = StatusNotifier() ? reason == QSystemTrayIcon::Trigger
                                         : reason == QSystemTrayIcon::DoubleClick;
    if (toggle) {
        DoubleClick();
    }
}

bool TabfTrayIcon::eventFilter(QObject* watched, QEvent* event) {
    // A window minimised by the window manager goes into the tray as well.
    if (watched == mainWindow_ && event->type() == QEvent::WindowStateChange &&
        mainWindow_->isMinimized() && mainWindow_->isVisible() && minimizeToTray_ &&
        trayAvailable_()) {
        QTimer::singleShot(0, mainWindow_, [window = mainWindow_] {
            if (window && window->isMinimized()) {
                window->hide();
            }
        });
    }
    return QObject::eventFilter(watched, event);
}

bool TabfTrayIcon::statusNotifierHostPresent() {
    static const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(kWatcher).value()) {
        return false;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        kWatcher, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, 1000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().value<QDBusVariant>().variant().toBool();
}
