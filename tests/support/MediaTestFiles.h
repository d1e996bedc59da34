#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Short music files made by the tests themselves.
namespace mediatest {

// A sine of `hz` written through libsndfile (`format` is an SF_FORMAT_*
// combination); with two channels the right one is the left one inverted.
void writeSine(const QString& path, int format, int rate, int channels, double seconds, double hz);

// Encodes a WAV file to MP3 with the `lame` command.
void encodeMp3(const QString& wav, const QString& mp3);

// A one-track standard MIDI file: `notes` quarter notes of piano at the given
// tempo (microseconds per quarter note), 480 ticks per quarter.
QByteArray midiFile(int notes, uint32_t microsPerQuarter = 500000);

void writeFile(const QString& path, const QByteArray& content);

// Zero crossings of one channel of interleaved stereo frames.
int zeroCrossings(const std::vector<float>& frames, int channel);

}  // namespace mediatest
