#pragma once
#include "base/gCFRef.h"

// The restart painting that a forced shutdown leaves in the application
// data folder, and the copy kept after it was offered again.
enum class ERestartFile { kCurrent, kOld };

// The file's reference: 0, or the code of the folder's look-up when the
// application data folder cannot be determined.
int RestartPaintingFile(ERestartFile which, gCFRef& file);
