#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

#include "CoreOnCaptureSink.h"
#include "FormControls.h"
#include "PlayerWindow.h"
#include "app/MessageBox.h"
#include "app/TForm1.h"
#include "core/SystemMessage.h"
#include "player/PlayerCoreSeam.h"

// The player's form playing into the engine's capture sink. The player's
// messages are taken away; an error report fails the test.
class FormOnCaptureSink : public OnCaptureSink {
protected:
    void SetUp() override {
        setMessageHandler([](const QString&) {});
        setSystemMessageHandler(
            [this](const QString&, const QString& text, MessageIcon) { errors << text; });
    }
    void TearDown() override {
        form.reset();
        setMessageHandler(nullptr);
        setSystemMessageHandler(nullptr);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    }
    PlayerCoreSeam seam() const { return PlayerCoreSeam(form->core()); }

    std::unique_ptr<TForm1> form;
    QStringList errors;
};
