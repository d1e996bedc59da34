// Starts a program and times, from outside, how long it takes until its main
// window is mapped and until the window's first frame is drawn.
//
//   window_probe WIDTH HEIGHT PROGRAM [ARGS...]
//
// The program's output goes to this probe's standard error. As soon as both
// times are known, one line goes to standard output:
//   PID MAPPED_MS DRAWN_MS DRAWN_STEP_MS CPU_MS
// and the probe stays until the program ends, with the program's exit status.
// CPU_MS is the processor time the program had used when its window was
// mapped (its process CPU clock: every thread, also those that had already
// ended): on a shared, loaded machine it varies far less than the times.
//
// The map is seen as an event (MapNotify on the root window, which every
// top-level window sends on a display without a window manager), not by
// polling; the times count from just before the program is spawned. The first
// frame is the first moment a row across the window's middle is no longer one
// flat colour: that row is read every millisecond, so the drawn time is late by
// up to DRAWN_STEP_MS, the longest step between two reads in that run.
// A time not reached within 10 s is "-".
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto GiveUp = std::chrono::seconds(10);
constexpr auto DrawPoll = std::chrono::milliseconds(1);

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::optional<std::uint32_t> windowPid(xcb_connection_t* c, xcb_window_t w, xcb_atom_t pidAtom) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) != 4) {
        return std::nullopt;
    }
    std::uint32_t pid = 0;
    std::memcpy(&pid, xcb_get_property_value(reply.get()), sizeof pid);
    return pid;
}

bool hasSize(xcb_connection_t* c, xcb_window_t w, int width, int height) {
    const Reply<xcb_get_geometry_reply_t> g(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    return g && g->width == width && g->height == height;
}

// Whether the window's middle row holds more than one colour.
bool rowDrawn(xcb_connection_t* c, xcb_window_t w, int width, int height) {
    const Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, static_cast<std::int16_t>(height / 2),
                      static_cast<std::uint16_t>(width), 1, ~0u),
        nullptr));
    if (!image) {
        return false;
    }
    const int length = xcb_get_image_data_length(image.get());
    const int pixel = length / width;
    const std::uint8_t* data = xcb_get_image_data(image.get());
    for (int at = pixel; at + pixel <= length; at += pixel) {
        if (std::memcmp(data, data + at, static_cast<std::size_t>(pixel)) != 0) {
            return true;
        }
    }
    return false;
}

// The processor time of the whole process so far, in milliseconds.
double cpuMs(pid_t pid) {
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) {
        return 0;
    }
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

// Waits for the map of a window of the given size that belongs to pid.
std::optional<xcb_window_t> awaitMap(xcb_connection_t* c, pid_t pid, int width, int height,
                                     Clock::time_point start, Clock::time_point& mapped,
                                     double& cpu) {
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");
    const int fd = xcb_get_file_descriptor(c);
    while (Clock::now() - start < GiveUp) {
        const Reply<xcb_generic_event_t> event(xcb_poll_for_event(c));
        if (!event) {
            if (xcb_connection_has_error(c)) {
                return std::nullopt;
            }
            fd_set read;
            FD_ZERO(&read);
            FD_SET(fd, &read);
            timeval tick{0, 100000};
            select(fd + 1, &read, nullptr, nullptr, &tick);
            continue;
        }
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) {
            continue;
        }
        const auto at = Clock::now();
        const double used = cpuMs(pid);
        const xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t*>(event.get())->window;
        if (windowPid(c, w, pidAtom) == static_cast<std::uint32_t>(pid) &&
            hasSize(c, w, width, height)) {
            mapped = at;
            cpu = used;
            return w;
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: window_probe WIDTH HEIGHT PROGRAM [ARGS...]\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const std::unique_ptr<xcb_connection_t, Disconnect> x(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(x.get())) {
        std::fprintf(stderr, "window_probe: no display\n");
        return 2;
    }
    xcb_connection_t* c = x.get();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that the server has the mask before the program starts.
    if (const Reply<xcb_generic_error_t> error(xcb_request_check(
            c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask)));
        error) {
        std::fprintf(stderr, "window_probe: cannot watch the root window\n");
        return 2;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    pid_t pid = 0;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&pid, argv[3], &actions, nullptr, argv + 3, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "window_probe: cannot start %s: %s\n", argv[3],
                     std::strerror(spawned));
        return 2;
    }

    std::string mappedText = "-";
    std::string cpuText = "-";
    std::string drawnText = "-";
    double longestStep = 0;
    Clock::time_point mapped;
    double cpu = 0;
    if (const auto window = awaitMap(c, pid, width, height, start, mapped, cpu)) {
        mappedText = std::to_string(msBetween(start, mapped));
        cpuText = std::to_string(cpu);
        auto previous = mapped;
        while (Clock::now() - start < GiveUp) {
            const bool drawn = rowDrawn(c, *window, width, height);
            const auto now = Clock::now();
            longestStep = std::max(longestStep, msBetween(previous, now));
            previous = now;
            if (drawn) {
                drawnText = std::to_string(msBetween(start, now));
                break;
            }
            std::this_thread::sleep_for(DrawPoll);
        }
    }
    std::printf("%d %s %s %.3f %s\n", static_cast<int>(pid), mappedText.c_str(), drawnText.c_str(),
                longestStep, cpuText.c_str());
    std::fflush(stdout);

    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
