#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// The playing time of a standard MIDI file, following its tempo changes;
// nothing when the data is not a well-formed standard MIDI file.
std::optional<int64_t> midiDurationMs(const QByteArray& data);
