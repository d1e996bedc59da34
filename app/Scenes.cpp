// The scene catalogue and scene selection.
#include "SSVolumeController.h"
#include "SceneCatalogue.h"
#include "TForm1.h"
#include "WaveHeader.h"
#include "WaveMixer.h"

namespace {

bool playing(const QPushButton* button) {
    return button->text() == QStringLiteral("Stop");
}

}  // namespace

void TForm1::SelectSound(unsigned scene) {
    const bool wasPlaying = playing(Button1);
    if (wasPlaying) {
        StopScene();
    }
    SceneVolumes[CurrentScene] = TrackBar1->value();
    TrackBar1->setValue(SceneVolumes[scene]);
    ssVolumeController1->setVolume(TrackBar1->value());

    const SceneDefinition& row = SceneCatalogue[scene - 1];
    SceneTitle = QString::fromUtf8(row.title);
    ShowSceneTitle();
    CurrentScene = static_cast<int>(scene);
    showSelectedScene();
    if (row.hasEvents) {
        EventMinSecs = row.eventMinSecs;
        EventMaxSecs = row.eventMaxSecs;
        EventBurstMax = row.eventBurstMax;
    }
    TSoundBuffer* const layers[] = {SoundBuffer1, SoundBuffer2, SoundBuffer3, SoundBuffer4};
    try {
        for (const char* file : row.files) {
            if (file) {
                RestoreWaveHeader(ProgramDir + QString::fromUtf8(file));
            }
        }
        for (int i = 0; i < 4; ++i) {
            if (row.files[i]) {
                layers[i]->LoadFromFile(ProgramDir + QString::fromUtf8(row.files[i]));
            }
        }
        for (const char* file : row.files) {
            if (file) {
                ScrambleWaveHeader(ProgramDir + QString::fromUtf8(file));
            }
        }
        ClearBuffers();
        if (row.panEvents) {
            PanEvents = true;
        }
        if (row.volumeLayer != 0) {
            layers[row.volumeLayer - 1]->setVolume(row.volume);
        }
    } catch (...) {
        // Nothing plays after a failed load, and the play button says so.
        if (wasPlaying) {
            StopMusic();
            Button1->setText(QStringLiteral("Start"));
        }
        throw;
    }
    if (wasPlaying) {
        StartScene();
    }
}

void TForm1::Button2Click() {
    if (CurrentScene != 1) {
        SelectSound(1);
    }
}

void TForm1::Button3Click() {
    if (CurrentScene != 2) {
        SelectSound(2);
    }
}

void TForm1::Button4Click() {
    if (CurrentScene != 3) {
        SelectSound(3);
    }
}

void TForm1::Button5Click() {
    if (CurrentScene != 4) {
        SelectSound(4);
    }
}

void TForm1::Button6Click() {
    if (CurrentScene != 5) {
        SelectSound(5);
    }
}

void TForm1::Button7Click() {
    if (CurrentScene != 6) {
        SelectSound(6);
    }
}

void TForm1::Button8Click() {
    if (CurrentScene != 7) {
        SelectSound(7);
    }
}

void TForm1::Button9Click() {
    if (CurrentScene != 8) {
        SelectSound(8);
    }
}

void TForm1::TrackBar1Change() {
    ssVolumeController1->setVolume(TrackBar1->value());
}

void TForm1::ClearBuffers() {
    PanEvents = false;
    if (SoundBuffer1->HasWaveData()) {
        SoundBuffer1->setVolume(0);
    }
    // A layer without data is left alone: writing to it would make a buffer from nothing.
    for (TSoundBuffer* layer : {SoundBuffer2, SoundBuffer3, SoundBuffer4}) {
        if (layer->HasWaveData()) {
            layer->setVolume(0);
            layer->setPanning(0);
        }
    }
}

void TForm1::ShowSceneTitle() {
    LMDLabelFill1->setText(SceneTitle);
}

void TForm1::RestoreWaveHeader(const QString& path) {
    restoreWaveHeader(path);
}

void TForm1::ScrambleWaveHeader(const QString& path) {
    scrambleWaveHeader(path);
}
