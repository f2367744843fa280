#pragma once
#include <cstdint>
#include <memory>

#include "base/gCGeometry.h"
#include "cells/CLayerEffectRows.h"

class CCanvas;
class CLayer;
class CStrokeTool;
class gCStream;

// The effects of one content layer (shadows, glows, emboss and stroke, each
// drawn from a map of the layer's size) as the layer and its canvas use
// them. The layer effects subsystem implements them and installs its
// provider; a layer made while none is installed has no effects, draws
// plainly and skips their record.
class CLayerEffects : public CLayerEffectRows {
public:
    // What the layers of every canvas need of the subsystem.
    class CProvider {
    public:
        virtual ~CProvider() = default;
        // The effects of a new content layer, all hidden.
        virtual std::unique_ptr<CLayerEffects> Make() = 0;
        // The effect messages (kFirstDataID..kLastDataID) that reach the
        // canvas's layer manager: the answer, 0 for an id not its own.
        virtual int ProcessDataFilter(CCanvas& canvas, int id, const void* data, int64_t size, int set) = 0;
    };
    static constexpr int kFirstDataID = int(0xff00121e);
    static constexpr int kLastDataID = int(0xff00125d);
    // Null removes the provider; layers made before keep their effects.
    static void Install(CProvider* pProvider) { m_pProvider = pProvider; }
    static CProvider* Provider() { return m_pProvider; }

    // The canvas the layer belongs to and the layer (null, null while none).
    virtual void SetCanvas(CCanvas* pCanvas, CLayer* pLayer) = 0;
    // Brings every shown effect up to date with the paint changed inside
    // rect ((-1, -1, -1, -1) the whole layer), while the tool paints a
    // stroke (null after one); rect grows by what the maps changed in.
    // 0 or an error.
    virtual int UpdateLayerEffects(gCRect& rect, CStrokeTool* pTool) = 0;
    // The maps recomputed over the whole layer and redrawn with the extra
    // rectangle (empty for none): 0 or an error.
    virtual int RebuildLayerEffectMaps(const gCRect& rect) = 0;
    // The maps freed (the layer is swapped out); the settings stay.
    virtual void Unload() = 0;
    // Every map emptied, its size kept (the layer was cleared).
    virtual void ClearLayerEffectMaps() = 0;
    // Where the layer's effects show, in layer pixels.
    virtual gCRect GetLayerEffectInvalidationArea() const = 0;
    // The effect record (with the canvas-wide light direction when asked)
    // and back: LoadData takes the record's payload of nLength bytes, or
    // the record from its header for a negative length; a record that does
    // not read gives its code and leaves the effects as they were.
    virtual int SaveData(gCStream& stream, int fWithGlobalDirection) = 0;
    virtual int LoadData(gCStream& stream, int64_t nLength) = 0;
    // While other layers are merged into the layer its own effects are
    // kept out, and afterwards shown again with their maps rebuilt.
    virtual void BlockEffectsForMerge() = 0;
    virtual int RestoreBlockedEffectsAfterMerge() = 0;

private:
    static inline CProvider* m_pProvider = nullptr;
};
