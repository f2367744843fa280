#pragma once
#include "FuzzSupport.h"
#include "app/AppStrings.h"
#include "framework/CAppMac.h"
#include "collections/CPV3CanvasPreset.h"

namespace fuzz {

// The fuzzing application has no string files: the canvas preset header
// goes into its table, the same text for the seeds and the target.
inline void EnsureCanvasPresetHeader()
{
    if (!IsMissingText(CPV3CanvasPreset::HeaderText()))
        return;
    gCString header;
    header.CopyString("PICTOVA CANVAS PRESET");
    gCString name;
    name.CopyString("CanvasPresetHeader");
    App().StringTable().AddEntry(CPV3CanvasPreset::kStrHeader, header, name);
}

} // namespace fuzz
