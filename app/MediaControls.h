#pragma once

#include <memory>

class Mpris;
class TForm1;

// Puts the player on the desktop's media controls (MPRIS2 on the session
// bus). Without a session bus, or with the name taken, the controls stay
// unregistered and the program runs on without them.
std::unique_ptr<Mpris> connectMediaControls(TForm1& form);
