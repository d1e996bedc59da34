#pragma once

#include <cstdint>
#include <ostream>

// One write step from the stored state (volume 60, centred): Volume := volume,
// then Balance := balance; what reaches the channels and what reads back.
struct WriteCase {
    const char* name;
    int volume;
    int balance;
    uint32_t left;
    uint32_t right;
    int readVolume;
    int readBalance;
};

inline std::ostream& operator<<(std::ostream& os, const WriteCase& c) {
    return os << c.name;
}

inline constexpr WriteCase kWriteCases[] = {
    {"Thirty", 30, 0, 19660, 19660, 29, 0},
    {"Sixty", 60, 0, 39321, 39321, 60, 0},
    {"Full", 100, 0, 65535, 65535, 100, 0},
    {"One", 1, 0, 655, 655, 0, 0},
    {"Zero", 0, 0, 0, 0, 0, 0},
    {"FiftyReadsLower", 50, 0, 32767, 32767, 49, 0},
    {"HalfLeft", 60, -50, 39321, 19660, 60, -50},
    {"ThirtyRight", 60, 30, 27524, 39321, 60, 30},
    {"FullLeft", 60, -100, 39321, 0, 60, -100},
    {"FullRight", 60, 100, 0, 39321, 60, 100},
    {"VolumeAboveRangeIgnored", 101, 0, 39321, 39321, 60, 0},
    {"VolumeBelowRangeIgnored", -1, 0, 39321, 39321, 60, 0},
    {"BalanceAboveRangeIgnored", 60, 101, 39321, 39321, 60, 0},
    {"BalanceBelowRangeIgnored", 60, -101, 39321, 39321, 60, 0},
};

// Levels set elsewhere and what the controller reads from them.
struct ReadCase {
    const char* name;
    uint32_t left;
    uint32_t right;
    int volume;
    int balance;
};

inline std::ostream& operator<<(std::ostream& os, const ReadCase& c) {
    return os << c.name;
}

inline constexpr ReadCase kReadCases[] = {
    {"LeftOnly", 65535, 0, 100, -100},
    {"RightOnly", 0, 65535, 100, 100},
    {"BelowOnePercent", 600, 600, 0, 0},
    {"HalfLeft", 39321, 19660, 60, -50},
};
