#pragma once
#include "app/DocumentBus.h"

class CCanvas;
class CDocument;

// What the panes ask of the document manager, over the backbone bus: the
// application's queries, and the documents themselves, which only the
// layers above the document manager know.
namespace DocumentBus {

// The document with the id, or null.
CDocument* WithID(int64_t id);
// The active document's canvas, or null.
CCanvas* ActiveCanvas();

} // namespace DocumentBus
