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

QString volumeKey(int scene) {
    return QStringLiteral("Vol%1").arg(scene);
}

// A stored number that is not a whole number counts as missing.
bool hasNumber(const IniValues& stored, const QString& key) {
    bool ok = false;
    stored.value(key, QString()).toInt(&ok);
    return ok;
}

int readNumber(const IniValues& stored, const QString& key, int defaultValue) {
    bool ok = false;
    const int value = stored.value(key, QString::number(defaultValue)).toInt(&ok);
    return ok ? value : defaultValue;
}

}  // namespace

void PlayerCore::startUp(SceneSounds sounds) {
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
            emit message(tr("\n  Error Sound Data Not Copied: %1 \n").arg(folders.error));
            Terminate();
            return;
        }
        ProgramDir = folders.writable;
    }
    MusicFolders[0] = InstallDir + QStringLiteral("Music");
    LMDIniCtrl1 = IniFile(ProgramDir + QStringLiteral("Sonvire.INI"));

    // Read in one pass over the file, however large it has grown.
    QStringList keys;
    for (int n = 1; n <= 8; ++n) {
        keys << volumeKey(n);
    }
    keys << QStringLiteral("Selection") << QStringLiteral("MusicPath") << QStringLiteral("Music")
         << QStringLiteral("AutoPlay") << QStringLiteral("DefaultMusic")
         << QStringLiteral("CustomMusic") << QStringLiteral("Variation");
    const IniValues stored = LMDIniCtrl1.ReadStrings(Section, keys);
    // The level the user had before the controller set its own, where a scene
    // without a stored volume starts: only then does start-up wait for the
    // system mixer, which otherwise opens once the window shows.
    for (int n = 1; n <= 8; ++n) {
        if (!hasNumber(stored, volumeKey(n))) {
            ssVolumeController1->Open();
            break;
        }
    }
    SavedSystemVolume = ssVolumeController1->FoundVolume();
    for (int n = 1; n <= 8; ++n) {
        SceneVolumes[n] = readNumber(stored, volumeKey(n), SavedSystemVolume);
    }
    const int selection = readNumber(stored, QStringLiteral("Selection"), 1);
    CurrentScene = selection >= 1 && selection <= 8 ? selection : 1;
    MusicFolders[1] = stored.value(QStringLiteral("MusicPath"), QString());
    setCustomFolder(MusicFolders[1]);
    const QString music = stored.value(QStringLiteral("Music"), On);
    const QString autoPlay = stored.value(QStringLiteral("AutoPlay"), Off);
    const QString defaultMusic = stored.value(QStringLiteral("DefaultMusic"), On);
    const QString customMusic = stored.value(QStringLiteral("CustomMusic"), Off);

    applySwitch(*this, &PlayerCore::setAutoPlay, autoPlay);
    applySwitch(*this, &PlayerCore::setDefaultMusic, defaultMusic);
    applySwitch(*this, &PlayerCore::setCustomMusic, customMusic);
    if (!defaultMusic_ && !customMusic_) {
        setDefaultMusic(true);
    }
    ForceAdvance = customMusic_;
    // Read only: the program never writes this key.
    Variation.setOn(stored.value(QStringLiteral("Variation"), On) != Off);

    for (std::size_t i = 0; i < DataFileNames.size(); ++i) {
        DataFilePaths[i] = ProgramDir + QString::fromUtf8(DataFileNames[i]);
        checkDataFile(DataFilePaths[i]);
    }
    if (StartupFailed) {
        return;
    }

    BuildPlaylist();
    applySwitch(*this, &PlayerCore::setMusicOn, music);
    if (Playlist.isEmpty()) {
        setDefaultMusic(true);
        emit message(tr("\n  Error No Music Files in PlayList ! \n"));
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
    setVolume(SceneVolumes[CurrentScene]);
    if (sounds == SceneSounds::WhenShown && !autoPlay_) {
        // Reading a scene's files takes longer than the rest of start-up:
        // the window does not wait for them.
        chooseScene(static_cast<unsigned>(CurrentScene.load()));
        SceneSoundsPending = true;
    } else {
        selectScene(static_cast<unsigned>(CurrentScene.load()));
    }
    StartedHidden = false;

    if (autoPlay_) {
        // No window shows: the scene's level reaches the system before it sounds.
        ssVolumeController1->Open();
        emit minimizeRequested();
        StartedHidden = true;
        setPlaying(true);
        PlayMusic();
        StartScene();
    }
}

void PlayerCore::checkDataFile(const QString& path) {
    if (QFileInfo(path).isFile() || StartupFailed) {
        return;
    }
    StartupFailed = true;
    emit message(tr("\n  Error Sound Data Not Found ! \n"));
    Terminate();
}

void PlayerCore::close() {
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
    // One replace of the file: all of it is written, or nothing.
    QList<IniEntry> entries{{QStringLiteral("Selection"), QString::number(CurrentScene)}};
    for (int n = 1; n <= 8; ++n) {
        entries.append({volumeKey(n), QString::number(SceneVolumes[n])});
    }
    entries.append({QStringLiteral("Music"), switchValue(musicOn_)});
    LMDIniCtrl1.WriteStrings(Section, entries);
    // The user's level, balance and mute switch, exactly as found.
    ssVolumeController1->RestoreFound();
    Terminate();
}

QString PlayerCore::closeUnattended() {
    try {
        close();
        return {};
    } catch (const std::exception& e) {
        // A logout must not wait on a disk without room: the settings file
        // stays as it was, and only the volume is put back.
        ssVolumeController1->RestoreFound();
        Terminated = true;
        QCoreApplication::exit(1);
        return errorText(e);
    }
}

// The options page's confirmation: the music switches are made sound and the
// options written.
void PlayerCore::confirmOptions() {
    if (Playlist.isEmpty()) {
        setDefaultMusic(true);
    }
    if (Playlist.isEmpty()) {
        setMusicOn(false);
    }
    QList<IniEntry> entries{{QStringLiteral("AutoPlay"), switchValue(autoPlay_)},
                            {QStringLiteral("DefaultMusic"), switchValue(defaultMusic_)},
                            {QStringLiteral("CustomMusic"), switchValue(customMusic_)}};
    // An emptied field keeps the folder stored before.
    if (!customFolder_.isEmpty()) {
        entries.append({QStringLiteral("MusicPath"), customFolder_});
    }
    LMDIniCtrl1.WriteStrings(Section, entries);
    OptionsOpen = false;
}

void PlayerCore::openOptions() {
    OptionsOpen = true;
}
