#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::string_view Usage =
    "Usage: verdanel [--help] [--version] [Qt options]\n"
    "Plays relaxing nature soundscapes. It lives in the tray and plays on while\n"
    "its window is hidden; only one copy runs.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit\n"
    "\n"
    "Qt's options, such as -platform xcb or -style NAME, are passed on to Qt.\n"
    "In the window: F1 opens the help, Ctrl+Q closes, 1 to 8 choose the scenes.\n";

// Qt's own options that the application object takes from the command line,
// with one or two dashes: those followed by a value, then those without.
constexpr std::array<std::string_view, 14> QtOptionsWithValue = {"platform",
                                                                 "platformpluginpath",
                                                                 "platformtheme",
                                                                 "plugin",
                                                                 "qwindowgeometry",
                                                                 "qwindowicon",
                                                                 "qwindowtitle",
                                                                 "display",
                                                                 "geometry",
                                                                 "style",
                                                                 "stylesheet",
                                                                 "session",
                                                                 "name",
                                                                 "title"};
constexpr std::array<std::string_view, 5> QtFlags = {"reverse", "widgetcount", "nograb", "dograb",
                                                     "sync"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

CommandLine error(const std::string& what) {
    return {CommandLine::Action::Error,
            "verdanel: " + what + "\nTry 'verdanel --help' for more information.\n"};
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if (arg == "--help" || arg == "-h") {
            return {CommandLine::Action::Help, std::string(Usage)};
        }
        if (arg == "--version") {
            return {CommandLine::Action::Version, "verdanel " VERDANEL_VERSION "\n"};
        }
        if (arg.size() < 2 || arg[0] != '-') {
            return error("unexpected argument '" + arg + "'");
        }
        std::string_view name(arg);
        name.remove_prefix(name.starts_with("--") ? 2 : 1);
        if (listed(QtOptionsWithValue, name)) {
            if (++i >= arguments.size()) {
                return error("option '" + arg + "' needs a value");
            }
        } else if (!listed(QtFlags, name)) {
            return error("unknown option '" + arg + "'");
        }
    }
    return {};
}

void handleCommandLine(int argc, char** argv) {
    const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
        case CommandLine::Action::Run:
            return;
        case CommandLine::Action::Help:
        case CommandLine::Action::Version:
            std::fputs(line.text.c_str(), stdout);
            std::exit(std::fflush(stdout) == 0 ? 0 : 1);
        case CommandLine::Action::Error:
            std::fputs(line.text.c_str(), stderr);
            std::exit(2);
    }
}
