#pragma once

#include <QByteArray>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// parec writing a sink's monitor into a pipe. Started with a plain fork: a
// vfork-style spawn would run the child on the parent's memory and confuse
// ThreadSanitizer.
class Recorder {
public:
    explicit Recorder(const char* source = "null.monitor") {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execlp("parec", "parec", "-d", source, "--raw", "--format=s16le", "--rate=44100",
                   "--channels=2", "--latency-msec=20", nullptr);
            _exit(127);
        }
        close(fds[1]);
        fd_ = fds[0];
    }
    ~Recorder() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0)
            close(fd_);
    }
    bool started() const { return pid_ > 0 && fd_ >= 0; }
    // Whatever arrives within `ms` milliseconds.
    QByteArray read(int ms) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0)
            return {};
        QByteArray chunk(1 << 16, 0);
        const ssize_t n = ::read(fd_, chunk.data(), static_cast<size_t>(chunk.size()));
        chunk.resize(n > 0 ? n : 0);
        return chunk;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
};
