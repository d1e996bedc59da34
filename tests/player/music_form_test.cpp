// The background music on the player core alone: the playlist's rescans, the
// advance from file to file as heard on the capture sink, and the music's
// interplay with the scene, the auto-off timer, the switches and the options'
// OK; and on the window, what its music controls hand over and show.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <sndfile.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <thread>

#include "FormControls.h"
#include "MediaTestFiles.h"
#include "Pieces.h"
#include "PlayerWindow.h"
#include "ProgramFolder.h"
#include "QtTestApp.h"
#include "app/MessageBox.h"
#include "app/TForm1.h"
#include "audio/AudioOutput.h"
#include "core/ErrorReport.h"
#include "core/SystemMessage.h"
#include "media/MediaPlayer.h"
#include "player/PlayerCore.h"
#include "player/PlayerCoreSeam.h"

namespace {

const QString NoMusic = QStringLiteral("\n  No Music Files in PlayList ! \n");
const QString ErrorNoMusic = QStringLiteral("\n  Error No Music Files in PlayList ! \n");

constexpr size_t kBlock = 512;
constexpr size_t kWindow = 2205;  // 50 ms

// Fraction of a window's power that lies at `hz` (about 1 for a pure tone).
double powerShare(const float* left, size_t n, double hz) {
    const double w = 2 * std::numbers::pi * hz / 44100;
    double re = 0;
    double im = 0;
    double energy = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = left[2 * i];
        re += x * std::cos(w * double(i));
        im -= x * std::sin(w * double(i));
        energy += x * x;
    }
    return energy > 0 ? (re * re + im * im) / (double(n) / 2 * energy) : 0;
}

// What is heard, 50 ms at a time: 'W' the 441 Hz wave, 'M' the 1000 Hz MP3,
// 'I' anything else audible (the MIDI piano); silence and blurred windows at
// the joins drop out, and a file that follows itself counts once.
QString heardFiles(const std::vector<float>& frames) {
    QString runs;
    QString labels;
    for (size_t at = 0; at + kWindow <= frames.size() / 2; at += kWindow) {
        const float* w = frames.data() + 2 * at;
        double energy = 0;
        for (size_t i = 0; i < kWindow; ++i) {
            energy += double(w[2 * i]) * w[2 * i];
        }
        QChar label = '.';
        if (powerShare(w, kWindow, 441) > 0.5) {
            label = 'W';
        } else if (powerShare(w, kWindow, 1000) > 0.5) {
            label = 'M';
        } else if (std::sqrt(energy / kWindow) > 0.005) {
            label = 'I';
        }
        labels += label;
    }
    for (qsizetype i = 0; i < labels.size();) {
        qsizetype j = i;
        while (j < labels.size() && labels[j] == labels[i]) {
            ++j;
        }
        if (labels[i] != '.' && j - i >= 2 && (runs.isEmpty() || runs.back() != labels[i])) {
            runs += labels[i];
        }
        i = j;
    }
    return runs;
}

QString collapsed(const QString& labels) {
    QString out;
    for (QChar c : labels) {
        if (out.isEmpty() || out.back() != c) {
            out += c;
        }
    }
    return out;
}

class Music : public ::testing::Test {
protected:
    void SetUp() override {
        AudioOutput::instance().useCaptureSink(true);
        setMessageHandler([this](const QString& text) { messages << text; });
        setSystemMessageHandler(
            [this](const QString&, const QString& text, MessageIcon) { errors << text; });
        QDir(folder.path()).mkpath(QStringLiteral("Music"));
        QDir(folder.path()).mkpath(QStringLiteral("custom"));
    }
    void TearDown() override {
        closePlayer();
        QCoreApplication::processEvents();
        setMessageHandler(nullptr);
        setSystemMessageHandler(nullptr);
        AudioOutput::instance().useCaptureSink(false);
    }

    // The player with its window.
    void start(const QByteArray& ini = {}) {
        writeSettings(ini);
        form = makeForm(folder.path());
        follow(form->core());
    }
    // The player core alone: no window, tray or lock.
    void startCore(const QByteArray& ini = {}) {
        writeSettings(ini);
        core = std::make_unique<PlayerCore>(folder.path());
        QObject::connect(core.get(), &PlayerCore::message,
                         [this](const QString& text) { messages << text; });
        core->startUp();
        follow(*core);
    }
    void writeSettings(const QByteArray& ini) {
        if (!ini.isEmpty()) {
            writeFile(folder.file("Sonvire.INI"), ini);
        }
    }
    void follow(PlayerCore& p) {
        player = &p;
        QObject::connect(seam().MediaPlayer1, &TMediaPlayer::notified, [this] {
            ++notices;
            started << seam().MediaPlayer1->FileName();
        });
    }
    void closePlayer() {
        player = nullptr;
        form.reset();
        core.reset();
    }

    QString music(const QString& name) const { return folder.file("Music/" + name); }
    QString custom(const QString& name) const { return folder.file("custom/" + name); }

    static QString wav(const QString& path, double seconds, double hz = 441) {
        mediatest::writeSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, seconds, hz);
        return path;
    }

    PlayerCoreSeam seam() const { return PlayerCoreSeam(*player); }
    bool scenePlays() const { return player->scenePlaying(); }
    bool musicPlays() const {
        return player->musicPlaying() && seam().MediaPlayer1->Mode() == TMPModes::mpPlaying;
    }

    // Plays out what the music has queued, block by block, as the output
    // would, until `done`; waits for the decoder rather than hearing gaps.
    void listenUntil(const std::function<bool()>& done) {
        while (!done()) {
            if (!player->musicPlaying()) {
                ADD_FAILURE() << "the music stopped";
                return;
            }
            QCoreApplication::processEvents();
            if (seam().MediaPlayer1->QueuedFrames() >= kBlock) {
                const auto block = AudioOutput::instance().renderCapture(kBlock);
                heard.insert(heard.end(), block.begin(), block.end());
            } else {
                std::this_thread::yield();
            }
        }
    }

    // A notice is posted before the call that causes it returns.
    void deliverNotices(int count) {
        QCoreApplication::processEvents();
        ASSERT_EQ(notices, count);
    }

    // The scenes are silent, so that only the music is heard.
    ProgramFolder folder{[](const QString&) { return makeWave(4410, 0, 0); }};
    QStringList messages;
    QStringList errors;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<PlayerCore> core;
    PlayerCore* player = nullptr;  // the core of either
    int notices = 0;
    QStringList started;  // the file the player holds after each notice
    std::vector<float> heard;
};

TEST_F(Music, RescansFollowTheIncludeSwitchesAndThePathOnlyWhileTheOptionsAreOpen) {
    wav(music("b.wav"), 0.1);
    wav(music("A.mp3"), 0.1);  // scanned by name only
    wav(custom("c.mid"), 0.1);
    startCore();
    EXPECT_TRUE(messages.isEmpty());
    // Two entries keep their sorted order.
    EXPECT_EQ(player->playlist(), QStringList({music("A.mp3"), music("b.wav")}));
    EXPECT_EQ(seam().MediaPlayer1->FileName(), music("A.mp3"));

    // Options closed: changes do nothing.
    player->setCustomMusic(true);
    player->setCustomFolder(folder.file("custom"));
    EXPECT_EQ(player->playlist().size(), 2);

    player->openOptions();
    player->setCustomFolder(folder.file("custom/"));  // custom included: rescans
    QStringList sorted = player->playlist();
    sorted.sort();
    EXPECT_EQ(sorted, QStringList({music("A.mp3"), music("b.wav"), folder.file("custom//c.mid")}));
    EXPECT_EQ(seam().MediaPlayer1->FileName(), player->playlist().first());
    EXPECT_EQ(player->playlistIndex(), 0);

    player->setDefaultMusic(false);
    EXPECT_EQ(player->playlist(), QStringList{folder.file("custom//c.mid")});
    seam().setPlaylistIndex(0);

    // A rescan that finds nothing keeps the current file.
    player->setCustomFolder(folder.file("missing"));
    EXPECT_TRUE(player->playlist().isEmpty());
    EXPECT_EQ(seam().MediaPlayer1->FileName(), folder.file("custom//c.mid"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Music, EachFileIsHeardInPlaylistOrderAndTheLastOneReshuffles) {
    wav(music("tone.wav"), 0.6, 441);
    // 1000 Hz lies off the piano's notes and their harmonics.
    const QString source = wav(folder.file("source.wav"), 0.6, 1000);
    mediatest::encodeMp3(source, music("tone.mp3"));
    mediatest::writeFile(music("tune.mid"), mediatest::midiFile(3, 250000));
    startCore();
    ASSERT_EQ(player->playlist().size(), 3);
    const QString first = seam().MediaPlayer1->FileName();
    const auto label = [](const QString& file) {
        return file.endsWith(".wav") ? 'W' : file.endsWith(".mp3") ? 'M' : 'I';
    };

    player->toggle();
    QStringList order = player->playlist();
    listenUntil([&] { return notices == 3; });
    // After the last entry, index 0 of the list as shuffled anew.
    EXPECT_EQ(player->playlistIndex(), 0);
    EXPECT_EQ(seam().MediaPlayer1->FileName(), player->playlist().first());
    listenUntil([&] { return notices == 4; });
    player->toggle();
    EXPECT_FALSE(musicPlays());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();

    QString expected;
    expected += label(first);
    for (int i = 0; i < 3; ++i) {
        expected += label(started[i]);
    }
    EXPECT_EQ(started.mid(0, 2), order.mid(1, 2));
    EXPECT_EQ(heardFiles(heard), collapsed(expected)) << expected.toStdString();
}

TEST_F(Music, TheLastEntryReshufflesTheWholeList) {
    for (int i = 0; i < 12; ++i) {
        wav(music(QStringLiteral("t%1.wav").arg(i, 2, 10, QLatin1Char('0'))), 0.05);
    }
    startCore();
    player->toggle();
    const QStringList before = player->playlist();
    seam().setPlaylistIndex(11);
    seam().setForceAdvance(true);
    seam().MediaPlayer1Notify();
    EXPECT_EQ(player->playlistIndex(), 0);
    EXPECT_EQ(seam().MediaPlayer1->FileName(), player->playlist().first());
    EXPECT_NE(player->playlist(), before);  // one chance in 479001600 of the same order
    QStringList a = player->playlist();
    QStringList b = before;
    a.sort();
    b.sort();
    EXPECT_EQ(a, b);
}

TEST_F(Music, AFileThatFailsToOpenShowsItsErrorAndLeavesTheMusicOff) {
    wav(music("a.wav"), 0.4);
    mediatest::writeFile(music("b.mp3"), "not music at all");
    startCore();
    player->toggle();
    listenUntil([&] { return notices == 1; });
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(music("b.mp3"))) << errors[0].toStdString();
    EXPECT_FALSE(player->musicPlaying());
    EXPECT_EQ(player->playlistIndex(), 1);
    EXPECT_EQ(seam().MediaPlayer1->FileName(), music("b.mp3"));
    EXPECT_TRUE(scenePlays());

    // The next start tries the same file; the tray's Start has not started
    // the scene yet when it fails.
    runHandler([&] { player->stop(); });
    runHandler([&] { player->play(); });
    EXPECT_EQ(errors.size(), 2);
    EXPECT_FALSE(player->musicPlaying());
    EXPECT_FALSE(scenePlays());
    EXPECT_TRUE(player->playing());  // the play button says "Stop"
}

// Pieces without a single frame of sound end at once: each advances once,
// a playlist of nothing else stops the music with its message instead of
// reopening them without end, and one piece with sound keeps it going.
TEST_F(Music, PiecesThatEndAtOnceAdvanceOnceAndAPlaylistOfOnlySuchStops) {
    const struct {
        const char* name;
        QStringList silent;
        QStringList sounding;
        int notices;  // when it stops; 0: plays on
    } cases[] = {
        {"one silent piece", {"a.wav"}, {}, 1},
        {"two silent pieces", {"a.wav", "b.wav"}, {}, 2},
        {"one piece with sound among them", {"a.wav", "c.wav"}, {"b.wav"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder.file("Music")).removeRecursively();
        QDir(folder.path()).mkpath(QStringLiteral("Music"));
        for (const QString& name : c.silent) {
            wav(music(name), 0);
        }
        for (const QString& name : c.sounding) {
            wav(music(name), 0.05);
        }
        errors.clear();
        notices = 0;
        startCore();
        player->toggle();
        if (c.notices == 0) {
            listenUntil([&] { return notices >= 8; });
            EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
        } else {
            QElapsedTimer limit;
            limit.start();
            while (player->musicPlaying() && limit.elapsed() < 20000) {
                QCoreApplication::processEvents();
                std::this_thread::yield();
            }
            QCoreApplication::processEvents();
            EXPECT_FALSE(player->musicPlaying());
            EXPECT_EQ(notices, c.notices);
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors[0].contains("holds no sound")) << errors[0].toStdString();
            EXPECT_TRUE(scenePlays());
        }
        player->toggle();
        closePlayer();
    }
}

TEST_F(Music, StartsAndStopsWithTheSceneAndTheAutoOffTimer) {
    wav(music("long.wav"), 30);
    startCore();
    struct Step {
        const char* name;
        std::function<void()> action;
        bool playing;
    };
    const Step steps[] = {
        {"Start", [&] { player->toggle(); }, true},
        {"Stop", [&] { player->toggle(); }, false},
        {"tray Start", [&] { player->play(); }, true},
        {"tray Stop", [&] { player->stop(); }, false},
        {"Start again", [&] { player->toggle(); }, true},
        {"tray Music Off", [&] { player->turnMusicOff(); }, false},
        {"tray Music On", [&] { player->turnMusicOn(); }, true},
        {"Enable off", [&] { player->setMusicOn(false); }, false},
        {"Enable on", [&] { player->setMusicOn(true); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.action();
        EXPECT_EQ(musicPlays(), s.playing);
        EXPECT_EQ(player->musicPlaying(), s.playing);
    }
    EXPECT_TRUE(scenePlays());

    player->toggle();
    player->setAutoOff(true);
    player->chooseAutoOff(1);
    player->toggle();
    for (int i = 0; i < 899; ++i) {
        seam().Timer2Timer();
    }
    EXPECT_TRUE(musicPlays());
    seam().Timer2Timer();
    EXPECT_FALSE(player->musicPlaying());
    EXPECT_FALSE(scenePlays());
    EXPECT_EQ(seam().MediaPlayer1->Mode(), TMPModes::mpNotReady);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
}

TEST_F(Music, EnableWhileIdleStartsNothingUntilTheNextStart) {
    wav(music("long.wav"), 30);
    startCore("[sys]\nMusic=Off\n");
    player->setMusicOn(true);
    EXPECT_TRUE(player->musicOn());
    player->turnMusicOn();
    EXPECT_FALSE(player->musicPlaying());
    EXPECT_EQ(seam().MediaPlayer1->Mode(), TMPModes::mpNotReady);
    player->toggle();
    EXPECT_TRUE(musicPlays());
}

TEST_F(Music, ALateNoticeOfAStoppedPlayDoesNotAdvance) {
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
        wav(custom(name), 30);
    }
    // Custom files included: the first notice after a start would advance.
    startCore("[sys]\nDefaultMusic=Off\nCustomMusic=On\nMusicPath=" +
              folder.file("custom").toUtf8() + "\n");
    const QString first = player->playlist().first();
    player->toggle();
    EXPECT_TRUE(player->forceAdvance());
    player->toggle();
    deliverNotices(1);
    EXPECT_FALSE(player->musicPlaying());
    EXPECT_EQ(player->playlistIndex(), 0);
    EXPECT_EQ(seam().MediaPlayer1->FileName(), first);
    // Nor does the notice of a play that ended just before the stop.
    seam().MediaPlayer1Notify();
    EXPECT_FALSE(player->musicPlaying());
    EXPECT_EQ(player->playlistIndex(), 0);

    // A keystroke in the path while music plays restarts it at the new entry 0,
    // and stays there when the cut play's notice comes in.
    player->openOptions();
    player->toggle();
    player->setCustomFolder(folder.file("custom/"));
    const QString entry0 = player->playlist().first();
    deliverNotices(2);
    EXPECT_TRUE(musicPlays());
    EXPECT_EQ(player->playlistIndex(), 0);
    EXPECT_EQ(seam().MediaPlayer1->FileName(), entry0);
    EXPECT_TRUE(player->forceAdvance());
}

TEST_F(Music, OptionsOkStoresTheOptionsAndKeepsTheStoredPathWhenTheFieldIsEmpty) {
    wav(custom("a.wav"), 30);
    startCore("[sys]\nDefaultMusic=Off\nCustomMusic=On\nMusicPath=" +
              folder.file("custom").toUtf8() + "\n");
    ASSERT_EQ(player->playlist().size(), 1);
    EXPECT_TRUE(player->musicOn());
    player->openOptions();
    player->setAutoPlay(true);
    player->setCustomFolder(QString());  // rescans: nothing left
    ASSERT_TRUE(player->playlist().isEmpty());

    player->confirmOptions();
    // OK included the default folder, found it empty too, and switched the music off.
    EXPECT_TRUE(player->defaultMusic());
    EXPECT_FALSE(player->musicOn());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_FALSE(player->optionsOpen());
    EXPECT_EQ(readBytes(folder.file("Sonvire.INI")),
              "[sys]\nDefaultMusic=On\nCustomMusic=On\nMusicPath=" +
                  folder.file("custom").toUtf8() + "\nAutoPlay=On\n");
}

// A folder whose name holds a line break would write a line of its own,
// read back as another key: the write is refused with its message.
TEST_F(Music, OptionsOkRefusesAPathWithALineBreakAndInjectsNoKey) {
    wav(music("a.wav"), 30);
    startCore("[sys]\nMusicPath=Songs\n");
    player->openOptions();
    player->setCustomFolder(QStringLiteral("Songs\nAutoPlay=On"));
    runHandler([&] { player->confirmOptions(); });
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "Unable to write to " + folder.file("Sonvire.INI") +
                             ": the value of MusicPath holds a line break");
    EXPECT_EQ(readBytes(folder.file("Sonvire.INI")),
              "[sys]\nMusicPath=Songs\nAutoPlay=Off\nDefaultMusic=On\nCustomMusic=Off\n");
    closePlayer();
    startCore();
    EXPECT_FALSE(player->autoPlay());
    EXPECT_EQ(player->customFolder(), "Songs");
}

TEST_F(Music, OptionsOkWithAnEmptyPlaylistIncludesTheDefaultFolder) {
    wav(music("a.wav"), 30);
    startCore();
    player->openOptions();
    player->setCustomMusic(true);
    player->setDefaultMusic(false);  // the custom path is empty
    ASSERT_TRUE(player->playlist().isEmpty());
    player->toggle();
    player->confirmOptions();
    EXPECT_EQ(player->playlist(), QStringList{music("a.wav")});
    EXPECT_TRUE(player->musicOn());
    EXPECT_TRUE(musicPlays());  // a scene plays: the rescan started the music
    EXPECT_EQ(readBytes(folder.file("Sonvire.INI")),
              "[sys]\nAutoPlay=Off\nDefaultMusic=On\nCustomMusic=On\n");
}

TEST_F(Music, AStartWithoutMusicFilesShowsBothMessagesAndSwitchesTheMusicOff) {
    startCore();
    EXPECT_EQ(messages, QStringList({NoMusic, ErrorNoMusic}));
    EXPECT_FALSE(player->musicOn());
    player->setMusicOn(true);  // switching it on again only repeats the first message
    EXPECT_EQ(messages, QStringList({NoMusic, ErrorNoMusic, NoMusic}));
    EXPECT_FALSE(player->musicOn());
    player->close();
    EXPECT_TRUE(readBytes(folder.file("Sonvire.INI")).contains("\nMusic=Off\n"));
}

// The default music that the build writes beside the program.
TEST_F(Music, AFirstStartWithTheDefaultPiecesShowsNoMessage) {
    QStringList expected;
    for (const Piece& p : pieces()) {
        const QString name = QString::fromStdString(p.fileName);
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(VERDANEL_PROGRAM_DIR "/Music/") + name, music(name)));
        expected << music(name);
    }
    startCore();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_TRUE(player->musicOn());
    QStringList playlist = player->playlist();
    playlist.sort();
    expected.sort();
    EXPECT_EQ(playlist, expected);
}

// The window's music controls hand the user's changes to the core and show
// what it has, also what it changed by itself.
TEST_F(Music, TheWindowsControlsHandOverToTheCoreAndShowIt) {
    wav(music("b.wav"), 0.1);
    wav(custom("c.mid"), 0.1);
    start();
    const auto box = [&](const char* name) { return control<QCheckBox>(*form, name); };
    const auto count = [&] { return control<QLabel>(*form, "Label17")->text(); };
    QLineEdit* const path = control<QLineEdit>(*form, "PathEdit");
    EXPECT_EQ(count(), "1");

    control<QPushButton>(*form, "Button10")->click();
    box("CheckBox5")->setChecked(true);
    EXPECT_TRUE(player->customMusic());
    path->setText(folder.file("custom/"));
    EXPECT_EQ(player->customFolder(), folder.file("custom/"));
    EXPECT_EQ(count(), "2");
    box("CheckBox4")->setChecked(false);
    EXPECT_FALSE(player->defaultMusic());
    EXPECT_EQ(count(), "1");
    box("CheckBox3")->setChecked(true);
    EXPECT_TRUE(player->autoPlay());
    box("CheckBox2")->click();
    EXPECT_FALSE(player->musicOn());
    path->clear();
    EXPECT_EQ(count(), "0");

    // OK finds the playlist empty and includes the default folder again.
    control<QPushButton>(*form, "LMDMMButton2")->click();
    EXPECT_TRUE(box("CheckBox4")->isChecked());
    EXPECT_EQ(count(), "1");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// A switch that the core refuses springs back, and its message is shown.
TEST_F(Music, TheEnableBoxShowsTheCoresRefusal) {
    start();
    EXPECT_EQ(messages, QStringList({NoMusic, ErrorNoMusic}));
    EXPECT_FALSE(control<QCheckBox>(*form, "CheckBox2")->isChecked());
    control<QCheckBox>(*form, "CheckBox2")->click();
    EXPECT_EQ(messages, QStringList({NoMusic, ErrorNoMusic, NoMusic}));
    EXPECT_FALSE(control<QCheckBox>(*form, "CheckBox2")->isChecked());
}

}  // namespace
