// The gentle end of the auto-off timer on the form: the countdown's ticks are
// delivered by the test and the program's output is rendered on demand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "FormControls.h"
#include "FormOnCaptureSink.h"
#include "PlayerWindow.h"
#include "ProgramFolder.h"
#include "QtTestApp.h"
#include "app/MessageBox.h"
#include "app/TForm1.h"
#include "audio/AudioOutput.h"
#include "audio/DSound.h"
#include "audio/WaveMixer.h"
#include "core/SystemMessage.h"
#include "player/AutoOffFade.h"
#include "player/PlayerCoreSeam.h"
#include "volume/SSVolumeController.h"

namespace {

constexpr int FramesPerSecond = 44100;
constexpr int Limit = 900;  // RadioButton1, 15 minutes

class AutoOffFadeForm : public FormOnCaptureSink {
protected:
    void SetUp() override {
        FormOnCaptureSink::SetUp();
        // Only the base layers sound, at one steady level, so that the output
        // level is the fade's gain times the base's level.
        folder = std::make_unique<ProgramFolder>([](const QString& name) {
            const double level = name.endsWith(QLatin1Char('1')) ? 0.5 : 0.0;
            return makeWave(FramesPerSecond, level, level);
        });
        writeFile(folder->file("Sonvire.INI"), "[sys]\nSelection=8\n");
        form = makeForm(folder->path());
        form->Button1Click();
        full = level();
        ASSERT_GT(full, 0.1);
        control<QCheckBox>(*form, "CheckBox1")->click();
        control<QRadioButton>(*form, "RadioButton1")->setChecked(true);
        ASSERT_TRUE(form->core().autoOffArmed());
    }
    // The level of the output at the end of one more second.
    static double level() {
        const std::vector<float> out = AudioOutput::instance().renderCapture(FramesPerSecond);
        return std::abs(out[out.size() - 2]);
    }

    void tick(int times) {
        for (int i = 0; i < times; ++i) {
            PlayerCoreSeam(form->core()).Timer2Timer();
        }
    }

    std::unique_ptr<ProgramFolder> folder;
    double full = 0;
};

TEST_F(AutoOffFadeForm, LastThirtySecondsFadeAndTheStopComesOnTime) {
    const int systemVolume = seam().ssVolumeController1->Volume();
    tick(Limit - AutoOffFade::FadeSeconds - 1);
    EXPECT_NEAR(level(), full, 1e-4);
    for (int elapsed = Limit - AutoOffFade::FadeSeconds; elapsed < Limit; ++elapsed) {
        tick(1);
        ASSERT_EQ(form->core().autoOffElapsed(), elapsed);
        ASSERT_EQ(control<QPushButton>(*form, "Button1")->text(), "Stop");
        EXPECT_NEAR(level(), full * AutoOffFade::gainAt(Limit - elapsed - 1), 1e-3)
            << "at " << elapsed;
    }
    EXPECT_EQ(seam().ssVolumeController1->Volume(), systemVolume);

    tick(1);
    EXPECT_EQ(control<QPushButton>(*form, "Button1")->text(), "Start");
    EXPECT_FALSE(form->core().scenePlaying());
    EXPECT_FALSE(control<QCheckBox>(*form, "CheckBox1")->isChecked());
    // The next start plays at full level again.
    form->Button1Click();
    EXPECT_NEAR(level(), full, 1e-4);
}

TEST_F(AutoOffFadeForm, UserActionDuringTheFadeRestoresTheLevelAtOnce) {
    struct Case {
        const char* name;
        std::function<void(TForm1&)> act;
    };
    const Case cases[] = {
        {"stop and start",
         [](TForm1& f) {
             f.Button1Click();
             f.Button1Click();
         }},
        {"tray start", [](TForm1& f) { f.StartClick(); }},
        {"another scene",
         [](TForm1& f) {
             f.Button2Click();
             f.Button9Click();
         }},
        {"another duration",
         [](TForm1& f) { control<QRadioButton>(f, "RadioButton2")->setChecked(true); }},
        {"enable unchecked", [](TForm1& f) { control<QCheckBox>(f, "CheckBox1")->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->SelectSound(8);
        if (control<QPushButton>(*form, "Button1")->text() == "Start") {
            form->Button1Click();
        }
        if (!control<QCheckBox>(*form, "CheckBox1")->isChecked()) {
            control<QCheckBox>(*form, "CheckBox1")->click();
        }
        control<QRadioButton>(*form, "RadioButton1")->setChecked(true);
        form->core().chooseAutoOff(1);  // the countdown afresh
        tick(Limit - 10);
        ASSERT_LT(level(), full * 0.2);

        c.act(*form);
        ASSERT_EQ(control<QPushButton>(*form, "Button1")->text(), "Stop");
        const std::vector<float> out = AudioOutput::instance().renderCapture(64);
        EXPECT_NEAR(std::abs(out[0]), full, 1e-4);
    }
}

}  // namespace
