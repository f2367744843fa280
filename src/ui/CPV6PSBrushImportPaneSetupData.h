#pragma once
#include "base/gCFRef.h"
#include <cstdint>

class gCCmdTarget;

// What the brush file import pane is shown with: what OK makes of the
// chosen brushes (sticker-spray presets, or their tips handed to the
// target), and the brush file.
class CPV6PSBrushImportPaneSetupData {
public:
    enum EMode : int32_t { kSprayPresets = 0, kTipsToTarget = 2 };
    virtual ~CPV6PSBrushImportPaneSetupData() = default;

    int32_t m_nMode = kSprayPresets;
    gCCmdTarget* m_pTarget = nullptr; // not owned
    gCFRef m_File;
};

// Asks for a brush file and shows the import pane for it, with the mode and
// target of the template (none: sticker-spray presets). 0 also when the
// user cancels; a failure to ask is reported.
int DoPSBrushImport(const CPV6PSBrushImportPaneSetupData* templ);
