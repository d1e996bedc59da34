#pragma once

#include <cstdint>
#include <optional>

namespace volume {

// Channel values as the controller sees them: 0 (silent) .. 65535 (full).
inline constexpr uint32_t ChannelFull = 65535;

struct ChannelLevels {
    uint32_t left = 0;
    uint32_t right = 0;
    bool operator==(const ChannelLevels&) const = default;
};

// The master output the controller drives: the system mixer in the program, a
// memory model in tests. A mono output keeps one level: it takes the louder of
// the two channels written and reads back that level on both.
class MixerDevice {
public:
    virtual ~MixerDevice() = default;
    // Nothing when the output cannot be read.
    virtual std::optional<ChannelLevels> readLevels() = 0;
    virtual void writeLevels(ChannelLevels levels) = 0;
    // Nothing when the output has no mute switch or it cannot be read.
    virtual std::optional<bool> readMute() = 0;
    virtual void writeMute(bool muted) = 0;
    // The output has gone (its sound server ended): it is to be opened anew.
    virtual bool lost() const { return false; }
};

}  // namespace volume
