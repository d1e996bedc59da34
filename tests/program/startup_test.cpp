#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

#include <memory>

#include "FormControls.h"
#include "PlayerWindow.h"
#include "ProgramFolder.h"
#include "QtTestApp.h"
#include "WaitFor.h"
#include "app/MessageBox.h"
#include "app/TForm1.h"
#include "core/SystemMessage.h"

namespace {

const QString NoSoundData = QStringLiteral("\n  Error Sound Data Not Found ! \n");
const QString NoMusic = QStringLiteral("\n  Error No Music Files in PlayList ! \n");

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        setMessageHandler([this](const QString& text) { messages << text; });
        setSystemMessageHandler(
            [this](const QString&, const QString& text, MessageIcon) { errors << text; });
    }
    void TearDown() override {
        form.reset();
        setMessageHandler(nullptr);
        setSystemMessageHandler(nullptr);
    }
    void start() { form = makeForm(folder.path()); }
    QString ini() const { return folder.file("Sonvire.INI"); }

    ProgramFolder folder;
    QStringList messages;
    QStringList errors;
    std::unique_ptr<TForm1> form;
};

}  // namespace

TEST_F(Startup, DefaultsWithoutSettingsAndTheFirstCloseWritesThem) {
    start();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(messages.last(), NoMusic);
    EXPECT_EQ(form->core().currentScene(), 1);
    EXPECT_EQ(control<QLabel>(*form, "LMDLabelFill1")->text(), "Tranquil Stream");
    EXPECT_EQ(control<QPushButton>(*form, "Button1")->text(), "Start");
    EXPECT_EQ(control<QPushButton>(*form, "Button11")->text(), "About");
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(form->core().sceneVolume(n), form->core().savedSystemVolume());
    }
    EXPECT_TRUE(control<QCheckBox>(*form, "CheckBox4")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*form, "CheckBox5")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*form, "CheckBox3")->isChecked());
    EXPECT_TRUE(form->core().musicFolders()[1].isEmpty());
    EXPECT_EQ(form->core().musicFolders()[0], folder.path() + "Music");
    EXPECT_FALSE(QFile::exists(ini()));

    form->CloseProg();
    EXPECT_TRUE(form->isTerminated());
    const QString written = QString::fromUtf8(readBytes(ini()));
    EXPECT_TRUE(written.startsWith(
        "[sys]\nSelection=1\nVol1=" + QString::number(form->core().savedSystemVolume()) + "\n"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("\nVol8=")) << written.toStdString();
    EXPECT_TRUE(written.contains("\nMusic=")) << written.toStdString();
    EXPECT_TRUE(form->core().variationOn());
    EXPECT_FALSE(written.contains("Variation")) << "read, never written";
}

TEST_F(Startup, SettingsEdgeCases) {
    struct Case {
        const char* name;
        QByteArray ini;
        int scene;
        int slider;
        bool autoPlay;
        const char* keptLine;  // a line the close must keep as it is
        bool varied = true;
    };
    const Case cases[] = {
        {"low volume is clamped and stored clamped", "[sys]\nSelection=3\nVol3=10\nVol4=10\n", 3,
         30, false, "Vol4=10"},
        {"high volume is clamped", "[sys]\nSelection=2\nVol2=150\n", 2, 100, false, nullptr},
        {"selection out of range", "[sys]\nSelection=9\nVol1=70\n", 1, 70, false, nullptr},
        {"selection not a number", "[sys]\nSelection=two\nVol1=70\n", 1, 70, false, nullptr},
        {"volume not a number", "[SYS]\nselection=4\nVol4=loud\n", 4, -1, false, nullptr},
        {"auto play in lower case", "[sys]\nAutoPlay=on\n", 1, -1, false, "AutoPlay=on"},
        {"both music sources off", "[sys]\nDefaultMusic=Off\nCustomMusic=Off\n", 1, -1, false,
         "CustomMusic=Off"},
        {"variation off", "[sys]\nVariation=Off\n", 1, -1, false, "Variation=Off", false},
        {"variation off in lower case stays on", "[sys]\nVariation=off\n", 1, -1, false,
         "Variation=off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(ini(), c.ini);
        start();
        EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
        EXPECT_EQ(form->core().currentScene(), c.scene);
        const int slider =
            c.slider < 0 ? std::clamp(form->core().savedSystemVolume(), 30, 100) : c.slider;
        EXPECT_EQ(control<QSlider>(*form, "TrackBar1")->value(), slider);
        EXPECT_EQ(control<QCheckBox>(*form, "CheckBox3")->isChecked(), c.autoPlay);
        EXPECT_EQ(form->core().variationOn(), c.varied);
        EXPECT_TRUE(control<QCheckBox>(*form, "CheckBox4")->isChecked() ||
                    control<QCheckBox>(*form, "CheckBox5")->isChecked());
        form->CloseProg();
        const QByteArray written = readBytes(ini());
        EXPECT_TRUE(written.contains("Selection=" + QByteArray::number(c.scene) + "\n"));
        EXPECT_TRUE(written.contains("Vol" + QByteArray::number(c.scene) + "=" +
                                     QByteArray::number(slider) + "\n"))
            << written.toStdString();
        if (c.keptLine) {
            EXPECT_TRUE(written.contains(QByteArray(c.keptLine) + "\n")) << written.toStdString();
        }
        form.reset();
    }
}

TEST_F(Startup, MissingDataFilesGiveOneMessageAndEndWithoutWriting) {
    QFile::remove(folder.file("DATA/C000.001"));
    QFile::remove(folder.file("DATA/E000.004"));
    start();
    EXPECT_EQ(messages, QStringList{NoSoundData});
    EXPECT_TRUE(form->isTerminated());
    EXPECT_EQ(control<QLabel>(*form, "LMDLabelFill1")->text(), "");
    form->close();
    EXPECT_FALSE(QFile::exists(ini()));
}

// The window does not wait for the stored scene's files: an error in them
// comes once it has shown, or at a Start before that.
TEST_F(Startup, WriteProtectedDataFileGivesItsErrorOnceTheWindowShowsOrAtAStart) {
    const QString path = folder.file("DATA/A000.001");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "window shown" : "Start first");
        errors.clear();
        start();
        EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
        if (shown) {
            form->show();
        } else {
            control<QPushButton>(*form, "Button1")->click();
        }
        EXPECT_TRUE(waitFor([this] { return !errors.isEmpty(); }));
        EXPECT_EQ(errors, QStringList{"Cannot open file " + path});
        EXPECT_FALSE(form->isTerminated());
        EXPECT_EQ(control<QPushButton>(*form, "Button1")->text(), "Start");
        EXPECT_FALSE(form->core().scenePlaying());
        form.reset();
    }
}

TEST_F(Startup, UnwritableSettingsKeepTheProgramOpen) {
    writeFile(ini(), "[sys]\nSelection=2\n");
    ASSERT_EQ(::chmod(QFile::encodeName(ini()).constData(), 0444), 0);
    start();
    form->Button1Click();
    form->close();  // the window manager's close goes through CloseProg
    EXPECT_EQ(errors, QStringList{"Unable to write to " + ini()});
    EXPECT_FALSE(form->isTerminated());
    EXPECT_EQ(control<QPushButton>(*form, "Button1")->text(),
              "Stop");  // the caption stays; the scene is stopped
    EXPECT_FALSE(form->core().scenePlaying());
    EXPECT_EQ(readBytes(ini()), "[sys]\nSelection=2\n");
}
