#pragma once
// Stickers as a script records them: a sticker dropped from its sheet, new
// properties of a placed one, one transformed with the overlay, one taken
// away. Each writes its event's fields while a script records, and nothing
// otherwise.
#include "base/gCGeometry.h"
#include "documents/CStickerSheetBase.h"
#include <cstdint>

struct CStickerInstanceProp;

namespace stickerscript {

// The sheet's id, the sticker's place in it, and where, how large and how
// turned it was placed.
void Added(const CStickerSheetBase::SheetID& sheet, int32_t index, gCRPoint origin, float scale, float turns,
           int32_t shadow);
// The sticker the record names, with the record's properties.
void Changed(const CStickerInstanceProp& prop);
// A sticker of the active layer as the transform overlay left it: its
// scale, turn (in turns), origin and mirror flags.
void Transformed(int32_t index, float scale, float turns, gCRPoint origin, int32_t mirrorH, int32_t mirrorV);
// The layer's place in the stack and the sticker's in the layer.
void Deleted(int32_t layer, int32_t sticker);

} // namespace stickerscript
