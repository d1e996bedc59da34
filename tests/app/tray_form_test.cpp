// The form's tray: hiding and showing through its handlers, auto-play at
// start, and the tray menu while the window is hidden.
#include <gtest/gtest.h>

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "FormControls.h"
#include "FormOnCaptureSink.h"
#include "ProgramFolder.h"
#include "QtTestApp.h"
#include "WaitFor.h"
#include "app/Autostart.h"
#include "app/MessageBox.h"
#include "app/TForm1.h"
#include "app/TrayIcon.h"
#include "app/widgets/TrayMenu.h"
#include "audio/AudioOutput.h"
#include "audio/DSound.h"
#include "audio/WaveMixer.h"
#include "core/SystemMessage.h"
#include "media/MediaPlayer.h"

namespace {

enum class Window { Shown, InTray, OnTaskbar };

Window windowOf(const QWidget& w) {
    if (!w.isVisible()) {
        return Window::InTray;
    }
    return w.isMinimized() ? Window::OnTaskbar : Window::Shown;
}

void setTrayAvailableDefault(std::optional<bool> tray) {
    TabfTrayIcon::setDefaultTrayAvailableCheck(
        tray ? std::function<bool()>([on = *tray] { return on; }) : nullptr);
}

class TrayForm : public FormOnCaptureSink {
protected:
    // Starts the program on `settings`; the scene is the heartbeat, whose
    // layer plays without the scheduler's pauses.
    void start(const QByteArray& settings = "[sys]\nSelection=8\n") {
        QDir(folder.path()).mkpath(QStringLiteral("Music"));
        writeFile(folder.file("Music/a.wav"), makeWave(4 * 44100));
        writeFile(folder.file("Sonvire.INI"), settings);
        form = makeForm(folder.path());
        // From here on the test says whether there is a tray.
        control<TabfTrayIcon>(*form, "abfTrayIcon1")->setTrayAvailableCheck([this] {
            return trayAvailable;
        });
    }

    bool musicPlaying() const {
        return form->core().musicPlaying() && seam().MediaPlayer1->Mode() == TMPModes::mpPlaying;
    }

    bool scenePlaying() const {
        return form->core().scenePlaying() &&
               waitFor([this] { return seam().SoundBuffer1->IsPlaying(); });
    }

    ProgramFolder folder;
    bool trayAvailable = true;
};

TEST_F(TrayForm, IconAndMenu) {
    start();
    EXPECT_TRUE(control<TabfTrayIcon>(*form, "abfTrayIcon1")->Visible());
    EXPECT_EQ(control<TabfTrayIcon>(*form, "abfTrayIcon1")->Hint(), "Relaxed Heartbeat");
    EXPECT_FALSE(control<TabfTrayIcon>(*form, "abfTrayIcon1")->Icon().isNull());
    EXPECT_TRUE(control<TabfTrayIcon>(*form, "abfTrayIcon1")->MinimizeToTray());
    EXPECT_EQ(control<TabfTrayIcon>(*form, "abfTrayIcon1")->PopupMenu(),
              control<TLMDPopupMenu>(*form, "LMDPopupMenu1"));
    QStringList items;
    for (const QAction* item : control<TLMDPopupMenu>(*form, "LMDPopupMenu1")->actions()) {
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
        EXPECT_TRUE(item->isEnabled());
    }
    EXPECT_EQ(items.join('|'), "Show|Start|Stop|Music On|Music Off|-|Start at login|-|Close");
    EXPECT_TRUE(control<QAction>(*form, "StartAtLogin")->isCheckable());
    EXPECT_EQ(control<TLMDPopupMenu>(*form, "LMDPopupMenu1")->defaultAction(), nullptr);
}

TEST_F(TrayForm, HideAndShowStateTable) {
    enum class Act { Hide, Show, DoubleClick };
    struct Case {
        bool tray;
        Window from;
        Act act;
        Window to;
    };
    const Case cases[] = {
        {true, Window::Shown, Act::Hide, Window::InTray},
        {false, Window::Shown, Act::Hide, Window::OnTaskbar},
        {true, Window::InTray, Act::Show, Window::Shown},
        {false, Window::OnTaskbar, Act::Show, Window::Shown},
        {true, Window::Shown, Act::Show, Window::Shown},
        {true, Window::Shown, Act::DoubleClick, Window::InTray},
        {true, Window::InTray, Act::DoubleClick, Window::Shown},
        {false, Window::OnTaskbar, Act::DoubleClick, Window::Shown},
    };
    start();
    form->show();
    form->Button1Click();
    ASSERT_TRUE(scenePlaying());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "tray " << c.tray << " from " << int(c.from) << " act " << int(c.act));
        trayAvailable = c.tray;
        form->showNormal();
        if (c.from == Window::InTray) {
            form->hide();
        } else if (c.from == Window::OnTaskbar) {
            form->showMinimized();
        }
        ASSERT_EQ(windowOf(*form), c.from);
        switch (c.act) {
            case Act::Hide:
                control<QPushButton>(*form, "MinButton")->click();
                break;
            case Act::Show:
                control<QAction>(*form, "Show1")->trigger();
                break;
            case Act::DoubleClick:
                control<TabfTrayIcon>(*form, "abfTrayIcon1")->DoubleClick();
                break;
        }
        QApplication::processEvents();
        EXPECT_EQ(windowOf(*form), c.to);
        EXPECT_TRUE(control<TabfTrayIcon>(*form, "abfTrayIcon1")->Visible());
        // Hiding leaves the sound as it was.
        EXPECT_TRUE(seam().SoundBuffer1->IsPlaying());
        EXPECT_EQ(control<QPushButton>(*form, "Button1")->text(), "Stop");
    }
}

TEST_F(TrayForm, AutoPlayAtStartThenShow) {
    for (bool tray : {true, false}) {
        SCOPED_TRACE(tray ? "tray" : "no tray");
        // Whether a tray exists is asked when start-up hides the window.
        setTrayAvailableDefault(tray);
        start("[sys]\nSelection=8\nAutoPlay=On\n");
        EXPECT_EQ(windowOf(*form), tray ? Window::InTray : Window::OnTaskbar);
        EXPECT_TRUE(form->core().startedHidden());
        EXPECT_EQ(control<QPushButton>(*form, "Button1")->text(), "Stop");
        EXPECT_TRUE(scenePlaying());
        EXPECT_TRUE(musicPlaying());
        EXPECT_TRUE(control<TabfTrayIcon>(*form, "abfTrayIcon1")->Visible());

        control<QAction>(*form, "Show1")->trigger();
        EXPECT_EQ(windowOf(*form), Window::Shown);
        EXPECT_FALSE(form->core().startedHidden());
        EXPECT_EQ(control<QStackedWidget>(*form, "LMDNoteBook1")->currentWidget(),
                  control<QWidget>(*form, "LMDNoteBookPage1"));
        EXPECT_TRUE(seam().SoundBuffer1->IsPlaying());
        form.reset();
    }
    setTrayAvailableDefault(std::nullopt);
}

TEST_F(TrayForm, DoubleClickClearsStartedHidden) {
    setTrayAvailableDefault(true);
    start("[sys]\nSelection=8\nAutoPlay=On\n");
    setTrayAvailableDefault(std::nullopt);
    ASSERT_EQ(windowOf(*form), Window::InTray);
    control<TabfTrayIcon>(*form, "abfTrayIcon1")->DoubleClick();
    EXPECT_EQ(windowOf(*form), Window::Shown);
    EXPECT_FALSE(form->core().startedHidden());
    control<TabfTrayIcon>(*form, "abfTrayIcon1")->DoubleClick();
    EXPECT_EQ(windowOf(*form), Window::InTray);
}

TEST_F(TrayForm, MenuWorksWhileHidden) {
    start();
    form->show();
    control<QPushButton>(*form, "MinButton")->click();
    ASSERT_EQ(windowOf(*form), Window::InTray);

    control<QAction>(*form, "Start")->trigger();
    EXPECT_EQ(control<QPushButton>(*form, "Button1")->text(), "Stop");
    EXPECT_TRUE(scenePlaying());
    control<QAction>(*form, "Stop")->trigger();
    EXPECT_EQ(control<QPushButton>(*form, "Button1")->text(), "Start");
    EXPECT_FALSE(form->core().scenePlaying());
    EXPECT_FALSE(seam().SoundBuffer1->IsPlaying());
    control<QAction>(*form, "Start")->trigger();
    control<QAction>(*form, "MusicOff1")->trigger();
    EXPECT_FALSE(control<QCheckBox>(*form, "CheckBox2")->isChecked());
    EXPECT_FALSE(form->core().musicPlaying());
    EXPECT_TRUE(scenePlaying());
    control<QAction>(*form, "MusicOn")->trigger();
    EXPECT_TRUE(control<QCheckBox>(*form, "CheckBox2")->isChecked());
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(windowOf(*form), Window::InTray);

    control<QAction>(*form, "Close")->trigger();
    EXPECT_TRUE(form->isTerminated());
    EXPECT_TRUE(QFile(folder.file("Sonvire.INI")).size() >
                QByteArray("[sys]\nSelection=8\n").size());
}

TEST_F(TrayForm, TooltipTellsTheSceneAndTheMinutesLeft) {
    start();
    const auto hint = [this] { return control<TabfTrayIcon>(*form, "abfTrayIcon1")->Hint(); };
    control<QCheckBox>(*form, "CheckBox1")->click();
    control<QRadioButton>(*form, "RadioButton1")->setChecked(true);
    EXPECT_EQ(hint(), "Relaxed Heartbeat") << "the countdown runs only while a scene plays";
    form->Button1Click();
    EXPECT_EQ(hint(), "Relaxed Heartbeat - 15 min left");
    // Seconds of playing counted, and what the tooltip says after them.
    const std::pair<int, const char*> steps[] = {{1, "Relaxed Heartbeat - 15 min left"},
                                                 {60, "Relaxed Heartbeat - 14 min left"},
                                                 {61, "Relaxed Heartbeat - 14 min left"},
                                                 {899, "Relaxed Heartbeat - 1 min left"},
                                                 {900, "Relaxed Heartbeat"}};
    int elapsed = 0;
    for (const auto& [seconds, text] : steps) {
        for (; elapsed < seconds; ++elapsed) {
            seam().Timer2Timer();
        }
        EXPECT_EQ(hint(), text) << "after " << seconds << " s";
    }
    EXPECT_EQ(control<QPushButton>(*form, "Button1")->text(), "Start");

    // A stop ends the countdown, and the tooltip follows the scene.
    control<QCheckBox>(*form, "CheckBox1")->click();
    control<QRadioButton>(*form, "RadioButton2")->setChecked(true);
    form->Button1Click();
    EXPECT_EQ(hint(), "Relaxed Heartbeat - 30 min left");
    form->Button1Click();
    EXPECT_EQ(hint(), "Relaxed Heartbeat");
    form->SelectSound(7);
    EXPECT_EQ(hint(), "Summer Night");
}

TEST_F(TrayForm, StartAtLoginShowsTheEntryAsFound) {
    QTemporaryDir config;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QStringList shown;
    setMessageHandler([&shown](const QString& text) { shown << text; });
    start();
    QAction* item = control<QAction>(*form, "StartAtLogin");
    const AutostartEntry entry(QCoreApplication::applicationFilePath());
    EXPECT_FALSE(item->isChecked());

    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(entry.isOn());
    QFile written(entry.path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), AutostartEntry::contents(QCoreApplication::applicationFilePath()));
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(QFileInfo::exists(entry.path()));

    // Changed behind the program's back: seen when the menu opens.
    ASSERT_EQ(entry.set(true), QString());
    emit control<TLMDPopupMenu>(*form, "LMDPopupMenu1")->aboutToShow();
    EXPECT_TRUE(item->isChecked());

    // A link put in its place is left alone, and the user is told.
    ASSERT_TRUE(QFile::remove(entry.path()));
    ASSERT_TRUE(QFile::link(config.filePath("elsewhere"), entry.path()));
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(QFileInfo(entry.path()).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(config.filePath("elsewhere")));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("\n  Start at login: ")) << qPrintable(shown[0]);
    qputenv("XDG_CONFIG_HOME", saved);
}

}  // namespace
