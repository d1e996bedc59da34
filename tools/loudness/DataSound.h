#pragma once

#include <QString>

#include <cstddef>
#include <vector>

#include "Listening.h"

// A sound data file as the program plays it: its samples as the program's wave reader gives
// them, and the takes marked in its cue chunk.
struct DataSound {
    struct Take {
        std::size_t from, to;  // frames of the played samples
    };
    std::vector<listening::Signal> channel;  // one or two
    std::vector<Take> takes;                 // at least one: the whole sound

    std::size_t frames() const { return channel.front().size(); }
    // The take's samples of a channel (a one-channel sound gives its one channel for both).
    listening::Signal take(std::size_t k, std::size_t c) const;
    // Both channels averaged.
    listening::Signal mid() const;
};

// Reads "DATA/NAME" under the program folder; throws std::runtime_error when it cannot.
DataSound loadDataSound(const QString& programDir, const char* relativePath);
