// The text drawn into the layer's cells: the laid-out rows sampled through
// the text's rotation in 16.16 fixed point, and the anchor kept in place
// when the layout changes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <vector>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerEffects.h"
#include "canvas/CTextLayer.h"
#include "canvas/TextLayerRects.h"
#include "canvas/TextCellRow.h"
#include "cells/CPaintCellNav.h"
#include "canvas/CLayerLoadContext.h"
#include "raster/CImNav.h"

using namespace textrects;

namespace {

constexpr float kTwoPi = 6.2831855f;

int32_t Fixed(double v) { return RoundHalfAway(v * 65536.0); }

// The columns rendered together, a multiple of the tiles' side.
constexpr int32_t kStripColumns = 256;

// A plane's cells, kept from one render to the next: a render per frame
// must not pay for fresh memory. Rendering runs on the main thread.
struct SPlaneBuffer {
    std::unique_ptr<uint32_t[]> m_pCells;
    size_t m_nCount = 0;
    uint32_t* Reserve(size_t count)
    {
        if (count > m_nCount) {
            m_pCells.reset(new (std::nothrow) uint32_t[count]);
            m_nCount = m_pCells ? count : 0;
        }
        return m_pCells.get();
    }
};

// The laid-out rows as one box of two planes (colours and second words),
// zero beyond each row's width and between rows, with the counts of its
// occupied blocks.
struct SBoxPlanes {
    TextCellRow::SBox m_Box;

    int Build(CRichTextWidget& text)
    {
        const int nRows = text.RowCount();
        int32_t width = 0, height = 0;
        for (int i = 0; i < nRows; ++i) {
            const CRichTextWidget::CRowData& row = text.Row(i);
            if (!row.m_pImage || !row.m_pCustom)
                return kErrOutOfMemory;
            width = std::max(width, std::min(row.m_pImage->Width(), row.m_pCustom->Width()));
            height = std::max(height, text.RowTop(i) + Lines(row));
        }
        // The lines of the box and the row lines they copy.
        std::vector<SLine> lines(static_cast<size_t>(height));
        // Open while the planes are filled (a deque never moves them).
        std::deque<CImNav> navs;
        for (int i = 0; i < nRows; ++i) {
            const CRichTextWidget::CRowData& row = text.Row(i);
            CImNav& colour = navs.emplace_back(row.m_pImage.get());
            CImNav& custom = navs.emplace_back(row.m_pCustom.get());
            if (!colour.m_pData || !custom.m_pData)
                return kErrOutOfMemory;
            const int32_t top = text.RowTop(i), w = std::min(colour.m_nWidth, custom.m_nWidth);
            for (int32_t y = std::max(0, -top); y < Lines(row); ++y)
                lines[size_t(top + y)] = SLine{colour.Row(y), custom.Row(y), w};
        }
        using TextCellRow::PaddedPlane;
        const size_t count = PaddedPlane::Count(width, height), origin = PaddedPlane::Origin(width);
        const int32_t stride = PaddedPlane::Stride(width);
        // Plain text has neither gloss nor metal: its second words need no plane.
        const bool material = HasMaterial(text.RichText());
        uint32_t* colours = Buffers().colours.Reserve(count);
        uint32_t* materials = material ? Buffers().materials.Reserve(count) : nullptr;
        if (!colours || (material && !materials))
            return kErrOutOfMemory;
        Fill(colours, lines, stride, count, origin, [](const SLine& line, uint32_t* to) {
            std::memcpy(to, line.m_pColour, size_t(line.m_nWidth) * sizeof(uint32_t));
        });
        if (materials)
            Fill(materials, lines, stride, count, origin, [](const SLine& line, uint32_t* to) {
                for (int32_t x = 0; x < line.m_nWidth; ++x)
                    to[x] = TextCellRow::MaterialOf(line.m_pCustom[x].m_nValue);
            });
        m_Box = TextCellRow::SBox{colours + origin, materials ? materials + origin : nullptr, stride, width, height};
        TextCellRow::BuildBlockSums(m_Box, Buffers().blockSums);
        return kErrNone;
    }

private:
    struct SLine {
        const CPixel* m_pColour = nullptr;
        const CPixel* m_pCustom = nullptr;
        int32_t m_nWidth = 0;
    };
    struct SBuffers {
        SPlaneBuffer colours, materials;
        std::vector<int32_t> blockSums;
    };
    static SBuffers& Buffers()
    {
        static SBuffers buffers;
        return buffers;
    }

    // Every cell of a plane written once: the copied lines, and zero around them.
    template <class Copy>
    static void Fill(uint32_t* plane, const std::vector<SLine>& lines, int32_t stride, size_t count, size_t origin,
                     Copy copy)
    {
        std::fill(plane, plane + origin, 0u);
        uint32_t* at = plane + origin;
        for (const SLine& line : lines) {
            const int32_t w = line.m_pColour ? line.m_nWidth : 0;
            if (w > 0)
                copy(line, at);
            std::fill(at + w, at + stride, 0u);
            at += stride;
        }
        std::fill(at, plane + count, 0u);
    }

    // The row images' custom data comes from the style runs' custom bytes:
    // runs without a gloss or a metallic value give none.
    static bool HasMaterial(const CRichText& text)
    {
        const auto material = [](const CRichText::CCharProp& run) {
            return TextCellRow::MaterialOf(uint32_t(run.m_aCustom[1]) << 8 | run.m_aCustom[0]) != 0;
        };
        // A text without runs shows in its default style.
        if (text.CharPropCount() == 0)
            return material(text.DefaultCharProp());
        for (int r = 0; r < text.CharPropCount(); ++r)
            if (material(text.CharPropAt(r)))
                return true;
        return false;
    }

    // The lines of a row that its images hold.
    static int32_t Lines(const CRichTextWidget::CRowData& row)
    {
        return std::min(row.m_nHeight, std::min(row.m_pImage->Height(), row.m_pCustom->Height()));
    }
};

bool Changed(const CPaintCell& old, const CPaintCell& cell)
{
    if (old.Alpha() != cell.Alpha() || old.SecondWord() != cell.SecondWord())
        return true;
    return old.Alpha() != 0 && old.m_nColour != cell.m_nColour;
}

// The columns of a canvas row that changed: first to last, first -1 for none.
struct SChangedColumns {
    int32_t first = -1, last = -1;
};

// The columns of a strip sampled: only those over the box; the others are empty.
void SampleCells(const TextCellRow::SBox& box, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n,
                 CPaintCell* cells, uint32_t* scratch)
{
    int32_t from = 0, to = n;
    TextCellRow::Columns(box, u, v, du, dv, from, to);
    std::fill(cells, cells + n, kEmptyCell);
    if (from < to)
        TextCellRow::Row(cells + from, box, TextCellRow::Stepped(u, du, from), TextCellRow::Stepped(v, dv, from), du,
                         dv, to - from, scratch, scratch + n);
}

// Writes n cells from column x of row y where they change what is there: a
// tile is looked up once per run of its row, and made only for a run that
// paints.
void WriteCells(CPaintCellNav& nav, int32_t x, int32_t y, const CPaintCell* cells, int32_t n, SChangedColumns& changed)
{
    nav.StartAt(x, y);
    for (int32_t i = 0; i < n;) {
        const CPaintCell* fresh = cells + i;
        int32_t run = n - i;
        CPaintCell* old = nav.RunForWrite(run, false);
        if (!old && std::any_of(fresh, fresh + run, [](const CPaintCell& c) { return !c.IsEmpty(); })) {
            nav.StartAt(x + i, y);
            old = nav.RunForWrite(run, true);
        }
        for (int32_t k = 0; old && k < run; ++k) {
            if (Changed(old[k], fresh[k])) {
                old[k] = fresh[k];
                changed.first = changed.first < 0 ? x + i + k : changed.first;
                changed.last = x + i + k;
            }
        }
        i += run;
    }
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
        SBoxPlanes planes;
        if (const int rc = planes.Build(m_wndText))
            return rc;
        const int32_t n = nav.Width(), strip = std::min(n, kStripColumns);
        std::unique_ptr<CPaintCell[]> cells(new (std::nothrow) CPaintCell[size_t(strip)]);
        std::unique_ptr<uint32_t[]> scratch(new (std::nothrow) uint32_t[2 * size_t(strip)]);
        std::unique_ptr<SChangedColumns[]> rows(new (std::nothrow) SChangedColumns[size_t(nav.Height())]);
        if (!cells || !scratch || !rows)
            return kErrOutOfMemory;
        const double t = Rotation(), s = std::sin(kTwoPi * t), c = std::cos(kTwoPi * t);
        const double cx = double(size.x) / 2 + Offset().x, cy = double(size.y) / 2 + Offset().y;
        double bu = double(box.x) / 2 - (c * (cx - rect.left) - s * (cy - rect.top));
        double bv = double(box.y) / 2 - (s * (cx - rect.left) + c * (cy - rect.top));
        int32_t snap = 1;
        (void)GetBackboneData(kIdSnapWholePixels, &snap, sizeof snap);
        if (snap)
            bu = RoundHalfAway(bu), bv = RoundHalfAway(bv);
        const int32_t du = Fixed(c), dv = Fixed(s), rowU = Fixed(-s), rowV = Fixed(c);
        const int32_t u0 = Fixed(bu), v0 = Fixed(bv);
        // Strips of columns keep the rows' samples of the box in the cache
        // from one canvas row to the next.
        for (int32_t x0 = 0; x0 < n; x0 += kStripColumns) {
            const int32_t w = std::min(kStripColumns, n - x0);
            for (int32_t y = 0; y < nav.Height(); ++y) {
                const int32_t u = TextCellRow::Stepped(TextCellRow::Stepped(u0, rowU, y), du, x0);
                const int32_t v = TextCellRow::Stepped(TextCellRow::Stepped(v0, rowV, y), dv, x0);
                SampleCells(planes.m_Box, u, v, du, dv, w, cells.get(), scratch.get());
                WriteCells(nav, x0, y, cells.get(), w, rows[size_t(y)]);
            }
        }
        for (int32_t y = 0; y < nav.Height(); ++y) {
            const SChangedColumns& row = rows[size_t(y)];
            if (row.first < 0)
                continue;
            m_pCanvas->SetStartEndColumn(rect.top + y, rect.left + row.first, rect.left + row.last);
            changed.left = std::min(changed.left, rect.left + row.first);
            changed.right = std::max(changed.right, rect.left + row.last);
            changed.top = std::min(changed.top, rect.top + y);
            changed.bottom = std::max(changed.bottom, rect.top + y);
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
