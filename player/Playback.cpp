// Playback as the user drives it: the play button, the tray's Start and
// Stop, and the stop at the auto-off's limit.
#include "player/PlayerCore.h"

void PlayerCore::toggle() {
    if (!playing_) {
        loadPendingSceneSounds();
        setPlaying(true);
        ForceAdvance = customMusic_;
        StartScene();
        PlayMusic();
    } else {
        setPlaying(false);
        StopScene();
        StopMusic();
    }
}

void PlayerCore::play() {
    loadPendingSceneSounds();
    setPlaying(true);
    PlayMusic();
    StartScene();
}

void PlayerCore::stop() {
    setPlaying(false);
    StopMusic();
    StopScene();
}

void PlayerCore::stopPlayback() {
    StopMusic();
    StopScene();
    setPlaying(false);
}
