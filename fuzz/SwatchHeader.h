#pragma once
#include "FuzzSupport.h"
#include "app/AppStrings.h"
#include "framework/CAppMac.h"
#include "gradients/CPV3SwatchManager.h"

namespace fuzz {

// The fuzzing application has no string files: the swatch file's header
// goes into its table, the same text for the seeds and the target.
inline void EnsureSwatchHeader()
{
    if (!IsMissingText(AppString(CPV3SwatchManager::kStrFileHeader)))
        return;
    gCString header;
    header.CopyString("PICTOVA SWATCHES");
    gCString name;
    name.CopyString("SwatchFileHeader");
    App().StringTable().AddEntry(CPV3SwatchManager::kStrFileHeader, header, name);
}

} // namespace fuzz
