#pragma once

#include <QButtonGroup>
#include <QString>
#include <QWidget>

#include <array>

#include "app/widgets/BrowseEdit.h"
#include "player/PlayerCore.h"
#include "ui_TForm1.h"

class QAction;
class TLMDPopupMenu;
class TabfTrayIcon;

// The program's one window: the view of the player core. Its handlers keep
// the names of the controls they serve and hand the user's actions to the
// core; what the core changes comes back through its signals and is shown
// here. The tray icon and its menu belong to the window. The controls are
// its own: others find them by object name, as the user finds them by sight.
class TForm1 : public QWidget, private Ui::TForm1 {
    Q_OBJECT

public:
    // Shows `core`, which must outlive the window, and runs its start-up
    // (startUp) once the window follows it.
    explicit TForm1(PlayerCore& core, QWidget* parent = nullptr);

    PlayerCore& core() { return *Player; }
    // Makes what the first frame needs but the map does not: the folder
    // field and the labels fitted to the font; and shows the tray icon.
    // Called once the window has been shown (or right away where it is not
    // shown).
    void finishWindow();
    // The application was told to end (a close, or a failed start-up).
    bool isTerminated() const { return Player->isTerminated(); }

    // The core's steps that the window's keys and the tray reach.
    void SelectSound(unsigned scene);
    void CloseProg();
    // The end asked from outside (a signal, the end of the session), which
    // no one answers: a settings write that fails is said on standard error
    // and the program ends all the same, with status 1.
    void closeUnattended();

    // Handlers of the window's controls
    void CloseButtonClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void TrackBar1Change();
    void CheckBox1Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void CheckBox2Change();
    void CheckBox3Change();
    void CheckBox4Change();
    void CheckBox5Change();
    void PathEditChange();
    void Button10Click();
    void Button11Click();
    void LMDMMButton1Click();
    void MinButtonClick();
    void HelpButtonClick();

    // Tray
    void Show1Click();
    void StartClick();
    void StopClick();
    void MusicOnClick();
    void MusicOff1Click();
    void CloseClick();
    // "Start at login": writes or removes the entry that starts the program
    // at login, then shows the entry as found.
    void StartAtLoginClick(bool on);
    void abfTrayIcon1DblClick();
    // Minimises the application: into the tray, or onto the taskbar where
    // there is no tray.
    void MinimizeApplication();
    // Shows the window from the tray or the taskbar, in front.
    void comeForward();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The first one leaves the window icon and the system mixer to follow it.
    void paintEvent(QPaintEvent* event) override;

private:
    // `installDir`: where the help document is, empty for the program's folder.
    void setUpWindow(const QString& installDir);
    void connectHandlers();
    void connectCore();
    // Accessible names and keys (F1, Ctrl+Q, 1-8).
    void setUpKeysAndNames();
    void namePathEdit();
    // The scene buttons, in scene order.
    std::array<QPushButton*, 8> sceneButtons() const;
    // The current scene's button shows as checked, the others not.
    void showSelectedScene();
    // The switches, the custom folder, the auto-off controls and the
    // playlist's size as the core has them.
    void showOptions();
    void createTrayIcon();
    // The tray's tooltip: the scene and the auto-off time left.
    void showTrayHint();
    // "Start at login" checked as the entry is found now.
    void showStartAtLogin();
    void sceneButtonClick(unsigned scene);

    TabfTrayIcon* abfTrayIcon1 = nullptr;
    TLMDPopupMenu* LMDPopupMenu1 = nullptr;
    QAction* Show1 = nullptr;
    QAction* Start = nullptr;
    QAction* Stop = nullptr;
    QAction* MusicOn = nullptr;
    QAction* MusicOff1 = nullptr;
    QAction* N3 = nullptr;
    QAction* StartAtLogin = nullptr;
    QAction* N2 = nullptr;
    QAction* Close = nullptr;
    QButtonGroup* AutoOffChoices = nullptr;
    PlayerCore* Player = nullptr;
    BrowseEdit* PathEdit = nullptr;  // made by finishWindow
    bool firstFramePainted_ = false;
};
