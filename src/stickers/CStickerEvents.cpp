/*
 * Turns a sticker's placement into a fixed-size byte record, and plays recorded sticker events
 * back on a sticker layer for undo or redo. Pack and Unpack mirror one another through SPacked, so
 * a field added on one side must be added on the other. Replay walks the events, backwards for
 * undo, and gathers the areas covered before and after each step into one region that is rendered
 * once at the end. A change event swaps its stored placement with the live one, so the same record
 * serves the next replay in the opposite direction.
 */
#include "stickers/CStickerEvents.h"

#include "base/ErrorCodes.h"
#include "documents/CUndoRecordLayout.h"
#include "raster/CRegion.h"
#include "stickers/CStickerLayer.h"
#include "stickers/CStickerManager.h"

#include <cstring>

namespace {

using Param = CStickerInstance::Param;

// The placement as it is packed: every setting, the sheet by address.
struct SPacked {
    CStickerSheet* m_pSheet;
    int32_t m_nIndex;
    float m_aFloats[10]; // origin x, y, scale, angle, perspective, hue, lightness, saturation, opacity, size
    int32_t m_fMirrorVert, m_fMirrorHoriz;
    uint32_t m_nShadowColour;
    float m_rShadowBlur;
    int32_t m_nOffsetX, m_nOffsetY;
};
// Pack copies the whole struct into kParamBytes bytes, so a struct grown past that must stop the
// build here.
static_assert(sizeof(SPacked) <= size_t(SStickerEventUnit::kParamBytes));

Param Unpack(const uint8_t* pParams)
{
    SPacked s;
    // A byte pointer promises no alignment for the struct's pointer and floats, hence a copy
    // instead of a cast.
    std::memcpy(&s, pParams, sizeof s);
    Param p;
    p.m_pSheet = s.m_pSheet;
    p.m_nStickerIndex = s.m_nIndex;
    p.m_ptOrigin = gCRPoint{s.m_aFloats[0], s.m_aFloats[1]};
    p.m_rScale = s.m_aFloats[2];
    p.m_rAngle = s.m_aFloats[3];
    p.m_rPerspectiveScale = s.m_aFloats[4];
    p.m_rHueShift = s.m_aFloats[5];
    p.m_rLightnessShift = s.m_aFloats[6];
    p.m_rSaturationShift = s.m_aFloats[7];
    p.m_rOpacity = s.m_aFloats[8];
    p.m_rSize = s.m_aFloats[9];
    p.m_fMirrorVert = s.m_fMirrorVert;
    p.m_fMirrorHoriz = s.m_fMirrorHoriz;
    p.m_nShadowColour = s.m_nShadowColour;
    p.m_rShadowBlur = s.m_rShadowBlur;
    p.m_ptShadowOffset = gCPoint{s.m_nOffsetX, s.m_nOffsetY};
    return p;
}

} // namespace

void CStickerEvents::Pack(const CStickerInstance& sticker, uint8_t* pParams) const
{
    const Param& p = sticker.Settings();
    const SPacked s{p.m_pSheet,
                    p.m_nStickerIndex,
                    {p.m_ptOrigin.x, p.m_ptOrigin.y, p.m_rScale, p.m_rAngle, p.m_rPerspectiveScale, p.m_rHueShift,
                     p.m_rLightnessShift, p.m_rSaturationShift, p.m_rOpacity, p.m_rSize},
                    p.m_fMirrorVert,
                    p.m_fMirrorHoriz,
                    p.m_nShadowColour,
                    p.m_rShadowBlur,
                    p.m_ptShadowOffset.x,
                    p.m_ptShadowOffset.y};
    std::memset(pParams, 0, size_t(SStickerEventUnit::kParamBytes));
    std::memcpy(pParams, &s, sizeof s);
}

int CStickerEvents::Replay(CLayerBase& layer, int32_t nKind, int fUndo, SStickerEventUnit* pUnits, int32_t nCount)
{
    auto* stickers = dynamic_cast<CStickerLayer*>(&layer);
    if (!stickers)
        return kErrBadParam;
    CRegion region;
    gCRect changed;
    int rc = kErrNone;
    for (int32_t n = 0; n < nCount; ++n) {
        // Undo runs from last to first (2, 1, 0 for three events), so an index again means what it
        // meant when its event was made.
        SStickerEventUnit& unit = pUnits[fUndo ? nCount - 1 - n : n];
        // An event names its sheet by address: only a sheet the manager
        // still keeps is drawn from (a damaged record is refused).
        const CStickerManager* manager = CStickerManager::Current();
        if (nKind != kUndoStickerReordered && (!manager || !manager->KnowsSheet(Unpack(unit.m_aParams).m_pSheet))) {
            // The refused event is skipped while the others still replay; the error is kept for
            // the return value.
            rc = kErrFileReadWrite;
            continue;
        }
        const CStickerInstance* before = stickers->Sticker(unit.m_nIndex);
        if (before)
            (void)region.AddRect(before->Bounds());
        // Added and taken back, or deleted and done again: the sticker goes.
        const bool fRemove = (nKind == kUndoStickerAdded) == (fUndo != 0);
        switch (nKind) {
        case kUndoStickerAdded:
        case kUndoStickerDeleted:
            if (fRemove)
                (void)stickers->DeleteStickerInstance(unit.m_nIndex, changed, 0);
            else
                (void)stickers->InsertStickerInstance(Unpack(unit.m_aParams), unit.m_nIndex, changed, 0);
            break;
        case kUndoStickerChanged:
            if (before) {
                uint8_t current[SStickerEventUnit::kParamBytes];
                // The live placement must be packed before the update replaces it.
                Pack(*before, current);
                (void)stickers->UpdateStickerInstance(Unpack(unit.m_aParams), unit.m_nIndex, region, 0);
                std::memcpy(unit.m_aParams, current, sizeof current);
            }
            break;
        // Redo moves from m_nIndex to m_nTarget, undo the other way. The moved sticker thus stands
        // at m_nIndex before a redo and after an undo, and one of the two bounds covers it.
        default:
            (void)stickers->MoveSticker(fUndo ? unit.m_nTarget : unit.m_nIndex, fUndo ? unit.m_nIndex : unit.m_nTarget);
            break;
        }
        if (const CStickerInstance* after = stickers->Sticker(unit.m_nIndex))
            (void)region.AddRect(after->Bounds());
    }
    const int rcRender = stickers->RenderChangedStickerRegion(region);
    // A refused event takes precedence over the rendering result.
    return rc ? rc : rcRender;
}
