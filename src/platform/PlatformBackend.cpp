#include "platform/PlatformBackend.h"
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

std::unique_ptr<PlatformBackend>& Current() {
    static std::unique_ptr<PlatformBackend> backend;
    return backend;
}

bool HeadlessRequested() {
    const char* choice = std::getenv("PICTOVA_BACKEND");
    return choice && std::strcmp(choice, "headless") == 0;
}

bool DisplayPresent() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace

PlatformBackend& PlatformBackend::Get() {
    std::unique_ptr<PlatformBackend>& backend = Current();
    if (!backend && !HeadlessRequested() && DisplayPresent())
        backend = MakeGtkBackend();
    if (!backend)
        backend = MakeHeadlessBackend();
    return *backend;
}

void PlatformBackend::Select(std::unique_ptr<PlatformBackend> backend) {
    Current() = std::move(backend);
}

} // namespace platform
