#pragma once
#include "base/gCString.h"
#include <cstdint>

class CCanvas;
class gCFRef;
class gCMemFile;
class gCStream;

// A friend's asset used in the active painting once the user asks for it:
// a reference window, the selection, a stencil, the tracing image or a
// sticker sheet, and a resource filed among the friend's. The bytes came from a peer, so a file is loaded only up to
// kMaxBytes and each reader keeps to the bytes read; the painting changes
// only once the whole asset was read. The selection and the sticker sheets
// are used here; the stencil goes to the stencils (UI data 0xFF0010B5), and
// the other kinds to the users that their parts of the program give
// (CCollabAsset::SetUser).
class CCollabAssetUse {
public:
    // The most of a received asset's file that is loaded to be used.
    static constexpr int64_t kMaxBytes = int64_t(256) << 20;

    // The file's bytes, from the start: 0; 17 for a file above kMaxBytes;
    // the open's or the read's code.
    static int Load(const gCFRef& file, gCMemFile& bytes);
    // The asset of the kind read from the bytes: a selection or a stencil
    // into the active painting, any other kind by its user. 0, 6 without a
    // painting, 22 when no part of the program uses the kind, or the
    // reader's code.
    static int Use(uint32_t kind, gCStream& bytes, const gCFRef& file, int32_t friendID);
    // The same for the asset's file, loaded first.
    static int UseFile(uint32_t kind, const gCFRef& file, int32_t friendID);

    // 'selc': the masking bytes as an 8-bit image file become the canvas's
    // selection. 0, 6 without a canvas, or the reader's code.
    static int UseSelection(CCanvas* canvas, gCStream& bytes);
    // 'stks': the sheet file is added to the sticker library, in a category
    // named after the friend ("Unknown" without a name), and floats. 0, or
    // 16 for a file that is no sheet or without a library category.
    static int UseStickerSheet(const gCFRef& file, const gCString& friendName);
    // The category a friend's sheets are filed under: the name as one
    // folder name, as the library keeps its categories.
    static gCString StickerCategoryName(const gCString& friendName);
};
