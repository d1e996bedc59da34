// The choice of X11 on Wayland sessions.
#include <gtest/gtest.h>

#include "Platform.h"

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
