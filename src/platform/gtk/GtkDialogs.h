#pragma once
#include "platform/PlatformDialogs.h"

namespace platform {

// The GtkFileChooserDialog implementation; needs the GTK backend running.
PlatformDialogs& GtkFileDialogs();

} // namespace platform
