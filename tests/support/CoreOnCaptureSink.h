#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

#include "audio/AudioOutput.h"
#include "audio/DSound.h"
#include "core/SystemMessage.h"
#include "player/PlayerCore.h"
#include "player/PlayerCoreSeam.h"

// A suite whose sound goes into the engine's capture sink.
class OnCaptureSink : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        AudioOutput::instance().useCaptureSink(true);
        LoadDirectSoundLibrary();
    }
    static void TearDownTestSuite() { AudioOutput::instance().useCaptureSink(false); }
};

// The player core alone, with no window, tray or single-copy lock, playing
// into the capture sink. Its messages are collected; an error report fails
// the test.
class CoreOnCaptureSink : public OnCaptureSink {
protected:
    void SetUp() override {
        setSystemMessageHandler(
            [this](const QString&, const QString& text, MessageIcon) { errors << text; });
    }
    void TearDown() override {
        core.reset();
        setSystemMessageHandler(nullptr);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    }

    // A core on `programDir`, started as the program starts it.
    void makeCore(const QString& programDir,
                  PlayerCore::SceneSounds sounds = PlayerCore::SceneSounds::Now) {
        core = std::make_unique<PlayerCore>(programDir);
        QObject::connect(core.get(), &PlayerCore::message,
                         [this](const QString& text) { messages << text; });
        core->startUp(sounds);
    }
    PlayerCoreSeam seam() const { return PlayerCoreSeam(*core); }

    std::unique_ptr<PlayerCore> core;
    QStringList messages;
    QStringList errors;
};
