// The scene catalogue, scene selection and the volume.
#include <QCoreApplication>

#include <algorithm>

#include "audio/WaveMixer.h"
#include "core/Log.h"
#include "player/PlayerCore.h"
#include "player/SceneCatalogue.h"
#include "player/WaveHeader.h"
#include "volume/SSVolumeController.h"

void PlayerCore::selectScene(unsigned scene) {
    const bool wasPlaying = playing_;
    if (wasPlaying) {
        StopScene();
    }
    chooseScene(scene);
    loadSceneSounds(wasPlaying);
    if (wasPlaying) {
        StartScene();
    }
}

void PlayerCore::chooseScene(unsigned scene) {
    SceneVolumes[CurrentScene] = volume_;
    setVolume(SceneVolumes[scene]);
    ssVolumeController1->setVolume(volume_);

    const SceneDefinition& row = SceneCatalogue[scene - 1];
    // In the user's language, as the scene's button in the window shows it.
    SceneTitle = QCoreApplication::translate("TForm1", row.title);
    CurrentScene = static_cast<int>(scene);
    ShowSceneTitle();
    qCInfo(lcPlayer).noquote() << "scene" << scene << "selected:" << SceneTitle;
    if (row.hasEvents) {
        EventMinSecs = row.eventMinSecs;
        EventMaxSecs = row.eventMaxSecs;
        EventBurstMax = row.eventBurstMax;
    }
}

void PlayerCore::loadSceneSounds(bool wasPlaying) {
    SceneSoundsPending = false;
    const SceneDefinition& row = SceneCatalogue[CurrentScene - 1];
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
            setPlaying(false);
        }
        throw;
    }
}

void PlayerCore::loadPendingSceneSounds() {
    if (SceneSoundsPending) {
        loadSceneSounds(false);
    }
}

// The volume slider: its range holds the value, and only a change sets the
// system volume.
void PlayerCore::setVolume(int volume) {
    volume = std::clamp(volume, MinVolume, MaxVolume);
    if (volume == volume_) {
        return;
    }
    volume_ = volume;
    emit volumeChanged(volume);
    ssVolumeController1->setVolume(volume);
}

void PlayerCore::ClearBuffers() {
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

void PlayerCore::ShowSceneTitle() {
    emit sceneChanged(CurrentScene, SceneTitle);
}

void PlayerCore::RestoreWaveHeader(const QString& path) {
    restoreWaveHeader(path, ProgramDir);
}

void PlayerCore::ScrambleWaveHeader(const QString& path) {
    scrambleWaveHeader(path, ProgramDir);
}
