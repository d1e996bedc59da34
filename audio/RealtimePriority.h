#pragma once

// Asks for real-time scheduling of the calling thread where the system allows
// it (the thread keeps an audio device fed), else for a raised priority; a
// thread that may have neither runs on as it was.

namespace realtime {

enum class Granted { RealTime, Raised, None };

Granted raiseCallingThread();

}  // namespace realtime
