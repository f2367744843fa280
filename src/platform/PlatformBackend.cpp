/*
 * Keeps the process's one backend and decides which kind it is. The owner and an atomic pointer to
 * the same object sit together: writers change both under a mutex, while Get and ChosenClock first
 * read the pointer without locking. Choose builds a backend and installs it through Select; Get
 * makes a headless one if nothing was installed before.
 */
#include "platform/PlatformBackend.h"
#include "platform/ChosenClock.h"
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// The backend is set on the main thread; the clock is read from any thread
// through Get, which therefore reads one atomic pointer.
struct CurrentBackend {
    std::mutex settingLock;
    std::unique_ptr<PlatformBackend> owned;
    std::atomic<PlatformBackend*> current{nullptr};
};

CurrentBackend& Current() {
    static CurrentBackend backend;
    return backend;
}

bool HeadlessRequested() {
    const char* choice = std::getenv("PICTOVA_BACKEND");
    return choice && std::strcmp(choice, "headless") == 0;
}

// A variable that is set but empty counts as no display.
bool DisplayPresent() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace

PlatformClock& PlatformBackend::Clock() const {
    PlatformClock* clock = m_pClock.load(std::memory_order_acquire);
    return clock ? *clock : SystemClock();
}

PlatformBackend& PlatformBackend::Get() {
    CurrentBackend& backend = Current();
    if (PlatformBackend* current = backend.current.load(std::memory_order_acquire))
        return *current;
    std::lock_guard<std::mutex> lock(backend.settingLock);
    // Checked again under the lock, because another thread may have installed a backend since the
    // load above.
    if (!backend.owned) {
        backend.owned = MakeHeadlessBackend();
        backend.current.store(backend.owned.get(), std::memory_order_release);
    }
    return *backend.owned;
}

const PlatformClock& ChosenClock() {
    const PlatformBackend* backend = Current().current.load(std::memory_order_acquire);
    return backend ? backend->Clock() : SystemClock();
}

PlatformBackend& PlatformBackend::Choose() {
    std::unique_ptr<PlatformBackend> chosen;
    if (!HeadlessRequested() && DisplayPresent())
        chosen = MakeGtkBackend();
    // Reached when headless was requested, when no display is named, and when MakeGtkBackend
    // returned null.
    if (!chosen)
        chosen = MakeHeadlessBackend();
    PlatformBackend& backend = *chosen;
    Select(std::move(chosen));
    return backend;
}

void PlatformBackend::Select(std::unique_ptr<PlatformBackend> backend) {
    CurrentBackend& current = Current();
    std::lock_guard<std::mutex> lock(current.settingLock);
    // The pointer moves on before the assignment below destroys the old backend, so a Get during
    // that destruction finds the new one. Selecting null clears both, and the next Get makes a
    // headless backend.
    current.current.store(backend.get(), std::memory_order_release);
    current.owned = std::move(backend);
}

void PlatformBackend::HoldUserInput(bool hold)
{
    if (hold) {
        ++m_nInputHolds;
        return;
    }
    // With two holds, the first release leaves 1 and passes nothing on; the second reaches 0 and
    // does. A release without a hold is ignored, so the count never goes negative.
    if (m_nInputHolds > 0 && --m_nInputHolds == 0)
        PassHeldInput();
}

} // namespace platform
