// Start-up, the settings file and shutdown.
#include <QCoreApplication>
#include <QFileInfo>

#include <utility>

#include "core/ErrorReport.h"
#include "media/MediaPlayer.h"
#include "player/PlayerCore.h"
#include "player/ProgramFolders.h"
#include "player/SceneCatalogue.h"
#include "volume/SSVolumeController.h"

namespace {

const QString Section = QStringLiteral("sys");
const QString On = QStringLiteral("On");
const QString Off = QStringLiteral("Off");

// "On" sets the switch, "Off" clears it, anything else leaves it as it is.
void applySwitch(PlayerCore& core, void (PlayerCore::*set)(bool), const QString& value) {
    if (value == On) {
        (core.*set)(true);
    } else if (value == Off) {
        (core.*set)(false);
    }
}

QString switchValue(bool on) {
    return on ? On : Off;
}

// A stored number that is not a whole number counts as missing.
int readNumber(const IniFile& ini, const QString& key, int defaultValue) {
    bool ok = false;
    const int value = ini.ReadString(Section, key, QString::number(defaultValue)).toInt(&ok);
    return ok ? value : defaultValue;
}

}  // namespace

void PlayerCore::FormCreate() {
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
            emit message(
                QStringLiteral("\n  Error Sound Data Not Copied: %1 \n").arg(folders.error));
            Terminate();
            return;
        }
        ProgramDir = folders.writable;
    }
    MusicFolders[0] = InstallDir + QStringLiteral("Music");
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
    setCustomFolder(MusicFolders[1]);
    const QString music = LMDIniCtrl1.ReadString(Section, QStringLiteral("Music"), On);
    const QString autoPlay = LMDIniCtrl1.ReadString(Section, QStringLiteral("AutoPlay"), Off);
    const QString defaultMusic =
        LMDIniCtrl1.ReadString(Section, QStringLiteral("DefaultMusic"), On);
    const QString customMusic = LMDIniCtrl1.ReadString(Section, QStringLiteral("CustomMusic"), Off);

    applySwitch(*this, &PlayerCore::setAutoPlay, autoPlay);
    applySwitch(*this, &PlayerCore::setDefaultMusic, defaultMusic);
    applySwitch(*this, &PlayerCore::setCustomMusic, customMusic);
    if (!defaultMusic_ && !customMusic_) {
        setDefaultMusic(true);
    }
    ForceAdvance = customMusic_;

    for (std::size_t i = 0; i < DataFileNames.size(); ++i) {
        DataFilePaths[i] = ProgramDir + QString::fromUtf8(DataFileNames[i]);
        CheckDataFile(DataFilePaths[i]);
    }
    if (StartupFailed) {
        return;
    }

    BuildPlaylist();
    applySwitch(*this, &PlayerCore::setMusicOn, music);
    if (Playlist.isEmpty()) {
        setDefaultMusic(true);
        emit message(QStringLiteral("\n  Error No Music Files in PlayList ! \n"));
    } else {
        MediaPlayer1->setFileName(Playlist.first());
    }
    PlaylistIndex = 0;
    MusicPlaying = false;
    PanEvents = false;
    ScenePlaying = false;
    AutoOffArmed = false;
    autoOffOn_ = false;
    ResetAutoOffChoices();
    setPlaying(false);
    TrackBar1Change(SceneVolumes[CurrentScene]);
    SelectSound(static_cast<unsigned>(CurrentScene.load()));
    StartedHidden = false;

    if (autoPlay_) {
        emit minimizeRequested();
        StartedHidden = true;
        setPlaying(true);
        PlayMusic();
        StartScene();
    }
}

void PlayerCore::CheckDataFile(const QString& path) {
    if (QFileInfo(path).isFile() || StartupFailed) {
        return;
    }
    StartupFailed = true;
    emit message(QStringLiteral("\n  Error Sound Data Not Found ! \n"));
    Terminate();
}

void PlayerCore::CloseProg() {
    // A piece or a layer that cannot stop (damaged data) must not keep the
    // program open: its error is reported once and the close goes on.
    bool stopFailed = false;
    for (void (PlayerCore::*stop)() : {&PlayerCore::StopMusic, &PlayerCore::StopScene}) {
        try {
            (this->*stop)();
        } catch (const std::exception& e) {
            if (!std::exchange(stopFailed, true)) {
                reportError(e);
            }
        }
    }
    SceneVolumes[CurrentScene] = volume_;
    LMDIniCtrl1.WriteString(Section, QStringLiteral("Selection"), QString::number(CurrentScene));
    for (int n = 1; n <= 8; ++n) {
        LMDIniCtrl1.WriteString(Section, QStringLiteral("Vol%1").arg(n),
                                QString::number(SceneVolumes[n]));
    }
    LMDIniCtrl1.WriteString(Section, QStringLiteral("Music"), switchValue(musicOn_));
    // The user's level, balance and mute switch, exactly as found.
    ssVolumeController1->RestoreFound();
    Terminate();
}

// The options page's confirmation: the music switches are made sound and the
// options written.
void PlayerCore::LMDMMButton1Click() {
    if (Playlist.isEmpty()) {
        setDefaultMusic(true);
    }
    if (Playlist.isEmpty()) {
        setMusicOn(false);
    }
    LMDIniCtrl1.WriteString(Section, QStringLiteral("AutoPlay"), switchValue(autoPlay_));
    LMDIniCtrl1.WriteString(Section, QStringLiteral("DefaultMusic"), switchValue(defaultMusic_));
    LMDIniCtrl1.WriteString(Section, QStringLiteral("CustomMusic"), switchValue(customMusic_));
    // An emptied field keeps the folder stored before.
    if (!customFolder_.isEmpty()) {
        LMDIniCtrl1.WriteString(Section, QStringLiteral("MusicPath"), customFolder_);
    }
    OptionsOpen = false;
}

void PlayerCore::Button10Click() {
    OptionsOpen = true;
}
