#include "Catalogue.h"

#include "DataFile.h"
#include "Mastering.h"
#include "Sounds.h"

namespace datagen {

namespace {

// Each file draws from its own random stream, seeded by its name, so that any one file can be
// made again alone and comes out the same.
Rng rngFor(std::string_view name) {
    std::uint64_t seed = 0xcbf29ce484222325ull;
    for (const char c : name) {
        seed = (seed ^ static_cast<std::uint8_t>(c)) * 0x100000001b3ull;
    }
    return Rng(seed);
}

template <Stereo (*Make)(Rng&)>
std::vector<std::uint8_t> loop(std::string_view name) {
    Rng rng = rngFor(name);
    Stereo sound = Make(rng);
    masterLoop(sound);
    return encodeDataFile(sound);
}

template <Mono (*Make)(Rng&)>
std::vector<std::uint8_t> event(std::string_view name, double peakDb) {
    Rng rng = rngFor(name);
    Mono sound = Make(rng);
    masterEvent(sound, peakDb);
    return encodeDataFile(sound, 1);
}

}  // namespace

const std::vector<DataFileRecipe>& catalogue() {
    // Event peaks: the program plays some events quieter (the stream's bird 25 dB, the gust
    // 10 dB, the splash 4 dB), so those are made near full scale; the others are set to stand
    // out from their bed without startling.
    static const std::vector<DataFileRecipe> recipes = {
        {"A000.001", [] { return loop<tranquilStream>("A000.001"); }},
        {"A000.002", [] { return event<smallBirdPhrase>("A000.002", -1.5); }},
        {"B000.001", [] { return loop<beachWaves>("B000.001"); }},
        {"B000.002", [] { return event<gullCry>("B000.002", -9.0); }},
        {"C000.001", [] { return loop<heartbeat>("C000.001"); }},
        {"G000.001", [] { return loop<stormRain>("G000.001"); }},
        {"G000.002", [] { return event<thunderNear>("G000.002", -3.0); }},
        {"G000.003", [] { return event<thunderFar>("G000.003", -12.0); }},
        {"G000.004", [] { return event<thunderRolling>("G000.004", -5.0); }},
        {"H000.001", [] { return loop<waterfall>("H000.001"); }},
        {"H000.002", [] { return event<heavySplash>("H000.002", -3.0); }},
        {"F000.001", [] { return loop<winterRain>("F000.001"); }},
        {"F000.002", [] { return event<windGust>("F000.002", -2.0); }},
        {"D000.001", [] { return loop<jungleBed>("D000.001"); }},
        {"D000.002", [] { return event<birdTrill>("D000.002", -7.0); }},
        {"D000.003", [] { return event<hooting>("D000.003", -7.0); }},
        {"D000.004", [] { return event<parrotSquawk>("D000.004", -8.0); }},
        {"E000.001", [] { return loop<summerNight>("E000.001"); }},
        {"E000.002", [] { return event<owl>("E000.002", -10.0); }},
        {"E000.003", [] { return event<frogCroak>("E000.003", -8.0); }},
        {"E000.004", [] { return event<cicadaSwell>("E000.004", -11.0); }},
    };
    return recipes;
}

}  // namespace datagen
