/*
 * Paints the rows of a text widget with their shadows, selection and caret, and keeps the caret
 * blinking. The shadow setters store a value and mark the masks stale; RenderArea has them rebuilt
 * before it draws, then blends the rows, fills the strip below them and inverts the caret last.
 * The blink state is one value, m_nCaretPhase: Heartbeat updates it, hiding the caret or losing
 * the focus sets it to 50, and drawing shows the caret just when it is 0.
 */
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "base/gRound.h"
#include "raster/CBlur.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage16.h"
#include "raster/CImage8.h"
#include "text/CRichTextWidget.h"
#include "text/TextEditing.h"
#include "widgets/CBackdrop.h"
#include "widgets/WidgetRects.h"

namespace {

constexpr uint32_t kFocusLostID = 0xF0000001;
constexpr int kHeartbeatsPerBlink = 16;

// The colour with its alpha scaled by (scale + 1) / 256.
CPixel WithScaledAlpha(CPixel colour, uint32_t scale)
{
    // Shifting down by 8 before multiplying keeps the product within 32 bits for scales up to 255.
    // An alpha of 255 stays 255 at scale 255 and becomes 127 at scale 127.
    return CPixel((colour.m_nValue & 0xFFFFFF) | (((scale + 1) * (colour.m_nValue >> 8)) & 0xFF000000));
}

uint32_t Lightness(CPixel p)
{
    return p.Red() + p.Green() + p.Blue();
}

// Text over a selection: inverted when too close to the background, then
// moved away from it so that it reads on a dark or a light selection.
CPixel Recoloured(CPixel text, uint32_t background)
{
    const uint32_t lt = Lightness(text);
    const bool dark = background < 384;
    // The channel sum runs from 0 to 765, so 384 is about the middle. Text on the same side as the
    // background has its colour bits flipped, while the mask 0xFFFFFF spares its alpha.
    CPixel u = (dark ? lt >= 384 : lt < 384) ? text : CPixel(text.m_nValue ^ 0xFFFFFF);
    const uint32_t c[3] = {u.Red(), u.Green(), u.Blue()};
    uint32_t out[3];
    if (dark) {
        if ((u.m_nValue & 0xFFFFFF) == 0xFFFFFF)
            return u;
        // k runs from 64 on black up to 191. With a background sum of 300, k is 164 and a channel
        // of 200 becomes 200 + (55 * 164 >> 8) = 235.
        const uint32_t k = background / 3 + 64;
        for (int i = 0; i < 3; ++i)
            out[i] = c[i] + (((255 - c[i]) * k) >> 8);
    } else {
        if ((u.m_nValue & 0xFFFFFF) == 0)
            return u;
        // k falls from 192 at a sum of 384 to 65 on white, and staying below 256 it cannot take a
        // channel under zero. For a sum of 600, k is 120 and a channel of 60 drops to 32.
        const uint32_t k = 320 - background / 3;
        for (int i = 0; i < 3; ++i)
            out[i] = c[i] - ((k * c[i]) >> 8);
    }
    return CPixel((u.m_nValue & 0xFF000000) | (out[0] << 16) | (out[1] << 8) | out[2]);
}

// over composited onto under at over's alpha.
CPixel Over(CPixel under, CPixel over)
{
    if (over.Alpha() == 0)
        return under;
    under.AlphaBlend255(over.Alpha(), over);
    return under;
}

} // namespace

// --- The caret ---

bool CRichTextWidget::FocusElsewhere()
{
    // With no parent, no backdrop or no focused widget the answer is false, so Heartbeat goes on
    // blinking.
    CBackdrop* backdrop = Parent() ? Backdrop() : nullptr;
    return backdrop && backdrop->FocusWidget() && backdrop->FocusWidget() != this;
}

int CRichTextWidget::CaretRect(gCRect& rect) const
{
    if (m_aRows.empty()) {
        rect = gCRect{0, 0, 0, 0};
        return 0;
    }
    const int n = m_anCaretPositions.GetSize();
    // The column is clamped to the measured positions; when there are none, the caret falls back
    // to the left border.
    const int x = n > 0 ? m_anCaretPositions[std::clamp(m_ptCaret.x, 0, n - 1)] - 1 : RoundHalfAway(m_rcBorders.left);
    const int row = std::clamp(m_ptCaret.y, 0, RowCount() - 1);
    const int height = m_aRows[size_t(row)].m_nHeight;
    rect.left = std::max(0, x - 1);
    rect.top = RowTop(row) + (row == 0 ? RoundHalfAway(m_rcBorders.top) : 0);
    rect.bottom = RowTop(row) + height - (row + 1 == RowCount() ? RoundHalfAway(m_rcBorders.bottom) : 0);
    // Integer division widens the caret on tall rows: a height of 20 gives 1, a height of 80 gives
    // 3. Users of the rectangle add one more at the right and bottom.
    rect.right = rect.left + 1 + height / 40;
    return rect.right;
}

// Editing code hides the caret before moving it and shows it afterwards, so that both the old and
// the new rectangle are invalidated. Showing restarts the blink clock but leaves the phase for
// Heartbeat to work out.
int CRichTextWidget::Caret(int show, int redraw)
{
    if (show) {
        m_BlinkTrack.m_Timer.StartTimer();
        m_BlinkTrack.m_fRunning = 1;
    } else {
        m_nCaretPhase = 50;
    }
    gCRect r;
    CaretRect(r);
    InvalidateArea(gCRect{r.left, r.top, r.right + 1, r.bottom + 1}, redraw);
    return kErrNone;
}

int CRichTextWidget::SetBlinkRate(int ms)
{
    m_BlinkTrack.m_rPeriod = float(std::max(ms, 1));
    return kErrNone;
}

int CRichTextWidget::Heartbeat()
{
    if (FocusElsewhere())
        return kErrNone;
    // Calls 0, 16, 32 and so on get through. The counter stands still while the focus is
    // elsewhere.
    if ((m_nHeartbeatCount++ % kHeartbeatsPerBlink) != 0)
        return kErrNone;
    const int phase = int(m_BlinkTrack.m_fRunning ? m_BlinkTrack.CalcVal() : m_BlinkTrack.m_rEnd);
    if (phase != m_nCaretPhase) {
        m_nCaretPhase = phase;
        gCRect r;
        CaretRect(r);
        InvalidateArea(gCRect{r.left, r.top, r.right + 1, r.bottom + 1}, 1);
    }
    return kErrNone;
}

int CRichTextWidget::PassMessage(uint32_t id, void* data, uint64_t value)
{
    // The message counts only when it names this widget; the base class gets it either way.
    if (id == kFocusLostID && data == this) {
        m_nCaretPhase = 50;
        InvalidateClient(1);
    }
    return CCoWidget::PassMessage(id, data, value);
}

// --- Shadows ---

template <class T>
int CRichTextWidget::SetShadowValue(T& field, T value, int redraw)
{
    // Comparing bytes lets one template serve ints, floats and points, and setting the same value
    // again does not cost a rebuild.
    if (std::memcmp(&field, &value, sizeof(T)) != 0) {
        field = value;
        m_fShadowsDirty = 1;
    }
    if (redraw)
        PassRedraw();
    return kErrNone;
}

int CRichTextWidget::SetUseShadow(int on, int redraw) { return SetShadowValue(m_fUseShadow, on, redraw); }
int CRichTextWidget::SetShadowOffset(const gCPoint& offset, int redraw)
{
    return SetShadowValue(m_ptShadowOffset, offset, redraw);
}
int CRichTextWidget::SetShadowColour(CPixel colour, int redraw)
{
    return SetShadowValue(m_pxShadowColour.m_nValue, colour.m_nValue, redraw);
}
int CRichTextWidget::SetShadowOpacity(int opacity, int redraw)
{
    return SetShadowValue(m_nShadowOpacity, std::clamp(opacity, 0, 255), redraw);
}
int CRichTextWidget::SetShadowRadius(float radius, int redraw) { return SetShadowValue(m_rShadowRadius, radius, redraw); }

int CRichTextWidget::RebuildShadows()
{
    if (!m_fShadowsDirty)
        return kErrNone;
    m_fShadowsDirty = 0;
    for (int i = 0; i < RowCount(); ++i)
        if (const int rc = RebuildShadowRow(i))
            return rc;
    return kErrNone;
}

int CRichTextWidget::RebuildShadowRow(int row)
{
    if (row < 0 || row >= RowCount())
        return kErrNone;
    CRowData& r = m_aRows[size_t(row)];
    // Dropping the mask is what turns the shadow off, since RenderArea draws one only where a row
    // has it.
    if (!m_fUseShadow || r.m_nHeight == 0) {
        r.m_pShadow.reset();
        return kErrNone;
    }
    const int32_t w = std::max(Width(), 1), h = r.m_nHeight;
    if (!r.m_pShadow)
        r.m_pShadow.reset(new (std::nothrow) CImage8(w, h));
    else if (r.m_pShadow->Width() != w || r.m_pShadow->Height() != h)
        r.m_pShadow->SetSize(w, h);
    if (!r.m_pShadow || !r.m_pShadow->IsValid())
        return kErrOutOfMemory;
    // The margin gives the blur room on every side, so ink just outside the row can still spread
    // into it. A radius of 5 gives 11 pixels.
    const int m = RoundHalfAway(m_rShadowRadius * 2.2);
    CImage16 work(w + 2 * m, h + 2 * m);
    if (!work.IsValid())
        return kErrOutOfMemory;
    work.Zero();
    {
        CImNav16 to(&work);
        if (!to.m_fLocked)
            return kErrOutOfMemory;
        // A neighbouring row's shadow can reach into this one through the offset or the blur, so
        // the rows directly above and below are copied in too.
        for (int k = std::max(row - 1, 0); k <= std::min(row + 1, RowCount() - 1); ++k) {
            const CRowData& source = m_aRows[size_t(k)];
            if (!source.m_pImage)
                continue;
            CImNav from(source.m_pImage.get());
            if (!from.m_fLocked)
                return kErrOutOfMemory;
            const int dy = source.m_nTop - r.m_nTop + m_ptShadowOffset.y + m;
            const int dx = m_ptShadowOffset.x + m;
            for (int32_t y = 0; y < from.m_nHeight; ++y) {
                if (y + dy < 0 || y + dy >= to.m_nHeight)
                    continue;
                // The bounds keep both x and x + dx inside their images for negative offsets too.
                // Multiplying by 257 maps alpha 255 to exactly 65535.
                for (int32_t x = std::max(0, -dx); x < std::min({from.m_nWidth, w, to.m_nWidth - dx}); ++x)
                    to.Row(y + dy)[x + dx] = uint16_t(from.Row(y)[x].Alpha() * 257);
            }
        }
    }
    // The blur answers 1 when it blurred (or had nothing to blur), 0 when it could not.
    if (CBlur::GaussianBlur(&work, m_rShadowRadius) == 0)
        return kErrOutOfMemory;
    CImNav16 from(&work);
    CImNav8 to(r.m_pShadow.get());
    if (!from.m_fLocked || !to.m_fLocked)
        return kErrOutOfMemory;
    // Cuts the margin off again and brings 16 bits back to 8, so 65535 becomes 255.
    for (int32_t y = 0; y < std::min(to.m_nHeight, from.m_nHeight - m); ++y)
        for (int32_t x = 0; x < std::min(to.m_nWidth, from.m_nWidth - m); ++x)
            to.Row(y)[x] = uint8_t(from.Row(y + m)[x + m] >> 8);
    return kErrNone;
}

// --- Drawing ---

int CRichTextWidget::RenderAreaOutsideRows(const gCRect& rect, CImage* image, uint32_t opacity)
{
    if (opacity == 0 || IsEmptyArea(rect))
        return kErrNone;
    CImNav to(image, &rect);
    if (!to.m_fLocked)
        return kErrOutOfMemory;
    // The same background as behind the rows, so that an opaque one does not
    // change where the text ends.
    const CPixel fill = WithScaledAlpha(m_pxClientColour, std::min(opacity, 255u));
    for (int32_t y = 0; y < to.m_nHeight; ++y)
        for (int32_t x = 0; x < to.m_nWidth; ++x)
            CPixel::m_pBlendProc(to.Row(y) + x, fill);
    return kErrNone;
}

// Gives the selected part of a row as widget x coordinates, with from included and to excluded;
// equal values mean nothing is selected.
void CRichTextWidget::SelectedSpan(int row, int& from, int& to) const
{
    from = to = 0;
    if (SelMax() == SelMin() || !Active())
        return;
    const int minRow = std::min(m_ptCaret.y, m_ptSelEnd.y), maxRow = std::max(m_ptCaret.y, m_ptSelEnd.y);
    if (row < minRow || row > maxRow)
        return;
    const auto at = [](const gCArray<int32_t>& p, int i) { return p.GetSize() > 0 ? p[std::clamp(i, 0, p.GetSize() - 1)] : 0; };
    if (row > minRow && row < maxRow) {
        from = INT_MIN, to = INT_MAX;
    } else if (minRow == maxRow) {
        from = at(m_anCaretPositions, std::min(m_ptCaret.x, m_ptSelEnd.x));
        to = at(m_anCaretPositions, std::max(m_ptCaret.x, m_ptSelEnd.x));
    } else {
        // Each end of the selection has its own array of positions, measured for its own row. For
        // a selection from x 40 on row 1 to x 25 on row 3, row 1 is selected from 40 on, row 2
        // fully, and row 3 up to but not including 25.
        const int x = row == m_ptSelEnd.y ? at(m_anSelEndPositions, m_ptSelEnd.x) : at(m_anCaretPositions, m_ptCaret.x);
        from = row == maxRow ? INT_MIN : x;
        to = row == maxRow ? x : INT_MAX;
    }
}

int CRichTextWidget::RenderArea(const gCRect& rect, CImage* image, uint32_t opacity)
{
    if (opacity == 0 || !image)
        return kErrNone;
    if (const int rc = RebuildShadows())
        return rc;
    // Starting at the top of rect means that a widget without rows gets the whole area filled as
    // background.
    int drawnBottom = rect.top;
    if (!m_aRows.empty()) {
        CPixel selected = Over(m_pxClientColour, m_pxSelection);
        const uint32_t background = Lightness(selected);
        const CPixel shadow = WithScaledAlpha(m_pxShadowColour, uint32_t(m_nShadowOpacity));
        for (int i = std::max(RowAtYPos(rect.top), 0); i <= RowAtYPos(rect.bottom - 1); ++i) {
            const CRowData& row = m_aRows[size_t(i)];
            const int32_t top = RowTop(i);
            const gCRect clip{std::max(rect.left, 0), std::max(rect.top, top), std::min(rect.right, Width()),
                              std::min(rect.bottom, top + row.m_nHeight)};
            drawnBottom = std::max(drawnBottom, top + row.m_nHeight);
            if (!row.m_pImage || IsEmptyArea(clip))
                continue;
            const gCRect source = MovedRect(clip, 0, -top);
            CImNav to(image, &clip);
            CImNav from(row.m_pImage.get(), &source);
            if (!to.m_fLocked || !from.m_fLocked)
                return kErrOutOfMemory;
            const bool useMask = m_fUseShadow && row.m_pShadow && row.m_pShadow->Width() >= Width() &&
                                 row.m_pShadow->Height() >= row.m_nHeight;
            CImNav8 mask(useMask ? row.m_pShadow.get() : nullptr, &source);
            int from0 = 0, to0 = 0;
            SelectedSpan(i, from0, to0);
            for (int32_t y = 0; y < to.m_nHeight; ++y)
                for (int32_t x = 0; x < to.m_nWidth; ++x) {
                    CPixel t = from.Row(y)[x];
                    // The text pixel goes over the shadow pixel here, before the selection is
                    // considered, so Recoloured works on the two combined.
                    if (mask.m_fLocked && mask.Row(y)[x] != 0) {
                        const CPixel s = WithScaledAlpha(shadow, mask.Row(y)[x]);
                        if (s.Alpha() > 0)
                            t = Over(s, t);
                    }
                    const int32_t wx = clip.left + x;
                    const bool inSelection = wx >= from0 && wx < to0;
                    const CPixel p = inSelection ? Over(selected, Recoloured(t, background)) : Over(m_pxClientColour, t);
                    // A transparent pixel leaves the target as it is.
                    if (p.Alpha() != 0)
                        CPixel::m_pBlendProc(to.Row(y) + x, p);
                }
        }
    }
    if (const int rc = RenderAreaOutsideRows(gCRect{rect.left, std::max(rect.top, drawnBottom), rect.right, rect.bottom},
                                             image, opacity))
        return rc;
    gCRect caret;
    CaretRect(caret);
    if (SelMax() > SelMin() || !m_fShowCaret || m_nCaretPhase != 0 || !Active() || m_aRows.empty())
        return kErrNone;
    // Inverting must come after the background and text are in place, and the intersection keeps
    // it from touching pixels outside the requested area.
    return InvertArea(image, IntersectRects(gCRect{caret.left, caret.top, caret.right + 1, caret.bottom + 1}, rect));
}
