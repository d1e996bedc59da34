#pragma once

#include "media/MusicDecoder.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Renders a standard MIDI file with FluidSynth and a General MIDI SoundFont.
std::unique_ptr<MusicDecoder> openMidiDecoder(const QString& path, const QByteArray& content,
                                              const QString& soundFont);
