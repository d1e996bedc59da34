#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

// A command line tool run to its end: its standard output; none when it
// can't be started or fails. Started with a plain fork: a vfork-style start
// (QProcess's, or posix_spawn's) runs the child on the parent's memory before
// the exec and confuses ThreadSanitizer's record of the parent.
inline std::optional<QByteArray> outputOf(std::vector<const char*> args) {
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execvp(args[0], const_cast<char* const*>(args.data()));
        _exit(127);
    }
    close(fds[1]);
    QByteArray out;
    char chunk[256];
    for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;)
        out.append(chunk, n);
    close(fds[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;
    return out;
}
