// The background music playlist.
#include "ChangeEvent.h"
#include "MediaError.h"
#include "MediaPlayer.h"
#include "MessageBox.h"
#include "MusicPlaylist.h"
#include "Random.h"
#include "TForm1.h"

namespace {

bool scenePlays(const TForm1& form) {
    return form.Button1->text() == QStringLiteral("Stop");
}

// A change of the music sources while the options are open: rescan, and
// restart the music at the new first entry if it was playing along a scene.
void rescan(TForm1& form) {
    const bool musicAlongScene = scenePlays(form) && form.CheckBox2->isChecked();
    if (musicAlongScene) {
        form.StopMusic();
    }
    form.BuildPlaylist();
    if (!form.Playlist.isEmpty()) {
        form.MediaPlayer1->setFileName(form.Playlist.first());
        form.PlaylistIndex = 0;
    }
    if (musicAlongScene) {
        form.PlayMusic();
    }
}

}  // namespace

void TForm1::BuildPlaylist() {
    QStringList folders;
    if (CheckBox4->isChecked()) {
        folders << MusicFolders[0];
    }
    if (CheckBox5->isChecked()) {
        folders << MusicFolders[1];
    }
    Playlist = musicplaylist::build(folders);
    SilentPieces.clear();
    Label17->setText(QString::number(Playlist.size()));
    ShufflePlaylist(Playlist);
}

void TForm1::ShufflePlaylist(QStringList& list) {
    musicplaylist::shuffle(list, Randomize, Random);
}

void TForm1::PlayMusic() {
    if (MusicPlaying || !CheckBox2->isChecked() || Playlist.isEmpty()) {
        return;
    }
    ForceAdvance = CheckBox5->isChecked();
    MediaPlayer1->Open();
    MusicPlaying = true;
    MediaPlayer1->setNotify(true);
    MediaPlayer1->Play();
}

void TForm1::StopMusic() {
    if (!MusicPlaying) {
        return;
    }
    MediaPlayer1->setNotify(false);
    MediaPlayer1->Stop();
    MediaPlayer1->Close();
    MusicPlaying = false;
}

void TForm1::MediaPlayer1Notify() {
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
            throw cannotPlay(piece, QStringLiteral("the file holds no sound, nor does any other "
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

void TForm1::CheckBox2Change() {
    if (Playlist.isEmpty()) {
        if (CheckBox2->isChecked()) {
            showMessage(QStringLiteral("\n  No Music Files in PlayList ! \n"));
        }
        setCheckedInCode(CheckBox2, false, [this] { CheckBox2Change(); });
        return;
    }
    if (CheckBox2->isChecked() && scenePlays(*this)) {
        ForceAdvance = CheckBox5->isChecked();
        PlayMusic();
    } else {
        StopMusic();
    }
}

void TForm1::MusicOnClick() {
    setCheckedInCode(CheckBox2, true, [this] { CheckBox2Change(); });
    if (scenePlays(*this)) {
        PlayMusic();
    }
}

void TForm1::MusicOff1Click() {
    setCheckedInCode(CheckBox2, false, [this] { CheckBox2Change(); });
    StopMusic();
}

void TForm1::CheckBox4Change() {
    if (OptionsOpen) {
        rescan(*this);
    }
}

void TForm1::CheckBox5Change() {
    if (OptionsOpen) {
        rescan(*this);
    }
}

void TForm1::PathEditChange() {
    if (!OptionsOpen) {
        return;
    }
    MusicFolders[1] = PathEdit->text();
    if (CheckBox5->isChecked()) {
        rescan(*this);
    }
}
