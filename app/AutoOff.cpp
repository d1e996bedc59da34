// The auto-off timer: stops playback after the chosen duration of playing.
#include "AutoOffFade.h"
#include "TForm1.h"

namespace {

constexpr int Durations[] = {900, 1800, 3600, 7200};

}  // namespace

void TForm1::ArmAutoOff() {
    AutoOffArmed = false;
    Timer2->stop();
    AutoOffLimit = 0;
    const QRadioButton* choices[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    for (int i = 0; i < 4; ++i) {
        if (choices[i]->isChecked()) {
            AutoOffLimit = Durations[i];
        }
    }
    AutoOffElapsed = 0;
    if (AutoOffLimit != 0) {
        AutoOffArmed = true;
        Timer2->start();
    }
    updateAutoOffFade();
}

void TForm1::EnableAutoOffChoices() {
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
        r->setEnabled(true);
    }
}

void TForm1::ResetAutoOffChoices() {
    // An exclusive group keeps one button checked; unchecking all needs it lifted.
    AutoOffChoices->setExclusive(false);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
        r->setChecked(false);
    }
    AutoOffChoices->setExclusive(true);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
        r->setEnabled(false);
    }
}

void TForm1::CheckBox1Click() {
    if (CheckBox1->isChecked()) {
        EnableAutoOffChoices();
        return;
    }
    ResetAutoOffChoices();
    AutoOffArmed = false;
    Timer2->stop();
    updateAutoOffFade();
}

void TForm1::RadioButton1Click() {
    ArmAutoOff();
}
void TForm1::RadioButton2Click() {
    ArmAutoOff();
}
void TForm1::RadioButton3Click() {
    ArmAutoOff();
}
void TForm1::RadioButton4Click() {
    ArmAutoOff();
}

void TForm1::Timer2Timer() {
    if (!AutoOffArmed) {
        return;
    }
    if (AutoOffElapsed < AutoOffLimit && ScenePlaying) {
        ++AutoOffElapsed;
    }
    if (AutoOffElapsed >= AutoOffLimit && ScenePlaying) {
        StopMusic();
        StopScene();
        Button1->setText(QStringLiteral("Start"));
        CheckBox1->setChecked(false);
        ResetAutoOffChoices();
    }
    updateAutoOffFade();
}

// The last seconds before the stop fade the program's own output; anything
// that leaves that window brings the level back at once.
void TForm1::updateAutoOffFade() {
    autoOffFade_->update(AutoOffArmed, ScenePlaying, AutoOffElapsed, AutoOffLimit);
}
