#pragma once
#include "platform/PlatformDialogs.h"
#include <memory>

namespace platform {

// The GtkFileChooserDialog choosers; they need the GTK backend running.
std::unique_ptr<PlatformDialogs> MakeGtkDialogs();

} // namespace platform
