#pragma once

#include "player/PlayerCore.h"

// For tests and the measuring tools, not for the program: the core's
// components, to watch what they play or to hold a layer to measure it; the
// scheduler's Timer1, whose time a test controls; the auto-off's tick and the
// media player's notice, run at a test's moment; and the playlist position,
// set to reach the end of a long list without playing it through.
class PlayerCoreSeam {
public:
    explicit PlayerCoreSeam(PlayerCore& core)
        : SoundBuffer1(core.SoundBuffer1),
          SoundBuffer2(core.SoundBuffer2),
          SoundBuffer3(core.SoundBuffer3),
          SoundBuffer4(core.SoundBuffer4),
          ssVolumeController1(core.ssVolumeController1),
          MediaPlayer1(core.MediaPlayer1),
          Timer1(core.Timer1),
          Timer2(core.Timer2),
          abfThreadComponent1(core.abfThreadComponent1),
          core_(core) {}

    void setPlaylistIndex(int index) { core_.PlaylistIndex = index; }
    void setForceAdvance(bool on) { core_.ForceAdvance = on; }
    // One second of the auto-off's countdown (Timer2's tick).
    void Timer2Timer() { core_.Timer2Timer(); }
    // A piece ended or stopped, as the media player reports it.
    void MediaPlayer1Notify() { core_.MediaPlayer1Notify(); }

    TSoundBuffer* const SoundBuffer1;
    TSoundBuffer* const SoundBuffer2;
    TSoundBuffer* const SoundBuffer3;
    TSoundBuffer* const SoundBuffer4;
    TssVolumeController* const ssVolumeController1;
    TMediaPlayer* const MediaPlayer1;
    QTimer* const Timer1;
    QTimer* const Timer2;
    ThreadComponent* const abfThreadComponent1;

private:
    PlayerCore& core_;
};
