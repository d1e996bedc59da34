#include "Catalogue.h"

#include <string>
#include <type_traits>

#include "DataFile.h"
#include "Mastering.h"
#include "Sequence.h"
#include "Sounds.h"
#include "player/SceneCatalogue.h"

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

// The volume in dB the program sets on the layer that plays the file (0 where it sets none).
double layerDb(std::string_view name) {
    const std::string path = "DATA/" + std::string(name);
    for (const auto& scene : SceneCatalogue) {
        for (std::size_t layer = 0; layer < scene.files.size(); ++layer) {
            if (scene.files[layer] && path == scene.files[layer] &&
                scene.volumeLayer == static_cast<int>(layer) + 1) {
                return scene.volume / 100.0;
            }
        }
    }
    return 0.0;
}

template <Stereo (*Make)(Rng&)>
std::vector<std::uint8_t> loop(std::string_view name) {
    Rng rng = rngFor(name);
    Stereo sound = Make(rng);
    masterLoop(sound, layerDb(name));
    return encodeDataFile(sound);
}

// An event file: `count` takes of the sound, each its own (see `takes`).
template <auto Make>
std::vector<std::uint8_t> event(std::string_view name, double overBed, int count,
                                double spread = 1.5) {
    Rng rng = rngFor(name);
    auto made = takes(rng, Make, count, spread);
    masterEvent(made.sound, made.starts, layerDb(name), overBed);
    if constexpr (std::is_same_v<decltype(made.sound), Mono>) {
        return encodeDataFile(made.sound, 1, made.starts);
    } else {
        return encodeDataFile(made.sound, made.starts);
    }
}

}  // namespace

const std::vector<DataFileRecipe>& catalogue() {
    // How far each event's loudest moment stands above its bed, in LU: enough to be heard
    // without startling a listener who is falling asleep. The quiet layers (the stream's bird
    // at -25 dB) reach what their peak allows.
    static const std::vector<DataFileRecipe> recipes = {
        {"A000.001", [] { return loop<tranquilStream>("A000.001"); }},
        {"A000.002", [] { return event<smallBirdPhrase>("A000.002", 0.0, 6); }},
        {"B000.001", [] { return loop<beachWaves>("B000.001"); }},
        {"B000.002", [] { return event<gullCry>("B000.002", -1.5, 5); }},
        {"C000.001", [] { return loop<heartbeat>("C000.001"); }},
        {"G000.001", [] { return loop<stormRain>("G000.001"); }},
        {"G000.002", [] { return event<thunderNear>("G000.002", 4.0, 4); }},
        {"G000.003", [] { return event<thunderFar>("G000.003", -3.0, 4); }},
        {"G000.004", [] { return event<thunderRolling>("G000.004", 2.0, 4); }},
        {"H000.001", [] { return loop<waterfall>("H000.001"); }},
        {"H000.002", [] { return event<heavySplash>("H000.002", 1.0, 5); }},
        {"F000.001", [] { return loop<winterRain>("F000.001"); }},
        {"F000.002", [] { return event<windGust>("F000.002", 1.0, 5); }},
        {"D000.001", [] { return loop<jungleBed>("D000.001"); }},
        {"D000.002", [] { return event<birdTrill>("D000.002", 0.0, 5); }},
        {"D000.003", [] { return event<hooting>("D000.003", 0.0, 5); }},
        {"D000.004", [] { return event<parrotSquawk>("D000.004", 1.0, 5); }},
        {"E000.001", [] { return loop<summerNight>("E000.001"); }},
        {"E000.002", [] { return event<owl>("E000.002", -1.0, 5); }},
        {"E000.003", [] { return event<frogCroak>("E000.003", -1.0, 5); }},
        {"E000.004", [] { return event<cicadaSwell>("E000.004", -2.0, 4, 2.5); }},
    };
    return recipes;
}

}  // namespace datagen
