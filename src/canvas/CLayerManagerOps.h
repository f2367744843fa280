#pragma once
#include <cstdint>

// UI data id sent before a list operation changes anything: the stencil
// manager commits its pending stencil edit.
constexpr int kDataCommitStencilEdit = static_cast<int>(0xff0010b6);

// Sends the layers-changed notice: structural 1 when entries were added,
// removed, moved or replaced, 0 when only their contents changed.
void AnnounceLayersChanged(const void* sender, int32_t structural);
// Sends kDataCommitStencilEdit.
void CommitPendingStencilEdit();
