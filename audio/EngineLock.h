#pragma once

#include <mutex>

// Serialises the controls of the mixer components between the main and the
// scheduler thread. Held only for device and buffer calls, never while
// waiting; the render thread does not take it.
std::recursive_mutex& engineLock();
