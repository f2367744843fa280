#pragma once
#include "base/gCFRef.h"
#include <cstdint>

// What the import pane for gradient files of other programs is shown with:
// the file, and whether the asker wants one gradient or any number.
class CPV4PSGradientImportSetup {
public:
    enum EMode : int32_t { kAnyNumber = 0, kOneGradient = 1 };

    gCFRef m_File;
    int32_t m_nMode = kOneGradient;
};
