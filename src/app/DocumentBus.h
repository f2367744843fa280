#pragma once
#include "base/gCArray.h"
#include "base/gCString.h"
#include <cstdint>

struct CProjectInfo;
struct SDocResize;

// What the user interface asks of the document manager about the open
// documents, over the backbone bus: one path for every asker.
namespace DocumentBus {

// The documents' unique ids and names, the active one first.
gCArray<int64_t> IDs();
gCArray<gCString> Names();
int32_t Count();
// The active document's id, 0 for none.
int64_t ActiveID();
// Makes the document with the id, or at the index, the active one.
int ActivateID(int64_t id);
int ActivateIndex(int64_t index);
// The active painting's description, or null.
CProjectInfo* ActiveInfo();
// The active document's modified flag: get and set.
int GetModified(int32_t& modified);
int SetModified(int32_t modified);
// 1 when the document at the index (0 is the active one) has unsaved changes.
int ModifiedAt(int32_t index);
// The document at the index when it has unsaved changes, else 0.
int64_t ModifiedIDAt(int32_t index);
// 1 when any open document has unsaved changes.
int AnyUnsaved();
// Closes the active document (the document manager keeps the last one).
int CloseActive();
// Asks for the request's size, resolution and units for the active
// painting. With the painting's own size, only the resolution and the
// units that differ are sent (nothing when neither does) and the answer is
// 2; otherwise the whole request goes and the answer is the resize's code.
int ChangePaintingSize(const SDocResize& request);

} // namespace DocumentBus
