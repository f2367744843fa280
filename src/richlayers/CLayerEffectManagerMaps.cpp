// Keeping the effect maps up to date: the areas the effects cover, the
// chunked recomputation of a map in the canvas's working image, and the
// rebuilds after a setting, the light or the paint changed.
#include "richlayers/CLayerEffectManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CanvasDataIDs.h"
#include "raster/CBlur.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "raster/CVoronoi.h"
#include "richlayers/EffectRects.h"

using EffectRects::Grow;
using EffectRects::Intersect;

namespace {

// The chunk side the working view is laid out for, and the side below
// which a view of its own is taken instead of the canvas's.
constexpr int32_t kChunkSide = 256;
// The 16-bit view packs this much more width and height into the memory.
constexpr double kHalfWordSpread = 1.414;
// The 32-bit passes work on images no larger than this a side.
constexpr int32_t kDistanceSide = CVoronoi::kMaxSide;
// The side of a chunk in a view of its own (the 16-bit blur has no limit).
constexpr int32_t kOwnChunkSide = 1024;

} // namespace

// How one map's update runs: the working mode, its two distances, and the
// memory it works in with the chunk size that fits.
struct CLayerEffectManager::SChunkPlan {
    // True takes the 16-bit Gaussian blur in BuildChunk, false the 32-bit distance passes that end
    // in an emboss or a stroke.
    bool m_f16 = true;
    // Read by the 16-bit path alone; the distance path blurs an emboss with a fixed 1.0 and a
    // stroke not at all.
    float m_rBlur = 0;
    // Pixels added on all four sides of a chunk, so that a value near the chunk's border is
    // computed from the paint beyond it. In the distance path it also fixes the edge level, 8
    // times the margin.
    int32_t m_nMargin = 0;
    // What is left of the view once the margin is taken off both sides, at least 1.
    int32_t m_nChunkW = 0;
    int32_t m_nChunkH = 0;
    // Comes from locking the working image and is reused by one chunk after another, so it holds
    // the last chunk's values until they are overwritten.
    void* m_pMemory = nullptr;
    // Stays null while the canvas's working image is used; otherwise it keeps the separate image
    // alive until the plan goes out of scope.
    std::unique_ptr<CImage> m_pOwn;
};

// Paint is grown by twice the radius where the effect reaches outwards, then shadows are moved by
// their offset. With radius 10, paint from 100 to 200 becomes 80 to 220, and an offset of 5 to the
// right gives 85 to 225. An unknown or hidden kind gives the paint area back unchanged.
gCRect CLayerEffectManager::GetLayerEffectInvalidationArea(int32_t nKind, const gCRect& paintArea) const
{
    if (!m_pCanvas)
        return gCRect{};
    if (nKind < 0 || nKind >= kKinds || !m_Settings.m_aEffects[nKind].m_fVisible)
        return paintArea;
    const CShadowGlowEffectData& e = m_Settings.m_aEffects[nKind];
    // Emboss and stroke reach beyond the paint in every style but 0; the inner shadow and the
    // other kinds not named here are not grown.
    const bool fGrows = nKind == kDropShadow || nKind == kOuterGlow ||
                        (nKind == kEmboss && m_Settings.m_nEmbossStyle != 0) ||
                        (nKind == kStroke && m_Settings.m_nStrokeStyle != 0);
    gCRect r = fGrows ? Grow(paintArea, 2 * std::clamp(e.m_nRadius, 0, kMaxRadius)) : paintArea;
    // The area is moved, not joined with its old place, so a shadow's result may leave out part of
    // the paint itself.
    if (nKind == kDropShadow || nKind == kInnerShadow)
        r = EffectRects::Move(r, e.CalcOffset(GlobalDirection()));
    return r;
}

gCRect CLayerEffectManager::GetLayerEffectInvalidationArea(int32_t nKind) const
{
    return GetLayerEffectInvalidationArea(nKind, ActiveArea());
}

gCRect CLayerEffectManager::GetLayerEffectInvalidationArea() const
{
    if (!m_pCanvas)
        return gCRect{};
    const gCRect active = ActiveArea();
    // Hidden kinds return the paint area, so the paint is part of the result as soon as one effect
    // is hidden.
    gCRect r = GetLayerEffectInvalidationArea(0, active);
    for (int32_t k = 1; k < kKinds; ++k) {
        const gCRect a = GetLayerEffectInvalidationArea(k, active);
        r = gCRect{std::min(r.left, a.left), std::min(r.top, a.top), std::max(r.right, a.right),
                   std::max(r.bottom, a.bottom)};
    }
    return r;
}

// The rectangle is both input and output: it names the changed paint and comes back joined with
// what the effects rewrote. After an error it holds the areas of the kinds done so far.
int CLayerEffectManager::UpdateLayerEffects(gCRect& rect, CStrokeTool* pTool)
{
    if (!m_pCanvas || !m_pLayer)
        return kErrBadParam;
    if (m_pCanvas->Type() == CCanvas::kPreviewFollowing)
        return kErrNone;
    // Each kind starts from the caller's rectangle. Passing on the joined one would make a later
    // effect recompute the area an earlier one had already grown.
    const gCRect given = rect;
    if (rect.IsEmpty()) {
        // Two empty rectangles differ here: the whole-layer marker asks for all the paint, while
        // any other empty one means there is nothing to do.
        if (!EffectRects::IsWholeLayer(rect))
            return kErrNone;
        rect = ActiveArea();
    }
    for (int32_t k = 0; k < kKinds; ++k) {
        if (!m_Settings.m_aEffects[k].m_fVisible || !(m_Settings.m_aEffects[k].m_rOpacity > 0))
            continue;
        gCRect area = given;
        if (const int rc = UpdateLayerEffect(k, area, pTool))
            return rc;
        rect = gCRect::Union(rect, area);
    }
    return kErrNone;
}

// Brings one map up to date: sizes it, picks the memory, and runs BuildChunk over the area tile by
// tile. The area comes back joined with the chunks as BuildChunk left them. The kind must lie in 0
// to kKinds - 1, since it is used as an index unchecked.
int CLayerEffectManager::UpdateLayerEffect(int32_t nKind, gCRect& area, CStrokeTool* pTool)
{
    if (!m_pCanvas || !m_pLayer)
        return kErrBadParam;
    const CShadowGlowEffectData& e = m_Settings.m_aEffects[nKind];
    if (m_pCanvas->Type() == CCanvas::kPreviewFollowing || !e.m_fVisible || !(e.m_rOpacity > 0))
        return kErrNone;
    if (area.IsEmpty()) {
        if (!EffectRects::IsWholeLayer(area))
            return kErrNone;
        area = ActiveArea();
        if (area.IsEmpty()) {
            // No paint, nothing to draw: the map goes.
            m_apMaps[nKind].reset();
            return kErrNone;
        }
    }
    if (const int rc = PrepareMap(nKind, area, pTool))
        return rc;
    SChunkPlan plan;
    // The margin must be known first, because the size of the working image and of the chunks both
    // follow from it.
    Distances(nKind, plan.m_f16, plan.m_rBlur, plan.m_nMargin);
    const int32_t W = m_pLayer->Width(), H = m_pLayer->Height(), M = plan.m_nMargin;
    if (const int rc = m_pCanvas->CreateEffectWorking(W + 2 * M, H + 2 * M))
        return rc;
    // The canvas's working image, unless the margin leaves no room in it for
    // a chunk: the expanded chunk must lie inside the view.
    CImage* pWorking = m_pCanvas->EffectWorkingImage();
    // Two 16-bit values fit in one 32-bit pixel, so the view may hold twice as many: 1000 by 1000
    // pixels give 1414 by 1414 values, just under two million.
    const double rSpread = plan.m_f16 ? kHalfWordSpread : 1.0;
    int32_t nViewW = std::min(int32_t(pWorking->Width() * rSpread), W + 2 * M);
    int32_t nViewH = std::min(int32_t(pWorking->Height() * rSpread), H + 2 * M);
    // For the blur the margin is added on top of the chunk side; for the distance passes the limit
    // covers the margin too, so a wide margin leaves smaller chunks.
    const int32_t nOwnSide = plan.m_f16 ? kOwnChunkSide + 2 * M : kDistanceSide;
    const int32_t nOwnW = std::min(nOwnSide, W + 2 * M), nOwnH = std::min(nOwnSide, H + 2 * M);
    // Counts the chunks by rounding up both ways. For an area 1000 wide, a view of 300 and a
    // margin of 22 the step is 256, and (1000 + 255) / 256 gives 4 columns.
    const auto chunks = [&](int32_t nW, int32_t nH) {
        const int64_t aw = area.right - area.left, ah = area.bottom - area.top;
        return ((aw + std::max(nW - 2 * M, 1) - 1) / std::max(nW - 2 * M, 1)) *
               ((ah + std::max(nH - 2 * M, 1) - 1) / std::max(nH - 2 * M, 1));
    };
    // A layer narrower than 256 needs no more room than its own side, hence the smaller of the
    // two.
    const bool fNoRoom = nViewW - 2 * M < std::min(kChunkSide, W) || nViewH - 2 * M < std::min(kChunkSide, H);
    // A view of its own also where it takes fewer chunks: a chunk's margin
    // is computed again by every chunk beside it.
    if (fNoRoom || chunks(nOwnW, nOwnH) < chunks(nViewW, nViewH)) {
        nViewW = nOwnW;
        nViewH = nOwnH;
        // The image is created in 32-bit pixels, so an odd count of 16-bit values is rounded up:
        // 1025 values take 513 pixels.
        const int32_t nPixels32 = plan.m_f16 ? (nViewW + 1) / 2 : nViewW;
        plan.m_pOwn = std::make_unique<CImage>();
        if (plan.m_pOwn->Create(nPixels32, nViewH) != kErrNone)
            return kErrOutOfMemory;
        pWorking = plan.m_pOwn.get();
    }
    if (pWorking->Lock(plan.m_pMemory) != kErrNone || !plan.m_pMemory)
        return kErrOutOfMemory;
    // At least 1, or the loops below would never advance.
    plan.m_nChunkW = std::max(1, nViewW - 2 * M);
    plan.m_nChunkH = std::max(1, nViewH - 2 * M);
    gCRect grown = area;
    int rc = kErrNone;
    // The first error ends both loops, yet the code still goes on to the unlock below.
    for (int32_t top = area.top; top < area.bottom && rc == kErrNone; top += plan.m_nChunkH)
        for (int32_t left = area.left; left < area.right && rc == kErrNone; left += plan.m_nChunkW) {
            // The last column and row are cut off at the area's border, so chunks there can be
            // smaller than the plan's size.
            gCRect chunk{left, top, std::min(left + plan.m_nChunkW, area.right),
                         std::min(top + plan.m_nChunkH, area.bottom)};
            rc = BuildChunk(nKind, plan, chunk, pTool);
            grown = gCRect::Union(grown, chunk);
        }
    pWorking->Unlock();
    area = grown;
    return rc;
}

// Makes sure the map exists in the layer's size, and zeroes the part of the area on the layer
// where the chunks might not overwrite all old values.
int CLayerEffectManager::PrepareMap(int32_t nKind, gCRect& area, CStrokeTool* pTool)
{
    const int32_t W = m_pLayer->Width(), H = m_pLayer->Height();
    std::unique_ptr<CLayerEffectMap>& pMap = m_apMaps[nKind];
    // Must be taken before the map is created or resized below, as it tells an old map with stale
    // values from a new one.
    const bool fExisted = pMap && pMap->Width() == W && pMap->Height() == H && pMap->m_fSized;
    if (!pMap)
        pMap = std::make_unique<CLayerEffectMap>();
    if (!pMap->m_fSized || pMap->Width() != W || pMap->Height() != H)
        if (const int rc = pMap->SetSize(W, H))
            return rc;
    if (!pMap->m_aTiles.m_pData && pMap->SlotCount() > 0)
        return kErrOutOfMemory;
    // With a stroke tool the old values stay as well.
    if (!fExisted || pTool)
        return kErrNone;
    // Where the chunks rewrite every value of the area, it need not be
    // cleared first: the area lies on the layer and the values reach as far
    // as they are displaced.
    const gCPoint d = Displacement(nKind);
    // With a reach of 20 and a displacement of 30 the test fails and the area is zeroed; with a
    // displacement of 15 an area on the layer is left to the chunks.
    const int32_t R = Reach(nKind);
    if (EffectRects::Inside(area, gCRect{0, 0, W, H}) && std::abs(d.x) <= R && std::abs(d.y) <= R)
        return kErrNone;
    const gCRect cleared = Intersect(area, gCRect{0, 0, W, H});
    return WriteTarget(nKind, cleared, [&](int32_t, uint16_t* pOut) {
        std::fill_n(pOut, std::max(cleared.right - cleared.left, 0), uint16_t(0));
    });
}

// Lays the chunk and its margin out in the shared memory, fills in the paint, then blurs it or
// turns it into signed distances, and hands the result to the matching create method. The chunk is
// passed by reference so the caller can join whatever area it holds afterwards.
int CLayerEffectManager::BuildChunk(int32_t nKind, const SChunkPlan& plan, gCRect& chunk, CStrokeTool* pTool)
{
    const int32_t M = plan.m_nMargin;
    const gCRect expanded = Grow(chunk, M);
    // The margin may hang over the layer's border, where there is no paint to read.
    const gCRect source = Intersect(expanded, gCRect{0, 0, m_pLayer->Width(), m_pLayer->Height()});
    if (source.IsEmpty())
        return kErrNone;
    const int32_t ew = expanded.right - expanded.left, eh = expanded.bottom - expanded.top;
    // The same part in view coordinates. A chunk from 0 to 256 with margin 20 expands to -20 to
    // 276; on a larger layer the source is 0 to 276 and lies at 20 to 296 in the view.
    const gCRect inView{source.left - expanded.left, source.top - expanded.top, source.right - expanded.left,
                        source.bottom - expanded.top};
    gCRect outside[4];
    // The strips off the layer have to be zeroed, since the memory still holds the previous chunk
    // and its values would spread into this one.
    const int nOutside = gCRect::Difference(gCRect{0, 0, ew, eh}, inView, outside);
    if (plan.m_f16) {
        CIm16Wrapper working(ew, eh, 16, 2, plan.m_pMemory);
        for (int i = 0; i < nOutside; ++i)
            CImNav16(&working, &outside[i]).Fill(0);
        CImNav16 nav(&working, &inView);
        if (const int rc = FillSource(source, nav, 0, pTool))
            return rc;
        CImNav16 whole(&working);
        if (!whole.m_pData || !CBlur::GaussianBlur(whole, plan.m_rBlur))
            return kErrNone;
        return nKind == kEmboss ? CreateEmbossFromWorkingMap(&working, chunk)
                                : CreateEffectFromWorkingMap(nKind, &working, chunk);
    }
    CImWrapper working(ew, eh, 32, 4, plan.m_pMemory);
    for (int i = 0; i < nOutside; ++i)
        CImNav(&working, &outside[i]).Fill(CPixel(0));
    {
        CImNav nav(&working, &inView);
        if (const int rc = FillSource(source, nav, 1, pTool))
            return rc;
    }
    CImNav whole(&working);
    if (!whole.m_pData)
        return kErrOutOfMemory;
    // The passes work in place and build on each other, so their order matters. Afterwards the two
    // 16-bit halves of a pixel are read as two distances, of which the smaller counts.
    CVoronoi::ExtrudeContourV_MT(whole, 0x7fff);
    int rc = CVoronoi::EuclideanExtrudeH_MT(whole);
    CVoronoi::ExtrudeContourH_MT(whole, 0x7fff);
    rc = rc ? rc : CVoronoi::EuclideanExtrudeV_MT(whole);
    if (rc)
        return rc;
    // The signed distance around the paint's edge, which sits at 8M.
    const uint32_t nEdge = uint32_t(8 * M);
    std::vector<uint8_t> coverage(size_t(ew), 0);
    for (int32_t y = 0; y < eh; ++y) {
        const int32_t cy = y + expanded.top;
        const bool fInside = cy >= source.top && cy < source.bottom;
        // Cleared for each row, so columns and rows off the layer count as outside the paint.
        std::fill(coverage.begin(), coverage.end(), uint8_t(0));
        if (fInside)
            CoverageRow(cy, source.left, source.right - 1, coverage.data() + (source.left - expanded.left));
        CPixel* pRow = whole.Row(y);
        for (int32_t x = 0; x < ew; ++x) {
            const uint32_t v = pRow[x].m_nValue;
            const uint32_t D = std::min(std::min(v & 0xFFFF, v >> 16), nEdge);
            // Times 257 widens a byte to 16 bits, 255 to 65535. The test splits at half coverage:
            // 127 gives 32639 and is outside, 128 gives 32896 and is inside.
            pRow[x] = CPixel(coverage[size_t(x)] * 257u > 0x7ffe ? nEdge + D : nEdge - D);
        }
    }
    if (nKind == kEmboss) {
        if (!CBlur::GaussianBlur(whole, 1.0f, 0))
            return kErrNone;
        return CreateEmbossFromWorkingMap(&working, chunk);
    }
    return CreateStrokeFromWorkingMap(&working, chunk);
}

// Callers check the canvas first, as it is used here without a test. The message gets a copy
// because the area is const.
void CLayerEffectManager::SendRenderArea(const gCRect& area) const
{
    if (!area.IsEmpty()) {
        gCRect r = area;
        (void)m_pCanvas->ProcessData(kCanvasRenderRect, &r, sizeof r, 1);
    }
}

// The given rectangle is recomputed together with the paint, so an area the effect covered before
// can be passed in. A hidden effect is not recomputed, but the area is still sent for drawing.
int CLayerEffectManager::RebuildLayerEffectMap(int32_t nKind, const gCRect& rect)
{
    if (!m_pCanvas)
        return kErrNone;
    gCRect area = gCRect::Union(ActiveArea(), rect);
    if (m_Settings.m_aEffects[nKind].m_fVisible)
        if (const int rc = UpdateLayerEffect(nKind, area, nullptr))
            return rc;
    SendRenderArea(area);
    return kErrNone;
}

// Unlike the single rebuild, the given rectangle is only added to the area drawn; the maps are
// recomputed from the paint's area.
int CLayerEffectManager::RebuildLayerEffectMaps(const gCRect& rect)
{
    if (!m_pCanvas)
        return kErrNone;
    const gCRect active = ActiveArea();
    gCRect total = active;
    for (int32_t k = 0; k < kKinds; ++k) {
        gCRect area = active;
        if (m_Settings.m_aEffects[k].m_fVisible)
            if (const int rc = UpdateLayerEffect(k, area, nullptr))
                return rc;
        total = gCRect::Union(total, area);
    }
    SendRenderArea(gCRect::Union(total, rect));
    return kErrNone;
}

// Adds to the caller's rectangle and draws nothing itself. The old area must have been measured
// before the light turned.
int CLayerEffectManager::GlobalDirectionChanged(gCRect& changed, const gCRect& oldArea)
{
    for (int32_t k = 0; k < kKinds; ++k) {
        const CShadowGlowEffectData& e = m_Settings.m_aEffects[k];
        if (!m_apMaps[k] || !e.m_fVisible || !(e.m_rOpacity > 0) || !e.m_fUseGlobalDirection)
            continue;
        // A shadow without an offset stays in place whichever way the light falls, while an emboss
        // is shaded by the direction itself.
        if (k != kEmboss && e.m_nOffset <= 0)
            continue;
        gCRect area = gCRect::Union(ActiveArea(), oldArea);
        if (const int rc = UpdateLayerEffect(k, area, nullptr))
            return rc;
        changed = gCRect::Union(changed, area);
    }
    return kErrNone;
}

// Hides the effects without touching their maps. A second call before the restore would record
// them all as hidden and lose what was shown.
void CLayerEffectManager::BlockEffectsForMerge()
{
    for (int32_t k = 0; k < kKinds; ++k) {
        m_afMergeBlocked[k] = m_Settings.m_aEffects[k].m_fVisible;
        m_Settings.m_aEffects[k].m_fVisible = 0;
    }
}

int CLayerEffectManager::RestoreBlockedEffectsAfterMerge()
{
    bool fAny = false;
    for (int32_t k = 0; k < kKinds; ++k)
        if (m_afMergeBlocked[k]) {
            m_Settings.m_aEffects[k].m_fVisible = 1;
            // Cleared so that a second restore finds nothing to do.
            m_afMergeBlocked[k] = 0;
            fAny = true;
        }
    // One rebuild after all flags are back, and none when nothing had been blocked.
    return fAny ? RebuildLayerEffectMaps(gCRect{}) : kErrNone;
}
