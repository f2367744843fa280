#pragma once
#include "base/gCGeometry.h"

struct CLayerNavs;
class CRegion;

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
    // Keeps the whole active layer before its first use by a tool.
    virtual int ProtectLayer(int32_t index, int kind) = 0;
    // Puts back the cells that the stroke's buffer kept over the region.
    virtual int RestoreLayerDataFromStrokeBuffer(CLayerNavs* navs, CRegion& region) = 0;
};
