#pragma once

#include <string>
#include <vector>

// What the command line asks for. The program's own options are --help and
// --version; Qt's options (-platform xcb, -style NAME, ...) are left to Qt.
struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::string text;  // what to print: the help, the version or the error
};

CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// Reads argv; for anything but Run, prints the text (errors on standard error)
// and ends the process: status 0 for --help and --version, 2 for an error.
void handleCommandLine(int argc, char** argv);
