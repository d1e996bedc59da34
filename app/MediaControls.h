#pragma once

#include <memory>

class Mpris;
class PlayerCore;
class TForm1;

// Puts the player on the desktop's media controls (MPRIS2 on the session
// bus): they drive the core, follow its signals, and bring `window` forward.
// Without a session bus, or with the name taken, the controls stay
// unregistered and the program runs on without them.
std::unique_ptr<Mpris> connectMediaControls(PlayerCore& core, TForm1& window);
