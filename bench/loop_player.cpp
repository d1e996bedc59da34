// Plays a WAV file looped through the program's engine for a number of
// seconds, for comparing the engine's whole-process cost with other players.

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <thread>

#include "audio/WaveMixer.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE.wav SECONDS\n", argv[0]);
        return 2;
    }
    LoadDirectSoundLibrary();
    int status = 0;
    {
        TWaveMixer mixer;
        mixer.Loaded();
        TSoundBuffer layer;
        layer.setWaveMixer(&mixer);
        try {
            layer.LoadFromFile(QString::fromLocal8Bit(argv[1]));
            layer.setVolume(0);
            layer.PlayLooped();
            std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(argv[2])));
            layer.Stop();
        } catch (const Exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            status = 1;
        }
    }
    UnloadDirectSoundLibrary();
    return status;
}
