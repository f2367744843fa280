/*
 * Renders cells into a content image and paints that image over the row backgrounds. A cell is
 * drawn into its column's scratch image, faded at the edges if asked, then copied or composed with
 * a blurred shadow into m_imContent. That image holds cell contents and shadows on transparency,
 * without row colours, so scrolling can move its pixels and a rollover change needs no new
 * rendering. RenderArea adds the background for a line at paint time. CreateRenderImages must have
 * run for the current columns and row height before cells are rendered.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "raster/CBlur.h"
#include "raster/CImNav.h"
#include "raster/CStretcher.h"
#include "text/CTableRow.h"
#include "text/CTableWidget.h"
#include "widgets/WidgetRects.h"

namespace {

// The top byte of (weight × ⌊p ÷ 256⌋): an alpha scaled by a weight of 1 to 256.
uint32_t ScaledAlpha(uint32_t weight, uint32_t p)
{
    // The shift by 8 comes first so that a weight of 256 still fits in 32 bits. An alpha of 255
    // stays 255 at weight 256, becomes 127 at 128 and 0 at 1.
    return ((p >> 8) * weight) >> 24;
}

CPixel WithAlpha(CPixel p, uint32_t alpha)
{
    return CPixel((alpha << 24) | (p.m_nValue & 0xFFFFFF));
}

// Clears an area of an image (clipped to it) to transparent black.
int ClearArea(CImage& image, const gCRect& area)
{
    const gCRect r = IntersectRects(area, gCRect{0, 0, image.Width(), image.Height()});
    if (IsEmptyArea(r))
        return kErrNone;
    CImNav nav(&image, &r);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    nav.Fill(CPixel(0));
    return kErrNone;
}

CImage* NewScratch(int32_t w, int32_t h)
{
    // A column narrower than the edge buffer would give a negative width, so both sides are at
    // least 1. The caller owns the image; null covers a failed allocation as well as an invalid
    // image.
    auto* image = new (std::nothrow) CImage(std::max(w, 1), std::max(h, 1));
    if (image && !image->IsValid()) {
        delete image;
        return nullptr;
    }
    return image;
}

} // namespace

// --- Render images ---

void CTableWidget::DiscardRenderImages()
{
    for (int i = 0; i < m_apCellScratch.GetSize(); ++i)
        delete m_apCellScratch[i];
    for (int i = 0; i < m_apShadowScratch.GetSize(); ++i)
        delete m_apShadowScratch[i];
    m_apCellScratch.RemoveAll();
    m_apShadowScratch.RemoveAll();
}

int CTableWidget::CreateRenderImages()
{
    DiscardRenderImages();
    for (int c = 0; c < GetColumnCount(); ++c) {
        const int w = GetColumnWidth(c);
        // The cell image leaves out the edge buffer, while the shadow image has the full column
        // width, so a shadow can spread into that margin.
        CImage* cell = NewScratch(w - m_nEdgeBuffer, m_nRowHeight);
        CImage* shadow = NewScratch(w, m_nRowHeight);
        int rc = cell && shadow ? kErrNone : kErrOutOfMemory;
        if (rc == kErrNone && (rc = m_apCellScratch.Add(cell)) == kErrNone) {
            // The array owns the image from here, so the pointer is cleared to keep the delete
            // below from freeing it a second time.
            cell = nullptr;
            if ((rc = m_apShadowScratch.Add(shadow)) == kErrNone)
                continue;
        }
        delete cell;
        delete shadow;
        return rc;
    }
    return kErrNone;
}

// --- Re-rendering ---

int CTableWidget::InvalidateOverlay(const gCRect& area)
{
    if (IsEmptyArea(area))
        return kErrNone;
    // Cleared first because cells cover just part of the area: margins, and space beyond the last
    // row or column, would otherwise keep old pixels.
    if (const int rc = ClearArea(m_imContent, area))
        return rc;
    // Starts at the row under the top edge and stops at the first row that begins at or below the
    // bottom. With rows of 20 at offset 0, an area from 30 to 70 renders rows 1 to 3. The area
    // also clips the cells, so nothing outside the cleared part is touched.
    for (int row = std::max(RowAtYPos(area.top), 0); row < GetRowCount() && RowTop(row) < area.bottom; ++row)
        for (int c = std::max(ColumnAtXPos(area.left), 0); c < GetColumnCount() && ColumnLeft(c) < area.right; ++c)
            if (const int rc = RenderCell(row, c, &area))
                return rc;
    return kErrNone;
}

int CTableWidget::RebuildCell(int row, int column, int redraw)
{
    if (row >= 0 && row < GetRowCount() && column >= 0 && column < GetColumnCount()) {
        const gCRect box = IntersectRects(gCRect{ColumnLeft(column), RowTop(row), ColumnLeft(column) + GetColumnWidth(column),
                                                 RowTop(row) + RowTotalHeight(row)},
                                          ClientRect());
        // A cell that is out of range or out of view needs no rendering, but a requested redraw is
        // still passed on.
        if (!IsEmptyArea(box)) {
            if (const int rc = ClearArea(m_imContent, box))
                return rc;
            if (const int rc = RenderCell(row, column, &box))
                return rc;
            InvalidateArea(box, 0);
        }
    }
    if (redraw)
        PassRedraw();
    return kErrNone;
}

int CTableWidget::RebuildRow(int row, int redraw)
{
    // A hidden row is not rendered now; ContentScroll renders it from its current state when it
    // scrolls into view.
    if (!IsRowVisible(row)) {
        if (redraw)
            PassRedraw();
        return kErrNone;
    }
    const gCRect strip = RowStrip(row);
    const int rc = InvalidateOverlay(strip);
    InvalidateArea(strip, redraw);
    return rc;
}

int CTableWidget::ContentScroll(int top, int height, int delta, int rerender, int redraw)
{
    if (delta == 0)
        return kErrNone;
    const int bandTop = std::max(top, 0);
    const int bandBottom = std::min(top + height, std::min(Height(), m_imContent.Height()));
    if (bandBottom <= bandTop)
        return kErrNone;
    const int span = bandBottom - bandTop;
    const int moved = std::min(std::abs(delta), span);
    // A shift of the whole band or more leaves no pixels to keep, so the move is skipped and the
    // entire band is fresh.
    if (moved < span) {
        const gCRect band{0, bandTop, std::min(Width(), m_imContent.Width()), bandBottom};
        CImNav nav(&m_imContent, &band);
        if (!nav.m_fLocked)
            return kErrOutOfMemory;
        const int from = delta > 0 ? 0 : moved;
        const int to = delta > 0 ? moved : 0;
        // Rows of the band lie at one stride, so the kept part moves as one block.
        const size_t stride = size_t(m_imContent.RowBytes());
        // Source and target overlap, hence memmove. The last line counts with its visible pixels
        // instead of a full stride, so the copy does not run past the band.
        std::memmove(nav.Row(to), nav.Row(from), stride * size_t(span - moved - 1) + size_t(nav.m_nWidth) * 4);
    }
    const gCRect fresh = delta > 0 ? gCRect{0, bandTop, Width(), bandTop + moved}
                                   : gCRect{0, bandBottom - moved, Width(), bandBottom};
    const int rc = rerender ? InvalidateOverlay(fresh) : ClearArea(m_imContent, fresh);
    // The kept pixels have moved too, so the whole band is invalidated, not just the fresh part.
    InvalidateArea(gCRect{0, bandTop, Width(), bandBottom}, redraw);
    return rc;
}

// --- Cells ---

int CTableWidget::Justified(int column) const
{
    // The cell image is narrower than its column by the edge buffer, and this decides where the
    // slack goes: on the left for left-justified cells, on the right for right-justified ones,
    // split for centred ones.
    switch (m_aColumns[column].m_nJustify) {
    case CTextRenderer::eJustifyRight: return 0;
    case CTextRenderer::eJustifyCentre: return m_nEdgeBuffer / 2;
    default: return m_nEdgeBuffer;
    }
}

int CTableWidget::RenderImageCell(CImage* image, CImage* scratch, int justify)
{
    // Rows of a column share the scratch image, so the previous cell is wiped even when there is
    // no picture to draw.
    scratch->Zero();
    if (!image || !image->IsValid() || image->Width() <= 0 || image->Height() <= 0)
        return kErrNone;
    const int ws = scratch->Width(), hs = scratch->Height();
    int w = image->Width(), h = image->Height();
    if (w > ws || h > hs) {
        // The smaller ratio keeps the proportions and fits both sides; pictures that fit are not
        // enlarged. A 200 × 100 picture in a 50 × 40 scratch scales by 0.25 to 50 × 25 and sits 7
        // lines down.
        const double s = std::min(double(hs) / h, double(ws) / w);
        w = std::max(int(std::lround(w * s)), 1);
        h = std::max(int(std::lround(h * s)), 1);
    }
    const int x = justify == CTextRenderer::eJustifyRight ? ws - w : justify == CTextRenderer::eJustifyCentre ? (ws - w) / 2 : 0;
    const gCRect place{x, (hs - h) / 2, x + w, (hs - h) / 2 + h};
    CImNav dest(scratch, &place);
    CImNav source(image);
    if (!dest.m_fLocked || !source.m_fLocked)
        return kErrOutOfMemory;
    if (w == image->Width() && h == image->Height())
        return CStretcher::Blit(&dest, &source);
    return CStretcher::StretchBlit(&dest, &source, 1);
}

int CTableWidget::RenderCellContents(int row, int column, int& shadow)
{
    const CRowData* r = m_aRows[row];
    CImage* scratch = m_apCellScratch[column];
    const CColumnInfo& info = m_aColumns[column];
    if (info.m_fImage) {
        // The column decides what the untyped cell pointer means: a CImage here, zero-terminated
        // 16-bit text below. Data stored in a row must match its column's m_fImage.
        CImage* image = static_cast<CImage*>(r->m_aCells[column]);
        shadow = image && m_fImageShadow;
        return RenderImageCell(image, scratch, info.m_nJustify);
    }
    CTextRenderer& renderer = r->m_fSelected ? m_SelectedAttributes : m_TextAttributes;
    // The renderers are shared between cells, so colour and position are set anew for each text
    // cell.
    renderer.m_pxColour = r->m_aColours[column];
    renderer.m_ptDraw = info.m_ptContents;
    gCString text;
    if (const auto* units = static_cast<const uint16_t*>(r->m_aCells[column]))
        text = units;
    shadow = m_fTextShadow;
    scratch->Zero();
    return renderer.RenderText(text, scratch, 0);
}

void CTableWidget::FadeLine(CPixel* line, int32_t w, int32_t fadeLeft, int32_t fadeRight)
{
    for (int32_t i = 0; fadeLeft > 0 && i < std::min(fadeLeft, w); ++i) {
        // Weights rise to 256, which leaves the pixel as it was. With fadeLeft 4 they are 64, 128,
        // 192 and 256.
        const uint32_t weight = uint32_t(255 * (i + 1) / fadeLeft) + 1;
        line[i] = WithAlpha(line[i], ScaledAlpha(weight, line[i].m_nValue));
    }
    if (fadeRight <= 0)
        return;
    // Covers fadeRight + 1 pixels. With w 10 and fadeRight 4, pixels 5 to 9 get 256, 192, 128, 64
    // and 1, and the last weight makes the edge pixel fully transparent. The max keeps a fade
    // wider than the line from starting before it.
    for (int32_t j = std::max(w - 1 - fadeRight, 0); j < w; ++j) {
        const uint32_t weight = uint32_t(255 * (w - 1 - j) / fadeRight) + 1;
        line[j] = WithAlpha(line[j], ScaledAlpha(weight, line[j].m_nValue));
    }
}

int CTableWidget::RenderCell(int row, int column, const gCRect* clip)
{
    // An installed callback replaces the built-in rendering and is asked before the range checks,
    // so it must cope with any row, column and a null clip.
    if (m_pCellBuild)
        return m_pCellBuild(m_pCellBuildUser, this, row, column, clip);
    if (row < 0 || row >= GetRowCount() || column >= m_apCellScratch.GetSize() || column < 0)
        return kErrNone;
    const int x = ColumnLeft(column), y = RowTop(row);
    const gCRect box = IntersectRects(gCRect{x, y, x + m_apShadowScratch[column]->Width(), y + m_nRowHeight},
                                      clip ? *clip : ClientRect());
    // Tested before the contents are rendered, so a cell outside the clip costs no text layout or
    // scaling.
    if (IsEmptyArea(box))
        return kErrNone;
    int shadow = 0;
    if (const int rc = RenderCellContents(row, column, shadow))
        return rc;
    return FinishCell(column, box, x, y, shadow);
}

int CTableWidget::FinishCell(int column, const gCRect& box, int x, int y, int shadow)
{
    const CColumnInfo& info = m_aColumns[column];
    CImage* scratch = m_apCellScratch[column];
    // The fade comes before the shadow, which is built from the cell's alpha and so fades with it.
    if (info.m_nFadeLeft > 0 || info.m_nFadeRight > 0) {
        CImNav nav(scratch);
        if (!nav.m_fLocked)
            return kErrOutOfMemory;
        for (int32_t line = 0; line < nav.m_nHeight; ++line)
            FadeLine(nav.Row(line), nav.m_nWidth, info.m_nFadeLeft, info.m_nFadeRight);
    }
    return shadow ? DoShadow(column, box, x, y) : BlitScratch(column, box, x, y);
}

int CTableWidget::BlitScratch(int column, const gCRect& box, int x, int y)
{
    CImage* scratch = m_apCellScratch[column];
    const int left = x + Justified(column);
    const gCRect r = IntersectRects(IntersectRects(box, gCRect{left, y, left + scratch->Width(), y + scratch->Height()}),
                                    gCRect{0, 0, m_imContent.Width(), m_imContent.Height()});
    if (IsEmptyArea(r))
        return kErrNone;
    // The same clipped rectangle, moved into scratch coordinates, so both navigators cover equally
    // many pixels.
    const gCRect from{r.left - left, r.top - y, r.right - left, r.bottom - y};
    CImNav dest(&m_imContent, &r);
    CImNav source(scratch, &from);
    if (!dest.m_fLocked || !source.m_fLocked)
        return kErrOutOfMemory;
    for (int32_t line = 0; line < dest.m_nHeight; ++line)
        std::memcpy(dest.Row(line), source.Row(line), size_t(dest.m_nWidth) * sizeof(CPixel));
    return kErrNone;
}

int CTableWidget::DoShadow(int column, const gCRect& box, int x, int y)
{
    CImage* scratch = m_apCellScratch[column];
    CImage* shadow = m_apShadowScratch[column];
    shadow->Zero();
    const int place = Justified(column);
    {
        // These navigators live in a block of their own, so they are gone before the blur works on
        // the same image.
        CImNav mask(shadow);
        CImNav cell(scratch);
        if (!mask.m_fLocked || !cell.m_fLocked)
            return kErrOutOfMemory;
        for (int32_t sy = 0; sy < cell.m_nHeight; ++sy) {
            const int my = sy + m_ptShadowOffset.y;
            if (my < 0 || my >= mask.m_nHeight)
                continue;
            for (int32_t sx = 0; sx < cell.m_nWidth; ++sx) {
                const int mx = sx + place + m_ptShadowOffset.x;
                if (mx >= 0 && mx < mask.m_nWidth) {
                    const uint32_t m = cell.Row(sy)[sx].Alpha();
                    // The cell's alpha goes into the two lowest bytes; the composition below reads
                    // the second one back after the blur.
                    mask.Row(my)[mx] = CPixel(m * 256 + m);
                }
            }
        }
    }
    // The blur answers 1 when done (or nothing to do), 0 when it could not lock.
    if (!CBlur::GaussianBlur(shadow, m_rShadowRadius, 0))
        return kErrOutOfMemory;
    // Opacity 0 to 255 becomes a weight of 1 to 256, so full opacity keeps the shadow colour's own
    // alpha and 127 halves it.
    const uint32_t shadowAlpha = ScaledAlpha(uint32_t(std::clamp(m_nShadowOpacity, 0, 255)) + 1, m_pxShadow.m_nValue);
    const CPixel tinted = WithAlpha(m_pxShadow, shadowAlpha);
    const gCRect r = IntersectRects(box, gCRect{0, 0, m_imContent.Width(), m_imContent.Height()});
    if (IsEmptyArea(r))
        return kErrNone;
    CImNav dest(&m_imContent, &r);
    CImNav mask(shadow);
    CImNav cell(scratch);
    if (!dest.m_fLocked || !mask.m_fLocked || !cell.m_fLocked)
        return kErrOutOfMemory;
    for (int32_t py = r.top; py < r.bottom; ++py) {
        CPixel* out = dest.Row(py - r.top);
        for (int32_t px = r.left; px < r.right; ++px) {
            // The box lies within the cell's own rectangle, so sx and sy cannot be negative and
            // need just an upper check.
            const int sx = px - x, sy = py - y;
            const uint32_t p = sx < mask.m_nWidth && sy < mask.m_nHeight ? mask.Row(sy)[sx].m_nValue : 0;
            // A mask value of 0 gives weight 1, which scales the alpha down to 0, so places
            // without shadow stay transparent.
            CPixel pixel = WithAlpha(tinted, ScaledAlpha((p >> 8 & 0xFF) + 1, tinted.m_nValue));
            const int cx = sx - place;
            if (cx >= 0 && cx < cell.m_nWidth && sy < cell.m_nHeight) {
                const CPixel content = cell.Row(sy)[cx];
                // The content is blended over the shadow, and the result then replaces the pixel
                // in the content image.
                pixel.AlphaBlend255(content.Alpha(), content);
            }
            out[px - r.left] = pixel;
        }
    }
    return kErrNone;
}

// --- Shadow settings ---

int CTableWidget::SetUseImageShadow(int on, int)
{
    m_fImageShadow = on;
    return InvalidateOverlay(ClientRect());
}

int CTableWidget::SetUseTextShadow(int on, int)
{
    m_fTextShadow = on;
    return InvalidateOverlay(ClientRect());
}

int CTableWidget::AfterShadowChange(int redraw)
{
    // With both shadows off the rendered cells do not depend on these settings, so there is
    // nothing to render again.
    if (m_fImageShadow || m_fTextShadow)
        return ReRenderAll(redraw);
    if (redraw)
        PassRedraw();
    return kErrNone;
}

int CTableWidget::SetShadowOffset(const gCPoint& offset, int redraw)
{
    m_ptShadowOffset = offset;
    return AfterShadowChange(redraw);
}

int CTableWidget::SetShadowColour(CPixel colour, int redraw)
{
    m_pxShadow = colour;
    return AfterShadowChange(redraw);
}

int CTableWidget::SetShadowOpacity(int opacity, int redraw)
{
    m_nShadowOpacity = opacity;
    return AfterShadowChange(redraw);
}

int CTableWidget::SetShadowRadius(float radius, int redraw)
{
    m_rShadowRadius = radius;
    return AfterShadowChange(redraw);
}

// --- Painting ---

CPixel CTableWidget::LineColour(int row, int y, const SLineColours& colours) const
{
    const int exists = row >= 0 && row < GetRowCount();
    CPixel bg = (row & 1) ? colours.m_pxClient : colours.m_pxAlt;
    if (exists && m_aRows[row]->m_fSelected)
        bg = colours.m_pxSelect;
    else if (exists && m_fAutoRollover && row == m_nRolloverRow)
        bg = colours.m_pxRollover;
    if (exists && m_fUsingDividers && RowTop(row + 1) == y + 1)
        bg = colours.m_pxDivider;
    return bg;
}

int CTableWidget::RenderArea(const gCRect& area, CImage* backBuffer, uint32_t opacity)
{
    if (opacity == 0)
        return kErrNone;
    // A weight of 1 to 256 for ScaledAlpha, so an opacity of 255 leaves the content's alpha
    // unchanged.
    const uint32_t k = std::min(opacity, 255u) + 1;
    const int opaque = OpaqueBlit();
    const CPixel client = DrawingColour(m_pxClientColour, opacity, opaque);
    const CPixel alt = DrawingColour(m_pxAltRow, opacity, opaque);
    const CPixel rollover = DrawingColour(m_pxRollover, opacity, opaque);
    const CPixel select = DrawingColour(m_pxSelectBack, opacity, opaque);
    const SLineColours colours{client, alt, rollover, select, DrawingColour(m_pxDivider, opacity, 0), opacity, opaque};
    const gCRect r = IntersectRects(area, gCRect{0, 0, m_imContent.Width(), m_imContent.Height()});
    if (IsEmptyArea(r))
        return kErrNone;
    CImNav back(backBuffer, &r);
    CImNav content(&m_imContent, &r);
    if (!back.m_fLocked || !content.m_fLocked)
        return kErrOutOfMemory;
    for (int32_t line = 0; line < back.m_nHeight; ++line) {
        const int y = r.top + line;
        // The background is the same across a line, so it is chosen once per line.
        const CPixel bg = LineColour(RowAtYPos(y), y, colours);
        CPixel* out = back.Row(line);
        const CPixel* in = content.Row(line);
        if (bg.Alpha() == 255) {
            TableRow::OverOpaque(&out->m_nValue, &in->m_nValue, bg.m_nValue, k, back.m_nWidth);
            continue;
        }
        for (int32_t i = 0; i < back.m_nWidth; ++i) {
            // A translucent background goes onto the back buffer first and the content over it;
            // the other order would tint the text.
            CPixel::m_pBlendProc(out + i, bg);
            CPixel::m_pBlendProc(out + i, WithAlpha(in[i], ScaledAlpha(k, in[i].m_nValue)));
        }
    }
    return kErrNone;
}
