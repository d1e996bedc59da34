// kill_on_change PID FOLDER DELAY_US [TIMEOUT_MS]
// Kills PID with SIGKILL DELAY_US microseconds after the first change of a
// file in FOLDER (a write, a new file or a rename into it), so that the kill
// falls inside the program's work on that folder rather than around it.
// Prints "killed" or, when nothing changed within TIMEOUT_MS (default 5000),
// "quiet" and leaves the process alone. Ready once it prints "watching".
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: kill_on_change PID FOLDER DELAY_US [TIMEOUT_MS]\n");
        return 2;
    }
    const pid_t pid = static_cast<pid_t>(std::atol(argv[1]));
    const long delayUs = std::atol(argv[3]);
    const int timeoutMs = argc > 4 ? std::atoi(argv[4]) : 5000;

    const int fd = inotify_init1(IN_CLOEXEC);
    if (fd < 0 || inotify_add_watch(fd, argv[2], IN_MODIFY | IN_CREATE | IN_MOVED_TO) < 0) {
        std::perror("inotify");
        return 2;
    }
    std::printf("watching\n");
    std::fflush(stdout);
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) {
        std::printf("quiet\n");
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    kill(pid, SIGKILL);
    std::printf("killed\n");
    return 0;
}
