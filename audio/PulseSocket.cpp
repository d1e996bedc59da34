// Whether a sound server listens where clients find it by default, asked of
// the socket alone: the sound server's library, and the dozen libraries it
// brings, stay unloaded until sound is played.
#include "audio/OutputDevice.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/OwnedFd.h"

namespace {

// The server's socket when the environment names one plainly: PULSE_SERVER
// as a path (with or without "unix:"), or the runtime folder's. Empty where
// only the library knows how to find the server (a list, a network address).
std::string defaultSocket() {
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) {
        std::string path = server;
        if (path.starts_with("unix:")) {
            path.erase(0, 5);
        }
        const bool plain = path.starts_with('/') && path.find_first_of(" \t{}") == path.npos;
        return plain ? path : std::string();
    }
    if (const char* runtime = std::getenv("PULSE_RUNTIME_PATH"); runtime && *runtime) {
        return std::string(runtime) + "/native";
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        return std::string(runtime) + "/pulse/native";
    }
    return {};
}

}  // namespace

bool pulseSocketListens() {
    const std::string path = defaultSocket();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const OwnedFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0) {
        return false;
    }
    // A full backlog (EAGAIN) is a server that is there but busy, as a
    // server that takes the connection and stays silent counts as there.
    return ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
           errno == EAGAIN || errno == EINPROGRESS;
}
