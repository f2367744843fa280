#pragma once
#include "platform/PlatformClock.h"

namespace platform {

// The clock of the backend chosen, set or made by PlatformBackend::Get so
// far; the system's clock before any, and no backend is made for it, so
// that a timer started before main does not decide the backend.
const PlatformClock& ChosenClock();

} // namespace platform
