#include <gtest/gtest.h>

#include <memory>

#include "MessageBox.h"
#include "ProgramFolder.h"
#include "QtTestApp.h"
#include "SystemMessage.h"
#include "TForm1.h"

namespace {

class AutoOff : public ::testing::Test {
protected:
    void SetUp() override {
        setMessageHandler([this](const QString& text) { messages << text; });
        setSystemMessageHandler([](const QString&, const QString&, MessageIcon) {});
        form = std::make_unique<TForm1>(folder.path());
    }
    void TearDown() override {
        form.reset();
        setMessageHandler(nullptr);
        setSystemMessageHandler(nullptr);
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            form->core().Timer2Timer();
        }
    }
    bool playing() const { return form->Button1->text() == "Stop"; }
    QList<bool> choicesChecked() const {
        return {form->RadioButton1->isChecked(), form->RadioButton2->isChecked(),
                form->RadioButton3->isChecked(), form->RadioButton4->isChecked()};
    }
    QList<bool> choicesEnabled() const {
        return {form->RadioButton1->isEnabled(), form->RadioButton2->isEnabled(),
                form->RadioButton3->isEnabled(), form->RadioButton4->isEnabled()};
    }
    void expectOff() const {
        EXPECT_FALSE(form->CheckBox1->isChecked());
        EXPECT_EQ(choicesChecked(), QList<bool>(4, false));
        EXPECT_EQ(choicesEnabled(), QList<bool>(4, false));
    }

    ProgramFolder folder;
    QStringList messages;
    std::unique_ptr<TForm1> form;
};

}  // namespace

TEST_F(AutoOff, StartsOffWithTimer2Running) {
    expectOff();
    EXPECT_FALSE(form->core().AutoOffArmed);
    EXPECT_TRUE(form->core().Timer2->isActive());
    EXPECT_EQ(form->core().Timer2->interval(), 1000);
}

TEST_F(AutoOff, FifteenMinutesExpireOnThe900thCountedTick) {
    form->CheckBox1->click();
    EXPECT_EQ(choicesEnabled(), QList<bool>(4, true));
    EXPECT_FALSE(form->core().AutoOffArmed);  // enabled alone arms nothing
    form->RadioButton1->click();
    EXPECT_TRUE(form->core().AutoOffArmed);
    ticks(5);  // nothing plays: nothing counts
    EXPECT_EQ(form->core().AutoOffElapsed, 0);

    form->Button1Click();
    ticks(899);
    EXPECT_TRUE(playing());
    EXPECT_EQ(form->core().AutoOffElapsed, 899);
    ticks(1);
    EXPECT_FALSE(playing());
    EXPECT_FALSE(form->core().ScenePlaying);
    EXPECT_FALSE(form->core().Timer2->isActive());
    expectOff();
}

TEST_F(AutoOff, EveryStartAndSceneSwitchRestartsTheCount) {
    form->CheckBox1->click();
    form->RadioButton2->click();
    form->Button1Click();
    ticks(600);
    form->Button1Click();  // stop: the count stays, nothing counts
    EXPECT_FALSE(form->core().Timer2->isActive());
    EXPECT_EQ(form->core().AutoOffElapsed, 600);
    form->Button1Click();
    EXPECT_EQ(form->core().AutoOffElapsed, 0);
    EXPECT_TRUE(form->core().Timer2->isActive());
    ticks(1000);
    form->Button3Click();  // scene switch while playing
    EXPECT_TRUE(playing());
    EXPECT_EQ(form->core().AutoOffElapsed, 0);
    ticks(1000);
    form->StartClick();  // tray "Start" while playing
    EXPECT_EQ(form->core().AutoOffElapsed, 0);
    ticks(1799);
    EXPECT_TRUE(playing());
    ticks(1);
    EXPECT_FALSE(playing());
}

TEST_F(AutoOff, ChoosingAnotherDurationRestartsWithItsLimit) {
    form->CheckBox1->click();
    form->RadioButton1->click();
    form->Button1Click();
    ticks(800);
    form->RadioButton4->click();
    EXPECT_EQ(choicesChecked(), (QList<bool>{false, false, false, true}));
    EXPECT_EQ(form->core().AutoOffLimit, 7200);
    EXPECT_EQ(form->core().AutoOffElapsed, 0);
    ticks(7199);
    EXPECT_TRUE(playing());
    ticks(1);
    EXPECT_FALSE(playing());
}

TEST_F(AutoOff, UncheckingEnableCancelsAndPlaybackGoesOn) {
    form->CheckBox1->click();
    form->RadioButton3->click();
    form->Button1Click();
    ticks(100);
    form->CheckBox1->click();
    expectOff();
    EXPECT_FALSE(form->core().AutoOffArmed);
    EXPECT_FALSE(form->core().Timer2->isActive());
    ticks(5000);
    EXPECT_TRUE(playing());
    form->Button1Click();
}

TEST_F(AutoOff, SceneEightIsCountedLikeEveryOther) {
    form->Button9Click();
    form->CheckBox1->click();
    form->RadioButton1->click();
    form->Button1Click();
    ticks(900);
    EXPECT_FALSE(playing());
    expectOff();
}

TEST_F(AutoOff, ControlsRaiseTheirEventsOnlyAsTheFormExpects) {
    // Checking the switch in code runs no click handler.
    form->CheckBox1->setChecked(true);
    EXPECT_EQ(choicesEnabled(), QList<bool>(4, false));
    form->CheckBox1->setChecked(false);
    // Unchecking a duration in code runs no handler and disarms nothing.
    form->CheckBox1->click();
    form->RadioButton2->click();
    EXPECT_TRUE(form->core().AutoOffArmed);
    form->AutoOffChoices->setExclusive(false);
    form->RadioButton2->setChecked(false);
    form->AutoOffChoices->setExclusive(true);
    EXPECT_TRUE(form->core().AutoOffArmed);
    EXPECT_EQ(form->core().AutoOffLimit, 1800);
    // The durations are one group.
    form->RadioButton3->click();
    form->RadioButton1->click();
    EXPECT_EQ(choicesChecked(), (QList<bool>{true, false, false, false}));
    EXPECT_EQ(form->core().AutoOffLimit, 900);
}

TEST_F(AutoOff, TheSliderHoldsItsRange) {
    for (const auto& [set, held] : {std::pair{10, 30}, {150, 100}, {55, 55}}) {
        form->TrackBar1->setValue(set);
        EXPECT_EQ(form->TrackBar1->value(), held);
    }
}
