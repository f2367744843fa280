#pragma once
#include "base/ErrorCodes.h"
#include "base/gCGeometry.h"
#include <cstdint>
#include <vector>

struct CLayerNavs;
class CRegion;
class CStickerInstance;
class CColouredPaperInfo;
class CLayerBase;
class CLayerManager;
class gCProgress;
struct CDynamicTransformInfo;
struct SDocResize;

// Where a canvas records the undo of its strokes: the document's undo
// manager for a document's canvas, a scratch canvas's own one. The canvas
// calls it only while it has one.
class CCanvasUndo {
public:
    virtual ~CCanvasUndo() = default;
    // Opens a record of the kind (0 paint, 600 selection, 700 stickers placed,
    // 701 stickers erased) and closes it.
    virtual int StartProtect(int kind) = 0;
    virtual int EndProtect() = 0;
    // Keeps the area of the layer as it is before a tool changes it.
    virtual int ProtectArea(CLayerNavs* navs, const gCRect& area) = 0;
    // The layer at the index, whose kind is not decided yet, takes the kind
    // (0 paint, 4 text, 5 stickers) of the first tool that works on it.
    virtual int ProtectLayer(int32_t index, int kind) = 0;
    // Puts back the cells that the stroke's buffer kept over the region.
    virtual int RestoreLayerDataFromStrokeBuffer(CLayerNavs* navs, CRegion& region) = 0;

    // The hooks below have no record behind them until the recorder
    // implements them: they report that, never a success.
    // As ProtectArea, for callers that may reach it while a record is being
    // written (the recorder then keeps the area once it can).
    virtual int ProtectAreaSafe(CLayerNavs*, const gCRect&) { return kErrNotImplemented; }
    // Keeps the settings of the layer at the index (not its pixels).
    virtual int ProtectLayerParamData(int32_t) { return kErrNotImplemented; }
    // A sticker of the layer at the index (-1: not in the list) was added,
    // deleted, changed, or moved in the stacking order.
    virtual int ProtectStickerAdded(int32_t, int32_t, CStickerInstance*) { return kErrNotImplemented; }
    virtual int ProtectStickerDeleted(int32_t, int32_t, CStickerInstance*) { return kErrNotImplemented; }
    virtual int ProtectStickerChanged(int32_t, int32_t, CStickerInstance*) { return kErrNotImplemented; }
    virtual int ProtectStickerZOrderChanged(int32_t, int32_t, int32_t, CStickerInstance*) { return kErrNotImplemented; }

    // Layer changes the canvas makes on its own: a layer of the kind was
    // added at the index for a tool that had none to work on (recorded with
    // the stroke that needed it, so that both go back in one step).
    virtual int LayerAutoAdded(int32_t, int32_t) { return kErrNotImplemented; }
    // The list operations, recorded before they change anything: an entry
    // of the kind was added at the index; the layer at the index is about to
    // be deleted or cleared; the group from first to second is about to be
    // deleted; the entry is about to move from source to dest. A copy is
    // recorded once it exists.
    virtual int LayerAdded(int32_t, int32_t) { return kErrNotImplemented; }
    virtual int ProtectLayer(int32_t, CLayerBase*, gCProgress*) { return kErrNotImplemented; }
    virtual int ProtectClearedLayer(int32_t, CLayerBase*, gCProgress*) { return kErrNotImplemented; }
    virtual int ProtectDeletedGroup(int32_t, int32_t, CLayerManager&, gCProgress*) { return kErrNotImplemented; }
    virtual int ProtectMovedLayer(int32_t, int32_t, CLayerBase*) { return kErrNotImplemented; }
    // The entry at source was copied to dest; the copy has the UID.
    virtual int ProtectCopiedLayer(int32_t, int32_t, CLayerBase*, uint32_t) { return kErrNotImplemented; }
    // Merges, recorded before they change anything: the upper layer at the
    // index is about to go into the lower one, which keeps its UID; the
    // visible layers into a new layer with the UID of the entry at the
    // index; the group from first to second into one layer with the start
    // marker's UID; the whole list into one layer. RollBackUndo drops the
    // record again when the merge then fails.
    virtual int ProtectMergedLayer(int32_t, CLayerBase*, CLayerBase*, gCProgress*) { return kErrNotImplemented; }
    virtual int ProtectMergedVisible(CLayerManager&, int32_t, gCProgress*) { return kErrNotImplemented; }
    virtual int ProtectMergedGroup(int32_t&, int32_t&, CLayerManager&, gCProgress*) { return kErrNotImplemented; }
    virtual int ProtectMergedDocument(CLayerManager&, gCProgress*) { return kErrNotImplemented; }
    virtual void RollBackUndo() {}
    // Transforms, recorded before they change anything: the layer at the
    // index, the group whose start marker is at the index, or every layer is
    // about to be transformed by the info. A layer pasted or imported at the
    // index was placed by its first transform (recorded with its block).
    virtual int ProtectTransformedLayer(int32_t, const CDynamicTransformInfo&, gCProgress*)
    {
        return kErrNotImplemented;
    }
    virtual int ProtectTransformedGroup(CLayerManager&, int32_t, const CDynamicTransformInfo&, gCProgress*)
    {
        return kErrNotImplemented;
    }
    virtual int ProtectTransformedDocument(CLayerManager&, const CDynamicTransformInfo&, gCProgress*)
    {
        return kErrNotImplemented;
    }
    virtual int LayerAddedComplex(int32_t) { return kErrNotImplemented; }
    // The group whose start marker is at source was copied with its start
    // marker to dest; the copies' UIDs from the start marker down.
    virtual int ProtectCopiedGroup(int32_t, int32_t, CLayerBase*, const std::vector<uint32_t>&)
    {
        return kErrNotImplemented;
    }
    // The whole painting is about to turn by a quarter (direction 1
    // clockwise) or by half.
    virtual int ProtectRotatedDocument(int) { return kErrNotImplemented; }
    virtual int ProtectRotatedDocument180() { return kErrNotImplemented; }
    // The coloured paper as it is before a change (with its image when
    // fWithImage is set).
    virtual int ProtectColouredPaperChange(const CColouredPaperInfo&, int) { return kErrNotImplemented; }
    // The whole painting is about to be resized: its layers, paper placement,
    // drawing aids, stencils and selection as they are before.
    virtual int ProtectResizedDocument(CLayerManager&, const SDocResize&, gCProgress*) { return kErrNotImplemented; }
    // The kind of the record last opened while it is the current step, -1
    // when there is none (a selection move joins the move before it).
    virtual int32_t LastRecordKind() const { return -1; }
    // Layer messages: the visibility of the entry at the index (-1 every
    // entry, for solo) is about to change; the text or sticker layer at the
    // index is about to become a paint layer.
    virtual int ProtectHideLayer(int32_t, CLayerManager&) { return kErrNotImplemented; }
    virtual int ProtectConvertLayerToPaint(int32_t) { return kErrNotImplemented; }
    // A warp of the layer at the index is about to be kept: the layer's cells
    // as they are, the message id that replays it, the record's fixed fields
    // (params) and its vector map's stream (extra bytes).
    virtual int ProtectAdjustedLayerWarp(int32_t, CLayerBase*, uint32_t, const void*, const void*, int32_t)
    {
        return kErrNotImplemented;
    }
    // An adjustment of the layer at the index is about to be applied: the
    // layer's cells as they are, the message id that applies it again and
    // its record (which begins with the layer's index).
    virtual int ProtectAdjustedLayer(int32_t, CLayerBase*, uint32_t, const void*, int32_t) { return kErrNotImplemented; }
};
