#include "audio/SystemSound.h"

// Stored data never plays; these only satisfy the linker.
namespace systemsound {
void play(std::shared_ptr<const QByteArray>, bool) {}
void playSync(std::shared_ptr<const QByteArray>) {}
void stop() {}
}  // namespace systemsound
