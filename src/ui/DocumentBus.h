#pragma once
#include "base/gCArray.h"
#include "base/gCString.h"
#include <cstdint>

class CDocument;
struct CProjectInfo;

// What the panes ask of the document manager, over the backbone bus.
namespace DocumentBus {

// The documents' unique ids and names, the active one first.
gCArray<int64_t> IDs();
gCArray<gCString> Names();
// The active document's id, 0 for none.
int64_t ActiveID();
// The document with the id, or null.
CDocument* WithID(int64_t id);
// Makes the document with the id, or at the index, the active one.
int ActivateID(int64_t id);
int ActivateIndex(int64_t index);
// The active painting's description, or null.
CProjectInfo* ActiveInfo();
// The active document's modified flag: get and set.
int GetModified(int32_t& modified);
int SetModified(int32_t modified);

} // namespace DocumentBus
