// Random user actions and scheduler cycles against the whole form on the
// capture sink, with the scheduler's seconds scaled down: no error, no crash,
// nothing sounding after a stop, and no growth of memory. The sanitizer builds
// run it to find races and leaks; VERDANEL_SOAK_ACTIONS sets a longer run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <random>
#include <vector>

#include "FormOnCaptureSink.h"
#include "ProgramFolder.h"
#include "QtTestApp.h"
#include "app/TrayIcon.h"
#include "audio/WaveMixer.h"
#include "media/MediaPlayer.h"
#include "player/PlayerCoreSeam.h"

#ifdef __SANITIZE_ADDRESS__
// The sanitizer's allocator statistic (sanitizer/allocator_interface.h, whose
// header not every compiler ships).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Resident memory in KiB.
long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

// The memory watched for growth, in KiB. AddressSanitizer keeps freed memory
// in its quarantine, so there it is what is allocated and not yet freed.
#ifdef __SANITIZE_ADDRESS__
constexpr const char* MemoryName = "allocated memory";
long memoryKiB() {
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
}
#else
constexpr const char* MemoryName = "resident memory";
long memoryKiB() {
    return residentKiB();
}
#endif

class Soak : public FormOnCaptureSink {};

TEST_F(Soak, RandomActionsLeaveNoErrorNoSoundAfterStopAndNoGrowth) {
    const int actions = qEnvironmentVariableIsSet("VERDANEL_SOAK_ACTIONS")
                            ? qEnvironmentVariableIntValue("VERDANEL_SOAK_ACTIONS")
                            : 3000;
    ProgramFolder folder;
    QDir(folder.path()).mkpath(QStringLiteral("Music"));
    writeFile(folder.file("Music/a.wav"), makeWave(2205));
    writeFile(folder.file("Music/b.wav"), makeWave(4410));
    writeFile(folder.file("Sonvire.INI"), "[sys]\nSelection=1\n");
    form = makeForm(folder.path());
    control<TabfTrayIcon>(*form, "abfTrayIcon1")->setTrayAvailableCheck([] { return true; });
    form->core().setSecondLength(std::chrono::microseconds(200));

    std::mt19937 random(20261213);
    const std::vector<std::function<void()>> steps = {
        [&] { form->Button1Click(); },
        [&] { form->SelectSound(random() % 8 + 1); },
        [&] { form->StartClick(); },
        [&] { form->StopClick(); },
        [&] { form->MusicOnClick(); },
        [&] { form->MusicOff1Click(); },
        [&] { control<QCheckBox>(*form, "CheckBox1")->click(); },
        [&] { control<QRadioButton>(*form, "RadioButton1")->setChecked(true); },
        [&] { control<QRadioButton>(*form, "RadioButton4")->setChecked(true); },
        [&] { PlayerCoreSeam(form->core()).Timer2Timer(); },
        [&] {
            control<QSlider>(*form, "TrackBar1")->setValue(30 + static_cast<int>(random() % 71));
        },
        [&] { form->MinButtonClick(); },
        [&] { form->Show1Click(); },
        [&] { form->abfTrayIcon1DblClick(); },
    };
    long startKiB = 0;
    // The last steps, for the message; bounded, so as not to count as growth.
    std::deque<size_t> done;
    for (int i = 0; i < actions; ++i) {
        done.push_back(random() % steps.size());
        if (done.size() > 20) {
            done.pop_front();
        }
        steps[done.back()]();
        // Let the worker run a few scaled seconds and its timer tick.
        QCoreApplication::processEvents();
        AudioOutput::instance().renderCapture(256);
        if (i == actions / 10) {
            startKiB = memoryKiB();
        }
        if (!form->core().scenePlaying() && !form->core().musicPlaying() && i % 50 == 0) {
            for (float s : AudioOutput::instance().renderCapture(512)) {
                ASSERT_EQ(s, 0.0f)
                    << "sound after a stop, action " << i << " media "
                    << int(seam().MediaPlayer1->Mode()) << " layer1 "
                    << seam().SoundBuffer1->IsPlaying() << " steps "
                    << ::testing::PrintToString(done) << " scene " << form->core().currentScene()
                    << " layers " << seam().SoundBuffer2->IsPlaying()
                    << seam().SoundBuffer3->IsPlaying() << seam().SoundBuffer4->IsPlaying();
            }
        }
    }
    form->StopClick();
    const long endKiB = memoryKiB();
    std::printf("%d actions; %s %ld KiB after the first tenth, %ld KiB at the end\n", actions,
                MemoryName, startKiB, endKiB);
    // Allocators keep some slack; a leak per action would show as steady
    // growth.
    EXPECT_LT(endKiB - startKiB, 16 * 1024);
}

}  // namespace
