#pragma once
#include <cstdint>

class CLayerBase;
class CStickerInstance;
struct SStickerEventUnit;

// The sticker subsystem's side of sticker undo: it packs a placed sticker
// into an event's placement bytes and replays a record's events on a
// sticker layer. The undo manager keeps the events; the sticker layers
// above know what they mean.
class IStickerEvents {
public:
    virtual ~IStickerEvents() = default;
    // The sticker's placement into the event's bytes (SStickerEventUnit::kParamBytes).
    virtual void Pack(const CStickerInstance& sticker, uint8_t* pParams) const = 0;
    // Takes a record's events back (fUndo, the last first) or applies them
    // again. A change event receives the placement it replaced, so that the
    // record serves the other direction next.
    virtual int Replay(CLayerBase& layer, int32_t nKind, int fUndo, SStickerEventUnit* pUnits, int32_t nCount) = 0;

    static IStickerEvents* Installed();
    static void Install(IStickerEvents* pEvents);
};
