#pragma once
// The backbone's tool of a type, made when there is none yet, becomes the
// current tool, as a tool command selects it.
#include "app/BackboneRecords.h"
#include "framework/gCCmdTarget.h"
#include <cstdint>

inline void SelectTool(int32_t type)
{
    SToolRequest made{type, 1, nullptr};
    gCCmdTarget::GetBackboneData(int(0xFF001117), &made, sizeof made);
    gCCmdTarget::SetBackboneData(int(0xFF000039), &type, sizeof type);
}

// The current tool's type.
inline int32_t CurrentToolType()
{
    int32_t type = 0;
    gCCmdTarget::GetBackboneData(int(0xFF00003B), &type, sizeof type);
    return type;
}
