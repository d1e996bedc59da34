#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>

#include <memory>

#include "CoreOnCaptureSink.h"
#include "FormControls.h"
#include "PlayerWindow.h"
#include "ProgramFolder.h"
#include "QtTestApp.h"
#include "app/MessageBox.h"
#include "app/TForm1.h"
#include "audio/DSound.h"
#include "audio/WaveMixer.h"
#include "core/SystemMessage.h"
#include "player/PlayerCoreSeam.h"
#include "volume/SSVolumeController.h"

namespace {

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        LoadDirectSoundLibrary();
        setMessageHandler([](const QString&) {});
        setSystemMessageHandler(
            [this](const QString&, const QString& text, MessageIcon) { errors << text; });
        writeFile(folder.file("Sonvire.INI"), "[sys]\nVol2=80\nVol3=10\n");
        form = makeForm(folder.path());
    }
    void TearDown() override {
        form.reset();
        setMessageHandler(nullptr);
        setSystemMessageHandler(nullptr);
    }
    void expectStoredForm() {
        for (const char* name : DataFileNames) {
            EXPECT_EQ(readBytes(folder.file(name)), scrambled(makeWave(4410))) << name;
        }
    }
    PlayerCoreSeam seam() const { return PlayerCoreSeam(form->core()); }
    int systemVolume() { return seam().ssVolumeController1->Volume(); }

    ProgramFolder folder;
    QStringList errors;
    std::unique_ptr<TForm1> form;
};

}  // namespace

TEST_F(Scenes, EachSceneRemembersItsSystemVolume) {
    // Scene 1 has no stored volume: it takes the level the user had at start.
    EXPECT_NEAR(systemVolume(), std::clamp(form->core().savedSystemVolume(), 30, 100), 1);
    control<QSlider>(*form, "TrackBar1")->setValue(55);
    EXPECT_NEAR(systemVolume(), 55, 1);
    form->Button3Click();
    EXPECT_EQ(control<QSlider>(*form, "TrackBar1")->value(), 80);
    EXPECT_NEAR(systemVolume(), 80, 1);
    form->Button2Click();
    EXPECT_EQ(control<QSlider>(*form, "TrackBar1")->value(), 55);
    EXPECT_NEAR(systemVolume(), 55, 1);
    form->Button4Click();  // stored 10: held at 30
    EXPECT_EQ(control<QSlider>(*form, "TrackBar1")->value(), 30);
    EXPECT_NEAR(systemVolume(), 30, 1);
    form->Button2Click();
    EXPECT_EQ(form->core().sceneVolume(3), 30);
    form->Button2Click();  // the current scene's button does nothing
    EXPECT_EQ(control<QSlider>(*form, "TrackBar1")->value(), 55);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
}

TEST_F(Scenes, EverySelectionLeavesTheFilesStoredAndTheLayersSet) {
    for (int scene : {5, 1, 8, 3, 6, 2, 7, 4, 1}) {
        SCOPED_TRACE(scene);
        form->SelectSound(scene);
        expectStoredForm();
        EXPECT_EQ(control<QLabel>(*form, "LMDLabelFill1")->text(), form->core().sceneTitle());
    }
    // Scene 1 after scene 5: the jungle layers keep their data, silent and centred.
    form->SelectSound(5);
    form->SelectSound(1);
    for (TSoundBuffer* layer : {seam().SoundBuffer3, seam().SoundBuffer4}) {
        EXPECT_TRUE(layer->HasWaveData());
        EXPECT_EQ(layer->Volume(), 0);
        EXPECT_EQ(layer->Panning(), 0);
    }
    EXPECT_EQ(seam().SoundBuffer2->Volume(), -2500);
    EXPECT_TRUE(form->core().panEvents());
    // Scene 8 after scene 1: the timing stays, the base is 4 dB quieter.
    form->SelectSound(8);
    EXPECT_EQ(form->core().eventMinSecs(), 10);
    EXPECT_EQ(form->core().eventMaxSecs(), 30);
    EXPECT_EQ(form->core().eventBurstMax(), 4);
    EXPECT_FALSE(form->core().panEvents());
    EXPECT_EQ(seam().SoundBuffer1->Volume(), -400);
    // Scene 3 after scene 1: no volume, no panning.
    form->SelectSound(1);
    form->SelectSound(3);
    EXPECT_EQ(seam().SoundBuffer2->Volume(), 0);
    EXPECT_FALSE(form->core().panEvents());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
}

TEST_F(Scenes, AFailedSelectionWhilePlayingLeavesTheButtonTruthful) {
    const QString path = folder.file("DATA/H000.002");
    QFile::remove(path);
    form->Button1Click();
    control<QPushButton>(*form, "Button3")->click();
    EXPECT_EQ(errors, QStringList{"Cannot open file " + path});
    EXPECT_EQ(control<QPushButton>(*form, "Button1")->text(), "Start");
    EXPECT_FALSE(form->core().scenePlaying());
    EXPECT_EQ(form->core().currentScene(), 2);
    // The restored file of the row keeps its standard tags until the next good selection.
    EXPECT_EQ(readBytes(folder.file("DATA/H000.001")), makeWave(4410));
}

namespace {

// A window's start: the stored scene is chosen at once and its files read
// once the window has shown, or by whatever needs them first.
class StoredSceneRead : public CoreOnCaptureSink {
protected:
    void startOn(const QByteArray& settings) {
        writeFile(folder.file("Sonvire.INI"), settings);
        makeCore(folder.path(), PlayerCore::SceneSounds::WhenShown);
    }
    bool read() const { return seam().SoundBuffer1->HasWaveData(); }

    ProgramFolder folder;
};

}  // namespace

TEST_F(StoredSceneRead, WhenTheWindowHasShownOrByWhatComesFirst) {
    enum class Then { WindowShown, Start, Toggle, OtherScene };
    for (Then then : {Then::WindowShown, Then::Start, Then::Toggle, Then::OtherScene}) {
        SCOPED_TRACE(static_cast<int>(then));
        startOn("[sys]\nSelection=8\nVol8=70\nMusic=Off\n");
        EXPECT_EQ(core->currentScene(), 8);
        EXPECT_EQ(core->sceneTitle(), "Relaxed Heartbeat");
        EXPECT_EQ(core->volume(), 70);
        EXPECT_FALSE(read());
        switch (then) {
            case Then::WindowShown:
                core->finishStartUp();
                EXPECT_FALSE(core->playing());
                break;
            case Then::Start:
                core->play();
                EXPECT_TRUE(core->scenePlaying());
                break;
            case Then::Toggle:
                core->toggle();
                EXPECT_TRUE(core->scenePlaying());
                break;
            case Then::OtherScene:
                core->selectScene(1);
                EXPECT_TRUE(core->panEvents());
                break;
        }
        EXPECT_TRUE(read());
        for (const char* name : DataFileNames) {
            EXPECT_EQ(readBytes(folder.file(name)), scrambled(makeWave(4410))) << name;
        }
        // Read once: the window's turn after a Start changes nothing.
        core->finishStartUp();
        EXPECT_EQ(core->currentScene(), then == Then::OtherScene ? 1 : 8);
        core.reset();
    }
}

TEST_F(StoredSceneRead, AutoPlayReadsAtOnce) {
    startOn("[sys]\nSelection=8\nMusic=Off\nAutoPlay=On\n");
    EXPECT_TRUE(read());
    EXPECT_TRUE(core->scenePlaying());
}

TEST_F(StoredSceneRead, AFailedReadIsThrownWhenItComesAndNothingPlays) {
    writeFile(folder.file("DATA/C000.001"), "not a sound");
    startOn("[sys]\nSelection=8\nMusic=Off\n");
    EXPECT_ANY_THROW(core->finishStartUp());
    EXPECT_FALSE(core->playing());
    EXPECT_FALSE(core->scenePlaying());
}
