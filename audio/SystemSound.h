#pragma once

#include <QByteArray>

#include <memory>

// The system's simple sound player: plays a whole WAV file image through the
// program's output. A new call replaces the sound that is playing; an image
// that can't be played plays nothing (never a substitute sound).
namespace systemsound {

void play(std::shared_ptr<const QByteArray> image, bool loop);
// Plays once and returns when the sound has ended (at once if it can't play).
void playSync(std::shared_ptr<const QByteArray> image);
void stop();

}  // namespace systemsound
