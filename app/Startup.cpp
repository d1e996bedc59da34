// Start-up, the settings file and shutdown.
#include <QCoreApplication>
#include <QFileInfo>

#include <utility>

#include "ErrorReport.h"
#include "MediaPlayer.h"
#include "MessageBox.h"
#include "ProgramFolders.h"
#include "SSVolumeController.h"
#include "SceneCatalogue.h"
#include "TForm1.h"
#include "TrayIcon.h"

namespace {

const QString Section = QStringLiteral("sys");
const QString On = QStringLiteral("On");
const QString Off = QStringLiteral("Off");

// "On" checks the box, "Off" unchecks it, anything else leaves it as it is.
void applySwitch(QCheckBox* box, const QString& value) {
    if (value == On) {
        box->setChecked(true);
    } else if (value == Off) {
        box->setChecked(false);
    }
}

QString switchValue(const QCheckBox* box) {
    return box->isChecked() ? On : Off;
}

// A stored number that is not a whole number counts as missing.
int readNumber(const IniFile& ini, const QString& key, int defaultValue) {
    bool ok = false;
    const int value = ini.ReadString(Section, key, QString::number(defaultValue)).toInt(&ok);
    return ok ? value : defaultValue;
}

}  // namespace

void TForm1::FormCreate() {
    abfTrayIcon1->setVisible(true);
    OptionsOpen = false;
    Playlist.clear();
    if (ProgramDir.isEmpty()) {
        QStringList dataFiles;
        for (const char* name : DataFileNames) {
            dataFiles << QString::fromUtf8(name);
        }
        const ProgramFolders folders = locateProgramFolders(
            QCoreApplication::applicationDirPath() + QLatin1Char('/'), dataFiles);
        InstallDir = folders.installed;
        if (folders.writable.isEmpty()) {
            // Without a folder to write the scenes cannot load: said once, then the end.
            StartupFailed = true;
            showMessage(
                QStringLiteral("\n  Error Sound Data Not Copied: %1 \n").arg(folders.error));
            Terminate();
            return;
        }
        ProgramDir = folders.writable;
    }
    MusicFolders[0] = InstallDir + QStringLiteral("Music");
    Button11->setText(QStringLiteral("About"));
    // The level the user had before the controller set its own.
    SavedSystemVolume = ssVolumeController1->FoundVolume();
    LMDIniCtrl1 = IniFile(ProgramDir + QStringLiteral("Sonvire.INI"));

    for (int n = 1; n <= 8; ++n) {
        SceneVolumes[n] =
            readNumber(LMDIniCtrl1, QStringLiteral("Vol%1").arg(n), SavedSystemVolume);
    }
    const int selection = readNumber(LMDIniCtrl1, QStringLiteral("Selection"), 1);
    CurrentScene = selection >= 1 && selection <= 8 ? selection : 1;
    MusicFolders[1] = LMDIniCtrl1.ReadString(Section, QStringLiteral("MusicPath"), QString());
    PathEdit->setText(MusicFolders[1]);
    const QString music = LMDIniCtrl1.ReadString(Section, QStringLiteral("Music"), On);
    const QString autoPlay = LMDIniCtrl1.ReadString(Section, QStringLiteral("AutoPlay"), Off);
    const QString defaultMusic =
        LMDIniCtrl1.ReadString(Section, QStringLiteral("DefaultMusic"), On);
    const QString customMusic = LMDIniCtrl1.ReadString(Section, QStringLiteral("CustomMusic"), Off);

    applySwitch(CheckBox3, autoPlay);
    applySwitch(CheckBox4, defaultMusic);
    applySwitch(CheckBox5, customMusic);
    if (!CheckBox4->isChecked() && !CheckBox5->isChecked()) {
        CheckBox4->setChecked(true);
    }
    ForceAdvance = CheckBox5->isChecked();

    for (std::size_t i = 0; i < DataFileNames.size(); ++i) {
        DataFilePaths[i] = ProgramDir + QString::fromUtf8(DataFileNames[i]);
        CheckDataFile(DataFilePaths[i]);
    }
    if (StartupFailed) {
        return;
    }

    BuildPlaylist();
    if (music == On) {
        CheckBox2->setChecked(true);
    } else if (music == Off) {
        CheckBox2->setChecked(false);
    }
    if (Playlist.isEmpty()) {
        CheckBox4->setChecked(true);
        showMessage(QStringLiteral("\n  Error No Music Files in PlayList ! \n"));
    } else {
        MediaPlayer1->setFileName(Playlist.first());
    }
    PlaylistIndex = 0;
    MusicPlaying = false;
    PanEvents = false;
    ScenePlaying = false;
    AutoOffArmed = false;
    CheckBox1->setChecked(false);
    ResetAutoOffChoices();
    Button1->setText(QStringLiteral("Start"));
    TrackBar1->setValue(SceneVolumes[CurrentScene]);
    SelectSound(static_cast<unsigned>(CurrentScene.load()));
    StartedHidden = false;

    if (CheckBox3->isChecked()) {
        MinimizeApplication();
        StartedHidden = true;
        Button1->setText(QStringLiteral("Stop"));
        PlayMusic();
        StartScene();
    }
}

void TForm1::CheckDataFile(const QString& path) {
    if (QFileInfo(path).isFile() || StartupFailed) {
        return;
    }
    StartupFailed = true;
    showMessage(QStringLiteral("\n  Error Sound Data Not Found ! \n"));
    Terminate();
}

void TForm1::CloseProg() {
    // A piece or a layer that cannot stop (damaged data) must not keep the
    // program open: its error is reported once and the close goes on.
    bool stopFailed = false;
    for (void (TForm1::*stop)() : {&TForm1::StopMusic, &TForm1::StopScene}) {
        try {
            (this->*stop)();
        } catch (const std::exception& e) {
            if (!std::exchange(stopFailed, true)) {
                reportError(e);
            }
        }
    }
    SceneVolumes[CurrentScene] = TrackBar1->value();
    LMDIniCtrl1.WriteString(Section, QStringLiteral("Selection"), QString::number(CurrentScene));
    for (int n = 1; n <= 8; ++n) {
        LMDIniCtrl1.WriteString(Section, QStringLiteral("Vol%1").arg(n),
                                QString::number(SceneVolumes[n]));
    }
    LMDIniCtrl1.WriteString(Section, QStringLiteral("Music"), switchValue(CheckBox2));
    // The user's level, balance and mute switch, exactly as found.
    ssVolumeController1->RestoreFound();
    Terminate();
}
