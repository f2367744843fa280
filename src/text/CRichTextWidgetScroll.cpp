/*
 * Scrolls the laid-out rows inside the widget and converts between the scroll offset and the
 * geometry of a scroll bar. The offset is in pixels from the top of the content, and each way of
 * scrolling here ends in VScrollToPixelLocation, which keeps it in range and marks the widget for
 * drawing. The grip calculations depend on the current content size, so rows must be laid out
 * first.
 */
#include <algorithm>
#include <cmath>

#include "base/gRound.h"
#include "text/CRichTextWidget.h"
#include "widgets/CBackdrop.h"

namespace {

constexpr int kWheelLinePixels = 24;

} // namespace

int CRichTextWidget::VScrollToPixelLocation(int offset, int redraw)
{
    // With content of 500 and a height of 200 the offset runs from 0 to 300; content that fits is
    // held at 0.
    m_nScrollOffset = std::clamp(offset, 0, std::max(0, ContentSize() - Height()));
    InvalidateClient(0);
    if (redraw)
        PassRedraw();
    return kErrNone;
}

int CRichTextWidget::VScroll(float fraction, int redraw)
{
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    const int spare = ContentSize() - Height();
    return VScrollToPixelLocation(f != 0 && spare > 0 ? RoundHalfAway(double(f) * spare) : 0, redraw);
}

int CRichTextWidget::VScroll(int barLength, int gripLength, const gCPoint& gripPos, int redraw)
{
    // The grip travels barLength - gripLength pixels: a bar of 200 with a grip of 80 at y 60 gives
    // 0.5. The early exit also keeps the divisor above zero.
    if (gripPos.y <= 0 || ContentSize() <= Height() || barLength <= gripLength)
        return VScrollToPixelLocation(0, redraw);
    return VScroll(std::clamp(float(gripPos.y) / float(barLength - gripLength), 0.0f, 1.0f), redraw);
}

float CRichTextWidget::GetVScrollPos() const
{
    // Counts in widget heights, not as the 0 to 1 fraction that VScroll takes: an offset of 300 at
    // height 200 gives 1.5.
    return ContentSize() <= Height() || Height() <= 0 ? 0.0f : float(m_nScrollOffset) / float(Height());
}

float CRichTextWidget::GetVScrollGripSize() const
{
    return ContentSize() <= 0 ? 1.0f : std::min(1.0f, float(Height()) / float(ContentSize()));
}

int CRichTextWidget::CalcGripHeight(int barLength) const
{
    // The product is taken in 64 bits so that long content cannot overflow it; 200 * 200 / 500
    // gives a grip of 80.
    return ContentSize() > Height() ? int(int64_t(barLength) * Height() / ContentSize()) : barLength;
}

int CRichTextWidget::CalcGripYPos(int barLength, int gripLength) const
{
    const int spare = ContentSize() - Height();
    if (spare <= 0)
        return 0;
    // Reverses the bar version of VScroll: offset 150 of 300 spare on a travel of 120 puts the
    // grip at 60.
    return std::min(barLength - gripLength, int(int64_t(m_nScrollOffset) * (barLength - gripLength) / spare));
}

int CRichTextWidget::IsRowVisible(int row) const
{
    // A row partly in view counts as visible.
    return row >= 0 && row < RowCount() && RowTop(row) < Height() && RowBottom(row) >= 0;
}

// A row already wholly in view leaves the view where it is, also when it is
// scrolled: moving it would jump away from what the user is looking at.
int CRichTextWidget::EnsureRowVisible(int row, int redraw)
{
    if (m_aRows.empty())
        return kErrNone;
    if (row < 0 || row >= RowCount())
        return kErrBadParam;
    if (ContentSize() <= Height())
        return VScrollToPixelLocation(0, redraw);
    const CRowData& r = m_aRows[size_t(row)];
    // Scrolls by the least amount: a row above lines up with the top edge, one below with the
    // bottom. A row with top 240 and height 30 in a view of 200 gives offset 70.
    if (RowTop(row) < 0)
        return VScrollToPixelLocation(r.m_nTop, redraw);
    if (RowBottom(row) >= Height())
        return VScrollToPixelLocation(r.m_nTop + r.m_nHeight - Height(), redraw);
    if (redraw)
        PassRedraw();
    return kErrNone;
}

int CRichTextWidget::MouseWheel(CWidget*& taker, gCPoint&, gCPoint delta)
{
    CBackdrop* backdrop = Parent() ? Backdrop() : nullptr;
    CWidget* rollover = backdrop ? backdrop->WidgetRollover() : nullptr;
    // A different widget under the pointer that can take focus has precedence; taker is then left
    // as it was.
    if (rollover && rollover != this && rollover->CanGetFocus())
        return kErrNone;
    taker = this;
    const int step = m_nWheelLines * kWheelLinePixels;
    return VScrollToPixelLocation(m_nScrollOffset + (delta.y <= 0 ? step : -step), 1);
}
