#include "player/PlayerCore.h"

#include <QCoreApplication>

#include "audio/AudioOutput.h"
#include "audio/WaveMixer.h"
#include "core/ErrorReport.h"
#include "core/QueuedCalls.h"
#include "media/MediaPlayer.h"
#include "player/AutoOffFade.h"
#include "volume/SSVolumeController.h"

PlayerCore::PlayerCore(QString programDir, QObject* parent)
    : QObject(parent),
      LMDIniCtrl1(QString()),
      ProgramDir(std::move(programDir)),
      InstallDir(ProgramDir) {
    // The non-visual components, in the order the form description lists them,
    // with their stored settings. The layers' writes only store their values
    // while no mixer is attached.
    WaveMixer1 = new TWaveMixer(this);
    for (TSoundBuffer** layer : {&SoundBuffer1, &SoundBuffer2, &SoundBuffer3, &SoundBuffer4}) {
        *layer = new TSoundBuffer(this);
        (*layer)->setVolume(0);
        (*layer)->setPanning(0);
        (*layer)->setPosition(0);
        (*layer)->setMuteOnDeactivate(false);
        (*layer)->setSynchronous(false);
        (*layer)->setWaveMixer(WaveMixer1);
    }
    // Opened when start-up needs the user's level, when a scene starts, or
    // once the window has shown (finishStartUp): the window does not wait
    // for the sound server's round trips.
    ssVolumeController1 = new TssVolumeController(TssVolumeController::Opening::OnRequest, this);
    ssVolumeController1->loaded();
    MediaPlayer1 = new TMediaPlayer(this);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    // It measures the scheduler's pauses, which must not end early: a coarse
    // timer may fire 5 % ahead.
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    workerCalls_ = new QueuedCalls(this);
    abfThreadComponent1 = new ThreadComponent(this);
    abfThreadComponent1->setOnExecute(
        [this](const std::shared_ptr<WorkerRun>& run) { abfThreadComponent1Execute(run); });
    // The description has been read: the mixer makes its device object.
    WaveMixer1->Loaded();
    autoOffFade_ = std::make_unique<AutoOffFade>(AudioOutput::instance().mixer());

    // Message timers exist enabled from the form's creation.
    Timer1->start();
    Timer2->start();

    connect(MediaPlayer1, &TMediaPlayer::notified, this,
            handled(this, &PlayerCore::MediaPlayer1Notify));
    connect(Timer1, &QTimer::timeout, this, handled(this, &PlayerCore::Timer1Timer));
    connect(Timer2, &QTimer::timeout, this, handled(this, &PlayerCore::Timer2Timer));
    // The auto-off follows the scenes as they start and stop, at once.
    connect(this, &PlayerCore::sceneStarted, this, &PlayerCore::autoOffSceneStarted,
            Qt::DirectConnection);
    connect(this, &PlayerCore::sceneStopped, this, &PlayerCore::autoOffSceneStopped,
            Qt::DirectConnection);
}

PlayerCore::~PlayerCore() {
    // The worker must not outlive the layers it plays nor the state it reads.
    delete abfThreadComponent1;
}

void PlayerCore::finishStartUp() {
    ssVolumeController1->OpenInBackground();
    loadPendingSceneSounds();
}

void PlayerCore::Terminate() {
    Terminated = true;
    QCoreApplication::exit(0);
}

// The play button's caption, "Start" or "Stop", is this flag.
void PlayerCore::setPlaying(bool playing) {
    if (playing_ != playing) {
        playing_ = playing;
        emit playingChanged(playing);
    }
}

void PlayerCore::setSwitch(bool& value, bool on, void (PlayerCore::*change)()) {
    if (value == on) {
        return;
    }
    value = on;
    emit optionsChanged();
    (this->*change)();
}
