#pragma once

#include <array>
#include <cstdint>

// One scene of the player: its title, the data file of each layer (base first,
// then up to three event layers), how its events are timed and panned, and the
// layer volume set after loading.
struct SceneDefinition {
    const char* title;
    std::array<const char*, 4> files;  // nullptr: the layer has no file in this scene
    bool hasEvents;                    // false: the base loop alone, timing left as it was
    int eventMinSecs;
    int eventMaxSecs;
    int eventBurstMax;
    bool panEvents;
    int volumeLayer;  // 1..4, or 0 for none
    std::int16_t volume;
};

// Indexed by scene number - 1; scene n is selected by Button(n + 1).
inline constexpr std::array<SceneDefinition, 8> SceneCatalogue = {{
    {"Tranquil Stream",
     {"DATA/A000.001", "DATA/A000.002", nullptr, nullptr},
     true,
     10,
     30,
     4,
     true,
     2,
     -2500},
    {"Magestic Waterfall",
     {"DATA/H000.001", "DATA/H000.002", nullptr, nullptr},
     true,
     5,
     15,
     1,
     true,
     2,
     -400},
    {"Deserted Beach",
     {"DATA/B000.001", "DATA/B000.002", nullptr, nullptr},
     true,
     1,
     20,
     1,
     false,
     0,
     0},
    {"Winter Rain",
     {"DATA/F000.001", "DATA/F000.002", nullptr, nullptr},
     true,
     5,
     20,
     1,
     true,
     2,
     -1000},
    {"Tropical Jungle",
     {"DATA/D000.001", "DATA/D000.002", "DATA/D000.003", "DATA/D000.004"},
     true,
     6,
     14,
     1,
     true,
     0,
     0},
    {"Thunder Storm",
     {"DATA/G000.001", "DATA/G000.002", "DATA/G000.003", "DATA/G000.004"},
     true,
     8,
     18,
     1,
     true,
     0,
     0},
    {"Summer Night",
     {"DATA/E000.001", "DATA/E000.002", "DATA/E000.003", "DATA/E000.004"},
     true,
     12,
     27,
     1,
     true,
     0,
     0},
    {"Relaxed Heartbeat",
     {"DATA/C000.001", nullptr, nullptr, nullptr},
     false,
     0,
     0,
     0,
     false,
     1,
     -400},
}};

// The 21 data files in the order start-up checks that they are present.
inline constexpr std::array<const char*, 21> DataFileNames = {
    "DATA/A000.001", "DATA/A000.002", "DATA/B000.001", "DATA/B000.002", "DATA/C000.001",
    "DATA/G000.001", "DATA/G000.002", "DATA/G000.003", "DATA/G000.004", "DATA/H000.001",
    "DATA/H000.002", "DATA/F000.001", "DATA/F000.002", "DATA/D000.001", "DATA/D000.002",
    "DATA/D000.003", "DATA/D000.004", "DATA/E000.001", "DATA/E000.002", "DATA/E000.003",
    "DATA/E000.004",
};
