// An ALSA playback device for the tests that, like many USB devices, takes
// only 48000 Hz (16-bit stereo) and no plug layer of its own: it plays in
// real time and writes what it is given to a file. With `threads "PATH"` it
// also appends, when it closes after playing, the threads that opened it,
// played on it and closed it: "OPENER PLAYER CLOSER". With `underrun_ms N`
// it reports one underrun N ms after it starts.
#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/timerfd.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr unsigned kRate = 48000;

struct Device {
    snd_pcm_ioplug_t io{};
    FILE* out = nullptr;
    std::string threads;  // the configuration's text is not kept
    pid_t opener = 0;
    pid_t player = 0;
    long underrunMs = 0;
    bool underran = false;
    std::chrono::steady_clock::time_point started;
    bool running = false;
    snd_pcm_uframes_t written = 0;
};

Device* deviceOf(snd_pcm_ioplug_t* io) {
    return static_cast<Device*>(io->private_data);
}

void setTimer(int fd, long ns) {
    itimerspec t{};
    t.it_interval.tv_nsec = ns;
    t.it_value.tv_nsec = ns;
    timerfd_settime(fd, 0, &t, nullptr);
}

int start(snd_pcm_ioplug_t* io) {
    Device* d = deviceOf(io);
    d->started = std::chrono::steady_clock::now();
    d->written = 0;
    d->running = true;
    setTimer(io->poll_fd, 10000000);
    return 0;
}

int stop(snd_pcm_ioplug_t* io) {
    deviceOf(io)->running = false;
    setTimer(io->poll_fd, 0);
    return 0;
}

// Played in real time (past what it was given: the library sees the underrun).
snd_pcm_sframes_t pointer(snd_pcm_ioplug_t* io) {
    Device* d = deviceOf(io);
    if (!d->running)
        return 0;
    const auto elapsed = std::chrono::steady_clock::now() - d->started;
    if (d->underrunMs > 0 && !d->underran && elapsed >= std::chrono::milliseconds(d->underrunMs)) {
        d->underran = true;
        return -EPIPE;
    }
    const auto played = static_cast<snd_pcm_uframes_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * kRate / 1000000);
    return static_cast<snd_pcm_sframes_t>(played % io->buffer_size);
}

snd_pcm_sframes_t transfer(snd_pcm_ioplug_t* io, const snd_pcm_channel_area_t* areas,
                           snd_pcm_uframes_t offset, snd_pcm_uframes_t size) {
    Device* d = deviceOf(io);
    if (!d->player)
        d->player = gettid();
    const auto* bytes =
        static_cast<const char*>(areas->addr) + (areas->first + areas->step * offset) / 8;
    fwrite(bytes, 4, size, d->out);
    fflush(d->out);
    d->written += size;
    return static_cast<snd_pcm_sframes_t>(size);
}

int pollRevents(snd_pcm_ioplug_t* io, struct pollfd* fds, unsigned int, unsigned short* revents) {
    uint64_t ticks = 0;
    [[maybe_unused]] const ssize_t n = read(io->poll_fd, &ticks, sizeof ticks);
    *revents = (fds[0].revents & POLLIN) ? POLLOUT : 0;
    return 0;
}

int closeDevice(snd_pcm_ioplug_t* io) {
    Device* d = deviceOf(io);
    close(io->poll_fd);
    if (d->out)
        fclose(d->out);
    if (!d->threads.empty() && d->player) {
        if (FILE* f = fopen(d->threads.c_str(), "a")) {
            fprintf(f, "%d %d %d\n", d->opener, d->player, gettid());
            fclose(f);
        }
    }
    delete d;
    return 0;
}

const snd_pcm_ioplug_callback_t callbacks = [] {
    snd_pcm_ioplug_callback_t c{};
    c.start = start;
    c.stop = stop;
    c.pointer = pointer;
    c.transfer = transfer;
    c.close = closeDevice;
    c.poll_revents = pollRevents;
    return c;
}();

}  // namespace

extern "C" {

SND_PCM_PLUGIN_DEFINE_FUNC(only48) {
    (void)root;
    const char* path = nullptr;
    const char* threads = nullptr;
    long underrunMs = 0;
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, conf) {
        snd_config_t* n = snd_config_iterator_entry(i);
        const char* id = nullptr;
        if (snd_config_get_id(n, &id) < 0)
            continue;
        if (strcmp(id, "file") == 0)
            snd_config_get_string(n, &path);
        else if (strcmp(id, "threads") == 0)
            snd_config_get_string(n, &threads);
        else if (strcmp(id, "underrun_ms") == 0)
            snd_config_get_integer(n, &underrunMs);
    }
    if (!path || stream != SND_PCM_STREAM_PLAYBACK)
        return -EINVAL;
    auto* d = new Device;
    d->out = fopen(path, "wb");
    if (threads)
        d->threads = threads;
    d->opener = gettid();
    d->underrunMs = underrunMs;
    d->io.version = SND_PCM_IOPLUG_VERSION;
    d->io.name = "48000 Hz only";
    d->io.callback = &callbacks;
    d->io.private_data = d;
    d->io.poll_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    d->io.poll_events = POLLIN;
    d->io.mmap_rw = 1;  // the plug layer over it maps the buffer
    int err =
        d->out && d->io.poll_fd >= 0 ? snd_pcm_ioplug_create(&d->io, name, stream, mode) : -EIO;
    if (err < 0) {
        if (d->out)
            fclose(d->out);
        if (d->io.poll_fd >= 0)
            close(d->io.poll_fd);
        delete d;
        return err;
    }
    static const unsigned access[] = {SND_PCM_ACCESS_RW_INTERLEAVED,
                                      SND_PCM_ACCESS_MMAP_INTERLEAVED};
    static const unsigned formats[] = {SND_PCM_FORMAT_S16_LE};
    static const unsigned rates[] = {kRate};
    if ((err = snd_pcm_ioplug_set_param_list(&d->io, SND_PCM_IOPLUG_HW_ACCESS, 2, access)) < 0 ||
        (err = snd_pcm_ioplug_set_param_list(&d->io, SND_PCM_IOPLUG_HW_FORMAT, 1, formats)) < 0 ||
        (err = snd_pcm_ioplug_set_param_list(&d->io, SND_PCM_IOPLUG_HW_RATE, 1, rates)) < 0 ||
        (err = snd_pcm_ioplug_set_param_minmax(&d->io, SND_PCM_IOPLUG_HW_CHANNELS, 2, 2)) < 0 ||
        (err = snd_pcm_ioplug_set_param_minmax(&d->io, SND_PCM_IOPLUG_HW_BUFFER_BYTES, 4096,
                                               256 * 1024)) < 0 ||
        (err = snd_pcm_ioplug_set_param_minmax(&d->io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 512,
                                               128 * 1024)) < 0 ||
        (err = snd_pcm_ioplug_set_param_minmax(&d->io, SND_PCM_IOPLUG_HW_PERIODS, 2, 64)) < 0) {
        snd_pcm_ioplug_delete(&d->io);
        return err;
    }
    *pcmp = d->io.pcm;
    return 0;
}

SND_PCM_PLUGIN_SYMBOL(only48)
}
