#include "app/CHFMApp.h"
#include "framework/PictovaAppDelegate.h"
#include "platform/PlatformBackend.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The one application object, built before main runs.
CHFMApp theApp;

int main(int argc, char** argv) {
    platform::PlatformBackend& backend = platform::PlatformBackend::Get();
    const char* requested = std::getenv("PICTOVA_BACKEND");
    if (std::strcmp(backend.Name(), "headless") == 0 && !(requested && std::strcmp(requested, "headless") == 0)) {
        std::fprintf(stderr, "pictova: no display found; start it on a virtual display with  xvfb-run ./run\n");
        return 1;
    }
    PictovaAppDelegate delegate(backend);
    return delegate.RunApplication(argc, argv);
}
