#pragma once
#include "FuzzSupport.h"
#include "app/AppStrings.h"
#include "collections/CPV3SizePreset.h"
#include "framework/CAppMac.h"

namespace fuzz {

// The fuzzing application has no string files: the size preset's header
// goes into its table, the same text for the seeds and the target.
inline void EnsureSizePresetHeader()
{
    if (!IsMissingText(AppString(CPV3SizePreset::kStrHeader)))
        return;
    gCString header;
    header.CopyString("PICTOVA SIZE PRESET");
    gCString name;
    name.CopyString("SizePresetHeader");
    App().StringTable().AddEntry(CPV3SizePreset::kStrHeader, header, name);
}

} // namespace fuzz
