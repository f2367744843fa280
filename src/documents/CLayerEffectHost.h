#pragma once
#include <cstdint>

#include "base/gCGeometry.h"

class CCanvas;
class CLayerBase;
class gCStream;

// What the undo of layer effects needs of the effects of one content layer.
// The layer effects subsystem implements it and hands it to the undo
// manager (CHFMUndoManager::SetLayerEffectHost); without it, effect records
// change nothing.
class CLayerEffectHost {
public:
    virtual ~CLayerEffectHost() = default;
    // The layer's effect settings with the canvas-wide effect value
    // (SaveData with 1): 0 or the stream's code.
    virtual int SaveData(CLayerBase& layer, gCStream& stream) = 0;
    // Settings that SaveData wrote, read from the stream's position to its
    // end (LoadData with -1): 0, or a code that leaves the effects as they were.
    virtual int LoadData(CLayerBase& layer, gCStream& stream) = 0;
    // Where the layer's effects show.
    virtual gCRect InvalidationArea(CLayerBase& layer) = 0;
    virtual void RebuildMaps(CLayerBase& layer, const gCRect& area) = 0;
    // The value the canvas keeps for all layers' effects.
    virtual float CanvasValue(const CCanvas& canvas) const = 0;
};
