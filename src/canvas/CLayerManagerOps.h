#pragma once
#include "base/gCGeometry.h"
#include <cstdint>

// UI data id sent before a list operation changes anything: the stencil
// manager commits its pending stencil edit.
constexpr int kDataCommitStencilEdit = static_cast<int>(0xff0010b6);

// Sends the layers-changed notice: structural 1 when entries were added,
// removed, moved or replaced, 0 when only their contents changed.
void AnnounceLayersChanged(const void* sender, int32_t structural);
// Sends kDataCommitStencilEdit.
void CommitPendingStencilEdit();

// Whether a layer's active area (GetLayerActiveArea) holds no painted cell.
inline bool NothingPainted(const gCRect& area)
{
    return area.left < 0 || area.left >= area.right || area.top >= area.bottom;
}
