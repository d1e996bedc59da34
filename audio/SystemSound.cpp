#include "SystemSound.h"

// Silent stand-in until the output can play whole images.
namespace systemsound {

void play(std::shared_ptr<const QByteArray>, bool) {}
void playSync(std::shared_ptr<const QByteArray>) {}
void stop() {}

}  // namespace systemsound
