// The form's tray: hiding and showing through its handlers, auto-play at
// start, and the tray menu while the window is hidden.
#include <gtest/gtest.h>

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <functional>
#include <memory>
#include <optional>

#include "FormOnCaptureSink.h"
#include "ProgramFolder.h"
#include "QtTestApp.h"
#include "WaitFor.h"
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
        form = std::make_unique<TForm1>(folder.path());
        // From here on the test says whether there is a tray.
        form->abfTrayIcon1->setTrayAvailableCheck([this] { return trayAvailable; });
    }

    bool musicPlaying() const {
        return form->core().MusicPlaying &&
               form->core().MediaPlayer1->Mode() == TMPModes::mpPlaying;
    }

    bool scenePlaying() const {
        return form->core().ScenePlaying &&
               waitFor([this] { return form->core().SoundBuffer1->IsPlaying(); });
    }

    ProgramFolder folder;
    bool trayAvailable = true;
};

TEST_F(TrayForm, IconAndMenu) {
    start();
    EXPECT_TRUE(form->abfTrayIcon1->Visible());
    EXPECT_EQ(form->abfTrayIcon1->Hint(), "Verdanel");
    EXPECT_FALSE(form->abfTrayIcon1->Icon().isNull());
    EXPECT_TRUE(form->abfTrayIcon1->MinimizeToTray());
    EXPECT_EQ(form->abfTrayIcon1->PopupMenu(), form->LMDPopupMenu1);
    QStringList items;
    for (const QAction* item : form->LMDPopupMenu1->actions()) {
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
        EXPECT_TRUE(item->isEnabled());
    }
    EXPECT_EQ(items.join('|'), "Show|Start|Stop|Music On|Music Off|-|Close");
    EXPECT_EQ(form->LMDPopupMenu1->defaultAction(), nullptr);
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
                form->MinButton->click();
                break;
            case Act::Show:
                form->Show1->trigger();
                break;
            case Act::DoubleClick:
                form->abfTrayIcon1->DoubleClick();
                break;
        }
        QApplication::processEvents();
        EXPECT_EQ(windowOf(*form), c.to);
        EXPECT_TRUE(form->abfTrayIcon1->Visible());
        // Hiding leaves the sound as it was.
        EXPECT_TRUE(form->core().SoundBuffer1->IsPlaying());
        EXPECT_EQ(form->Button1->text(), "Stop");
    }
}

TEST_F(TrayForm, AutoPlayAtStartThenShow) {
    for (bool tray : {true, false}) {
        SCOPED_TRACE(tray ? "tray" : "no tray");
        // Whether a tray exists is asked when start-up hides the window.
        setTrayAvailableDefault(tray);
        start("[sys]\nSelection=8\nAutoPlay=On\n");
        EXPECT_EQ(windowOf(*form), tray ? Window::InTray : Window::OnTaskbar);
        EXPECT_TRUE(form->core().StartedHidden);
        EXPECT_EQ(form->Button1->text(), "Stop");
        EXPECT_TRUE(scenePlaying());
        EXPECT_TRUE(musicPlaying());
        EXPECT_TRUE(form->abfTrayIcon1->Visible());

        form->Show1->trigger();
        EXPECT_EQ(windowOf(*form), Window::Shown);
        EXPECT_FALSE(form->core().StartedHidden);
        EXPECT_EQ(form->LMDNoteBook1->currentWidget(), form->LMDNoteBookPage1);
        EXPECT_TRUE(form->core().SoundBuffer1->IsPlaying());
        form.reset();
    }
    setTrayAvailableDefault(std::nullopt);
}

TEST_F(TrayForm, DoubleClickClearsStartedHidden) {
    setTrayAvailableDefault(true);
    start("[sys]\nSelection=8\nAutoPlay=On\n");
    setTrayAvailableDefault(std::nullopt);
    ASSERT_EQ(windowOf(*form), Window::InTray);
    form->abfTrayIcon1->DoubleClick();
    EXPECT_EQ(windowOf(*form), Window::Shown);
    EXPECT_FALSE(form->core().StartedHidden);
    form->abfTrayIcon1->DoubleClick();
    EXPECT_EQ(windowOf(*form), Window::InTray);
}

TEST_F(TrayForm, MenuWorksWhileHidden) {
    start();
    form->show();
    form->MinButton->click();
    ASSERT_EQ(windowOf(*form), Window::InTray);

    form->Start->trigger();
    EXPECT_EQ(form->Button1->text(), "Stop");
    EXPECT_TRUE(scenePlaying());
    form->Stop->trigger();
    EXPECT_EQ(form->Button1->text(), "Start");
    EXPECT_FALSE(form->core().ScenePlaying);
    EXPECT_FALSE(form->core().SoundBuffer1->IsPlaying());
    form->Start->trigger();
    form->MusicOff1->trigger();
    EXPECT_FALSE(form->CheckBox2->isChecked());
    EXPECT_FALSE(form->core().MusicPlaying);
    EXPECT_TRUE(scenePlaying());
    form->MusicOn->trigger();
    EXPECT_TRUE(form->CheckBox2->isChecked());
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(windowOf(*form), Window::InTray);

    form->Close->trigger();
    EXPECT_TRUE(form->Terminated);
    EXPECT_TRUE(QFile(folder.file("Sonvire.INI")).size() >
                QByteArray("[sys]\nSelection=8\n").size());
}

TEST_F(TrayForm, SecondCopyWarnsAndEndsBeforeStartUp) {
    start();
    const QByteArray settings = "[sys]\nSelection=3\nAutoPlay=On\n";
    writeFile(folder.file("Sonvire.INI"), settings);
    QStringList warnings;
    setSystemMessageHandler([&](const QString& title, const QString& text, MessageIcon icon) {
        warnings << title + '|' + text + '|' + (icon == MessageIcon::Warning ? "warning" : "");
    });
    const TForm1 second(folder.path());
    EXPECT_TRUE(second.Terminated);
    EXPECT_EQ(warnings, QStringList{"Verdanel|Program already running !|warning"});
    EXPECT_EQ(second.abfTrayIcon1, nullptr);
    EXPECT_FALSE(second.hasPlayer());  // nor a volume controller, nor a sound
    EXPECT_FALSE(second.isVisible());
    QFile file(folder.file("Sonvire.INI"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), settings);
}

}  // namespace
