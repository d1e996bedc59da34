#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

// The payload of a "cue " chunk: standard points at these frames of the data
// chunk; `count` declares another number of points than it holds.
inline QByteArray cuePayload(const std::vector<std::uint32_t>& frames,
                             std::optional<std::uint32_t> count = {}) {
    QByteArray p;
    const auto u32 = [&p](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            p.append(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    u32(count.value_or(static_cast<std::uint32_t>(frames.size())));
    std::uint32_t name = 1;
    for (std::uint32_t frame : frames) {
        u32(name++);
        u32(frame);
        p.append("data");
        u32(0);
        u32(0);
        u32(frame);
    }
    return p;
}

// A WAV image with a "cue " chunk of those points after its data, the RIFF
// size grown to cover it.
inline QByteArray withCues(QByteArray image, const std::vector<std::uint32_t>& frames) {
    const QByteArray payload = cuePayload(frames);
    const auto put32 = [&image](qsizetype at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            image[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    const qsizetype at = image.size();
    image.append("cue ").append(4, '\0').append(payload);
    put32(at + 4, static_cast<std::uint32_t>(payload.size()));
    put32(4, static_cast<std::uint32_t>(image.size() - 8));
    return image;
}
