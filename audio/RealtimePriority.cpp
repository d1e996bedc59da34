#include "audio/RealtimePriority.h"

#include <algorithm>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace realtime {
namespace {

// Below the sound server's own real-time threads (PulseAudio and PipeWire
// take 5 and up by default) and far below the kernel's.
constexpr int kFifoPriority = 4;
// What PulseAudio's threads take without real-time.
constexpr int kNice = -11;

}  // namespace

// Threads that this one creates afterwards inherit the policy: the sound
// library's own thread, made when the device opens, needs it as much.
Granted raiseCallingThread() {
    rlimit limit{};
    int priority = kFifoPriority;
    // Without CAP_SYS_NICE only up to RLIMIT_RTPRIO; with it the limit is moot.
    if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur > 0)
        priority = std::min(priority, static_cast<int>(limit.rlim_cur));
    sched_param param{};
    param.sched_priority = priority;
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0)
        return Granted::RealTime;
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNice) == 0)
        return Granted::Raised;
    return Granted::None;
}

}  // namespace realtime
