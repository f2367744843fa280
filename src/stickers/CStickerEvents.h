#pragma once
#include "documents/IStickerEvents.h"

// Sticker undo events as the sticker layers read them: the placement is the
// variation record with the sheet's address (undo files live no longer
// than the sheets the manager keeps).
class CStickerEvents : public IStickerEvents {
public:
    void Pack(const CStickerInstance& sticker, uint8_t* pParams) const override;
    int Replay(CLayerBase& layer, int32_t nKind, int fUndo, SStickerEventUnit* pUnits, int32_t nCount) override;
};
