// The text drawn into the layer's cells: the laid-out rows sampled through
// the text's rotation in 16.16 fixed point, and the anchor kept in place
// when the layout changes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerEffects.h"
#include "canvas/CTextLayer.h"
#include "canvas/TextLayerRects.h"
#include "canvas/TextLayerRows.h"
#include "cells/CPaintCellNav.h"
#include "canvas/CLayerLoadContext.h"
#include "raster/CImNav.h"

using namespace textrects;
using textrows::StepRow;

namespace {

constexpr float kTwoPi = 6.2831855f;

int32_t Fixed(double v) { return RoundHalfAway(v * 65536.0); }

// One laid-out row as the walk samples it.
struct SRowImages {
    int32_t top = 0, bottom = 0, width = 0;
    const uint32_t* colour = nullptr;
    const uint32_t* custom = nullptr;
    int64_t colourStride = 0, customStride = 0;
};

// The cell of a sample: colour pixel, gloss from the custom data's second
// byte without the wet bit, metallic from its first byte.
CPaintCell Sample(const SRowImages& row, int32_t x, int32_t y)
{
    const uint32_t colour = row.colour[int64_t(y - row.top) * row.colourStride + x];
    const uint32_t custom = row.custom[int64_t(y - row.top) * row.customStride + x];
    CPaintCell cell{};
    cell.m_nColour = colour;
    cell.m_nGlossWet = uint8_t((custom >> 8) & 0xFE);
    cell.m_nMetallic = uint8_t(custom & 0xFF);
    return cell;
}

bool Changed(const CPaintCell* old, const CPaintCell& cell)
{
    if (!old)
        return !cell.IsEmpty();
    if (old->Alpha() != cell.Alpha() || old->SecondWord() != cell.SecondWord())
        return true;
    return old->Alpha() != 0 && old->m_nColour != cell.m_nColour;
}

} // namespace

int CTextLayer::RenderLayer(gCRect rect, int render, int notify)
{
    if (!m_pCanvas || !m_pCanvas->CanvasWidget())
        return kErrNone;
    m_pCanvas->ResetInvLut();
    const gCPoint size = CanvasSize();
    rect.left = std::max(rect.left, 0), rect.top = std::max(rect.top, 0);
    rect.right = std::min(rect.right, size.x), rect.bottom = std::min(rect.bottom, size.y);
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        if (notify)
            m_pCanvas->CanvasWidget()->PassRedraw();
        return kErrNone;
    }
    const gCPoint box = BoxSize();
    const int nRows = m_wndText.RowCount();
    CPaintCellNav nav(&m_Cells, &rect);
    if (const int rc = nav.LoadResult())
        return rc;
    gCRect changed{rect.right, rect.bottom, rect.left - 1, rect.top - 1};
    if (nRows == 0 || box.x == 0 || box.y == 0 || Text().Length() == 0) {
        for (int32_t y = 0; y < nav.Height(); ++y) {
            nav.StartAt(0, y);
            for (int32_t x = 0; x < nav.Width(); ++x)
                if (CPaintCell* cell = nav.StepForWrite(false))
                    *cell = CPaintCell{};
            m_pCanvas->SetStartEndColumn(rect.top + y, rect.left, rect.right - 1);
        }
        m_pCanvas->SetStartEndRow(rect.top, rect.bottom - 1);
        m_pCanvas->AddMinMaxX(rect.left, rect.right - 1);
        (void)SetBackboneData(kIdLayerPainted, nullptr, 0);
        changed = rect;
    } else {
        std::vector<SRowImages> rows(static_cast<size_t>(nRows));
        std::vector<std::unique_ptr<CImNav>> navs;
        for (int i = 0; i < nRows; ++i) {
            const CRichTextWidget::CRowData& data = m_wndText.Row(i);
            if (!data.m_pImage || !data.m_pCustom)
                return kErrOutOfMemory;
            auto colour = std::make_unique<CImNav>(data.m_pImage.get());
            auto custom = std::make_unique<CImNav>(data.m_pCustom.get());
            if (!colour->m_pData || !custom->m_pData || colour->m_nWidth <= 0)
                return kErrOutOfMemory;
            SRowImages& row = rows[size_t(i)];
            row.top = m_wndText.RowTop(i);
            row.bottom = row.top + std::min(data.m_nHeight, std::min(colour->m_nHeight, custom->m_nHeight));
            row.width = std::min(colour->m_nWidth, custom->m_nWidth);
            row.colour = reinterpret_cast<const uint32_t*>(colour->Row(0));
            row.custom = reinterpret_cast<const uint32_t*>(custom->Row(0));
            row.colourStride = colour->m_nRowPixels;
            row.customStride = custom->m_nRowPixels;
            navs.push_back(std::move(colour));
            navs.push_back(std::move(custom));
        }
        const double t = Rotation(), s = std::sin(kTwoPi * t), c = std::cos(kTwoPi * t);
        const double cx = double(size.x) / 2 + Offset().x, cy = double(size.y) / 2 + Offset().y;
        double bu = double(box.x) / 2 - (c * (cx - rect.left) - s * (cy - rect.top));
        double bv = double(box.y) / 2 - (s * (cx - rect.left) + c * (cy - rect.top));
        int32_t snap = 1;
        (void)GetBackboneData(kIdSnapWholePixels, &snap, sizeof snap);
        if (snap)
            bu = RoundHalfAway(bu), bv = RoundHalfAway(bv);
        const int32_t du = Fixed(c), dv = Fixed(s), rowU = Fixed(-s), rowV = Fixed(c);
        int32_t u0 = Fixed(bu), v0 = Fixed(bv);
        int r0 = -1, r1 = -1;
        for (int32_t y = 0; y < nav.Height(); ++y, u0 += rowU, v0 += rowV) {
            int32_t U = u0, V = v0, first = -1, last = -1;
            nav.StartAt(0, y);
            for (int32_t x = 0; x < nav.Width(); ++x, U += du, V += dv) {
                const int32_t ly = V >> 16, lx = U >> 16;
                r0 = StepRow(rows.data(), nRows, r0, ly);
                r1 = StepRow(rows.data(), nRows, r1 < 0 ? r0 : r1, ly + 1);
                const int32_t wide = std::max(r0 >= 0 ? rows[size_t(r0)].width : 0, r1 >= 0 ? rows[size_t(r1)].width : 0);
                CPaintCell cell{};
                if (U >= -65536 && (r0 >= 0 || r1 >= 0) && lx < wide) {
                    CPaintCell s00{}, s10{}, s01{}, s11{};
                    if (r0 >= 0) {
                        const SRowImages& row = rows[size_t(r0)];
                        if (U >= 0 && lx < row.width)
                            s00 = Sample(row, lx, ly);
                        if (lx + 1 >= 0 && lx < row.width - 1)
                            s10 = Sample(row, lx + 1, ly);
                    }
                    if (r1 >= 0) {
                        const SRowImages& row = rows[size_t(r1)];
                        if (U >= 0 && lx < row.width)
                            s01 = Sample(row, lx, ly + 1);
                        if (lx + 1 >= 0 && lx < row.width - 1)
                            s11 = Sample(row, lx + 1, ly + 1);
                    }
                    cell.Blerp(s00, s10, s01, s11, (U >> 8) & 255, (V >> 8) & 255);
                }
                CPaintCell* old = nav.StepForWrite(false);
                if (Changed(old, cell)) {
                    if (old) {
                        *old = cell;
                    } else {
                        nav.SetRandomCell(x, y, &cell);
                        if (x + 1 < nav.Width())
                            nav.StartAt(x + 1, y);
                    }
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
            if (first >= 0) {
                m_pCanvas->SetStartEndColumn(rect.top + y, rect.left + first, rect.left + last);
                changed.left = std::min(changed.left, rect.left + first);
                changed.right = std::max(changed.right, rect.left + last);
                changed.top = std::min(changed.top, rect.top + y);
                changed.bottom = std::max(changed.bottom, rect.top + y);
            }
        }
        if (changed.right >= changed.left) {
            m_pCanvas->SetStartEndRow(changed.top, changed.bottom);
            m_pCanvas->AddMinMaxX(changed.left, changed.right);
            changed.right += 1, changed.bottom += 1;
        } else {
            changed = gCRect{};
        }
    }
    nav.Unlock();
    if (Effects() && changed.right > changed.left) {
        gCRect area = changed;
        m_pCanvas->AddRenderInvalidationArea(area);
        if (const int rc = UpdateLayerEffects(changed, nullptr))
            return rc;
    }
    if (render && !CLayerLoadContext::m_fProjectLoading && changed.right > changed.left)
        if (const int rc = m_pCanvas->Render(changed, 0))
            return rc;
    if (changed.right > changed.left)
        MarkThumbnailChanged(changed);
    if (notify && !CLayerLoadContext::m_fProjectLoading) {
        const int32_t index = m_pCanvas->LayerManager().IndexOfEntry(this);
        (void)SetBackboneData(kIdLayerChanged, m_pCanvas, index);
    }
    return kErrNone;
}

int CTextLayer::UpdateLayerChangedArea(const gCPoint& oldSize, const gCRRect& oldBounds, int notify)
{
    const gCPoint box = BoxSize();
    const float dw = float(box.x - oldSize.x), dh = float(box.y - oldSize.y);
    CRichText::EAlignment alignment = CRichText::eLeft;
    (void)m_wndText.GetGlobalParagraphAlignment(alignment);
    float sx = dw;
    switch (int(alignment)) {
    case 0:
    case 3: sx = dw * 0.5f; break;
    case 1: sx = 0; break;
    case 2:
    case 4: sx = dw * -0.5f; break;
    default: break;
    }
    const float f = m_wndText.FirstBaseline();
    const float sy = dh * 0.5f + (m_rFirstBaseline != 0 ? m_rFirstBaseline - f : 0.0f);
    m_rFirstBaseline = f;
    const float a = -kTwoPi * Rotation(), c = std::cos(a), s = std::sin(a);
    m_wndText.m_ptOffset.x += sx * c - sy * s;
    m_wndText.m_ptOffset.y += sx * s + sy * c;
    gCRRect area = Union(oldBounds, Grown(BoxBounds(), 1));
    if (m_fRerenderAllBlocks) {
        const gCRect tiles = m_Cells.GetActiveBlocksBounds();
        if (tiles.right > tiles.left)
            area = Union(area, ToFloat(tiles));
        m_fRerenderAllBlocks = 0;
    }
    InvalidateCanvasArea(Rounded(area), 0);
    InvalidateCanvasArea(Rounded(oldBounds), 0);
    return RenderLayer(Rounded(area), 1, notify);
}
