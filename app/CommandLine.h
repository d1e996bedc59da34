#pragma once

#include <string>
#include <vector>

#include "app/PlayerCommands.h"

// What the command line asks for. The program's own options are --help,
// --version and the player's commands (--scene N, --play ...); Qt's options
// (-platform xcb, -style NAME, ...) are left to Qt.
struct CommandLine {
    // Error: the command line cannot be read (status 2); Refused: an option's
    // value is not one the player takes (status 1, one line).
    enum class Action { Run, Help, Version, Error, Refused };
    Action action = Action::Run;
    std::string text;  // what to print: the help, the version or the error
    PlayerCommands commands;
};

CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// Reads argv and gives the player's commands; for anything but Run, prints
// the text (errors on standard error) and ends the process: status 0 for
// --help and --version, 2 for an error, 1 for a refused value.
PlayerCommands handleCommandLine(int argc, char** argv);
