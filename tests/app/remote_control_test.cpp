// The player's commands: read from the command line, carried over the
// single-copy channel as one line that the receiver checks again, and
// carried out on the window's player.
#include <gtest/gtest.h>

#include <QDir>

#include "FormControls.h"
#include "FormOnCaptureSink.h"
#include "ProgramFolder.h"
#include "QtTestApp.h"
#include "app/CommandLine.h"
#include "app/PlayerCommands.h"
#include "app/RemoteControl.h"
#include "app/TForm1.h"

namespace {

using Playback = PlayerCommands::Playback;

PlayerCommands commands(int scene, Playback playback, int timer = 0, std::optional<bool> music = {},
                        std::optional<bool> autostart = {}, bool quit = false) {
    PlayerCommands c;
    c.scene = scene;
    c.playback = playback;
    c.timerMinutes = timer;
    c.music = music;
    c.autostart = autostart;
    c.quit = quit;
    return c;
}

TEST(CommandLineCommands, TakenInAnyOrderAndSentAsOneLine) {
    struct Case {
        std::vector<std::string> args;
        PlayerCommands expected;
        const char* line;
    };
    const Case cases[] = {
        {{"--scene", "3", "--play"}, commands(3, Playback::Play), "commands scene=3 play"},
        {{"--play", "--scene=Summer Night"}, commands(7, Playback::Play), "commands scene=7 play"},
        {{"-platform", "xcb", "--scene", "deserted BEACH"},
         commands(3, Playback::Keep),
         "commands scene=3"},
        {{"--quit", "--autostart", "off", "--music=on", "--timer", "720", "--toggle"},
         commands(0, Playback::Toggle, 720, true, false, true),
         "commands toggle timer=720 music=on autostart=off quit"},
        {{"--stop", "--timer=1"}, commands(0, Playback::Stop, 1), "commands stop timer=1"},
        {{}, PlayerCommands{}, "commands"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandLine line = parseCommandLine(c.args);
        ASSERT_EQ(line.action, CommandLine::Action::Run) << line.text;
        EXPECT_EQ(line.commands, c.expected);
        EXPECT_EQ(line.commands.encode(), c.line);
        if (!line.commands.empty()) {
            EXPECT_EQ(PlayerCommands::decode(line.commands.encode()), c.expected);
        }
    }
}

TEST(CommandLineCommands, RefusedValuesInOneLineUnreadableOptionsWithTheUsage) {
    struct Case {
        std::vector<std::string> args;
        CommandLine::Action action;
        const char* says;
    };
    const Case cases[] = {
        {{"--scene", "9"}, CommandLine::Action::Refused, "verdanel: no scene '9': "},
        {{"--scene", "0"}, CommandLine::Action::Refused, "verdanel: no scene '0': "},
        {{"--scene=Summer"}, CommandLine::Action::Refused, "verdanel: no scene 'Summer': "},
        {{"--timer", "0"}, CommandLine::Action::Refused, "verdanel: --timer takes whole minutes"},
        {{"--timer", "721"}, CommandLine::Action::Refused, "verdanel: --timer takes whole minutes"},
        {{"--timer", "1.5"}, CommandLine::Action::Refused, "verdanel: --timer takes whole minutes"},
        {{"--timer="}, CommandLine::Action::Refused, "verdanel: --timer takes whole minutes"},
        {{"--music", "yes"}, CommandLine::Action::Refused, "verdanel: --music takes on or off"},
        {{"--autostart", "On"},
         CommandLine::Action::Refused,
         "verdanel: --autostart takes on or off"},
        {{"--scene"}, CommandLine::Action::Error, "verdanel: option '--scene' needs a value"},
        {{"--play", "--stop"}, CommandLine::Action::Error, "verdanel: only one of --play"},
        {{"--scene", "1", "--scene", "2"},
         CommandLine::Action::Error,
         "verdanel: option '--scene' given twice"},
        {{"--play=yes"}, CommandLine::Action::Error, "verdanel: unknown option '--play=yes'"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        SCOPED_TRACE(line.text);
        EXPECT_EQ(line.action, c.action);
        EXPECT_TRUE(line.text.starts_with(c.says));
        EXPECT_EQ(std::count(line.text.begin(), line.text.end(), '\n'),
                  c.action == CommandLine::Action::Refused ? 1 : 2);
    }
}

TEST(RequestLine, OnlyWhatTheSenderMakesIsTaken) {
    const QByteArray refused[] = {
        "",
        "commands",
        "commands ",
        "commands play ",
        "commands  play",
        "command play",
        "commands scene=03",
        "commands scene=+3",
        "commands scene=9",
        "commands scene=",
        "commands timer=721",
        "commands timer=0",
        "commands music=ON",
        "commands play stop",
        "commands quit=1",
        "commands quit quit",
        "commands bogus",
        QByteArrayLiteral("commands play\0"),
        "commands play\r",
        "commands " + QByteArray(200, 'x'),
    };
    for (const QByteArray& line : refused) {
        EXPECT_EQ(PlayerCommands::decode(line), std::nullopt) << line.toStdString();
        EXPECT_EQ(answerRequest(line,
                                [](const PlayerCommands&) {
                                    ADD_FAILURE() << "carried out";
                                    return QString();
                                }),
                  "refused a request it does not know");
    }
    EXPECT_EQ(answerRequest("commands stop", [](const PlayerCommands&) { return QString(); }),
              "done");
    EXPECT_EQ(answerRequest("commands stop",
                            [](const PlayerCommands&) { return QStringLiteral("cannot\nwrite"); }),
              "refused cannot write");
}

class Apply : public FormOnCaptureSink {
protected:
    void SetUp() override {
        FormOnCaptureSink::SetUp();
        QDir(folder.path()).mkpath(QStringLiteral("Music"));
        writeFile(folder.file("Music/a.wav"), makeWave(4 * 44100));
        writeFile(folder.file("Sonvire.INI"), "[sys]\nSelection=1\n");
        form = makeForm(folder.path());
    }
    ProgramFolder folder;
};

TEST_F(Apply, AsTheWindowsOwnControlsWould) {
    EXPECT_EQ(applyCommands(*form, commands(8, Playback::Play, 0, false)), QString());
    EXPECT_EQ(form->core().currentScene(), 8);
    EXPECT_EQ(control<QPushButton>(*form, "Button1")->text(), "Stop");
    EXPECT_FALSE(control<QCheckBox>(*form, "CheckBox2")->isChecked());
    // Play while playing, or the scene that plays, leaves it playing.
    EXPECT_EQ(applyCommands(*form, commands(8, Playback::Play)), QString());
    EXPECT_TRUE(form->core().scenePlaying());

    // Any duration; the options show it when it is one of theirs.
    const std::pair<int, const char*> timers[] = {
        {15, "RadioButton1"}, {30, "RadioButton2"}, {60, "RadioButton3"}, {120, "RadioButton4"},
        {45, nullptr},        {1, nullptr},         {720, nullptr}};
    for (const auto& [minutes, choice] : timers) {
        SCOPED_TRACE(minutes);
        EXPECT_EQ(applyCommands(*form, commands(0, Playback::Keep, minutes)), QString());
        EXPECT_TRUE(control<QCheckBox>(*form, "CheckBox1")->isChecked());
        for (const char* radio : {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"}) {
            EXPECT_EQ(control<QRadioButton>(*form, radio)->isChecked(),
                      choice && std::string_view(choice) == radio)
                << radio;
        }
        EXPECT_EQ(form->core().autoOffSecondsLeft(), minutes * 60);
    }
    EXPECT_EQ(applyCommands(*form, commands(0, Playback::Toggle, 0, true)), QString());
    EXPECT_FALSE(form->core().scenePlaying());
    EXPECT_TRUE(control<QCheckBox>(*form, "CheckBox2")->isChecked());
    EXPECT_EQ(applyCommands(*form, commands(0, Playback::Stop)), QString());
    EXPECT_FALSE(form->core().scenePlaying());
}

}  // namespace
