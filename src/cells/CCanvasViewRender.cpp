// The pixel work of the canvas view: the canvas image scaled (copied, box
// filtered or bilinear), flipped and rotated into the window's back buffer,
// with its drop shadow and the backdrop around it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gBlerp.h"
#include "cells/CCanvasDirtyRectUpdater.h"
#include "cells/CCanvasViewHost.h"
#include "cells/CCanvasViewPixels.h"
#include "cells/CCanvasViewRows.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "widgets/WidgetRects.h"

using namespace CanvasViewPixels;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Positive remainder.
int32_t Wrap(int64_t v, int32_t n) { return int32_t(((v % n) + n) % n); }

// The backdrop: its colour, opaque, and its texture when it has one.
class CBackdrop {
public:
    CBackdrop(const SCanvasView& view, bool fTexture)
        : m_nColour(view.m_pxBackdrop.m_nValue | 0xFF000000),
          m_Texture(fTexture ? view.m_pTexture : nullptr)
    {
    }
    bool HasTexture() const { return m_Texture.m_pData && m_Texture.m_nWidth > 0 && m_Texture.m_nHeight > 0; }
    uint32_t Colour() const { return m_nColour; }
    // The texel at a texture position.
    uint32_t Texel(int32_t tx, int32_t ty) const { return m_Texture.Row(ty)[tx].m_nValue; }
    // The background at a widget position: the tinted texel, tiled from the
    // widget's origin, or the colour.
    uint32_t At(int32_t x, int32_t y) const
    {
        if (!HasTexture())
            return m_nColour;
        return TintedTexel(Texel(Wrap(x, m_Texture.m_nWidth), Wrap(y, m_Texture.m_nHeight)), m_nColour);
    }
    int32_t Width() const { return m_Texture.m_nWidth; }
    int32_t Height() const { return m_Texture.m_nHeight; }

private:
    uint32_t m_nColour;
    CImNav m_Texture;
};

uint32_t* TargetRow(CImNav& nav, int32_t y) { return reinterpret_cast<uint32_t*>(nav.RowAddress(y)); }

// Where the samples of a target row go: straight into a target that was
// just cleared (a sample placed under a clear pixel is the sample), else
// into a scratch row placed under what the target shows.
class CRowSink {
public:
    CRowSink(CImNav& nav, bool fCleared) : m_Nav(nav), m_fCleared(fCleared)
    {
        if (!fCleared)
            m_aRow.resize(size_t(nav.m_nWidth));
    }
    uint32_t* Row(int32_t i) { return m_fCleared ? TargetRow(m_Nav, i) : m_aRow.data(); }
    // The first n samples of row i are written.
    void Commit(int32_t i, int32_t n)
    {
        if (m_fCleared)
            return;
        uint32_t* pTarget = TargetRow(m_Nav, i);
        for (int32_t j = 0; j < n; ++j)
            pTarget[j] = PlaceUnder(pTarget[j], m_aRow[size_t(j)]);
    }

private:
    CImNav& m_Nav;
    bool m_fCleared;
    std::vector<uint32_t> m_aRow;
};

// The source rectangle mirrored by the flips within W x H, then clipped.
gCRect MirrorAndClip(gCRect rc, const SCanvasView& view, int32_t w, int32_t h)
{
    if (view.m_fFlipH)
        rc = gCRect{w - rc.right, rc.top, w - rc.left, rc.bottom};
    if (view.m_fFlipV)
        rc = gCRect{rc.left, h - rc.bottom, rc.right, h - rc.top};
    return IntersectRects(rc, gCRect{0, 0, w, h});
}

// A navigator on the canvas image over a source rectangle, mirrored and
// clipped; null when nothing of it is left (nothing to draw) and, through
// fFailed, when it cannot be locked.
std::unique_ptr<CImNav> SourceNav(const SCanvasView& view, const gCRect& rc, bool& fFailed)
{
    CImage& image = *view.m_pCanvasImage;
    const gCRect rcSource = MirrorAndClip(rc, view, image.Width(), image.Height());
    fFailed = false;
    if (IsEmptyArea(rcSource))
        return nullptr;
    auto pNav = std::make_unique<CImNav>(&image, &rcSource);
    fFailed = !pNav->m_pData;
    return fFailed ? nullptr : std::move(pNav);
}

int32_t Clamp(int64_t v, int32_t lo, int32_t hi) { return int32_t(std::min<int64_t>(std::max<int64_t>(v, lo), hi)); }

// A 16.16 position as the first of two neighbours and its fraction, held
// so that both neighbours lie within 0 .. n - 1.
void SplitPosition(int64_t f, int32_t n, int64_t& nIndex, uint32_t& nFraction)
{
    if (f < 0) {
        nIndex = 0;
        nFraction = 0;
        return;
    }
    nIndex = f >> 16;
    nFraction = uint32_t(f & 0xFFFF);
    if (nIndex >= n - 1) {
        nIndex = n - 2;
        nFraction = 0xFFFF;
    }
}

// Source rows lerped across, kept while following target rows use them:
// Blerp lerps across first, so a source row's lerp serves every target row
// that reads it.
class CAcrossRows {
public:
    explicit CAcrossRows(int32_t n) : m_aRows{std::vector<uint32_t>(size_t(n)), std::vector<uint32_t>(size_t(n))} {}
    // Row r lerped across, made by make(r, buffer) unless kept; the row
    // nKeep, when kept, stays.
    template <class F>
    const uint32_t* Get(int32_t r, int32_t nKeep, F make)
    {
        for (int k = 0; k < 2; ++k)
            if (m_aIndex[k] == r)
                return m_aRows[k].data();
        const int k = m_aIndex[0] == nKeep ? 1 : 0;
        m_aIndex[k] = r;
        make(r, m_aRows[k].data());
        return m_aRows[k].data();
    }

private:
    std::vector<uint32_t> m_aRows[2];
    int32_t m_aIndex[2] = {-1, -1};
};

int CopyPart(const SCanvasView& view, const gCRect& rcView, CImNav& nav)
{
    bool fFailed;
    const std::unique_ptr<CImNav> pSource = SourceNav(view, rcView, fFailed);
    if (!pSource)
        return fFailed ? kErrOutOfMemory : kErrNone;
    const CImNav& source = *pSource;
    const int32_t w = std::min(nav.m_nWidth, source.m_nWidth);
    const int32_t h = std::min(nav.m_nHeight, source.m_nHeight);
    for (int32_t i = 0; i < h; ++i) {
        const auto* pSource = reinterpret_cast<const uint32_t*>(
            source.RowAddress(view.m_fFlipV ? source.m_nHeight - 1 - i : i));
        uint32_t* pTarget = TargetRow(nav, i);
        for (int32_t j = 0; j < w; ++j)
            pTarget[j] = PlaceUnder(pTarget[j], pSource[view.m_fFlipH ? source.m_nWidth - 1 - j : j]);
    }
    return kErrNone;
}

int BoxPart(const SCanvasView& view, const gCRect& rcView, CImNav& nav, int64_t s, bool fCleared)
{
    const gCRect rcScaled{int32_t((rcView.left * s) >> 16), int32_t((rcView.top * s) >> 16),
                          int32_t(((rcView.right + 1) * s) >> 16), int32_t(((rcView.bottom + 1) * s) >> 16)};
    bool fFailed;
    const std::unique_ptr<CImNav> pSource = SourceNav(view, rcScaled, fFailed);
    if (!pSource)
        return fFailed ? kErrOutOfMemory : kErrNone;
    const CImNav& source = *pSource;
    CRowSink sink(nav, fCleared);
    for (int32_t i = 0; i < nav.m_nHeight; ++i) {
        const int64_t nStart = (i * s) >> 16;
        const int64_t nEnd = std::min<int64_t>(((i + 1) * s) >> 16, source.m_nHeight);
        if (nEnd <= nStart)
            break;
        const int64_t nFirst = view.m_fFlipV ? source.m_nHeight - nEnd : nStart;
        const int32_t n = CanvasViewRows::BoxRow(sink.Row(i), source.RowAddress(int32_t(nFirst)), source.m_nRowBytes,
                                                 int32_t(nEnd - nStart), source.m_nWidth, s, nav.m_nWidth,
                                                 view.m_fFlipH != 0);
        sink.Commit(i, n);
    }
    return kErrNone;
}

int BilinearPart(const SCanvasView& view, const gCRect& rcView, CImNav& nav, double z, bool fCleared)
{
    const int32_t w = view.m_pCanvasImage->Width(), h = view.m_pCanvasImage->Height();
    const gCRect rcScaled{int32_t(rcView.left / z) - 1, int32_t(rcView.top / z) - 1, int32_t(rcView.right / z) + 2,
                          int32_t(rcView.bottom / z) + 2};
    bool fFailed;
    const std::unique_ptr<CImNav> pSource = SourceNav(view, rcScaled, fFailed);
    if (!pSource)
        return fFailed ? kErrOutOfMemory : kErrNone;
    const CImNav& source = *pSource;
    const gCRect& rcSource = source.m_rcLock;
    const int64_t s = std::llround(65536 / z) * (view.m_fFlipH ? -1 : 1);
    const double x0 = view.m_fFlipH ? (w - 1) - rcView.left / z : rcView.left / z;
    // The columns and their weights are the same on every row.
    const int32_t n = nav.m_nWidth;
    std::vector<int32_t> aLeft(static_cast<size_t>(n)), aRight(static_cast<size_t>(n));
    std::vector<uint8_t> aWeight(static_cast<size_t>(n));
    int64_t fx = std::llround(x0 * 65536);
    for (int32_t j = 0; j < n; ++j, fx += s) {
        int64_t nColumn;
        uint32_t nFraction;
        SplitPosition(fx, w, nColumn, nFraction);
        aLeft[size_t(j)] = Clamp(nColumn - rcSource.left, 0, source.m_nWidth - 1);
        aRight[size_t(j)] = Clamp(nColumn + 1 - rcSource.left, 0, source.m_nWidth - 1);
        aWeight[size_t(j)] = uint8_t(Smooth(nFraction, 24));
    }
    CRowSink sink(nav, fCleared);
    CAcrossRows across(n);
    for (int32_t i = 0; i < nav.m_nHeight; ++i) {
        int64_t fy = std::llround((i / z + rcView.top / z) * 65536);
        if (view.m_fFlipV)
            fy = int64_t(h) * 65536 - fy - 65536;
        int64_t nRow;
        uint32_t nFraction;
        SplitPosition(fy, h, nRow, nFraction);
        const int32_t r0 = Clamp(nRow - rcSource.top, 0, source.m_nHeight - 1);
        const int32_t r1 = Clamp(nRow + 1 - rcSource.top, 0, source.m_nHeight - 1);
        auto lerpAcross = [&](int32_t r, uint32_t* pOut) {
            CanvasViewRows::LerpAcrossColumns(pOut, reinterpret_cast<const uint32_t*>(source.RowAddress(r)),
                                              aLeft.data(), aRight.data(), aWeight.data(), n);
        };
        const uint32_t* pTop = across.Get(r0, -1, lerpAcross);
        const uint32_t* pBottom = across.Get(r1, r0, lerpAcross);
        CanvasViewRows::LerpDown(sink.Row(i), pTop, pBottom, Smooth(nFraction, 24), n);
        sink.Commit(i, n);
    }
    return kErrNone;
}

// While a display-scale render is active the canvas image is the window's
// size: its opaque pixels, and the backdrop colour elsewhere.
void DisplayScalePart(const SCanvasView& view, const gCRect& rcPart, CImNav& nav)
{
    CImNav source(view.m_pCanvasImage, &rcPart);
    const uint32_t nBackdrop = view.m_pxBackdrop.m_nValue | 0xFF000000;
    for (int32_t i = 0; i < nav.m_nHeight; ++i) {
        uint32_t* pTarget = TargetRow(nav, i);
        const bool fRow = source.m_pData && i < source.m_nHeight;
        const auto* pSource = fRow ? reinterpret_cast<const uint32_t*>(source.RowAddress(i)) : nullptr;
        for (int32_t j = 0; j < nav.m_nWidth; ++j) {
            const uint32_t px = pSource && j < source.m_nWidth ? pSource[j] : 0;
            pTarget[j] = px >> 24 == 255 ? px : nBackdrop;
        }
    }
}

} // namespace

void CCanvasDirtyRectUpdater::RenderSurround(const SCanvasView& view, const gCRect& rcPiece, CImNav& nav, int fFront,
                                             int fBack) const
{
    if (fFront) {
        const gCRect rc = IntersectRects(rcPiece, m_rcShadow);
        const uint32_t nColour = m_pxShadowColour.m_nValue;
        // Tables that do not match the shadow rectangle give no shadow.
        const int32_t nRight = int32_t(std::min<int64_t>(rc.right, m_rcShadow.left + int64_t(m_mbShadowX.m_nCount)));
        const int32_t nBottom = int32_t(std::min<int64_t>(rc.bottom, m_rcShadow.top + int64_t(m_mbShadowY.m_nCount)));
        for (int32_t y = rc.top; y < nBottom; ++y)
            CanvasViewRows::ShadowRow(TargetRow(nav, y - rcPiece.top) + (rc.left - rcPiece.left),
                                      m_mbShadowX.m_pData + (rc.left - m_rcShadow.left),
                                      m_mbShadowY.m_pData[y - m_rcShadow.top], nColour, nRight - rc.left);
    }
    if (fBack) {
        const CBackdrop backdrop(view, true);
        for (int32_t y = rcPiece.top; y < rcPiece.bottom; ++y) {
            uint32_t* pRow = TargetRow(nav, y - rcPiece.top) - rcPiece.left;
            for (int32_t x = rcPiece.left; x < rcPiece.right; ++x)
                if (pRow[x] >> 24 != 255)
                    pRow[x] = PlaceUnder(pRow[x], backdrop.At(x, y));
        }
    }
}

int CCanvasDirtyRectUpdater::RenderCanvasPart(const SCanvasView& view, const gCRect& rcView, CImNav& nav,
                                              int fFront) const
{
    const double z = view.m_rScale;
    if (z == 1)
        return CopyPart(view, rcView, nav);
    if (z <= 0.5001)
        return BoxPart(view, rcView, nav, std::llround(65536 / z), fFront != 0);
    return BilinearPart(view, rcView, nav, z, fFront != 0);
}

int CCanvasDirtyRectUpdater::CanvasRenderNoRotation(const gCRect& rc, CImage* pTarget, int fFront, int fBack)
{
    if (!m_pCanvas)
        return kErrNone;
    const SCanvasView& view = m_pCanvas->View();
    gCRect aPiece[4];
    const int nPieces = gCRect::Difference(rc, view.m_rcCanvas, aPiece);
    for (int k = 0; k < nPieces; ++k) {
        CImNav nav(pTarget, &aPiece[k]);
        if (!nav.m_pData)
            return kErrOutOfMemory;
        RenderSurround(view, aPiece[k], nav, fFront, fBack);
    }
    const gCRect rcPart = IntersectRects(rc, view.m_rcCanvas);
    if (!IsEmptyArea(rcPart)) {
        CImNav nav(pTarget, &rcPart);
        if (!nav.m_pData || !view.m_pCanvasImage)
            return kErrOutOfMemory;
        const gCRect rcView = MovedRect(rcPart, -view.m_rcCanvas.left, -view.m_rcCanvas.top);
        if (view.m_fDisplayScale)
            DisplayScalePart(view, rcPart, nav);
        else if (const int nResult = RenderCanvasPart(view, rcView, nav, fFront); nResult != kErrNone)
            return nResult;
        if (fFront) {
            m_pCanvas->RenderTracingNoRotation(rcView, nav);
            m_pCanvas->RenderGrid(view.m_fDisplayScale ? rcPart : rcView, nav);
        }
    }
    if (fFront) {
        CImNav nav(pTarget, &rc);
        if (!nav.m_pData)
            return kErrOutOfMemory;
        m_pCanvas->RenderGuides(rc, nav);
    }
    return kErrNone;
}

int CCanvasDirtyRectUpdater::CanvasRenderFast(const gCRect& rc, CImage* pTarget)
{
    if (!m_pCanvas)
        return kErrNone;
    CImNav nav(pTarget, &rc);
    if (!nav.m_pData)
        return kErrOutOfMemory;
    const CBackdrop backdrop(m_pCanvas->View(), true);
    for (int32_t y = rc.top; y < rc.bottom; ++y) {
        uint32_t* pRow = TargetRow(nav, y - rc.top) - rc.left;
        for (int32_t x = rc.left; x < rc.right; ++x)
            pRow[x] = backdrop.At(x, y);
    }
    return kErrNone;
}
