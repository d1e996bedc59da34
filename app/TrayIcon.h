#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// The program's icon in the notification area. It takes the application into
// the tray when minimised and back out again, and a double-click toggles
// between the two. Where no tray exists, minimising goes to the taskbar so that
// the window can always be brought back.
class TabfTrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TabfTrayIcon(QObject* owner = nullptr);
    ~TabfTrayIcon() override;

    const QString& Hint() const { return hint_; }
    void setHint(const QString& hint);
    const QIcon& Icon() const { return icon_; }
    void setIcon(const QIcon& icon);
    bool Visible() const;
    void setVisible(bool visible);
    bool MinimizeToTray() const { return minimizeToTray_; }
    void setMinimizeToTray(bool on) { minimizeToTray_ = on; }
    QMenu* PopupMenu() const { return popupMenu_; }
    void setPopupMenu(QMenu* menu);
    // The window the application shows and hides.
    QWidget* MainWindow() const { return mainWindow_; }
    void setMainWindow(QWidget* window);

    // A StatusNotifierItem host draws the menu itself and reports single
    // activations only, so there the menu is plain and an activation toggles.
    // Asked of the session bus when the icon is first shown, unless set before.
    bool StatusNotifier() const { return statusNotifier_.value_or(false); }
    void setStatusNotifier(bool on);
    // Whether a tray exists, asked each time the application is minimised.
    void setTrayAvailableCheck(std::function<bool()> check) { trayAvailable_ = std::move(check); }
    // Tests: the check that icons made from now on start with; nullptr
    // restores the system's.
    static void setDefaultTrayAvailableCheck(std::function<bool()> check);

    // Minimised: the main window hidden into the tray, or minimised to the
    // taskbar where there is no tray.
    bool ApplicationMinimized() const;
    void MinimizeApplication();
    // Shows a minimised application again in its normal state, in front.
    void RestoreApplication();
    // The icon's own handling of a double-click, then the dblClick event.
    void DoubleClick();

    QSystemTrayIcon* systemTrayIcon() const { return trayIcon_; }
    static bool statusNotifierHostPresent();

signals:
    void dblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activated(QSystemTrayIcon::ActivationReason reason);
    void applyMenu();

    QString hint_;
    QIcon icon_;
    bool minimizeToTray_ = true;
    std::optional<bool> statusNotifier_;
    QPointer<QMenu> popupMenu_;
    QPointer<QWidget> mainWindow_;
    std::unique_ptr<QMenu> plainMenu_;
    QSystemTrayIcon* trayIcon_;
    std::function<bool()> trayAvailable_;
};
