// The background music playlist.
#include <QCoreApplication>

#include "core/Log.h"
#include "media/MediaError.h"
#include "media/MediaPlayer.h"
#include "media/MusicPlaylist.h"
#include "player/PlayerCore.h"
#include "player/Random.h"

// A change of the music sources while the options are open: rescan, and
// restart the music at the new first entry if it was playing along a scene.
void PlayerCore::rescan() {
    const bool musicAlongScene = playing_ && musicOn_;
    if (musicAlongScene) {
        StopMusic();
    }
    BuildPlaylist();
    if (!Playlist.isEmpty()) {
        MediaPlayer1->setFileName(Playlist.first());
        PlaylistIndex = 0;
    }
    if (musicAlongScene) {
        PlayMusic();
    }
}

void PlayerCore::BuildPlaylist() {
    QStringList folders;
    if (defaultMusic_) {
        folders << MusicFolders[0];
    }
    if (customMusic_) {
        folders << MusicFolders[1];
    }
    Playlist = musicplaylist::build(folders);
    SilentPieces.clear();
    emit playlistChanged(static_cast<int>(Playlist.size()));
    ShufflePlaylist(Playlist);
}

void PlayerCore::ShufflePlaylist(QStringList& list) {
    musicplaylist::shuffle(list, Randomize, Random);
}

void PlayerCore::PlayMusic() {
    if (MusicPlaying || !musicOn_ || Playlist.isEmpty()) {
        return;
    }
    ForceAdvance = customMusic_;
    MediaPlayer1->Open();
    MusicPlaying = true;
    MediaPlayer1->setNotify(true);
    MediaPlayer1->Play();
    qCInfo(lcPlayer).noquote() << "music plays" << MediaPlayer1->FileName();
}

void PlayerCore::StopMusic() {
    if (!MusicPlaying) {
        return;
    }
    MediaPlayer1->setNotify(false);
    MediaPlayer1->Stop();
    MediaPlayer1->Close();
    MusicPlaying = false;
    qCInfo(lcPlayer) << "music stopped";
}

void PlayerCore::MediaPlayer1Notify() {
    // A play that StopMusic cut short reports after the fact, and so may one
    // that ended just before a StopMusic: the music has been stopped or moved
    // on on purpose, so such a notice decides nothing.
    if (!MusicPlaying || MediaPlayer1->NotifyValue() == TMPNotifyValues::nvAborted) {
        return;
    }
    if (Playlist.isEmpty()) {
        return;
    }
    // A piece that ends at once (no frame of sound) advances once, like any
    // other; when every entry has done so with no sound in between, the
    // music stops with a message rather than reopen them without end.
    if (MediaPlayer1->EndedAtOnce()) {
        SilentPieces.insert(MediaPlayer1->FileName());
        if (SilentPieces.size() >= QSet<QString>(Playlist.begin(), Playlist.end()).size()) {
            SilentPieces.clear();
            const QString piece = MediaPlayer1->FileName();
            StopMusic();
            ForceAdvance = false;
            throw cannotPlay(
                piece, QCoreApplication::translate("MediaError",
                                                   "the file holds no sound, nor does any other "
                                                   "file of the playlist"));
        }
    } else {
        SilentPieces.clear();
    }
    const TMPModes mode = MediaPlayer1->Mode();
    const bool finished = musicplaylist::isSampledMusicFileName(MediaPlayer1->FileName()) &&
                          mode == TMPModes::mpPlaying &&
                          MediaPlayer1->Position() == MediaPlayer1->Length();
    if (finished || mode == TMPModes::mpStopped || ForceAdvance) {
        if (PlaylistIndex >= Playlist.size() - 1) {
            PlaylistIndex = 0;
            ShufflePlaylist(Playlist);
        } else {
            ++PlaylistIndex;
        }
        MediaPlayer1->setFileName(Playlist[PlaylistIndex]);
        StopMusic();
        PlayMusic();
    }
    ForceAdvance = false;
}

void PlayerCore::setMusicOn(bool on) {
    if (musicOn_ == on) {
        return;
    }
    musicOn_ = on;
    emit musicOnChanged(on);
    applyMusicOn();
}

void PlayerCore::applyMusicOn() {
    if (Playlist.isEmpty()) {
        if (musicOn_) {
            emit message(tr("\n  No Music Files in PlayList ! \n"));
        }
        setMusicOn(false);
        return;
    }
    if (musicOn_ && playing_) {
        ForceAdvance = customMusic_;
        PlayMusic();
    } else {
        StopMusic();
    }
}

void PlayerCore::turnMusicOn() {
    setMusicOn(true);
    if (playing_) {
        PlayMusic();
    }
}

void PlayerCore::turnMusicOff() {
    setMusicOn(false);
    StopMusic();
}

void PlayerCore::setAutoPlay(bool on) {
    if (autoPlay_ != on) {
        autoPlay_ = on;
        emit optionsChanged();
    }
}

void PlayerCore::setDefaultMusic(bool on) {
    setSwitch(defaultMusic_, on, &PlayerCore::musicSourcesChanged);
}

void PlayerCore::setCustomMusic(bool on) {
    setSwitch(customMusic_, on, &PlayerCore::musicSourcesChanged);
}

void PlayerCore::setCustomFolder(const QString& folder) {
    if (customFolder_ == folder) {
        return;
    }
    customFolder_ = folder;
    emit optionsChanged();
    customFolderChanged();
}

void PlayerCore::musicSourcesChanged() {
    if (OptionsOpen) {
        rescan();
    }
}

void PlayerCore::customFolderChanged() {
    if (!OptionsOpen) {
        return;
    }
    MusicFolders[1] = customFolder_;
    if (customMusic_) {
        rescan();
    }
}
