// Clicks on request and marks, in a recording that grows as it is made, the
// moment each click has reached the display server. Started once and kept
// connected, so that no tool's start-up or connection lies between a click
// and its mark.
//
//   click_mark RECORDING BYTES_PER_SECOND
//
// Reads commands from standard input, one a line, and answers each with one
// line on standard output:
//   click X Y   moves the pointer to X Y on the screen, presses and releases
//               button 1 (XTest), waits for the server to have handled it (a
//               round trip: the server turns the fake input into events for
//               the window before it answers), then answers "MARK US"
//   mark        answers "MARK US" at once
// MARK is the recording's length in seconds at that moment (its size over
// BYTES_PER_SECOND), US the microseconds from reading the command to taking
// the mark.
#include <sys/stat.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

double secondsRecorded(const char* path, double bytesPerSecond) {
    struct stat s {};
    return stat(path, &s) == 0 ? static_cast<double>(s.st_size) / bytesPerSecond : 0.0;
}

// Moves, presses, releases, and returns once the server has handled all three.
bool click(xcb_connection_t* c, xcb_window_t root, int x, int y) {
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root,
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return xcb_connection_has_error(c) == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: click_mark RECORDING BYTES_PER_SECOND\n");
        return 2;
    }
    const char* recording = argv[1];
    const double bytesPerSecond = std::atof(argv[2]);
    const std::unique_ptr<xcb_connection_t, Disconnect> x(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(x.get())) {
        std::fprintf(stderr, "click_mark: no display\n");
        return 2;
    }
    xcb_connection_t* c = x.get();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto version = std::unique_ptr<xcb_test_get_version_reply_t, decltype(&std::free)>(
        xcb_test_get_version_reply(c, xcb_test_get_version(c, 2, 2), nullptr), &std::free);
    if (!version) {
        std::fprintf(stderr, "click_mark: the display has no XTest extension\n");
        return 2;
    }

    std::string line;
    while (std::getline(std::cin, line)) {
        const auto received = Clock::now();
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "click") {
            int px = 0;
            int py = 0;
            if (!(words >> px >> py)) {
                std::fprintf(stderr, "click_mark: click needs X and Y\n");
                return 2;
            }
            if (!click(c, root, px, py)) {
                std::fprintf(stderr, "click_mark: lost the display\n");
                return 1;
            }
        } else if (command != "mark") {
            std::fprintf(stderr, "click_mark: unknown command: %s\n", line.c_str());
            return 2;
        }
        const double mark = secondsRecorded(recording, bytesPerSecond);
        const auto spent =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - received);
        std::printf("%.4f %lld\n", mark, static_cast<long long>(spent.count()));
        std::fflush(stdout);
    }
    return 0;
}
