#pragma once

#include <array>
#include <cstdint>

// The 15 bytes that stand in place of the "RIFF", "WAVEfmt" and "data" tags of
// every sound data file on disk. The program and the data generator must carry
// the same value; changing it invalidates every generated file.
inline constexpr std::array<std::uint8_t, 15> HeaderFiller = {
    'V', 'r', 'd', 'n',                 // over "RIFF" at offset 0
    'S', 'o', 'u', 'n', 'd', 'S', 'c',  // over "WAVEfmt" at offset 8
    'p', 'e', '0', '1',                 // over "data" at offset 36
};
