#pragma once
#include <cstdint>

// The kinds of undo records and the fixed parts of their payloads, as they
// lie in the undo files (little-endian, no padding). A custom record's
// payload is written between the opening and the closing of the record;
// every reader checks each length against what the record holds.
enum EUndoRecordKind : int32_t {
    kUndoPaint = 0,
    kUndoLayerAdded = 100,        // uint32 uid of the new layer
    kUndoLayerAddedComplex = 101, // uint32 uid; its layer block
    kUndoLayerAutoAdded = 102,    // uint32 uid of the new layer
    kUndoLayerCleared = 103,      // the layer block
    kUndoLayerDeleted = 104,      // uint32 uid; the layer block
    kUndoLayerMoved = 105,        // SUndoLayerPair
    kUndoLayerMerged = 106,       // uint32 uid, uint32 second uid; both blocks
    kUndoLayerCopied = 107,       // SUndoLayerPair; uint32 uid of the copy; for a group the other copies' uids
    kUndoLayerTransformed = 108,  // CDynamicTransformInfo; the layer block
    kUndoLayerKindChange = 109,   // none
    kUndoLayerProperties = 110,   // SUndoPropertyHead; property records
    kUndoLayerToPaint = 111,      // the layer block
    kUndoVisibleMerged = 113,     // uint32 n; n x (uint32 index, layer block)
    kUndoGroupMerged = 200,       // uint32 uid, uint32 count; blocks low to high
    kUndoGroupTransformed = 201,  // CDynamicTransformInfo, uint32 count; blocks
    kUndoGroupAdded = 202,        // SUndoGroupAdded
    kUndoGroupDeleted = 203,      // uint32 uid, uint32 count; blocks high to low
    kUndoFlattened = 300,         // uint32 count; blocks bottom up
    kUndoResized = 301,
    kUndoTransformed = 302,       // CDynamicTransformInfo, uint32 count; blocks
    kUndoRotated90 = 303,         // none
    kUndoRotated180 = 304,        // none
    kUndoColouredPaper = 305,     // flag; int32 index into the extra files or -1
    kUndoStencilTransform = 400,
    kUndoStencilRemoved = 401,
    kUndoStencilLoaded = 402,
    kUndoStencilFromLayer = 403,
    kUndoAdjusted = 500,          // uint32 id, int32 length, bytes; the block
    kUndoAdjustedFluid = 501,     // uint32 id, int32 32, 32 bytes, int32 n, n bytes; the block
    kUndoAdjustedWarp = 502,      // uint32 id, int32 48, 48 bytes, int32 n, n bytes; the block
    kUndoSelection = 600,
    kUndoSelectionNudge = 601,
    kUndoStickerAdded = 700,      // SStickerEventUnit units
    kUndoStickerDeleted = 701,
    kUndoStickerChanged = 702,
    kUndoStickerReordered = 703,  // SStickerEventUnit with its target index
    kUndoLayerEffects = 800,      // the effect settings' bytes
    kUndoCustomGuides = 900,      // the guide set's bytes
    kUndoPerspective = 901,       // the perspective set's bytes
    kUndoSymmetry = 902,          // the symmetry settings' bytes
};

// The tag that opens a layer block {uint32 tag, uint32 uid, int64 length,
// the layer's own saved form}.
constexpr uint32_t kUndoLayerBlockTag = 112;

// The layer kinds that records carry in their value field; -1 is a paint
// layer whose kind the first tool may still decide.
constexpr int32_t kUndoKindUndecided = -1;
// What GetRestoreLayerType gives for layer data it does not know.
constexpr int32_t kUndoKindUnknown = 255;

// The source and destination of a moved or copied layer.
struct SUndoLayerPair {
    int32_t m_nSource = 0;
    int32_t m_nUnused1 = 0;
    int32_t m_nDest = 0;
    int32_t m_nUnused2 = 0;
};
static_assert(sizeof(SUndoLayerPair) == 16);

// A group's start marker added with its end marker below it.
struct SUndoGroupAdded {
    uint32_t m_nUID = 0;
    int32_t m_nUnused1 = 0;
    int32_t m_nKind = 0;
    int32_t m_nUnused2 = 0;
};
static_assert(sizeof(SUndoGroupAdded) == 16);

// The head of a properties record: the number of layers when it was made
// and -1 for all of them, else the uid of the one layer.
struct SUndoPropertyHead {
    int32_t m_nCount = 0;
    int32_t m_nTarget = -1;
};
static_assert(sizeof(SUndoPropertyHead) == 8);
constexpr int32_t kUndoAllLayers = -1;

// One sticker event: the sticker's index in its layer's list, its 80 bytes
// of placement parameters, and for a reorder the index it moves to.
struct SStickerEventUnit {
    static constexpr int64_t kParamBytes = 80;
    static constexpr int64_t kBytes = 84;
    static constexpr int64_t kReorderBytes = 88;
    int32_t m_nIndex = 0;
    uint8_t m_aParams[kParamBytes] = {};
    int32_t m_nTarget = 0;
};
static_assert(sizeof(SStickerEventUnit) == SStickerEventUnit::kReorderBytes);

// The fixed parameter lengths of the fluid and warp adjustments.
constexpr int32_t kUndoFluidParamBytes = 32;
constexpr int32_t kUndoWarpParamBytes = 48;

// The identifier of a stencil record that holds all stencils:
// {int32 count, uint32 identifier, then per stencil uint32 identifier and
// its data} (a record of one stencil: count 1, its identifier, its data).
constexpr uint32_t kUndoAllStencils = 0xFFFFFFFFu;
