/*
 * Edits and maintains a paint layer whose cells live in the tile map m_Cells. Operations that
 * change paint typically test the permission, bring in swapped-out cells through CTmpLayerLoader,
 * walk them with ForEachCell and then renew the collaboration hashes or the thumbnail. Effects are
 * optional, so m_pEffects is tested before use, and their maps are redrawn after the cells are
 * resized, rotated or loaded. The paper settings shape the paint itself in AddBumpToFlatPaint,
 * which turns grain into height.
 */
#include "canvas/CLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasInfo.h"
#include "canvas/CCollabLayerData.h"
#include "cells/CPaintCellTile.h"
#include "framework/SDocResize.h"
#include "raster/CImNav8.h"

namespace {

// Toward b by f 256ths, rounded as the grain sampler of flat paint rounds.
int32_t Lerp8(int32_t a, int32_t b, int32_t f)
{
    // Division truncates toward zero, so direction matters: halfway (f = 128) from 10 to 20 gives
    // 15, but from 20 to 10 gives 16.
    return a + ((b - a) * f + 127) / 256;
}

// Bit 0 is the wet flag and the material sits above it: 125 * 2 + 1.
constexpr uint8_t kFlatPaintMaterial = 251; // wet, material value 125
constexpr uint32_t kOpaqueEnough = 253;

// x modulo m (m > 0), never negative.
int64_t Wrap(int64_t x, int64_t m)
{
    // The remainder takes the sign of x: -3 % 10 is -3, which becomes 7.
    const int64_t r = x % m;
    return r < 0 ? r + m : r;
}

} // namespace

CLayer::CLayer()
{
    m_nLayerType = kPaint;
    // A provider installed later does not reach this layer; m_pEffects then stays null.
    if (CLayerEffects::CProvider* pProvider = CLayerEffects::Provider())
        m_pEffects = pProvider->Make();
}

CLayer::CLayer(int32_t width, int32_t height) : CLayer()
{
    // During construction this call reaches CLayer's own SetSize, not an override in a derived
    // class.
    SetSize(uint32_t(width), uint32_t(height));
}

CLayer::~CLayer()
{
    // The overlay must not call back into a layer that is gone.
    if (CXFormOverlayManager* overlay = CXFormOverlayManager::Current())
        overlay->DetachFrom(this, 0);
}

float CLayer::PaperScaleFactor(float setting)
{
    // The two curves meet at setting 0.5 with factor 1; setting 0 gives 0.5 and setting 1 gives 4.
    return setting < 0.5f ? 2 * setting * setting + 0.5f : 4 * setting * setting;
}

float CLayer::PaperScaleSetting(float factor)
{
    // Each branch undoes one curve of PaperScaleFactor: factor 4 gives a square of 1 and so
    // setting 1. Factors below 0.5 have no setting and end at 0.
    const float square = factor <= 1 ? (factor - 0.5f) * 0.5f : (factor - 1) * 0.25f + 0.25f;
    return std::sqrt(std::max(square, 0.0f));
}

int CLayer::ProcessData(int id, const void* data, int64_t size, int set)
{
    // The const is cast away because a request with set 0 writes its answer into the caller's
    // record.
    if (id == kDataCanvasInfo)
        return HandleLayerInfoRequest(static_cast<CCanvasInfo*>(const_cast<void*>(data)), set);
    return CLayerBase::ProcessData(id, data, size, set);
}

int CLayer::SetSize(uint32_t width, uint32_t height)
{
    const int rc = m_Cells.SetSize(int32_t(width), int32_t(height));
    if (rc)
        return rc;
    if (m_szDefaultThumbnailSize.x > 0 && m_szDefaultThumbnailSize.y > 0)
        return SetThumbnailSize(m_szDefaultThumbnailSize.x, m_szDefaultThumbnailSize.y);
    return kErrNone;
}

int CLayer::Resize(const SDocResize& resize)
{
    const int rc = m_Cells.Resize(&resize);
    if (rc)
        return rc;
    m_nWidth = resize.m_nWidth;
    m_nHeight = resize.m_nHeight;
    return UpdateAllLayerEffects();
}

int CLayer::RotateDocument90(int direction)
{
    const int rc = m_Cells.RotateDocument90(direction);
    if (rc)
        return rc;
    // A quarter turn swaps the sides, so the new size is read back from the cells before the
    // thumbnail, effects and collaboration data use it.
    m_nWidth = Width();
    m_nHeight = Height();
    MarkWholeThumbnailChanged();
    (void)UpdateAllLayerEffects();
    return m_pCollabData ? m_pCollabData->SetSize(Width(), Height()) : kErrNone;
}

int CLayer::RotateDocument180()
{
    const int rc = m_Cells.RotateDocument180();
    if (rc)
        return rc;
    MarkWholeThumbnailChanged();
    (void)UpdateAllLayerEffects();
    // A half turn keeps the size, so the collaboration data needs only new hashes, not the SetSize
    // of the quarter turn.
    return RecalcCollabHashes();
}

int CLayer::UpdateLayerEffects(gCRect& rect, CStrokeTool* pTool)
{
    // A layer outside any canvas has no maps to keep yet; they are drawn
    // when it is given one.
    return m_pEffects && m_pCanvas ? m_pEffects->UpdateLayerEffects(rect, pTool) : kErrNone;
}

void CLayer::SetLayerEffectCanvas(CCanvas* pCanvas)
{
    // Compared before the base class receives the new canvas. Setting the same canvas again
    // therefore does not redraw the effects.
    const bool fNewCanvas = pCanvas != m_pCanvas;
    CLayerBase::SetLayerEffectCanvas(pCanvas);
    if (!m_pEffects)
        return;
    m_pEffects->SetCanvas(pCanvas, this);
    if (fNewCanvas && pCanvas)
        (void)UpdateAllLayerEffects();
}

const CLayerEffectRows* CLayer::EffectRows() const
{
    return m_pEffects && m_pEffects->AnyEffect() ? m_pEffects.get() : nullptr;
}

int CLayer::CopyEffectsFrom(const CLayer& other)
{
    if (!m_pEffects || !other.m_pEffects)
        return kErrNone;
    // The settings travel as a saved record in memory, which must be rewound before it is read.
    // The first failing step's code skips the remaining steps.
    gCMemFile record;
    int rc = other.m_pEffects->SaveData(record, 0);
    rc = rc ? rc : record.Rewind();
    rc = rc ? rc : m_pEffects->LoadData(record, gCPersistencyUtils::kReadHeader);
    return rc ? rc : UpdateAllLayerEffects();
}

int CLayer::RecalcCollabHashes()
{
    return m_pCollabData ? m_pCollabData->RecalcAllLocalCRC() : kErrNone;
}

void CLayer::MarkThumbnailChanged(const gCRect& rect)
{
    const gCRect& r = m_rcThumbnailChange;
    // An empty pending area is replaced, not united: joining (0, 0, 0, 0) with (50, 50, 60, 60)
    // would mark everything from the origin to (60, 60).
    const bool fEmpty = r.right <= r.left || r.bottom <= r.top;
    m_rcThumbnailChange = fEmpty ? rect
                                 : gCRect{std::min(r.left, rect.left), std::min(r.top, rect.top),
                                          std::max(r.right, rect.right), std::max(r.bottom, rect.bottom)};
}

void CLayer::MarkWholeThumbnailChanged()
{
    MarkThumbnailChanged(gCRect{0, 0, Width(), Height()});
}

int CLayer::SetThumbnailSize(int width, int height)
{
    const CImage& image = m_Thumbnail.Image();
    if (image.Width() == width && image.Height() == height)
        return kErrNone;
    if (const int rc = m_Thumbnail.SetSize(width, height))
        return rc;
    MarkWholeThumbnailChanged();
    return kErrNone;
}

int CLayer::RebuildThumbnail()
{
    const gCRPoint size = LayerSize();
    // A thumbnail that cannot be drawn counts as success, and m_fFreshLayer keeps its value.
    if (!m_Thumbnail.CanDraw(m_Cells, size))
        return kErrNone;
    m_fFreshLayer = 0;
    const CImage& image = m_Thumbnail.Image();
    return m_Thumbnail.Update(gCRect{0, 0, image.Width(), image.Height()}, m_Cells, size);
}

int CLayer::UpdateThumbnailImWidget(const CPreviewUpdate& request)
{
    return m_Thumbnail.UpdateWidget(request, m_rcThumbnailChange, m_Cells, LayerSize());
}

int CLayer::Unload()
{
    if (m_pEffects)
        m_pEffects->Unload();
    return m_Cells.Unload();
}

int CLayer::Load()
{
    if (!m_Cells.IsSwappedOut())
        return kErrNone;
    CMutexLock lock(m_LoadMutex);
    // Another thread may have loaded the cells while this one waited for the lock, so the test is
    // repeated before loading.
    if (!m_Cells.IsSwappedOut())
        return kErrNone;
    const int rc = m_Cells.Load();
    return rc ? rc : UpdateAllLayerEffects();
}

template <class F>
void CLayer::ForEachCell(F visit)
{
    const gCRect bounds = m_Cells.Bounds();
    for (int32_t nSlot = 0; nSlot < m_Cells.SlotCount(); ++nSlot) {
        CPaintCellMap::CPaintCellTile* pTile = m_Cells.PeekTile(nSlot);
        CPaintCell* pCells = pTile ? pTile->Cells() : nullptr;
        if (!pCells)
            continue;
        const gCRect tile = m_Cells.SlotRect(nSlot);
        // Tiles can reach past the map's edge: in a map 100 wide, a tile over columns 64 to 127
        // would be visited up to column 99. The cell index still steps by the full tile side.
        const int32_t right = std::min(tile.right, bounds.right);
        const int32_t bottom = std::min(tile.bottom, bounds.bottom);
        for (int32_t y = tile.top; y < bottom; ++y)
            for (int32_t x = tile.left; x < right; ++x)
                visit(x, y, pCells[(y - tile.top) * CPaintCellMap::kTileSide + (x - tile.left)]);
    }
}

int CLayer::Clear()
{
    // Paint arriving through a collaboration load may clear the layer even when the user may not
    // change it.
    if (!m_fLoadingCollab && IsRefused())
        return SendLayerLockedNotice();
    m_Cells.Zero();
    if (m_pEffects)
        m_pEffects->ClearLayerEffectMaps();
    RecalcCollabHashes();
    return RebuildThumbnail();
}

int CLayer::Dry()
{
    if (IsRefused())
        return SendLayerLockedNotice();
    CTmpLayerLoader loader(this);
    if (loader.Result())
        return loader.Result();
    // Only the wet bit goes; the material stays, so 251 becomes 250.
    ForEachCell([](int32_t, int32_t, CPaintCell& cell) { cell.m_nGlossWet &= 0xFE; });
    return RecalcCollabHashes();
}

int CLayer::ReWet()
{
    if (IsRefused())
        return SendLayerLockedNotice();
    CTmpLayerLoader loader(this);
    if (loader.Result())
        return loader.Result();
    ForEachCell([](int32_t, int32_t, CPaintCell& cell) {
        if (!cell.IsEmpty())
            cell.m_nGlossWet |= 1;
    });
    return RecalcCollabHashes();
}

bool CLayer::IsFlatAndOpaque()
{
    // ForEachCell passes over missing tiles without a word, so these gaps must be found first;
    // otherwise an unpainted area would count as opaque.
    for (int32_t nSlot = 0; nSlot < m_Cells.SlotCount(); ++nSlot) {
        CPaintCellMap::CPaintCellTile* pTile = m_Cells.PeekTile(nSlot);
        if (!pTile || !pTile->Cells())
            return false;
    }
    bool fOpaque = true;
    ForEachCell([&](int32_t, int32_t, CPaintCell& cell) { fOpaque = fOpaque && cell.Alpha() >= kOpaqueEnough; });
    return fOpaque;
}

int CLayer::AddBumpToFlatPaint(int height)
{
    if (IsRefused())
        return SendLayerLockedNotice();
    CTmpLayerLoader loader(this);
    if (loader.Result())
        return loader.Result();
    if (!IsFlatAndOpaque())
        return kErrNone;
    auto raise = [](CPaintCell& cell, int32_t candidate) {
        // Height is only ever raised, and the candidate is held to the 16-bit range. Material and
        // metallic are overwritten even where the old height wins.
        cell.m_nHeight = uint16_t(std::max<int32_t>(cell.m_nHeight, std::clamp(candidate, 0, 0xFFFF)));
        cell.m_nGlossWet = kFlatPaintMaterial;
        cell.m_nMetallic = 0;
    };
    CImNav8 grain(m_pPaperTexture.get());
    if (!grain.m_pData || grain.m_nWidth < 1 || grain.m_nHeight < 1) {
        ForEachCell([&](int32_t, int32_t, CPaintCell& cell) { raise(cell, height); });
        return RecalcCollabHashes();
    }
    // Depth 0.5 gives u = 256, one unit of height per grain step. A negative depth reads the grain
    // inverted through w.
    const int32_t u = RoundToInt(m_rPaperDepth * 512);
    auto w = [u](int32_t t) { return u >= 0 ? t : 255 - t; };
    int32_t d = 0;
    for (int32_t y = 0; y < grain.m_nHeight; ++y)
        for (int32_t x = 0; x < grain.m_nWidth; ++x)
            d = std::max(d, w(grain.Row(y)[x]));
    // Texture positions are 16.16 fixed point. Factor 1 steps one texel per pixel (65536); factor
    // 4 steps a quarter texel (16384), which makes the grain four times as large.
    const int64_t step = RoundToInt(65536.0f / PaperScaleFactor(m_rPaperScale));
    const int64_t spanX = int64_t(grain.m_nWidth) << 16, spanY = int64_t(grain.m_nHeight) << 16;
    // The texture's middle is laid on the canvas's middle, then moved by the paper offset. The
    // arithmetic is 64-bit because column 32768 times a step of 65536 already exceeds a signed
    // 32-bit integer.
    const int64_t x0 = RoundToInt((grain.m_nWidth - Width()) / 2.0f - m_ptPaperOffset.x) * step;
    const int64_t y0 = RoundToInt((grain.m_nHeight - Height()) / 2.0f - m_ptPaperOffset.y) * step;
    // base is the height over a grain value of 0. With height 60, u = 256 and largest value d =
    // 200 it is 260, so a cell over grain 200 gets 60 and one over grain 50 gets 210.
    const int32_t base = height + int32_t(std::floor(double(d) * u / 256));
    ForEachCell([&](int32_t x, int32_t y, CPaintCell& cell) {
        const int64_t tx = Wrap(x0 + x * step, spanX), ty = Wrap(y0 + y * step, spanY);
        const int32_t ix = int32_t(tx >> 16), iy = int32_t(ty >> 16);
        // The neighbour after the last column or row is the first one, so the repeated grain
        // blends across its seams.
        const int32_t ix1 = (ix + 1) % grain.m_nWidth, iy1 = (iy + 1) % grain.m_nHeight;
        const int32_t fx = int32_t(tx >> 8) & 255, fy = int32_t(ty >> 8) & 255;
        const uint8_t* top = grain.Row(iy);
        const uint8_t* bottom = grain.Row(iy1);
        const int32_t r = Lerp8(Lerp8(top[ix], top[ix1], fx), Lerp8(bottom[ix], bottom[ix1], fx), fy);
        raise(cell, base - int32_t(std::floor(double(w(r)) * u / 256)));
    });
    return RecalcCollabHashes();
}

std::unique_ptr<CImage8> CLayer::CreateAlphaMapFromLayer(int border, gCPoint& origin)
{
    const gCRect r = m_Cells.GetLayerBoundsForGuide(1);
    if (r.right <= r.left || r.bottom <= r.top)
        return nullptr;
    auto map = std::make_unique<CImage8>(r.right - r.left + 2 * border, r.bottom - r.top + 2 * border);
    CImNav8 nav(map.get());
    if (!nav.m_pData)
        return nullptr;
    nav.Fill(0);
    CTmpLayerLoader loader(this);
    ForEachCell([&](int32_t x, int32_t y, CPaintCell& cell) {
        // Painted bounds starting at x = 40 with a border of 2 put that column at image column 2,
        // and origin.x becomes 38. Unpainted cells keep the 0 from Fill.
        if (cell.Alpha() > 0)
            nav.Row(border + y - r.top)[border + x - r.left] = uint8_t(cell.Alpha());
    });
    origin = gCPoint{r.left - border, r.top - border};
    return map;
}

int CLayer::Copy(CLayerBase* pOther)
{
    // The type test comes before the cast and also turns away derived layers of other types.
    if (!pOther || pOther->m_nLayerType != kPaint || m_nLayerType != kPaint)
        return kErrBadParam;
    if (IsRefused())
        return SendLayerLockedNotice();
    auto* pSource = static_cast<CLayer*>(pOther);
    int rc = CLayerBase::Copy(pOther);
    if (rc)
        return rc;
    m_rPaperDepth = pSource->m_rPaperDepth;
    m_rPaperScale = pSource->m_rPaperScale;
    m_pPaperTexture = pSource->m_pPaperTexture ? pSource->m_pPaperTexture->Duplicate() : nullptr;
    rc = m_Cells.Copy(pSource->m_Cells);
    rc = rc ? rc : CopyEffectsFrom(*pSource);
    return rc ? rc : RebuildThumbnail();
}

int CLayer::MoveToPaintLayer(CLayer* pDest)
{
    if (!pDest)
        return kErrBadParam;
    int rc = pDest->SetSize(uint32_t(Width()), uint32_t(Height()));
    if (rc)
        return rc;
    pDest->m_rOpacity = m_rOpacity;
    pDest->m_nBlendMode = m_nBlendMode;
    pDest->m_nBumpBlendMode = m_nBumpBlendMode;
    pDest->m_sName = m_sName;
    pDest->m_rPaperDepth = m_rPaperDepth;
    pDest->m_rPaperScale = m_rPaperScale;
    pDest->m_fVisible = 1;
    rc = pDest->Load();
    rc = rc ? rc : m_Cells.MoveContentsToDest(&pDest->m_Cells);
    if (rc)
        return rc;
    // The paper is handed over only after the cells have moved, so an earlier failure leaves it
    // with this layer.
    pDest->m_pPaperTexture = std::move(m_pPaperTexture);
    (void)pDest->CopyEffectsFrom(*this);
    pDest->RebuildThumbnail();
    pDest->m_fVisible = m_fVisible;
    // The destination was loaded for the move; a hidden layer is unloaded again.
    rc = m_fVisible ? pDest->Load() : pDest->Unload();
    m_fBackChanged = 0;
    return rc;
}

int CLayer::SetPaperTexture(const CImage8* pImage)
{
    // HandleLayerInfoRequest hands out this very pointer, so a record sent back unchanged ends
    // here without a copy or a lock notice.
    if (pImage == m_pPaperTexture.get())
        return kErrNone;
    if (m_fLockAll)
        return SendLayerLockedNotice();
    m_pPaperTexture = pImage ? pImage->Duplicate() : nullptr;
    return kErrNone;
}

void CLayer::SetPV3PaperTextureOffset()
{
    if (!m_pPaperTexture || !m_pCanvas)
        return;
    auto centred = [](int32_t texture, int32_t canvas) {
        // The offset is brought into 0 to texture - 1: a texture of 100 on a canvas of 250 gives
        // -75, which wraps to 25.
        return texture > 0 ? float(Wrap(RoundToInt((texture - canvas) / 2.0f), texture)) : 0.0f;
    };
    m_ptPaperOffset = gCRPoint{centred(m_pPaperTexture->Width(), m_pCanvas->Width()),
                               centred(m_pPaperTexture->Height(), m_pCanvas->Height())};
}

void CLayer::UpdatePaperOffset(const SDocResize& resize, const gCPoint& oldSize)
{
    // Grain is placed from the centre, so half the size change is taken back to hold it still.
    // Growing from 300 to 400 moves the centred start by -50, and an offset lowered by 50 cancels
    // that. The content's own shift is added below.
    m_ptPaperOffset.x += (oldSize.x - resize.m_nWidth) / 2.0f;
    m_ptPaperOffset.y += (oldSize.y - resize.m_nHeight) / 2.0f;
    if (!resize.m_fScale) {
        m_ptPaperOffset.x += float(resize.m_nOffsetX);
        m_ptPaperOffset.y += float(resize.m_nOffsetY);
        return;
    }
    if (oldSize.x < 1 || oldSize.y < 1)
        return;
    const float ratio = (float(resize.m_nWidth) / float(oldSize.x) + float(resize.m_nHeight) / float(oldSize.y)) / 2;
    // The ratio acts on the factor, not the setting: doubling the canvas at setting 0.5 takes the
    // factor from 1 to 2 and the setting to about 0.707.
    m_rPaperScale = PaperScaleSetting(std::max(0.5f, ratio * PaperScaleFactor(m_rPaperScale)));
}

void CLayer::SetFromCanvasInfo(const CCanvasInfo& info)
{
    m_rPaperScale = info.m_rGrainScale;
    m_rPaperDepth = info.m_rGrainDepth;
    SetPaperTexture(info.m_pPaperTexture);
}

int CLayer::HandleLayerInfoRequest(CCanvasInfo* pInfo, int fSet)
{
    if (!pInfo)
        return kErrNone;
    if (!fSet) {
        pInfo->m_rGrainScale = m_rPaperScale;
        pInfo->m_rGrainDepth = m_rPaperDepth;
        // The record borrows the layer's texture; the pointer holds only until the layer replaces
        // it or goes.
        pInfo->m_pPaperTexture = m_pPaperTexture.get();
        pInfo->m_pxPaperColour = CPixel(0);
        pInfo->m_nPaperOpacity = 0;
        pInfo->m_rShine = 0;
        pInfo->m_rReflect = 0;
        return kErrNone;
    }
    if (IsRefused())
        return SendLayerLockedNotice();
    SetFromCanvasInfo(*pInfo);
    RebuildThumbnail();
    // The notice goes out after the new paper values and the thumbnail are in place.
    SetBackboneData(kDataLayerChanged, this, 0);
    return kErrNone;
}
