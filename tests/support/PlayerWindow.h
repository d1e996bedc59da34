#pragma once

#include <QString>

#include <memory>

#include "app/TForm1.h"
#include "player/PlayerCore.h"

namespace playerwindow {

// Constructed before the window, destroyed after it.
struct Core {
    explicit Core(const QString& programDir) : player(programDir) {}
    PlayerCore player;
};

}  // namespace playerwindow

// The window with a core of its own on `programDir`, made in the program's
// order: the core, then the window, which starts it; gone in reverse.
class PlayerWindow : private playerwindow::Core, public TForm1 {
public:
    explicit PlayerWindow(const QString& programDir)
        : playerwindow::Core(programDir), TForm1(playerwindow::Core::player) {
        finishWindow();
    }
};

inline std::unique_ptr<TForm1> makeForm(const QString& programDir) {
    return std::make_unique<PlayerWindow>(programDir);
}
