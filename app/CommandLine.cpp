#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view Usage =
    "Usage: verdanel [OPTION]... [Qt options]\n"
    "Plays relaxing nature soundscapes. It lives in the tray and plays on while\n"
    "its window is hidden; only one copy runs. The options of the player go to\n"
    "the copy that runs, or apply once the program has started.\n"
    "\n"
    "  --scene N           choose scene N: 1 to 8, or its name (\"Summer Night\")\n"
    "  --play              start playing\n"
    "  --stop              stop playing\n"
    "  --toggle            start playing, or stop\n"
    "  --timer MINUTES     stop after MINUTES of playing (1 to 720)\n"
    "  --music on|off      switch the background music on or off\n"
    "  --autostart on|off  start the program when you log in, or no longer\n"
    "  --quit              close the program, as Close does\n"
    "  -h, --help          print this help and exit\n"
    "  --version           print the version and exit\n"
    "\n"
    "Exit status: 0 when done; 1 when the player refused (said in one line on\n"
    "standard error); 2 for options that cannot be read.\n"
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
// The player's own, with two dashes only.
constexpr std::array<std::string_view, 4> PlayerOptionsWithValue = {"scene", "timer", "music",
                                                                    "autostart"};
constexpr std::array<std::string_view, 4> PlayerFlags = {"play", "stop", "toggle", "quit"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

CommandLine error(const std::string& what) {
    return {CommandLine::Action::Error,
            "verdanel: " + what + "\nTry 'verdanel --help' for more information.\n",
            {}};
}

CommandLine refused(const std::string& what) {
    return {CommandLine::Action::Refused, "verdanel: " + what + "\n", {}};
}

// The player's option `name` with its value (empty for those without one)
// into `c`; an error or a refusal, or nothing when taken.
std::optional<CommandLine> takeOption(std::string_view name, const std::string& value,
                                      PlayerCommands& c) {
    const std::string option = "--" + std::string(name);
    const auto once = [&](bool given) {
        return given ? std::optional(error("option '" + option + "' given twice")) : std::nullopt;
    };
    const auto onOff = [&](std::optional<bool>& target) -> std::optional<CommandLine> {
        if (auto twice = once(target.has_value())) {
            return twice;
        }
        if (value != "on" && value != "off") {
            return refused(option + " takes on or off, not '" + value + "'");
        }
        target = value == "on";
        return std::nullopt;
    };
    if (name == "scene") {
        if (auto twice = once(c.scene != 0)) {
            return twice;
        }
        c.scene = sceneNamed(value);
        if (c.scene == 0) {
            return refused("no scene '" + value + "': give 1 to 8 or a scene's name");
        }
    } else if (name == "timer") {
        if (auto twice = once(c.timerMinutes != 0)) {
            return twice;
        }
        int minutes = 0;
        const auto [end, failure] =
            std::from_chars(value.data(), value.data() + value.size(), minutes);
        if (value.empty() || failure != std::errc() || end != value.data() + value.size() ||
            minutes < 1 || minutes > PlayerCommands::MaxTimerMinutes) {
            return refused("--timer takes whole minutes from 1 to 720, not '" + value + "'");
        }
        c.timerMinutes = minutes;
    } else if (name == "music") {
        return onOff(c.music);
    } else if (name == "autostart") {
        return onOff(c.autostart);
    } else if (name == "quit") {
        if (auto twice = once(c.quit)) {
            return twice;
        }
        c.quit = true;
    } else {
        if (c.playback != PlayerCommands::Playback::Keep) {
            return error("only one of --play, --stop and --toggle");
        }
        c.playback = name == "play"   ? PlayerCommands::Playback::Play
                     : name == "stop" ? PlayerCommands::Playback::Stop
                                      : PlayerCommands::Playback::Toggle;
    }
    return std::nullopt;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if (arg == "--help" || arg == "-h") {
            return {CommandLine::Action::Help, std::string(Usage), {}};
        }
        if (arg == "--version") {
            return {CommandLine::Action::Version, "verdanel " VERDANEL_VERSION "\n", {}};
        }
        if (arg.starts_with("--")) {
            const std::string_view option = std::string_view(arg).substr(2);
            const std::string_view name = option.substr(0, option.find('='));
            if (listed(PlayerOptionsWithValue, name)) {
                std::string value;
                if (name.size() < option.size()) {
                    value = option.substr(name.size() + 1);
                } else if (++i < arguments.size()) {
                    value = arguments[i];
                } else {
                    return error("option '" + arg + "' needs a value");
                }
                if (auto failed = takeOption(name, value, line.commands)) {
                    return *failed;
                }
                continue;
            }
            if (listed(PlayerFlags, option)) {
                if (auto failed = takeOption(option, {}, line.commands)) {
                    return *failed;
                }
                continue;
            }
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
    return line;
}

PlayerCommands handleCommandLine(int argc, char** argv) {
    const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
        case CommandLine::Action::Run:
            return line.commands;
        case CommandLine::Action::Help:
        case CommandLine::Action::Version:
            std::fputs(line.text.c_str(), stdout);
            std::exit(std::fflush(stdout) == 0 ? 0 : 1);
        case CommandLine::Action::Error:
        case CommandLine::Action::Refused:
            std::fputs(line.text.c_str(), stderr);
            std::exit(line.action == CommandLine::Action::Error ? 2 : 1);
    }
    return {};
}
