// The background music playlist.
#include "TForm1.h"

void TForm1::BuildPlaylist() {
    Playlist.clear();
    Label17->setText(QString::number(Playlist.size()));
}

void TForm1::ShufflePlaylist(QStringList&) {}

void TForm1::PlayMusic() {}

void TForm1::StopMusic() {}

void TForm1::MediaPlayer1Notify() {}

void TForm1::CheckBox2Change() {}

void TForm1::MusicOnClick() {}

void TForm1::MusicOff1Click() {}

void TForm1::CheckBox4Change() {}

void TForm1::CheckBox5Change() {}

void TForm1::PathEditChange() {}
