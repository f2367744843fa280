// The sticker spray along a stroke: when the next sticker is due, how its
// variation is drawn, and how it goes onto a sticker layer (as an object)
// or into a paint layer's cells (in bands of rows).
#include "stickers/CStickerGun.h"

#include "base/CMutex.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "base/gMaths.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "cells/CPaintCellTile.h"
#include "documents/CPaintSymmetryManager.h"
#include "framework/CAppBase.h"
#include "raster/CColourSpace.h"
#include "raster/CImNav16.h"
#include "stickers/CStickerLayer.h"
#include "stickers/CStickerManager.h"
#include "stickers/StickerBands.h"
#include "stickers/StickerRowReader.h"
#include "tools/CMaskTileCopy.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace stickerspray;


bool AllZero(const CStickerSheet::SheetID& id)
{
    return std::all_of(id.begin(), id.end(), [](uint8_t b) { return b == 0; });
}

// (sine, cosine) of u turns from the shared table, between its entries.
void TableSinCos(float u, float& s, float& c)
{
    // The table must be filled before it is read. Scaling by kSinCosLutSize - 2 keeps entry i + 1
    // inside it: u = 1 gives i = kSinCosLutSize - 2, so i + 1 is the last entry.
    InitSinCosLut();
    const float at = std::clamp(u, 0.0f, 1.0f) * float(kSinCosLutSize - 2);
    const int32_t i = std::min(int32_t(at), kSinCosLutSize - 2);
    const float f = at - float(i);
    s = g_SinCosLut[i][0] + (g_SinCosLut[i + 1][0] - g_SinCosLut[i][0]) * f;
    c = g_SinCosLut[i][1] + (g_SinCosLut[i + 1][1] - g_SinCosLut[i][1]) * f;
}

gCRect Clipped(const gCRect& r, int32_t w, int32_t h)
{
    return gCRect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, w), std::min(r.bottom, h)};
}

} // namespace

// Chooses the sheet for the whole stroke, at StrokeMain's segment 0. The spray's own bitmap sheet
// wins when its ID equals m_SheetID; otherwise the ID is looked up. On failure m_pCurrentSheet
// stays null, so later StrokeMain calls return at once.
int CStickerGun::SettleSheet(CLayerNavs*)
{
    if (m_pBitmapSheet && m_pBitmapSheet->ID() == m_SheetID) {
        m_pCurrentSheet = m_pBitmapSheet.get();
    } else {
        m_pCurrentSheet = nullptr;
        if (AllZero(m_SheetID))
            return kErrBadParam;
        m_pCurrentSheet = LookUpSheet(-1, m_SheetID);
        if (!m_pCurrentSheet)
            return kErrBadParam;
    }
    if (!m_fKeepOutOfDocument && m_pCanvas && m_pCanvas->Type() == CCanvas::kDocument) {
        CStickerSheet* pooled = m_pCurrentSheet;
        // The painting keeps a copy of the spray's own sheet, which the spray may drop.
        if (pooled == m_pBitmapSheet.get() && !(pooled = LookUpSheet(-1, m_SheetID))) {
            if (CStickerManager* manager = CStickerManager::Current())
                pooled = manager->Hold(m_pBitmapSheet->DuplicateSheet());
        }
        if (pooled)
            (void)SetBackboneData(int(CStickerManager::kDataAddToDocument), nullptr, int64_t(uintptr_t(pooled)));
    }
    m_rNextSpacing = 0;
    return kErrNone;
}

CStickerGun::TestValues CStickerGun::MeasureTestValues(CLayerNavs* pNavs, bool fFirst) const
{
    TestValues values;
    auto& v = values.v;
    values.nSequence = m_nSegmentIndex;
    const CPixel colour = SprayColour();
    if (colour.Alpha() != 0)
        CColourSpace::RGBtoHLS(float(colour.Red()) / 255, float(colour.Green()) / 255, float(colour.Blue()) / 255,
                               v[kTestHue], v[kTestLightness], v[kTestSaturation]);
    v[kAlpha] = float(colour.Alpha()) / 255;
    const CStrokePoint& cur = m_ptSegEnd;
    const CStrokePoint& prev = m_ptSegStart;
    v[kPressure] = std::max(0.0f, fFirst ? cur.pressure : (prev.pressure + cur.pressure) * 0.5f);
    v[kTilt] = (prev.tilt + cur.tilt) * 0.5f;
    const float d = std::atan2(m_ptEndDir.y, m_ptEndDir.x) / kTwoPi;
    // d runs clockwise on the screen from -0.5 to 0.5 and is turned into the opposite sense, from
    // 0 to below 1: a stroke straight down has d = 0.25 and gives 0.75, one straight up gives
    // 0.25.
    const float f = std::fmod(d, 1.0f);
    v[kDirection] = f > 0 ? 1 - f : -f;
    v[kBearing] = v[kTilt] > 0.95f ? 0.5f - d : 0.5f - cur.rotation;
    const CPaintCellMap* map = CellMapOf(pNavs);
    const float W = map ? float(map->Width()) : 1.0f, H = map ? float(map->Height()) : 1.0f;
    if (W > 0 && H > 0) {
        v[kHorizontal] = std::clamp(cur.x / W, 0.0f, 1.0f);
        v[kVertical] = std::clamp(cur.y / H, 0.0f, 1.0f);
        const float cx = float(int32_t(W / 2)), cy = float(int32_t(H / 2));
        // Half the diagonal, so on a 400 by 300 map it is 250 and the point (200, 0), 150 from the
        // centre, gives 0.6. The centre of an odd side is rounded down, so the far corner can pass
        // 1 and needs the clamp.
        const float half = std::hypot(W, H) * 0.5f;
        v[kFromCentre] = std::clamp(std::hypot(cur.x - cx, cur.y - cy) / half, 0.0f, 1.0f);
    }
    v[kWheel] = cur.wheel;
    v[kTwist] = cur.rotation;
    return values;
}

// The order of the draws from m_aRandom matters: moving or adding one changes the later values for
// the same random state. StrokeMain calls this before it knows whether a sticker is due, so
// segments without a sticker use up draws too.
void CStickerGun::DrawVariation(const TestValues& values, float pixelSize, bool fFirst, CStickerInstance::Param& p)
{
    CStickerSheet& sheet = *m_pCurrentSheet;
    const auto amounts = [this](int param) { return m_aAmounts[size_t(param)].data(); };
    const gCPoint grid = sheet.Grid();
    int32_t index = 0;
    if (grid.x >= 1 && grid.y >= 1) {
        const int32_t column = IntParam(grid.x - 1, amounts(kColumn), values, 1, m_aRandom);
        const int32_t row = IntParam(grid.y - 1, amounts(kRow), values, 1, m_aRandom);
        index = row * grid.x + column;
    } else {
        const int32_t x = IntParam(sheet.Size().x - 1, amounts(kColumn), values, 0, m_aRandom);
        const int32_t y = IntParam(sheet.Size().y - 1, amounts(kRow), values, 0, m_aRandom);
        index = sheet.StickerNearPixelPoint(gCPoint{x, y});
    }
    const int32_t count = sheet.StickerCount();
    const int32_t offset = IntParam(count - 1, amounts(kIndexOffset), values, 1, m_aRandom);
    // The second modulo brings a negative sum back into range: with 10 stickers, offset -7 and
    // index 3 give -4, then 6. A count of 0 must not reach the division.
    p.m_nStickerIndex = count > 0 ? ((offset + index) % count + count) % count : 0;

    float s = 0, c = 1;
    TableSinCos(Draw(m_aRandom), s, c);
    float distance = 0;
    // The stroke's first sticker sits exactly on the pen's point. Later ones move off it in the
    // drawn direction: r = 0.5, size 40 and a scatter of 1.5 give 30 pixels.
    if (!fFirst) {
        const float r = Draw(m_aRandom);
        distance = r * pixelSize * RealParam(amounts(kScatter), values, 0, 0, m_aRandom);
    }
    p.m_ptOrigin = gCRPoint{m_ptSegEnd.x + s * distance, m_ptSegEnd.y + c * distance};
    p.m_rScale = RealParam(amounts(kScale), values, 0, 1, m_aRandom);
    p.m_rAngle = RealParam(amounts(kAngle), values, 1, 0, m_aRandom);
    p.m_rHueShift = RealParam(amounts(kHue), values, 1, 0, m_aRandom);
    p.m_rLightnessShift = SymmetricParam(amounts(kLightness), values, m_aRandom);
    p.m_rSaturationShift = SymmetricParam(amounts(kSaturation), values, m_aRandom);
    p.m_rOpacity = RealParam(amounts(kOpacity), values, 0, 0, m_aRandom);
    p.m_rSize = pixelSize;
    // The strength replaces whatever alpha m_nShadowColour carries: 0.5 gives 127.5, rounded to
    // 128, so the top byte is 0x80. With the shadow off that byte is 0.
    const uint32_t alpha = m_fShadow ? uint32_t(RoundHalfAway(m_rShadowOpacity * 255)) : 0;
    p.m_nShadowColour = alpha << 24 | (m_nShadowColour & 0xFFFFFFu);
    p.m_rShadowBlur = m_rShadowBlur;
    p.m_ptShadowOffset = m_ptShadowOffset;
    p.m_rPerspectiveScale = 1;
    p.m_fMirrorHoriz = p.m_fMirrorVert = 0;
}

// Handles one stroke segment and places at most one sticker, with its symmetry copies. The path
// length must be updated before the due test, and both the due test and the next spacing use the
// size measured here.
int CStickerGun::StrokeMain(CLayerNavs* pNavs, gCRect& rect)
{
    rect = gCRect{};
    // The spray itself places every symmetry copy of its stickers.
    if (!m_pCurrentSheet || m_nSymmetryCopy != 0)
        return kErrNone;
    if (m_nSegmentIndex == 0) {
        if (const int rc = SettleSheet(pNavs))
            return rc;
        // Dropping the sheet makes the check at the top end each later segment of this stroke, so
        // the variation is never drawn from an empty sheet.
        if (m_pCurrentSheet->StickerCount() == 0) {
            m_pCurrentSheet = nullptr;
            return kErrNone;
        }
    }
    const gCRPoint current{m_ptSegEnd.x, m_ptSegEnd.y};
    const bool fFirst = m_ptPrevAnchor.x == kNoAnchor;
    if (fFirst) {
        m_rDistanceSincePlacement = 0;
    } else {
        const float d = std::hypot(current.x - m_ptPrevAnchor.x, current.y - m_ptPrevAnchor.y);
        m_rStrokeLength += d;
        m_rDistanceSincePlacement += d;
    }
    m_ptPrevAnchor = current;

    const TestValues values = MeasureTestValues(pNavs, fFirst);
    CStrokePoint probe = m_ptSegEnd;
    probe.pressure = std::clamp(values.v[kPressure], 0.0f, 1.0f);
    const float pixelSize = ToolPixelSize(probe.ToTablet());
    CStickerInstance::Param param;
    param.m_pSheet = m_pCurrentSheet;
    DrawVariation(values, pixelSize, m_nSegmentIndex == 0, param);

    // A sticker is due at the stroke's first point, once the path since the last one reaches the
    // spacing, or, with timed flow, once the interval has passed. The last case lets a pen that
    // rests in place go on spraying.
    const bool due = fFirst || m_rDistanceSincePlacement >= m_rNextSpacing ||
                     (!m_fTimedFlowOff && m_timPlacement.ElapsedMilliSeconds() >= TimedFlowInterval(m_rSpacing));
    if (!due) {
        // The segment count counts placed stickers.
        --m_nSegmentIndex;
        return kErrHandled;
    }
    // A size of 50, m_rSpacing 0.2 and a scale of 1.5 give 60 pixels to the next sticker. The
    // floor of 1 keeps a zero result from making every segment due. Path beyond the spacing is not
    // carried over, as the distance restarts at 0.
    m_rNextSpacing = std::max(1.0f, pixelSize * (1 - m_rSpacing) * param.m_rScale);
    m_rDistanceSincePlacement = 0;
    if (const int rc = PlaceWithSymmetry(pNavs, rect, param, fFirst))
        return rc;
    return kErrHandled;
}

// Sends one sticker to the layer's own way of holding it. With m_pClip set, a sticker layer tests
// just the origin, while a paint layer tests pixel by pixel in PlaceStickerChunk. The timer
// restarts even for a sticker left out by the clip.
int CStickerGun::AddSingleStickerInstance(CLayerNavs* pNavs, gCRect& changed, CStickerInstance::Param& param)
{
    changed = gCRect{};
    CLayer* layer = pNavs ? pNavs->m_pLayer : nullptr;
    if (layer && layer->LayerType() == CLayerBase::kSticker) {
        // A sticker kept as an object keeps to its segment by its origin.
        if (m_pClip && m_pClip->InSegment(param.m_ptOrigin) != m_nClipSegment) {
            m_timPlacement.StartTimer();
            return kErrNone;
        }
        if (const int rc = static_cast<CStickerLayer*>(layer)->AddStickerInstance(param, changed, 1))
            return rc;
    } else if (layer && layer->LayerType() == CLayerBase::kPaint) {
        if (const int rc = PlaceOnPaintLayer(pNavs, changed, param))
            return rc;
    }
    m_timPlacement.StartTimer();
    return kErrNone;
}

int CStickerGun::PlaceOnPaintLayer(CLayerNavs* pNavs, gCRect& changed, const CStickerInstance::Param& param)
{
    if (!param.m_pSheet || !param.m_pSheet->Sticker(param.m_nStickerIndex))
        return kErrNone;
    CPaintCellMap* map = CellMapOf(pNavs);
    if (!map)
        return kErrNone;
    CStickerInstance sticker;
    if (const int rc = sticker.SetInstanceVariation(param, 1, 1))
        return rc;
    if (!sticker.Rendered())
        return kErrHandled;
    const gCRect area = Clipped(sticker.Bounds(), map->Width(), map->Height());
    if (area.left >= area.right || area.top >= area.bottom)
        return kErrNone;
    // This has to come before the first cell is written; if it fails, the method returns with
    // nothing of the sticker painted.
    if (m_pCanvas)
        if (const int rc = m_pCanvas->ProtectArea(pNavs, area))
            return rc;
    // Bands are row ranges counted from the top of area, not map rows. They share the rendered
    // sticker and painted, which PlaceStickerChunk updates under m_ToolMutex. A single band runs
    // directly, and its error is passed on.
    const auto bands = StickerSprayBands(area.bottom - area.top, CAppBase::m_nProcessorCount,
                                         CAppBase::m_fMultiThreadEnabled != 0);
    gCRect painted{};
    if (bands.size() == 1) {
        if (const int rc = PlaceStickerChunk(sticker, pNavs, area, painted, 0, area.bottom - area.top))
            return rc;
    } else {
        // Errors of the worker bands are not collected: each band paints what it can.
        RunStickerBands(bands, [&](int32_t first, int32_t end) {
            (void)PlaceStickerChunk(sticker, pNavs, area, painted, first, end);
        });
    }
    changed = painted;
    return kErrNone;
}

int CStickerGun::PlaceStickerChunk(CStickerInstance& sticker, CLayerNavs* pNavs, const gCRect& rect,
                                   gCRect& changed, int32_t first, int32_t end)
{
    CPaintCellMap* map = CellMapOf(pNavs);
    CImage* image = sticker.Rendered();
    if (!map || !image)
        return kErrNone;
    std::unique_ptr<CRLEWrapper> reader;
    if (image->IsCompressed() && image->RLE())
        reader = std::make_unique<CRLEWrapper>(*image->RLE());
    const CImNav16* mask = pNavs->m_pMaskNav;
    CMaskTileCopy maskCopy(map, pNavs->m_pMaskCellNav ? pNavs->m_pMaskCellNav->Map() : nullptr, m_ToolMutex);
    const bool fLocked = PreserveTransparency(pNavs) != 0;
    const int32_t width = rect.right - rect.left;
    std::vector<CPixel> pixels(size_t(std::max(width, 0)));
    gCRect band{};
    int32_t low = INT32_MAX, high = INT32_MIN;
    for (int32_t row = first; row < end; ++row) {
        const int32_t y = rect.top + row;
        // Map positions become positions in the sticker's image: if its bounds start at x = -5 and
        // rect was clipped to 0, reading starts at column 5, so the visible part is not shifted.
        if (!ReadRow(*image, reader.get(), rect.left - sticker.Bounds().left, y - sticker.Bounds().top, width,
                     pixels.data()))
            return kErrOutOfMemory;
        int32_t firstX = INT32_MAX, lastX = INT32_MIN;
        for (int32_t i = 0; i < width; ++i) {
            const CPixel p = pixels[size_t(i)];
            const int32_t x = rect.left + i;
            // Empty sticker pixels are dropped before a tile is asked for, so its transparent
            // corners do not touch the cell map.
            if (p.Alpha() == 0)
                continue;
            if (m_pClip && m_pClip->InSegment(gCRPoint{float(x), float(y)}) != m_nClipSegment)
                continue;
            CPaintCellMap::CPaintCellTile* tile = map->GetTile(map->SlotOf(x, y), fLocked ? 1 : 0);
            if (!tile || !tile->Cells())
                continue;
            // The mask decides whether a cell is painted at all; the blend below does not scale by
            // it. For a cell that is painted but not at 65025, BeforeChange must run while the
            // cell still has its old colour.
            if (mask) {
                const uint32_t open = CMaskTileCopy::Openness(CMaskTileCopy::MaskAt(*mask, x, y));
                if (open < 255)
                    continue;
                if (open != 65025)
                    if (const int rc = maskCopy.BeforeChange(x, y))
                        return rc;
            }
            // Masking with kTileSide - 1 gives the position within the tile, which works because
            // the side is a power of two: with a side of 64, x = 130 would give column 2.
            CPaintCell& cell = tile->Cells()[(y & (CPaintCellMap::kTileSide - 1)) * CPaintCellMap::kTileSide +
                                             (x & (CPaintCellMap::kTileSide - 1))];
            const CPixel under = cell.Colour();
            if (fLocked && under.Alpha() == 0)
                continue;
            CPixel blended = CPixel::GammaAlphaBlend(under, p, m_gtGammaTable);
            // With transparency locked, the colour changes but the cell keeps its alpha:
            // 0x80112233 blended to 0xC0445566 is stored as 0x80445566.
            if (fLocked)
                blended = CPixel((blended.m_nValue & 0x00FFFFFFu) | (under.m_nValue & 0xFF000000u));
            cell.m_nColour = blended.m_nValue;
            firstX = std::min(firstX, x);
            lastX = x;
        }
        // True if the row had a painted pixel. Right and bottom are exclusive, so pixels 7 to 9 of
        // row 3 give {7, 3, 10, 4}.
        if (firstX <= lastX) {
            ReportPaintedRow(y, firstX, lastX, low, high);
            band = gCRect::Union(band, gCRect{firstX, y, lastX + 1, y + 1});
        }
    }
    if (band.left < band.right) {
        ReportPaintedRows(low, high);
        // Bands running side by side join their rectangles in the same changed. Each does so once,
        // after its rows, so the lock is not taken per pixel.
        CMutexLock lock(m_ToolMutex);
        changed = changed.left < changed.right && changed.top < changed.bottom ? gCRect::Union(changed, band) : band;
    }
    return kErrNone;
}
