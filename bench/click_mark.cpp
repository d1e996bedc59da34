// Clicks on request and marks, in a recording that grows as it is made, the
// moment each click is handed to the display server. Started once and kept
// connected, so that no tool's start-up or connection lies between a click
// and its mark.
//
//   click_mark RECORDING BYTES_PER_SECOND
//
// Reads commands from standard input, one a line, and answers each with one
// line on standard output, "MARK AGE_MS TRIP_US":
//   click X Y   moves the pointer to X Y on the screen, presses and releases
//               button 1 (XTest), takes the mark as soon as the requests are
//               written to the server, then waits until the server has
//               handled them (a round trip: TRIP_US)
//   mark        takes the mark at once (TRIP_US 0)
// MARK is the recording's length in seconds at that moment (its size over
// BYTES_PER_SECOND), AGE_MS the time since the recording last grew: a
// recorder that has fallen behind leaves the mark early by about that much.
// The mark comes before the round trip: the window may already handle the
// click while the server answers, so a mark taken after it would hide part
// of the window's time.
#include <sys/stat.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

struct Mark {
    double seconds = 0;  // the recording's length
    double ageMs = 0;    // since it last grew
};

Mark markOf(const char* path, double bytesPerSecond) {
    struct stat s {};
    if (stat(path, &s) != 0) {
        return {};
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const double age = static_cast<double>(now.tv_sec - s.st_mtim.tv_sec) * 1e3 +
                       static_cast<double>(now.tv_nsec - s.st_mtim.tv_nsec) / 1e6;
    return {static_cast<double>(s.st_size) / bytesPerSecond, age};
}

void print(const Mark& mark, long long tripUs) {
    std::printf("%.4f %.1f %lld\n", mark.seconds, mark.ageMs, tripUs);
}

void sendClick(xcb_connection_t* c, xcb_window_t root, int x, int y) {
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root,
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
}

// Returns once the server has handled every request sent before.
bool roundTrip(xcb_connection_t* c) {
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
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "mark") {
            print(markOf(recording, bytesPerSecond), 0);
        } else if (command == "click") {
            int px = 0;
            int py = 0;
            if (!(words >> px >> py)) {
                std::fprintf(stderr, "click_mark: click needs X and Y\n");
                return 2;
            }
            sendClick(c, root, px, py);
            const Mark mark = markOf(recording, bytesPerSecond);
            const auto sent = Clock::now();
            if (!roundTrip(c)) {
                std::fprintf(stderr, "click_mark: lost the display\n");
                return 1;
            }
            const auto trip =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent);
            print(mark, static_cast<long long>(trip.count()));
        } else {
            std::fprintf(stderr, "click_mark: unknown command: %s\n", line.c_str());
            return 2;
        }
        std::fflush(stdout);
    }
    return 0;
}
