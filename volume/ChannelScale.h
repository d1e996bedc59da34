#pragma once

#include <algorithm>
#include <cstdint>

#include "volume/MixerDevice.h"

namespace volume {

// A mixer element has its own range (the sound server's is 0..65536). Both ways
// round to nearest, so a channel value survives the trip whenever the element's
// range is at least as fine as 0..65535.
constexpr long elementFromChannel(uint32_t channel, long min, long max) {
    if (max <= min)
        return min;
    const int64_t span = int64_t{max} - min;
    const int64_t c = std::min<int64_t>(channel, ChannelFull);
    return static_cast<long>(min + (c * span + ChannelFull / 2) / ChannelFull);
}

constexpr uint32_t channelFromElement(long value, long min, long max) {
    if (max <= min)
        return 0;
    const int64_t span = int64_t{max} - min;
    const int64_t v = std::clamp<int64_t>(value, min, max) - min;
    return static_cast<uint32_t>((v * ChannelFull + span / 2) / span);
}

}  // namespace volume
