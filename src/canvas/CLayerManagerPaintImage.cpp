// An image painted over the active paint layer as wet paint (how the tracing
// image is transferred): each cell samples the image bilinearly at 16.16
// positions, the image's edges are anti-aliased by the part of a cell they
// cover, and transparent parts of the image make no tiles.
#include <algorithm>

#include "base/gBlerp.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerManager.h"
#include "canvas/CPressNavs.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

namespace {

constexpr int64_t kOne = 65536;

// The sampling of one axis: the start and step in 16.16 image pixels and
// whether positions wrap around the image.
struct SAxis {
    int64_t m_nStart = 0;
    int64_t m_nStep = 0;
    int32_t m_nSize = 0;
    bool m_fWrap = false;

    // The neighbours of cell i: the first and its weight (of 256) and how
    // many of the two lie in the image (0, 1 or 2; with 1 the one in the
    // image is i0 and its weight its covered part).
    struct SPair {
        int32_t i0 = 0;
        int32_t i1 = 0;
        uint32_t f = 0;
        int32_t n = 0;
        uint32_t cover = 256;
    };
    SPair At(int32_t i) const
    {
        int64_t pos = m_nStart + int64_t(i) * m_nStep;
        const int64_t end = int64_t(m_nSize) * kOne;
        if (m_fWrap)
            pos %= end;
        SPair p;
        const int64_t whole = pos >> 16;
        p.f = uint32_t((pos >> 8) & 0xFF);
        if (m_fWrap) {
            p.i0 = int32_t(whole);
            p.i1 = p.i0 + 1 == m_nSize ? 0 : p.i0 + 1;
            p.n = 2;
        } else if (whole >= 0 && whole + 1 < m_nSize) {
            p.i0 = int32_t(whole), p.i1 = p.i0 + 1, p.n = 2;
        } else if (whole == -1) {
            p.i0 = p.i1 = 0, p.n = 1, p.cover = p.f;
        } else if (whole == m_nSize - 1) {
            p.i0 = p.i1 = int32_t(whole), p.n = 1, p.cover = 256 - p.f;
        }
        return p;
    }
};

// The pixel of the image at the two axes' pairs; alpha 0 outside.
CPixel Sample(const CImNav& image, const SAxis::SPair& x, const SAxis::SPair& y)
{
    if (x.n == 0 || y.n == 0)
        return CPixel(0);
    const CPixel* top = image.Row(y.i0);
    const CPixel* bottom = image.Row(y.i1);
    CPixel px;
    if (x.n == 2 && y.n == 2)
        return CPixel(SafeBlerp(top[x.i0].m_nValue, top[x.i1].m_nValue, bottom[x.i0].m_nValue,
                                bottom[x.i1].m_nValue, x.f, y.f));
    if (x.n == 2)
        px = CPixel::LerpPixel256(top[x.i0], top[x.i1], x.f);
    else if (y.n == 2)
        px = CPixel::LerpPixel256(top[x.i0], bottom[x.i0], y.f);
    else
        px = top[x.i0];
    const uint32_t cover = x.cover * y.cover;
    const uint32_t alpha = uint32_t((uint64_t(px.m_nValue >> 24) * cover) >> 16);
    return CPixel((px.m_nValue & 0xFFFFFFu) | (alpha << 24));
}

// The pixel laid over the cell as wet paint: the material under it thins
// by the pixel's alpha.
void PaintCell(CPaintCell& cell, CPixel px, const CPixel::CGammaTable& gt)
{
    const uint32_t keep = 256 - (px.m_nValue >> 24);
    cell.m_nColour = CPixel::GammaAlphaBlend(cell.Colour(), px, gt).m_nValue;
    cell.m_nHeight = uint16_t((uint32_t(cell.m_nHeight) * keep) >> 8);
    cell.m_nMetallic = uint8_t((uint32_t(cell.m_nMetallic) * keep) >> 8);
    const uint32_t gloss = ((uint32_t(cell.m_nGlossWet) >> 1) * keep) >> 8;
    cell.m_nGlossWet = uint8_t((gloss << 1) | 1u);
}

// The axes of the mode, or false for a mode that has none.
bool Axes(unsigned mode, gCPoint layer, gCPoint image, float scale, gCPoint offset, SAxis& ax, SAxis& ay)
{
    ax.m_nSize = image.x, ay.m_nSize = image.y;
    const int64_t stretchX = (int64_t(image.x) << 16) / layer.x, stretchY = (int64_t(image.y) << 16) / layer.y;
    int64_t step = RoundToInt(float(kOne) / std::clamp(scale, 0.1f, 10.0f));
    switch (mode) {
    case CLayerManager::kPlaceStretch:
        ax.m_nStep = stretchX, ay.m_nStep = stretchY;
        return true;
    case CLayerManager::kPlaceFit:
        step = std::max(stretchX, stretchY);
        offset = {};
        break;
    case CLayerManager::kPlaceCover:
        step = std::min(stretchX, stretchY);
        offset = {};
        break;
    case CLayerManager::kPlaceCentre:
    case CLayerManager::kPlaceTile:
        break;
    default:
        return false;
    }
    ax.m_nStep = ay.m_nStep = step;
    ax.m_nStart = (int64_t(image.x) * kOne - int64_t(layer.x) * step) / 2 - int64_t(offset.x) * step;
    ay.m_nStart = (int64_t(image.y) * kOne - int64_t(layer.y) * step) / 2 - int64_t(offset.y) * step;
    if (mode == CLayerManager::kPlaceTile) {
        ax.m_fWrap = ay.m_fWrap = true;
        const int64_t wx = int64_t(image.x) * kOne, wy = int64_t(image.y) * kOne;
        ax.m_nStart = (ax.m_nStart % wx + wx) % wx;
        ay.m_nStart = (ay.m_nStart % wy + wy) % wy;
    }
    return true;
}

} // namespace

void CLayerManager::PaintImageRows(CLayer& layer, CImage& image, unsigned mode, float scale, gCPoint offset) const
{
    SAxis ax, ay;
    if (!Axes(mode, layer.Size(), gCPoint{image.Width(), image.Height()}, scale, offset, ax, ay))
        return;
    const CPixel::CGammaTable& gt = CLayer::MergeGamma();
    CImNav pixels(&image);
    CPaintCellNav cells(&layer.m_Cells, nullptr);
    std::vector<SAxis::SPair> columns(size_t(cells.Width()));
    for (int32_t x = 0; x < cells.Width(); ++x)
        columns[size_t(x)] = ax.At(x);
    for (int32_t y = 0; y < cells.Height(); ++y) {
        const SAxis::SPair row = ay.At(y);
        cells.StartAt(0, y);
        for (int32_t x = 0; x < cells.Width(); ++x) {
            const SAxis::SPair& column = columns[size_t(x)];
            const bool inside = row.n > 0 && column.n > 0;
            const CPixel px = inside ? Sample(pixels, column, row) : CPixel(0);
            CPaintCell* cell = cells.StepForWrite(px.m_nValue >= 0x01000000u);
            if (cell && inside)
                PaintCell(*cell, px, gt);
        }
    }
}

int CLayerManager::LoadPaintImage(CImage* image, unsigned mode, float scale, gCPoint offset)
{
    int rc = kErrNone;
    CLayer* layer = PaintImageTarget(image, rc);
    if (!layer)
        return rc;
    if (mode > kPlaceTile)
        return kErrBadParam;
    if ((rc = layer->Load()))
        return rc;
    if (m_pCanvas && m_pCanvas->Undo()) {
        CPressNavs navs;
        if ((rc = navs.Build(*m_pCanvas, *layer)) || (rc = m_pCanvas->StartProtect(0)))
            return rc;
        rc = m_pCanvas->ProtectArea(navs.Navs(), gCRect{0, 0, m_pCanvas->Width(), m_pCanvas->Height()});
        const int end = m_pCanvas->EndProtect();
        if ((rc = rc ? rc : end))
            return rc;
    }
    PaintImageRows(*layer, *image, mode, scale, offset);
    if ((rc = layer->AddBumpToFlatPaint(CLayer::kFlatPaintBump)))
        return rc;
    return FinishImageLoad(*layer);
}
