// In-process timings of the player on a copy of the real program folder:
// building the form with start-up (median of 10), SelectSound for each scene
// (median of 10), and how long Stop takes and how much sound follows it at the
// mixer. Run inside a sound server (bench/player_bench.sh).

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/MessageBox.h"
#include "app/TForm1.h"
#include "audio/AudioOutput.h"
#include "audio/DSound.h"
#include "player/PlayerCore.h"
#include "player/SceneCatalogue.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool copyProgramFolder(const QString& from, const QString& to) {
    QDir().mkpath(to + QStringLiteral("DATA"));
    for (const char* name : DataFileNames) {
        const QString file = QString::fromUtf8(name);
        if (!QFile::copy(from + file, to + file)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(from + file));
            return false;
        }
    }
    QDir().mkpath(to + QStringLiteral("Music"));
    const QDir music(from + QStringLiteral("Music"));
    for (const QString& file : music.entryList(QDir::Files))
        QFile::copy(music.filePath(file), to + QStringLiteral("Music/") + file);
    // Music stays off: the figures are the scenes'.
    QFile ini(to + QStringLiteral("Sonvire.INI"));
    return ini.open(QIODevice::WriteOnly) && ini.write("[sys]\r\nMusic=Off\r\n") > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verdanel"));
    LoadDirectSoundLibrary();
    setMessageHandler([](const QString& text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text.trimmed()));
    });

    QTemporaryDir folder;
    const QString program = folder.path() + QLatin1Char('/');
    if (!copyProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../"),
                           program))
        return 1;

    constexpr int rounds = 10;
    std::vector<double> startUp;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        PlayerCore player(program);
        TForm1 form(player);
        form.finishWindow();
        startUp.push_back(msSince(start));
        form.CloseProg();
    }
    std::printf("%-28s %8.2f ms\n", "form and start-up (median)", median(startUp));

    PlayerCore player(program);
    TForm1 form(player);
    for (unsigned scene = 1; scene <= 8; ++scene) {
        std::vector<double> times;
        for (int i = 0; i < rounds; ++i) {
            form.SelectSound(scene == 1 ? 2 : 1);
            const auto start = Clock::now();
            form.SelectSound(scene);
            times.push_back(msSince(start));
        }
        std::printf("SelectSound(%u) %-14s %8.2f ms\n", scene,
                    qPrintable(QStringLiteral("(median)")), median(times));
    }

    AudioOutput& output = AudioOutput::instance();
    output.useCaptureSink(true);
    form.SelectSound(1);
    form.Button1Click();
    output.renderCapture(44100);
    const auto stopStart = Clock::now();
    form.Button1Click();
    const double stopMs = msSince(stopStart);
    const std::vector<float> after = output.renderCapture(4410);
    size_t lastSound = 0;
    for (size_t i = 0; i < after.size(); ++i)
        if (std::fabs(after[i]) > 1e-6f)
            lastSound = i / 2 + 1;
    std::printf("%-28s %8.2f ms\n", "Stop (handler)", stopMs);
    std::printf("%-28s %8.2f ms\n", "sound mixed after Stop", lastSound * 1000.0 / 44100);
    output.useCaptureSink(false);
    form.CloseProg();
    return 0;
}
