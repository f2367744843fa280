#include "text/gCFont.h"
#include <fontconfig/fontconfig.h>

namespace {
bool g_fManagerReady = false;
}

void gCFont::InitializeManager() {
    if (!g_fManagerReady)
        g_fManagerReady = FcInit() == FcTrue;
}

void gCFont::ShutDownManager() {
    g_fManagerReady = false;
}
