/*
 * Breaks the text into rows, renders each into its own image and answers questions about where
 * rows and characters lie. RecalcRows drives the layout: it starts just above the caret, measures
 * a line, hands it to LayRow, and stops early when MatchingOldRow finds an earlier row that still
 * holds, which KeepOldRows then moves over with its followers. Rows are stacked in content
 * coordinates, and the scroll offset is subtracted only when a position in the view is asked for.
 * m_Laid and m_nStableFrom carry what one layout needs to know about the previous one and about
 * the edit.
 */
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>

#include "base/gRound.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "text/CRichTextWidget.h"

namespace {

bool IsLineBreak(uint16_t u)
{
    return u == 13 || u == 10;
}

// Makes or resizes an image of the row, cleared; false when it cannot be had.
bool SizeRowImage(std::unique_ptr<CImage>& image, int32_t w, int32_t h)
{
    // Sides are raised to at least 1, so an empty row or a widget without width still gets an
    // image.
    if (!image)
        image.reset(new (std::nothrow) CImage(std::max(w, 1), std::max(h, 1)));
    else
        image->SetSize(std::max(w, 1), std::max(h, 1));
    if (!image || !image->IsValid())
        return false;
    image->Zero();
    return true;
}

// Copies the whole of from into the rectangle r of to.
int CopyInto(CImage& from, CImage& to, const gCRect& r)
{
    CImNav source(&from);
    CImNav target(&to, &r);
    if (!source.m_fLocked || !target.m_fLocked)
        return kErrOutOfMemory;
    // Only the overlap is copied, so a source larger than the target rectangle is cut and never
    // written past it.
    for (int32_t j = 0; j < std::min(target.m_nHeight, source.m_nHeight); ++j)
        std::copy(source.Row(j), source.Row(j) + std::min(target.m_nWidth, source.m_nWidth), target.Row(j));
    return kErrNone;
}

} // namespace

const CRichTextWidget::CRowData& CRichTextWidget::Row(int i) const
{
    // An index out of range gives the nearest row; there must be at least one row.
    return m_aRows[size_t(std::clamp(i, 0, std::max(RowCount() - 1, 0)))];
}

int CRichTextWidget::RowTop(int i) const
{
    return i >= 0 && i < RowCount() ? m_aRows[size_t(i)].m_nTop - m_nScrollOffset : 0;
}

int CRichTextWidget::RowBottom(int i) const
{
    // The bottom is the last pixel inside the row, hence the -1: top 40, height 20 and scroll
    // offset 10 give 30 for RowTop and 49 here.
    return i >= 0 && i < RowCount() ? m_aRows[size_t(i)].m_nTop + m_aRows[size_t(i)].m_nHeight - m_nScrollOffset - 1 : 0;
}

int CRichTextWidget::RowAtYPos(int y) const
{
    // Above the content there is no row, but below it the last row answers. With no rows at all,
    // both ways give -1.
    if (y < -m_nScrollOffset)
        return -1;
    for (int i = 0; i < RowCount(); ++i)
        if (m_aRows[size_t(i)].m_nTop + m_aRows[size_t(i)].m_nHeight > y + m_nScrollOffset)
            return i;
    return RowCount() - 1;
}

// Counts up to the start of the next row, so a line break that ends the row is included. The index
// is not checked here; callers pass a valid one.
int CRichTextWidget::RowCharCount(int i) const
{
    const int n = m_RichText.Length();
    const int first = m_aRows[size_t(i)].m_nFirstChar;
    const int next = i + 1 < RowCount() ? m_aRows[size_t(i + 1)].m_nFirstChar : n;
    return std::max(0, std::min(next, n) - first);
}

// Points into the widget's text, with no terminator at the end of the row, so it must be used
// together with RowStringLength. The empty row after a final line break gives null.
const uint16_t* CRichTextWidget::RowString(int i) const
{
    if (i < 0 || i >= RowCount() || m_aRows[size_t(i)].m_nFirstChar >= m_RichText.Length())
        return nullptr;
    return m_RichText.Text().Units() + m_aRows[size_t(i)].m_nFirstChar;
}

int CRichTextWidget::RowStringLength(int i) const
{
    return i >= 0 && i < RowCount() ? RowCharCount(i) : 0;
}

int CRichTextWidget::ContentSize() const
{
    return m_aRows.empty() ? 0 : m_aRows.back().m_nTop + m_aRows.back().m_nHeight;
}

int64_t CRichTextWidget::CharIndexFromRowPos(const gCPoint& pos) const
{
    if (m_aRows.empty() || m_RichText.Length() == 0)
        return 0;
    const int row = std::clamp(pos.y, 0, RowCount() - 1);
    return m_aRows[size_t(row)].m_nFirstChar + std::clamp(pos.x, 0, RowCharCount(row));
}

gCPoint CRichTextWidget::PosFromCharIndex(int64_t index) const
{
    if (m_aRows.empty())
        return gCPoint{int32_t(index), 0};
    int row = 0;
    // An index on a row boundary belongs to the later row: with rows starting at 0, 12 and 20,
    // index 12 gives x 0 on row 1. The x is not clamped to the row's length.
    for (int i = 0; i < RowCount(); ++i)
        if (m_aRows[size_t(i)].m_nFirstChar <= index)
            row = i;
    return gCPoint{int32_t(index - m_aRows[size_t(row)].m_nFirstChar), row};
}

// --- Layout ---

int CRichTextWidget::LayRow(int g, int start, int last, const CRichTextRenderer::CCursor& first,
                            const CRichTextRenderer::CLineMeasure& line, bool bottomBorder)
{
    if (size_t(g) >= m_aRows.size())
        m_aRows.resize(size_t(g) + 1);
    CRowData& row = m_aRows[size_t(g)];
    row.m_nFirstPara = first.m_nPara;
    row.m_nFirstRun = first.m_nRun;
    int height = std::abs(RoundHalfAway(line.m_rHeight));
    if (g == 0) {
        height += RoundHalfAway(m_rcBorders.top);
        m_rFirstBaseline = float(RoundHalfAway(-line.m_rNegAscent)) + m_rcBorders.top;
    }
    if (bottomBorder)
        height += RoundHalfAway(m_rcBorders.bottom);
    row.m_nHeight = height;
    // The top builds on the previous row, so rows must be laid in ascending order.
    row.m_nTop = g == 0 ? 0 : m_aRows[size_t(g - 1)].m_nTop + m_aRows[size_t(g - 1)].m_nHeight;
    row.m_nFirstChar = start;
    // A row whose image cannot be had keeps its geometry, and the layout carries on.
    if (!SizeRowImage(row.m_pImage, Width() + height, height))
        return kErrNone;
    if (!m_fCustomRenderData)
        row.m_pCustom.reset();
    else if (!SizeRowImage(row.m_pCustom, Width() + height, height))
        return kErrNone;
    const uint16_t* u = m_RichText.Text().Units();
    int drawnLast = std::min(last, m_RichText.Length() - 1);
    // Trailing control characters such as line breaks are not drawn. A row holding nothing else,
    // or the empty row after a final break, keeps its cleared image.
    while (drawnLast >= start && u[drawnLast] <= 31)
        --drawnLast;
    if (drawnLast < start)
        return kErrNone;
    const int top = g == 0 ? RoundHalfAway(m_rcBorders.top) : 0;
    const int left = AlignmentOffset(row.m_nFirstPara, line.m_rWidth);
    const int right = row.m_pImage->Width() - RoundHalfAway(m_rcBorders.right);
    if (right <= left)
        return kErrNone;
    // The line is rendered into an image of just the inner area and then copied into place, which
    // cuts it off at the borders. Without custom data the second image is only a 1 by 1
    // placeholder.
    CImage target(right - left, height - top);
    CImage custom(row.m_pCustom ? right - left : 1, row.m_pCustom ? height - top : 1);
    if (!target.IsValid() || !custom.IsValid())
        return kErrOutOfMemory;
    target.Zero();
    custom.Zero();
    CRichTextRenderer::CCursor cursor{row.m_nFirstPara, row.m_nFirstRun};
    if (const int rc = m_Renderer.RenderTextSingleLine(m_RichText, target, start, drawnLast, cursor,
                                                       RoundHalfAway(-line.m_rNegAscent),
                                                       row.m_pCustom ? &custom : nullptr))
        return rc;
    const gCRect r{left, top, right, height};
    if (const int rc = CopyInto(target, *row.m_pImage, r))
        return rc;
    return row.m_pCustom ? CopyInto(custom, *row.m_pCustom, r) : kErrNone;
}

int CRichTextWidget::MatchingOldRow(const std::vector<CRowData>& old, int r0, int d,
                                    const CRichTextRenderer::CCursor& cursor, int64_t stableFrom) const
{
    // Rows can be reused only beyond the point up to which the text may have changed; a negative
    // value means that nothing is known to be unchanged.
    if (stableFrom < 0 || d <= stableFrom)
        return -1;
    // Old indices are compared after shifting them by what the text has gained or lost since the
    // last layout: after 3 inserted characters, an old row that began at 40 matches a d of 43.
    const int delta = m_RichText.Length() - m_Laid.m_nLength;
    const int runs = m_RichText.CharPropCount() - m_Laid.m_nRuns;
    const int paras = m_RichText.ParaPropCount() - m_Laid.m_nParas;
    for (size_t j = 0; j < old.size(); ++j) {
        const CRowData& row = old[j];
        // Row 0 is never reused, since its height and baseline include the top border.
        if (row.m_nFirstChar + delta < d || r0 + int(j) == 0)
            continue;
        // Old rows ascend, so the first one past d proves that none starts exactly there.
        if (row.m_nFirstChar + delta > d)
            return -1;
        const bool same = row.m_pImage && row.m_nFirstRun + runs == cursor.m_nRun &&
                          row.m_nFirstPara + paras == cursor.m_nPara;
        return same ? int(j) : -1;
    }
    return -1;
}

int CRichTextWidget::KeepOldRows(std::vector<CRowData>& old, size_t j)
{
    const int delta = m_RichText.Length() - m_Laid.m_nLength;
    const int runs = m_RichText.CharPropCount() - m_Laid.m_nRuns;
    const int paras = m_RichText.ParaPropCount() - m_Laid.m_nParas;
    const int top = m_aRows.empty() ? 0 : m_aRows.back().m_nTop + m_aRows.back().m_nHeight;
    // Taken before the rows are moved. The finished images travel with the rows, so a changed
    // height above costs only an addition for each of them.
    const int shift = top - old[j].m_nTop;
    for (; j < old.size(); ++j) {
        CRowData& row = old[j];
        row.m_nFirstChar += delta;
        row.m_nFirstRun += runs;
        row.m_nFirstPara += paras;
        row.m_nTop += shift;
        m_aRows.push_back(std::move(row));
    }
    return shift;
}

int CRichTextWidget::RecalcRows()
{
    if (m_fFitToText) {
        // With the flag down, a RecalcRows called while AutoSize runs takes the layout path below
        // instead of entering this branch again.
        m_fFitToText = 0;
        const int rc = AutoSize();
        m_fFitToText = 1;
        return rc;
    }
    const int n = m_RichText.Length();
    // The old extent is noted before the rows change, so that the area left behind by shrinking
    // content is repainted too.
    const int oldBottom = m_aRows.empty() ? 0 : ContentSize() - m_nScrollOffset;
    // Starts one row above the upper end, because an edit can let a word move back to the row
    // before: ends on rows 5 and 7 start at 4, while an end on row 0 or 1 starts at 0.
    int r0 = std::max(0, std::min(m_ptCaret.y, m_ptSelEnd.y) - 1);
    if (std::min(m_ptCaret.y, m_ptSelEnd.y) < 2 || size_t(r0) >= m_aRows.size())
        r0 = 0;
    CRichTextRenderer::CCursor cursor;
    int d = 0;
    if (r0 > 0) {
        d = m_aRows[size_t(r0)].m_nFirstChar;
        cursor = {m_aRows[size_t(r0)].m_nFirstPara, m_aRows[size_t(r0)].m_nFirstRun};
    }
    // The rows from r0 on are laid out again until one comes out as an old
    // one (same start in the unchanged text, same style): from there on the
    // old rows hold, shifted, so an edit costs the rows around it.
    std::vector<CRowData> old(std::make_move_iterator(m_aRows.begin() + r0), std::make_move_iterator(m_aRows.end()));
    m_aRows.resize(size_t(r0));
    const int64_t stableFrom = m_nStableFrom;
    // Valid for one layout only; unless it is set again, the next one lays out down to the end of
    // the text.
    m_nStableFrom = -1;
    int g = r0, kept = -1, shift = 0;
    if (n == 0) {
        m_aRows.resize(1);
        m_aRows[0].m_nHeight = MeasurePretypeHeight(1);
        SizeRowImage(m_aRows[0].m_pImage, Width(), m_aRows[0].m_nHeight);
        if (m_fCustomRenderData)
            SizeRowImage(m_aRows[0].m_pCustom, Width(), m_aRows[0].m_nHeight);
        else
            m_aRows[0].m_pCustom.reset();
        g = 1;
    }
    const bool finalBreak = n > 0 && IsLineBreak(m_RichText.Text().Units()[n - 1]);
    while (d < n) {
        if (const int j = MatchingOldRow(old, r0, d, cursor, stableFrom); j >= 0) {
            kept = g;
            shift = KeepOldRows(old, size_t(j));
            break;
        }
        int last = n - 1;
        const CRichTextRenderer::CCursor first = cursor;
        const CRichTextRenderer::CLineMeasure line = m_Renderer.MeasureLineSize(float(Available()), m_RichText, d, last,
                                                                               cursor);
        // Each pass takes at least one character, so the loop ends even when nothing fits the
        // width.
        last = std::clamp(last, d, n - 1);
        const bool endsAtBreak = finalBreak && last == n - 1;
        if (const int rc = LayRow(g, d, last, first, line, last == n - 1 && !endsAtBreak))
            return rc;
        ++g;
        d = last + 1;
        // A final line break opens one more empty row for the caret. For three characters ending
        // in a break, row 0 starts at 0 and row 1 at 3, and the bottom border goes to the extra
        // row.
        if (endsAtBreak) {
            CRichTextRenderer::CLineMeasure breakLine = line;
            breakLine.m_rWidth = 0;
            if (const int rc = LayRow(g, n, n - 1, cursor, breakLine, true))
                return rc;
            ++g;
        }
    }
    if (kept < 0)
        m_aRows.resize(size_t(std::max(g, 1)));
    // The next layout measures its shifts against these counts.
    m_Laid = CLaidText{n, m_RichText.CharPropCount(), m_RichText.ParaPropCount()};
    const int top = std::max(0, RowTop(r0));
    int bottom = std::min(Height(), std::max(oldBottom, ContentSize() - m_nScrollOffset));
    // Kept rows that did not move still show correctly, so the repainted band ends where they
    // begin.
    if (kept >= 0 && shift == 0)
        bottom = std::min(bottom, RowTop(kept));
    // A kept row's mask changes only when the row above it was laid out again.
    const int lastShadow = kept >= 0 ? kept : RowCount() - 1;
    for (int i = std::max(0, r0 - 1); i <= lastShadow; ++i)
        if (const int rc = RebuildShadowRow(i))
            return rc;
    if (bottom > top)
        InvalidateArea(gCRect{0, top, Width(), bottom}, 0);
    return kErrNone;
}
