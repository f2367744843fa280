// Changing placed stickers after they were placed: finding the sticker under
// a point, reading or applying one sticker's properties, and erasing.
#include "stickers/CStickerLayer.h"

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "raster/CRegion.h"
#include "stickers/CSticker.h"
#include "stickers/StickerScript.h"

#include <algorithm>

namespace {

gCPoint Rounded(const gCRPoint& point) { return gCPoint{RoundHalfAway(point.x), RoundHalfAway(point.y)}; }

} // namespace

// The list runs from bottom to top, so the search goes backwards and the topmost sticker hit wins;
// -1 means none.
int32_t CStickerLayer::StickerAtPoint(const gCRPoint& point) const
{
    const gCPoint at = Rounded(point);
    for (int32_t i = StickerCount() - 1; i >= 0; --i)
        if (m_aStickers[size_t(i)]->Hit(at))
            return i;
    return -1;
}

// Removes whole stickers under the centre of the dab, not parts of them. The caller's rectangle is
// emptied first and is filled only when something was removed.
int CStickerLayer::DoEraserDab(const gCRPoint& centre, float radius, float pressure, gCRect& changed)
{
    changed = gCRect{};
    if (IsRefused())
        return SendLayerLockedNotice();
    // One pixel is added on each side: centre 10 and radius 3 give 6 to 14. The box is a quick
    // rejection ahead of the hit test.
    const gCRect box{RoundHalfAway(centre.x - radius) - 1, RoundHalfAway(centre.y - radius) - 1,
                     RoundHalfAway(centre.x + radius) + 1, RoundHalfAway(centre.y + radius) + 1};
    const gCPoint at = Rounded(centre);
    // A pressure of 0.5 gives a budget of 25, so the topmost sticker and up to 25 below it go.
    // With a pressure of 0 only the topmost goes.
    int32_t budget = RoundHalfAway(pressure * 50);
    CRegion region;
    bool fRemoved = false;
    // Going from last to first, a deletion does not shift the indices still to be visited.
    for (int32_t i = StickerCount() - 1; i >= 0; --i) {
        const CStickerInstance& sticker = *m_aStickers[size_t(i)];
        const gCRect& b = sticker.Bounds();
        if (b.right <= box.left || b.left >= box.right || b.bottom <= box.top || b.top >= box.bottom || !sticker.Hit(at))
            continue;
        // The topmost sticker hit goes whatever the budget; each further one spends it.
        if (fRemoved && budget-- <= 0)
            break;
        (void)region.AddRect(b);
        gCRect removed;
        if (const int rc = DeleteStickerInstance(i, removed, 1))
            return rc;
        fRemoved = true;
    }
    if (!fRemoved)
        return kErrNone;
    changed = region.m_rcBounds;
    return RenderChangedStickerRegion(region);
}

// Both indices must fit: the layer's own place in the canvas and an existing sticker. Otherwise
// StickerProperties returns kErrNone and leaves prop untouched.
bool CStickerLayer::AddressedBy(const CStickerInstanceProp& prop) const
{
    return m_pCanvas && m_pCanvas->CanvasWidget() &&
           prop.m_nLayerIndex == m_pCanvas->LayerManager().IndexOfEntry(this) && Sticker(prop.m_nStickerIndex);
}

// With apply at zero this fills prop from the sticker; otherwise it writes the values back.
// Applying copies the whole set, so a caller that wants to change one value should read the
// properties first.
int CStickerLayer::StickerProperties(CStickerInstanceProp& prop, int apply)
{
    if (!AddressedBy(prop))
        return kErrNone;
    if (!apply) {
        ReadProperties(prop.m_nStickerIndex, prop);
        return kErrNone;
    }
    if (IsRefused())
        return SendLayerLockedNotice();
    // AddressedBy has found a sticker, so the count is at least one and the upper limit is never
    // below zero, as std::clamp requires. With five stickers a position of 9 becomes 4.
    prop.m_nStackingPosition = std::clamp(prop.m_nStackingPosition, 0, StickerCount() - 1);
    // Kept apart because a stacking change overwrites the index in prop, while the script record
    // needs the old one.
    const int32_t addressed = prop.m_nStickerIndex;
    int32_t index = prop.m_nStickerIndex;
    CRegion region;
    (void)region.AddRect(m_aStickers[size_t(index)]->Bounds());
    if (prop.m_nStackingPosition != index) {
        (void)m_pCanvas->ProtectStickerZOrderChanged(this, index, prop.m_nStackingPosition, Sticker(index));
        (void)MoveSticker(index, prop.m_nStackingPosition);
        // The sticker now sits at its new position, so both the local index and the caller's prop
        // must follow it.
        index = prop.m_nStickerIndex = prop.m_nStackingPosition;
    }
    CStickerInstance& sticker = *m_aStickers[size_t(index)];
    // The property change is recorded even with a stacking change, so that
    // undo takes both back.
    (void)m_pCanvas->ProtectStickerChanged(this, index, &sticker);
    // Starting from a copy keeps the settings that prop does not carry into it, such as the
    // mirroring and the size.
    Param param = sticker.Settings();
    param.m_ptOrigin = prop.m_ptOrigin;
    param.m_rScale = prop.m_rScale;
    param.m_rAngle = prop.m_rAngle;
    param.m_rPerspectiveScale = prop.m_rPerspectiveScale;
    param.m_rHueShift = prop.m_rHueVariation;
    param.m_rLightnessShift = prop.m_rLightnessVariation;
    param.m_rSaturationShift = prop.m_rSaturationVariation;
    param.m_rOpacity = prop.m_rOpacityVariation;
    param.m_nShadowColour = prop.m_nShadowColour;
    param.m_rShadowBlur = prop.m_rShadowRadius;
    param.m_ptShadowOffset = prop.m_ptShadowOffset;
    if (const int rc = sticker.SetInstanceVariation(param, 1, 1))
        return rc;
    // Replay finds the sticker where it was: the stacking is not recorded.
    CStickerInstanceProp recorded = prop;
    recorded.m_nStickerIndex = addressed;
    stickerscript::Changed(recorded);
    (void)region.AddRect(sticker.Bounds());
    if (!region.IsEmpty())
        (void)RenderChangedStickerRegion(region);
    return kErrNone;
}

// The index must be valid; it is not checked here. The layer and sticker indices in prop are the
// caller's to set.
void CStickerLayer::ReadProperties(int32_t index, CStickerInstanceProp& prop) const
{
    const CStickerInstance& sticker = *m_aStickers[size_t(index)];
    const Param& p = sticker.Settings();
    prop.m_ptOrigin = p.m_ptOrigin;
    prop.m_rScale = p.m_rScale;
    prop.m_rAngle = p.m_rAngle;
    prop.m_rPerspectiveScale = p.m_rPerspectiveScale;
    prop.m_rHueVariation = p.m_rHueShift;
    prop.m_rLightnessVariation = p.m_rLightnessShift;
    prop.m_rSaturationVariation = p.m_rSaturationShift;
    prop.m_rOpacityVariation = p.m_rOpacity;
    prop.m_nShadowColour = p.m_nShadowColour;
    prop.m_rShadowRadius = p.m_rShadowBlur;
    prop.m_ptShadowOffset = p.m_ptShadowOffset;
    // The stacking position is the list index itself, 0 being the bottom.
    prop.m_nStackingPosition = index;
    prop.m_rcBounds = sticker.Bounds();
    prop.m_pSheet = p.m_pSheet;
    prop.m_nSheetIndex = p.m_nStickerIndex;
}
