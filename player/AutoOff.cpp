// The auto-off timer: stops playback after the chosen duration of playing.
#include "player/AutoOffFade.h"
#include "player/PlayerCore.h"

#include <algorithm>

namespace {

constexpr int Durations[] = {900, 1800, 3600, 7200};

}  // namespace

void PlayerCore::ArmAutoOff() {
    AutoOffArmed = false;
    Timer2->stop();
    AutoOffLimit = autoOffSeconds_;
    AutoOffElapsed = 0;
    if (AutoOffLimit != 0) {
        AutoOffArmed = true;
        Timer2->start();
    }
    updateAutoOffFade();
}

void PlayerCore::EnableAutoOffChoices() {
    autoOffChoicesEnabled_ = true;
    emit optionsChanged();
}

void PlayerCore::ResetAutoOffChoices() {
    autoOffChoice_ = 0;
    autoOffSeconds_ = 0;
    autoOffChoicesEnabled_ = false;
    emit optionsChanged();
}

void PlayerCore::setAutoOff(bool on) {
    autoOffOn_ = on;
    if (on) {
        EnableAutoOffChoices();
        return;
    }
    ResetAutoOffChoices();
    AutoOffArmed = false;
    Timer2->stop();
    updateAutoOffFade();
}

void PlayerCore::chooseAutoOff(int choice) {
    autoOffChoice_ = choice;
    autoOffSeconds_ = choice != 0 ? Durations[choice - 1] : 0;
    emit optionsChanged();
    ArmAutoOff();
}

void PlayerCore::setAutoOffMinutes(int minutes) {
    autoOffOn_ = true;
    autoOffChoicesEnabled_ = true;
    const auto* const choice = std::find(std::begin(Durations), std::end(Durations), minutes * 60);
    autoOffChoice_ = choice == std::end(Durations) ? 0 : int(choice - std::begin(Durations)) + 1;
    autoOffSeconds_ = minutes * 60;
    emit optionsChanged();
    ArmAutoOff();
}

// A scene's start arms the countdown afresh while the switch is on.
void PlayerCore::autoOffSceneStarted() {
    if (autoOffOn_) {
        ArmAutoOff();
    }
}

// Nothing counts while no scene plays.
void PlayerCore::autoOffSceneStopped() {
    Timer2->stop();
    updateAutoOffFade();
}

void PlayerCore::Timer2Timer() {
    if (!AutoOffArmed) {
        return;
    }
    if (AutoOffElapsed < AutoOffLimit && ScenePlaying) {
        ++AutoOffElapsed;
    }
    if (AutoOffElapsed >= AutoOffLimit && ScenePlaying) {
        stopPlayback();
        autoOffOn_ = false;
        ResetAutoOffChoices();
    }
    updateAutoOffFade();
}

// The last seconds before the stop fade the program's own output; anything
// that leaves that window brings the level back at once. Every change of the
// countdown passes here, so the time left is told from here too.
void PlayerCore::updateAutoOffFade() {
    autoOffFade_->update(AutoOffArmed, ScenePlaying, AutoOffElapsed, AutoOffLimit);
    emit autoOffChanged();
}

int PlayerCore::autoOffSecondsLeft() const {
    // A countdown that has fired stays armed until it is armed anew, but its timer is stopped.
    const bool running = AutoOffArmed && ScenePlaying && Timer2->isActive();
    return running ? std::max(AutoOffLimit - AutoOffElapsed, 0) : 0;
}
