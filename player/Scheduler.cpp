// Scene playback: the base loop and the worker that fires the event sounds.
#include "audio/WaveMixer.h"
#include "core/Log.h"
#include "core/QueuedCalls.h"
#include "player/PlayerCore.h"
#include "player/Random.h"
#include "volume/SSVolumeController.h"

void PlayerCore::StartScene() {
    qCInfo(lcPlayer) << "scene" << CurrentScene.load() << "starts";
    ssVolumeController1->OpenInBackground();
    ScenePlaying = true;
    emit sceneStarted(QPrivateSignal());
    if (CurrentScene != 8) {
        abfThreadComponent1->Start(SecondLength);
    } else {
        SoundBuffer1->PlayLooped();
    }
}

void PlayerCore::StopScene() {
    ScenePlaying = false;
    // Returns at once; once it has, the old worker touches no layer and no timer.
    abfThreadComponent1->Reset();
    SoundBuffer1->Stop();
    const int scene = CurrentScene;
    if (scene >= 1 && scene <= 4) {
        SoundBuffer2->Stop();
    } else if (scene >= 5 && scene <= 7) {
        SoundBuffer2->Stop();
        SoundBuffer3->Stop();
        SoundBuffer4->Stop();
    }
    PanEvents = false;
    emit sceneStopped(QPrivateSignal());
    qCInfo(lcPlayer) << "scene" << scene << "stopped";
}

void PlayerCore::abfThreadComponent1Execute(const std::shared_ptr<WorkerRun>& run) {
    WorkerRun& r = *run;
    const int scene = CurrentScene;
    const auto poll = r.Second / 10;
    if (!r.ifRunning([this] { SoundBuffer1->PlayLooped(); })) {
        return;
    }
    Randomize();
    int lastLayer = 2;
    unsigned pause = 0;
    TSoundBuffer* const events[] = {SoundBuffer2, SoundBuffer3, SoundBuffer4};
    while (!r.StopRequested) {
        const int seconds = Random(EventMaxSecs - EventMinSecs) + EventMinSecs;
        r.PauseId = ++pause;
        if (!r.ifRunning([&] { armTimer1(run, pause, seconds); }) || !r.waitForInterval()) {
            return;
        }
        r.IntervalElapsed = false;
        r.PauseId = 0;
        if (!r.ifRunning([&] { disarmTimer1(run); })) {
            return;
        }

        const int burst = Random(EventBurstMax) + 1;
        if (PanEvents) {
            Randomize();
            const auto pan = static_cast<std::int16_t>((Random(4) - 2) * 1000);
            const bool panned = r.ifRunning([&] {
                SoundBuffer2->setPanning(pan);
                if (scene >= 5) {
                    SoundBuffer3->setPanning(pan);
                    SoundBuffer4->setPanning(pan);
                }
            });
            if (!panned) {
                return;
            }
        }
        for (int i = 0; i < burst; ++i) {
            // Events of one layer never overlap: the next waits for SoundBuffer2.
            for (;;) {
                bool sounding = false;
                if (!r.ifRunning([&] { sounding = SoundBuffer2->IsPlaying(); })) {
                    return;
                }
                if (!sounding) {
                    break;
                }
                if (!r.sleepFor(poll)) {
                    return;
                }
            }
            int layer = 0;
            if (scene >= 5) {
                Randomize();
                do {
                    layer = Random(3);
                } while (layer == lastLayer);
                lastLayer = layer;
            }
            if (!r.ifRunning([&] { playEvent(*events[layer], static_cast<size_t>(layer)); })) {
                return;
            }
        }
    }
}

void PlayerCore::playEvent(TSoundBuffer& layer, size_t index) {
    if (!Variation.on()) {
        layer.Play();
        return;
    }
    const EventVariation::Draw draw = Variation.next(index, layer.TakeCount());
    layer.PlayTake(draw.take, draw.rate, draw.levelDb);
}

void PlayerCore::armTimer1(const std::shared_ptr<WorkerRun>& run, unsigned pauseId, int seconds) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(seconds * run->Second);
    workerCalls_->post([this, weak = std::weak_ptr<WorkerRun>(run), pauseId, ms] {
        const auto current = weak.lock();
        if (current && current == abfThreadComponent1->Current()) {
            Timer1Pause = {weak, pauseId};
            Timer1->start(ms);
        }
    });
}

void PlayerCore::disarmTimer1(const std::shared_ptr<WorkerRun>& run) {
    workerCalls_->post([this, weak = std::weak_ptr<WorkerRun>(run)] {
        const auto current = weak.lock();
        if (current && current == abfThreadComponent1->Current()) {
            Timer1->stop();
        }
    });
}

void PlayerCore::Timer1Timer() {
    if (const auto run = Timer1Pause.run.lock()) {
        run->elapse(Timer1Pause.id);
    }
}
