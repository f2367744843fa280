#include "platform/PlatformBackend.h"
#include <csignal>

namespace platform {

void PlatformBackend::SetShutdownHandler(ShutdownHandler handler) {
    m_Shutdown = std::move(handler);
    m_fShutdownBegun = false;
}

// The flag is raised before the handler runs: a handler that lets the loop
// turn (a save that shows its progress) may see the next signal arrive.
void PlatformBackend::RequestShutdown() {
    if (!m_fShutdownBegun) {
        m_fShutdownBegun = true;
        if (m_Shutdown)
            m_Shutdown();
    }
    Quit();
}

void PlatformBackend::HandleSignal(int signo) {
    if (signo == SIGINT)
        RequestQuit();
    else if (signo == SIGTERM || signo == SIGHUP)
        RequestShutdown();
}

} // namespace platform
