// Writes the program's default background music into the given folder.
#include "Compose.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <music folder> <work folder>\n", argv[0]);
        return 2;
    }
    const std::string music = std::string(argv[1]) + "/";
    const std::string work = std::string(argv[2]) + "/";
    const bool ok = writeMorningLight(music + "Morning Light.mid") &&
                    writeStillWater(music + "Still Water.mid") &&
                    writeSoftDrift(music + "Soft Drift.wav") &&
                    writeSlowTide(work + "Slow Tide.wav");  // encoded to MP3 by the build
    if (!ok) {
        std::fprintf(stderr, "cannot write the music files\n");
        return 1;
    }
    return 0;
}
