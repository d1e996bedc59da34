// Scene playback: the base loop and the worker that fires the event sounds.
#include <QMetaObject>

#include "Random.h"
#include "TForm1.h"

void TForm1::StartScene() {
    ScenePlaying = true;
    if (CheckBox1->isChecked()) {
        ArmAutoOff();
    }
    if (CurrentScene != 8) {
        abfThreadComponent1->Start(SecondLength);
    }
}

void TForm1::StopScene() {
    ScenePlaying = false;
    // Returns at once; once it has, the old worker touches no layer and no timer.
    abfThreadComponent1->Reset();
    Timer2->stop();
    PanEvents = false;
}

void TForm1::abfThreadComponent1Execute(const std::shared_ptr<WorkerRun>& run) {
    WorkerRun& r = *run;
    unsigned pause = 0;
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
    }
}

void TForm1::armTimer1(const std::shared_ptr<WorkerRun>& run, unsigned pauseId, int seconds) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(seconds * run->Second);
    QMetaObject::invokeMethod(
        this,
        [this, weak = std::weak_ptr<WorkerRun>(run), pauseId, ms] {
            const auto current = weak.lock();
            if (current && current == abfThreadComponent1->Current()) {
                Timer1Pause = {weak, pauseId};
                Timer1->start(ms);
            }
        },
        Qt::QueuedConnection);
}

void TForm1::disarmTimer1(const std::shared_ptr<WorkerRun>& run) {
    QMetaObject::invokeMethod(
        this,
        [this, weak = std::weak_ptr<WorkerRun>(run)] {
            const auto current = weak.lock();
            if (current && current == abfThreadComponent1->Current()) {
                Timer1->stop();
            }
        },
        Qt::QueuedConnection);
}

void TForm1::Timer1Timer() {
    if (const auto run = Timer1Pause.run.lock()) {
        run->elapse(Timer1Pause.id);
    }
}

void TForm1::Button1Click() {
    if (Button1->text() == QStringLiteral("Start")) {
        Button1->setText(QStringLiteral("Stop"));
        ForceAdvance = CheckBox5->isChecked();
        StartScene();
        PlayMusic();
    } else {
        Button1->setText(QStringLiteral("Start"));
        StopScene();
        StopMusic();
    }
}

void TForm1::StartClick() {
    Button1->setText(QStringLiteral("Stop"));
    PlayMusic();
    StartScene();
}

void TForm1::StopClick() {
    Button1->setText(QStringLiteral("Start"));
    StopMusic();
    StopScene();
}
