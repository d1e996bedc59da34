// The tray icon and its menu, hiding into the tray and coming back, and the
// running copy coming forward when a second copy starts.
#include <QAction>
#include <QCoreApplication>

#include "app/Autostart.h"
#include "app/MessageBox.h"
#include "app/TForm1.h"
#include "app/TimeLeft.h"
#include "app/TrayIcon.h"
#include "app/widgets/Skin.h"
#include "app/widgets/TrayMenu.h"
#include "player/PlayerCore.h"

void TForm1::createTrayIcon() {
    abfTrayIcon1 = new TabfTrayIcon(this);
    abfTrayIcon1->setObjectName(QStringLiteral("abfTrayIcon1"));
    abfTrayIcon1->setIcon(skin::programIcon());
    abfTrayIcon1->setHint(QStringLiteral("Verdanel"));
    abfTrayIcon1->setMinimizeToTray(true);
    abfTrayIcon1->setMainWindow(this);
    LMDPopupMenu1 = new TLMDPopupMenu(this);
    LMDPopupMenu1->setObjectName(QStringLiteral("LMDPopupMenu1"));
    const auto item = [this](const char* name, const char* caption) {
        QAction* action = LMDPopupMenu1->addAction(tr(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    Show1 = item("Show1", QT_TR_NOOP("Show"));
    Start = item("Start", QT_TR_NOOP("Start"));
    Stop = item("Stop", QT_TR_NOOP("Stop"));
    MusicOn = item("MusicOn", QT_TR_NOOP("Music On"));
    MusicOff1 = item("MusicOff1", QT_TR_NOOP("Music Off"));
    N3 = LMDPopupMenu1->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    StartAtLogin = item("StartAtLogin", QT_TR_NOOP("Start at login"));
    StartAtLogin->setCheckable(true);
    N2 = LMDPopupMenu1->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    Close = item("Close", QT_TR_NOOP("Close"));
    abfTrayIcon1->setPopupMenu(LMDPopupMenu1);
    // The entry may change behind the program's back (the desktop's own
    // settings, another copy): it is looked at whenever the menu opens.
    showStartAtLogin();
    connect(LMDPopupMenu1, &QMenu::aboutToShow, this, &TForm1::showStartAtLogin);
}

void TForm1::showTrayHint() {
    const QString hint = trayHint(Player->sceneTitle(), Player->autoOffSecondsLeft());
    if (hint != abfTrayIcon1->Hint()) {
        abfTrayIcon1->setHint(hint);
    }
}

void TForm1::showStartAtLogin() {
    StartAtLogin->setChecked(AutostartEntry(QCoreApplication::applicationFilePath()).isOn());
}

void TForm1::StartAtLoginClick(bool on) {
    const QString failure = AutostartEntry(QCoreApplication::applicationFilePath()).set(on);
    showStartAtLogin();
    if (!failure.isEmpty()) {
        showMessage(tr("\n  Start at login: %1 \n").arg(failure));
    }
}

void TForm1::MinimizeApplication() {
    abfTrayIcon1->MinimizeApplication();
}

void TForm1::Show1Click() {
    abfTrayIcon1->RestoreApplication();
    if (Player->startedHidden()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        Player->clearStartedHidden();
    }
}

void TForm1::abfTrayIcon1DblClick() {
    Show1Click();
}

void TForm1::StartClick() {
    Player->play();
}

void TForm1::StopClick() {
    Player->stop();
}

void TForm1::MusicOnClick() {
    Player->turnMusicOn();
}

void TForm1::MusicOff1Click() {
    Player->turnMusicOff();
}

void TForm1::CloseClick() {
    CloseProg();
}

void TForm1::comeForward() {
    if (abfTrayIcon1->ApplicationMinimized()) {
        Show1Click();
    } else {
        raise();
        activateWindow();
    }
}
