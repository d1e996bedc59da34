#include <gtest/gtest.h>

#include <memory>

#include "FormControls.h"
#include "PlayerWindow.h"
#include "ProgramFolder.h"
#include "QtTestApp.h"
#include "app/MessageBox.h"
#include "app/TForm1.h"
#include "core/SystemMessage.h"
#include "player/PlayerCore.h"
#include "player/PlayerCoreSeam.h"

namespace {

// The countdown on the player core alone: no window, tray or lock.
class AutoOff : public ::testing::Test {
protected:
    void SetUp() override {
        setSystemMessageHandler([](const QString&, const QString&, MessageIcon) {});
        core = std::make_unique<PlayerCore>(folder.path());
        core->startUp();
    }
    void TearDown() override {
        core.reset();
        setSystemMessageHandler(nullptr);
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            seam().Timer2Timer();
        }
    }
    // The user's click on the auto-off switch.
    void clickSwitch() { core->setAutoOff(!core->autoOffOn()); }
    bool playing() const { return core->playing(); }
    PlayerCoreSeam seam() const { return PlayerCoreSeam(*core); }
    void expectOff() const {
        EXPECT_FALSE(core->autoOffOn());
        EXPECT_EQ(core->autoOffChoice(), 0);
        EXPECT_FALSE(core->autoOffChoicesEnabled());
    }

    ProgramFolder folder;
    std::unique_ptr<PlayerCore> core;
};

// The window's auto-off controls: what they hand to the core and show of it.
class AutoOffWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setMessageHandler([](const QString&) {});
        setSystemMessageHandler([](const QString&, const QString&, MessageIcon) {});
        form = makeForm(folder.path());
    }
    void TearDown() override {
        form.reset();
        setMessageHandler(nullptr);
        setSystemMessageHandler(nullptr);
    }

    bool playing() const { return control<QPushButton>(*form, "Button1")->text() == "Stop"; }
    QList<bool> choicesChecked() const {
        return {control<QRadioButton>(*form, "RadioButton1")->isChecked(),
                control<QRadioButton>(*form, "RadioButton2")->isChecked(),
                control<QRadioButton>(*form, "RadioButton3")->isChecked(),
                control<QRadioButton>(*form, "RadioButton4")->isChecked()};
    }
    QList<bool> choicesEnabled() const {
        return {control<QRadioButton>(*form, "RadioButton1")->isEnabled(),
                control<QRadioButton>(*form, "RadioButton2")->isEnabled(),
                control<QRadioButton>(*form, "RadioButton3")->isEnabled(),
                control<QRadioButton>(*form, "RadioButton4")->isEnabled()};
    }
    void expectOff() const {
        EXPECT_FALSE(control<QCheckBox>(*form, "CheckBox1")->isChecked());
        EXPECT_EQ(choicesChecked(), QList<bool>(4, false));
        EXPECT_EQ(choicesEnabled(), QList<bool>(4, false));
    }

    ProgramFolder folder;
    std::unique_ptr<TForm1> form;
};

}  // namespace

TEST_F(AutoOff, StartsOffWithTimer2Running) {
    expectOff();
    EXPECT_FALSE(core->autoOffArmed());
    EXPECT_TRUE(seam().Timer2->isActive());
    EXPECT_EQ(seam().Timer2->interval(), 1000);
}

TEST_F(AutoOff, FifteenMinutesExpireOnThe900thCountedTick) {
    QList<bool> playChanges;
    QObject::connect(core.get(), &PlayerCore::playingChanged,
                     [&](bool playing) { playChanges << playing; });
    clickSwitch();
    EXPECT_TRUE(core->autoOffChoicesEnabled());
    EXPECT_FALSE(core->autoOffArmed());  // enabled alone arms nothing
    core->chooseAutoOff(1);
    EXPECT_TRUE(core->autoOffArmed());
    ticks(5);  // nothing plays: nothing counts
    EXPECT_EQ(core->autoOffElapsed(), 0);

    core->toggle();
    ticks(899);
    EXPECT_TRUE(playing());
    EXPECT_EQ(core->autoOffElapsed(), 899);
    ticks(1);
    EXPECT_FALSE(playing());
    EXPECT_FALSE(core->scenePlaying());
    EXPECT_FALSE(seam().Timer2->isActive());
    expectOff();
    EXPECT_EQ(playChanges, (QList<bool>{true, false}));
}

TEST_F(AutoOff, EveryStartAndSceneSwitchRestartsTheCount) {
    clickSwitch();
    core->chooseAutoOff(2);
    core->toggle();
    ticks(600);
    core->toggle();  // stop: the count stays, nothing counts
    EXPECT_FALSE(seam().Timer2->isActive());
    EXPECT_EQ(core->autoOffElapsed(), 600);
    core->toggle();
    EXPECT_EQ(core->autoOffElapsed(), 0);
    EXPECT_TRUE(seam().Timer2->isActive());
    ticks(1000);
    core->selectScene(2);  // scene switch while playing
    EXPECT_TRUE(playing());
    EXPECT_EQ(core->autoOffElapsed(), 0);
    ticks(1000);
    core->play();  // tray "Start" while playing
    EXPECT_EQ(core->autoOffElapsed(), 0);
    ticks(1799);
    EXPECT_TRUE(playing());
    ticks(1);
    EXPECT_FALSE(playing());
}

TEST_F(AutoOff, ChoosingAnotherDurationRestartsWithItsLimit) {
    clickSwitch();
    core->chooseAutoOff(1);
    core->toggle();
    ticks(800);
    core->chooseAutoOff(4);
    EXPECT_EQ(core->autoOffChoice(), 4);
    EXPECT_EQ(core->autoOffLimit(), 7200);
    EXPECT_EQ(core->autoOffElapsed(), 0);
    ticks(7199);
    EXPECT_TRUE(playing());
    ticks(1);
    EXPECT_FALSE(playing());
}

TEST_F(AutoOff, UncheckingEnableCancelsAndPlaybackGoesOn) {
    clickSwitch();
    core->chooseAutoOff(3);
    core->toggle();
    ticks(100);
    clickSwitch();
    expectOff();
    EXPECT_FALSE(core->autoOffArmed());
    EXPECT_FALSE(seam().Timer2->isActive());
    ticks(5000);
    EXPECT_TRUE(playing());
    core->toggle();
}

TEST_F(AutoOff, SceneEightIsCountedLikeEveryOther) {
    core->selectScene(8);
    clickSwitch();
    core->chooseAutoOff(1);
    core->toggle();
    ticks(900);
    EXPECT_FALSE(playing());
    expectOff();
}

TEST_F(AutoOffWindow, TheControlsShowTheCountdownAndItsEnd) {
    expectOff();
    control<QCheckBox>(*form, "CheckBox1")->click();
    EXPECT_EQ(choicesEnabled(), QList<bool>(4, true));
    control<QRadioButton>(*form, "RadioButton1")->click();
    EXPECT_TRUE(form->core().autoOffArmed());
    EXPECT_EQ(form->core().autoOffLimit(), 900);
    form->Button1Click();
    EXPECT_TRUE(playing());
    for (int i = 0; i < 900; ++i) {
        PlayerCoreSeam(form->core()).Timer2Timer();
    }
    EXPECT_FALSE(playing());
    expectOff();
}

TEST_F(AutoOffWindow, ControlsRaiseTheirEventsOnlyAsTheFormExpects) {
    // Checking the switch in code runs no click handler.
    control<QCheckBox>(*form, "CheckBox1")->setChecked(true);
    EXPECT_EQ(choicesEnabled(), QList<bool>(4, false));
    control<QCheckBox>(*form, "CheckBox1")->setChecked(false);
    // Unchecking a duration in code runs no handler and disarms nothing.
    control<QCheckBox>(*form, "CheckBox1")->click();
    control<QRadioButton>(*form, "RadioButton2")->click();
    EXPECT_TRUE(form->core().autoOffArmed());
    control<QButtonGroup>(*form, "AutoOffChoices")->setExclusive(false);
    control<QRadioButton>(*form, "RadioButton2")->setChecked(false);
    control<QButtonGroup>(*form, "AutoOffChoices")->setExclusive(true);
    EXPECT_TRUE(form->core().autoOffArmed());
    EXPECT_EQ(form->core().autoOffLimit(), 1800);
    // The durations are one group.
    control<QRadioButton>(*form, "RadioButton3")->click();
    control<QRadioButton>(*form, "RadioButton1")->click();
    EXPECT_EQ(choicesChecked(), (QList<bool>{true, false, false, false}));
    EXPECT_EQ(form->core().autoOffLimit(), 900);
}

TEST_F(AutoOffWindow, TheSliderHoldsItsRange) {
    for (const auto& [set, held] : {std::pair{10, 30}, {150, 100}, {55, 55}}) {
        control<QSlider>(*form, "TrackBar1")->setValue(set);
        EXPECT_EQ(control<QSlider>(*form, "TrackBar1")->value(), held);
    }
}
