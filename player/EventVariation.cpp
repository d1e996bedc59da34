#include "player/EventVariation.h"

EventVariation::EventVariation() : EventVariation(std::random_device{}()) {}

EventVariation::EventVariation(unsigned seed) : generator_(seed) {
    lastTake_.fill(SIZE_MAX);
}

EventVariation::Draw EventVariation::next(size_t layer, size_t takes) {
    const std::lock_guard guard(mutex_);
    Draw draw;
    if (takes > 1) {
        // One of the others: a draw among takes - 1, stepping over the last.
        const size_t last = layer < Layers ? lastTake_[layer] : SIZE_MAX;
        const size_t choices = last < takes ? takes - 1 : takes;
        draw.take = std::uniform_int_distribution<size_t>(0, choices - 1)(generator_);
        if (last < takes && draw.take >= last)
            ++draw.take;
    }
    if (layer < Layers)
        lastTake_[layer] = draw.take;
    draw.rate =
        std::uniform_real_distribution<double>(1 - MaxRateChange, 1 + MaxRateChange)(generator_);
    draw.levelDb =
        std::uniform_real_distribution<double>(-MaxLevelChangeDb, MaxLevelChangeDb)(generator_);
    return draw;
}
