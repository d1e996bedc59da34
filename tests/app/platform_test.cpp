// Before Qt starts: the choice of X11 on Wayland sessions, and the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Platform.h"

namespace {

struct SessionCase {
    const char* what;
    DisplaySession session;
    bool x11;
};

class PreferX11 : public testing::TestWithParam<SessionCase> {};

TEST_P(PreferX11, OnlyOnWaylandWithAnX11DisplayAndNoChoiceOfTheUser) {
    const SessionCase& c = GetParam();
    EXPECT_EQ(preferX11(c.session), c.x11) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Platform, PreferX11,
    testing::Values(
        SessionCase{"Wayland with XWayland", {"wayland", "wayland-0", ":0", "", false}, true},
        SessionCase{"Wayland display only named", {"", "wayland-0", ":0", "", false}, true},
        SessionCase{"Wayland without X11", {"wayland", "wayland-0", "", "", false}, false},
        SessionCase{"platform chosen in the environment",
                    {"wayland", "wayland-0", ":0", "wayland", false},
                    false},
        SessionCase{
            "platform chosen on the command line", {"wayland", "wayland-0", ":0", "", true}, false},
        SessionCase{"X11 session", {"x11", "", ":0", "", false}, false},
        SessionCase{"no display at all", {"tty", "", "", "", false}, false}));

}  // namespace

namespace {

struct LineCase {
    const char* what;
    std::vector<std::string> arguments;
    CommandLine::Action action;
    const char* says;  // part of the text printed
};

class CommandLines : public testing::TestWithParam<LineCase> {};

TEST_P(CommandLines, OwnOptionsAndQtsAreKnownTheRestRefused) {
    const LineCase& c = GetParam();
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action) << c.what;
    EXPECT_NE(line.text.find(c.says), std::string::npos) << c.what << ": " << line.text;
}

INSTANTIATE_TEST_SUITE_P(
    Platform, CommandLines,
    testing::Values(
        LineCase{"nothing", {}, CommandLine::Action::Run, ""},
        LineCase{"help", {"--help"}, CommandLine::Action::Help, "Usage: verdanel"},
        LineCase{"short help", {"-h"}, CommandLine::Action::Help, "--version"},
        LineCase{"version", {"--version"}, CommandLine::Action::Version, "verdanel 1.0\n"},
        LineCase{"help after Qt's option",
                 {"-platform", "xcb", "--help"},
                 CommandLine::Action::Help,
                 "Usage"},
        LineCase{"Qt's options",
                 {"-platform", "xcb", "--style", "Fusion", "-reverse"},
                 CommandLine::Action::Run,
                 ""},
        LineCase{"unknown option",
                 {"--bogus"},
                 CommandLine::Action::Error,
                 "verdanel: unknown option '--bogus'\n"},
        LineCase{"an option of Qt's without its value",
                 {"-platform"},
                 CommandLine::Action::Error,
                 "'-platform' needs a value"},
        LineCase{"a plain argument",
                 {"song.mid"},
                 CommandLine::Action::Error,
                 "unexpected argument 'song.mid'"},
        LineCase{"a lone dash", {"-"}, CommandLine::Action::Error, "unexpected argument '-'"}));

}  // namespace
