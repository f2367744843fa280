/*
 * Scrolls a table of rows and turns mouse, wheel and key input into selections and notices. The
 * vertical pixel offset is the shared state: scroll requests end in VScrollToPixelLocation, which
 * clamps it, shifts the rendered content and sends kNoteScrolled. Selection lives in a 0 or 1 flag
 * on the row, and a flag change is followed by RebuildRow so that the row's pixels match. A press
 * may select a row; the release after it compares the selection and a timer with the previous
 * release to tell a click from a double-click.
 */
#include <algorithm>
#include <cmath>

#include "base/CTimer.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/CShortcutManagerBase.h"
#include "text/CTableWidget.h"
#include "widgets/CBackdrop.h"

// Static, so the timer and the row below are shared between tables. The timer is made on the first
// release whose notice is answered with 0, and lives until ResetDoubleClick.
CTimer* CTableWidget::s_pDoubleClick = nullptr;
int32_t CTableWidget::s_nPreviousSelected = -1;

namespace {
constexpr uint32_t kKeySelectRows = 136;
} // namespace

// --- Geometry ---

int CTableWidget::IsRowVisible(int row) const
{
    const int top = RowTop(row);
    return top < Height() && top > 1 - RowTotalHeight(row);
}

int CTableWidget::RowHeightSum(int n) const
{
    // An n below zero or above the row count is taken as the full row count.
    const int rows = n < 0 || n > GetRowCount() ? GetRowCount() : n;
    return rows * m_nRowHeight;
}

int CTableWidget::ColumnAtXPos(int x) const
{
    // Holds the last x before the column being tested. With offset 0 and widths 50 and 30 it runs
    // -1, 49, 79, so x = 50 falls in column 1.
    int a = -m_nXOffset - 1;
    if (x <= a)
        return -1;
    // A lone column of width 0 spans the widget, so Width() replaces the stored width in its hit
    // test.
    if (GetColumnCount() == 1 && m_aColumns[0].m_nWidth == 0)
        return x <= a + Width() ? 0 : -1;
    for (int c = 0; c < GetColumnCount(); ++c) {
        a += m_aColumns[c].m_nWidth;
        if (x <= a)
            return c;
    }
    return -1;
}

// A row above the view is brought to the top edge, one below it to the bottom edge. With rows of
// 20 and a height of 100, row 7 gives 8 × 20 - 100 = 60.
int CTableWidget::EnsureRowVisible(int row, int redraw)
{
    const int h = Height();
    if (ContentHeight() <= h)
        return VScrollToPixelLocation(0, redraw);
    const int top = RowTop(row);
    if (top < 0)
        return VScrollToPixelLocation(RowHeightSum(row), redraw);
    if (top + RowTotalHeight(row) < h) {
        // The row already shows, but blank space under the last row is closed up by scrolling to
        // the end.
        if (RowTop(GetRowCount()) < h)
            return VScrollToPixelLocation(ContentHeight() - h, redraw);
        return kErrNone;
    }
    return VScrollToPixelLocation(RowHeightSum(row + 1) - h, redraw);
}

// --- Scrolling ---

int CTableWidget::ClampOffset(int offset) const
{
    // The outer max must come last: content shorter than the widget makes the difference negative,
    // and the offset then has to be 0.
    return std::max(std::min(offset, ContentHeight() - Height()), 0);
}

int CTableWidget::VScrollToPixelLocation(int offset, int redraw)
{
    const int target = ClampOffset(offset);
    const int delta = m_nYOffset - target;
    // The new offset is stored before ContentScroll runs, because the rows uncovered there are
    // placed by it. Going from 100 to 60 gives a delta of 40, which moves the pixels down.
    m_nYOffset = target;
    if (const int rc = ContentScroll(0, Height(), delta, 1, redraw))
        return rc;
    // Sent even when the offset did not change, as ContentScroll answers kErrNone for a delta of
    // 0.
    return SendMessage(kNoteScrolled, uint64_t(redraw));
}

int CTableWidget::VScroll(float fraction, int rows, int redraw)
{
    const int n = rows == -1 ? GetRowCount() : rows;
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    const int content = RowHeightSum(n);
    int offset = 0;
    // A fraction of 0.5 with content 500 and height 100 gives 0.5 × 400 = 200.
    if (f != 0.0f && content > Height())
        offset = int(std::lround(double(f) * double(content - Height())));
    return VScrollToPixelLocation(offset, redraw);
}

int CTableWidget::VScroll(int trackLength, int gripLength, gCPoint& gripPosition, int redraw)
{
    // The grip can travel the track less its own length: track 100, grip 20 and position 40 give
    // 40 / 80 = 0.5. A span of 0 or less must not reach the division.
    const int span = trackLength - gripLength;
    if (ContentHeight() > Height() && gripPosition.y > 0 && span > 0)
        return VScroll(std::clamp(float(gripPosition.y) / float(span), 0.0f, 1.0f), -1, redraw);
    return VScrollToPixelLocation(0, redraw);
}

float CTableWidget::GetVScrollPos(int rows) const
{
    const int n = rows == -1 ? GetRowCount() : rows;
    if (Height() <= 0 || RowBottom(n - 1) < Height())
        return 0.0f;
    return float(m_nYOffset) / float(Height());
}

float CTableWidget::GetVScrollGripSize(int rows) const
{
    const int n = rows == -1 ? GetRowCount() : rows;
    const int bottom = RowBottom(n - 1);
    if (bottom <= 0)
        return 1.0f;
    return std::min(float(Height()) / float(bottom), 1.0f);
}

int CTableWidget::CalcGripHeight(int track) const
{
    // The product is taken in 64 bits so that a long track cannot overflow it. Track 100, height
    // 100 and content 500 give a grip of 20.
    return ContentHeight() > Height() ? int(int64_t(track) * Height() / ContentHeight()) : track;
}

int CTableWidget::CalcGripYPos(int track, int grip) const
{
    const int range = ContentHeight() - Height();
    if (range <= 0)
        return 0;
    // Reverse of the grip overload of VScroll: offset 200 in a range of 400, with 80 pixels of
    // travel, puts the grip at 40.
    return int(std::min<int64_t>(int64_t(track - grip) * m_nYOffset / range, track - grip));
}

int CTableWidget::SetRowHeight(int height, int redraw)
{
    // The row height is a divisor here and in SizeChanged and MovementKey, so it is kept at 1 or
    // more.
    const int h = std::max(height, 1);
    // Integer division keeps the same row at the top and drops a partly scrolled one: offset 45
    // with rows of 20 is row 2, which at a height of 30 becomes 60.
    m_nYOffset = m_nYOffset / m_nRowHeight * h;
    m_nRowHeight = h;
    m_nYOffset = ClampOffset(m_nYOffset);
    // The scratch images are as tall as a row, so they are rebuilt before anything is rendered at
    // the new height.
    if (const int rc = CreateRenderImages())
        return rc;
    if (const int rc = ReRenderAll(redraw))
        return rc;
    return SendMessage(kNoteRowsChanged, uint64_t(redraw));
}

int CTableWidget::SetRowTopBufferHeight(int height, int redraw)
{
    m_nRowTopBuffer = height;
    return SetRowHeight(m_nRowHeight, redraw);
}

int CTableWidget::SetRowBottomBufferHeight(int height, int redraw)
{
    m_nRowBottomBuffer = height;
    return SetRowHeight(m_nRowHeight, redraw);
}

int CTableWidget::SizeChanged()
{
    m_nYOffset = ClampOffset(m_nYOffset / m_nRowHeight * m_nRowHeight);
    if (const int rc = ResizeContent())
        return rc;
    if (GetColumnCount() == 1)
        if (const int rc = CreateRenderImages())
            return rc;
    return ReRenderAfterResize();
}

int CTableWidget::ReRenderAfterResize()
{
    if (const int rc = ReRenderAll(0))
        return rc;
    if (const int rc = SendMessage(kNoteRowsChanged, 0))
        return rc;
    return SendMessage(kNoteColumnsChanged, 0);
}

// --- Selection ---

int CTableWidget::SelectRow(int row, int redraw)
{
    if (!GetRowCount())
        return kErrBadParam;
    if (!m_fMultiSelect)
        return SelectSingleRow(row, redraw);
    // Multi-select mode uses row as it comes, so the caller must pass a valid index;
    // SelectSingleRow clamps instead.
    m_aRows[row]->m_fSelected = 1;
    return RebuildRow(row, redraw);
}

int CTableWidget::SelectSingleRow(int row, int redraw)
{
    if (!GetRowCount())
        return kErrBadParam;
    const int chosen = std::clamp(row, 0, GetRowCount() - 1);
    for (int i = 0; i < GetRowCount(); ++i)
        if (i != chosen && m_aRows[i]->m_fSelected) {
            m_aRows[i]->m_fSelected = 0;
            // Rebuilt without a redraw, so that the single redraw comes with the chosen row at the
            // end.
            if (const int rc = RebuildRow(i, 0))
                return rc;
        }
    m_aRows[chosen]->m_fSelected = 1;
    return RebuildRow(chosen, redraw);
}

int CTableWidget::UnselectRow(int row, int redraw)
{
    if (!GetRowCount())
        return kErrBadParam;
    m_aRows[row]->m_fSelected = 0;
    return RebuildRow(row, redraw);
}

int CTableWidget::SelectAllRows(int select, int redraw)
{
    for (int i = 0; i < GetRowCount(); ++i) {
        // The test needs flags of exactly 0 or 1, and spares rows already in the wanted state a
        // rebuild.
        if (m_aRows[i]->m_fSelected == (select ? 1 : 0))
            continue;
        if (const int rc = select ? SelectRow(i, 0) : UnselectRow(i, 0))
            return rc;
    }
    if (redraw)
        PassRedraw();
    return kErrNone;
}

int CTableWidget::GetSelectedRowCount() const
{
    int n = 0;
    for (int i = 0; i < GetRowCount(); ++i)
        n += m_aRows[i]->m_fSelected ? 1 : 0;
    return n;
}

int CTableWidget::GetSelectedRow(int from) const
{
    for (int i = std::max(from, 0); i < GetRowCount(); ++i)
        if (m_aRows[i]->m_fSelected)
            return i;
    return -1;
}

int CTableWidget::SetMultiSelect(int multi, int redraw)
{
    const int was = m_fMultiSelect;
    m_fMultiSelect = multi;
    const int first = GetSelectedRow(0);
    // Leaving multi-select keeps the first selected row and drops the others.
    if (was && !multi && first >= 0)
        return SelectSingleRow(first, redraw);
    if (redraw)
        PassRedraw();
    return kErrNone;
}

void CTableWidget::SetAutoRollover(int on, int redraw)
{
    // The strip must be invalidated while the old row is still known.
    if (!on && m_nRolloverRow != kNoRollover)
        InvalidateArea(RowStrip(m_nRolloverRow), redraw);
    m_fAutoRollover = on;
    m_nRolloverRow = kNoRollover;
}

void CTableWidget::SetRolloverColour(CPixel colour, int redraw)
{
    m_pxRollover = colour;
    m_nRolloverRow = kNoRollover;
    if (redraw)
        PassRedraw();
}

gCRect CTableWidget::RowStrip(int row) const
{
    const int top = RowTop(row);
    // Both edges are clamped to the widget, so a row out of view gives an empty strip, and one at
    // -10 with a total height of 20 gives 0 to 10.
    return gCRect{0, std::clamp(top, 0, Height()), Width(), std::clamp(top + RowTotalHeight(row), 0, Height())};
}

// --- Mouse ---

int CTableWidget::CellAt(const gCPoint& point, int32_t cell[2]) const
{
    cell[0] = ColumnAtXPos(point.x);
    cell[1] = RowAtYPos(point.y);
    return cell[0] >= 0 && cell[0] < GetColumnCount() && cell[1] >= 0 && cell[1] < GetRowCount() &&
           point.y + m_nYOffset >= 0;
}

int CTableWidget::ToggleOrSelect(int row)
{
    CAppBase* app = CAppBase::m_pApp;
    if (!(app && app->IsCtrlKeyDown()))
        return SelectSingleRow(row, 1);
    // Without multi-select, Ctrl does not toggle: a click on the selected row leaves it selected.
    if (!m_fMultiSelect)
        return SelectRow(row, 1);
    m_aRows[row]->m_fSelected ^= 1;
    return RebuildRow(row, 1);
}

int CTableWidget::ButtonDownL(CWidget*& taker, gCPoint& point)
{
    taker = this;
    int32_t cell[2];
    const int inside = CellAt(point, cell);
    // The listener sees the press before the selection changes, even outside the cells. It gets
    // the address of a local array, valid just for the call. kPressHandled ends the press as a
    // success, another nonzero answer is passed up, and 0 lets the selection go on.
    const int answer = SendMessage(kNotePress, reinterpret_cast<uint64_t>(cell));
    if (answer == kPressHandled)
        return kErrNone;
    if (answer)
        return answer;
    if (!inside) {
        if (const int rc = SelectAllRows(0, 1))
            return rc;
        return SendMessage(kNoteSelectionChanged, 0);
    }
    if (!m_fAutoSelect)
        return kErrNone;
    if (const int rc = ToggleOrSelect(cell[1]))
        return rc;
    return SendMessage(kNoteSelectionChanged, 0);
}

int CTableWidget::ButtonUpL(CWidget*& taker, gCPoint& point)
{
    taker = this;
    int32_t cell[2];
    if (!CellAt(point, cell)) {
        s_nPreviousSelected = -1;
        return kErrNone;
    }
    const int selected = GetSelectedRow(0);
    const int quick = s_pDoubleClick && s_pDoubleClick->ElapsedMilliSeconds() < kDoubleClickMs;
    // A double-click needs the same first selected row as at the last release, within
    // kDoubleClickMs. With no timer yet, the release is a plain click.
    const uint32_t id = s_nPreviousSelected == selected && quick ? kNoteDoubleClick : kNoteClick;
    const int answer = SendMessage(id, reinterpret_cast<uint64_t>(cell));
    if (answer)
        return answer;
    if (!s_pDoubleClick)
        s_pDoubleClick = new (std::nothrow) CTimer;
    else
        s_pDoubleClick->StartTimer();
    s_nPreviousSelected = selected;
    return kErrNone;
}

void CTableWidget::ResetDoubleClick()
{
    delete s_pDoubleClick;
    s_pDoubleClick = nullptr;
    s_nPreviousSelected = -1;
}

int CTableWidget::MouseWheel(CWidget*& taker, gCPoint&, gCPoint delta)
{
    if (CBackdrop* backdrop = Backdrop()) {
        CWidget* over = backdrop->WidgetRollover();
        // Another widget under the pointer that can take focus has the better claim to the wheel,
        // so taker stays unset.
        if (over && over != this && over->CanGetFocus())
            return kErrNone;
    }
    taker = this;
    // Only the direction of the step counts, whatever its size.
    const int step = m_nWheelLines * m_nRowHeight;
    if (delta.y == 0)
        return kErrNone;
    return VScrollToPixelLocation(m_nYOffset + (delta.y < 0 ? step : -step), 1);
}

int CTableWidget::Heartbeat()
{
    if (!m_fAutoRollover)
        return kErrNone;
    int row = kNoRollover;
    CBackdrop* backdrop = Backdrop();
    CAppBase* app = CAppBase::m_pApp;
    if (backdrop && app && backdrop->WidgetRollover() == this) {
        gCPoint p = app->CursorLoc();
        DesktopToLocal(p);
        row = RowAtYPos(p.y);
    }
    if (row == m_nRolloverRow)
        return kErrNone;
    // Runs on a change of row, so a resting pointer causes no repaint. The old strip is marked
    // without a redraw, and the new one brings it.
    if (m_nRolloverRow != kNoRollover)
        InvalidateArea(RowStrip(m_nRolloverRow), 0);
    m_nRolloverRow = row;
    if (row != kNoRollover)
        InvalidateArea(RowStrip(row), 1);
    return kErrNone;
}

// --- Keys ---

int CTableWidget::HasKeyFocus() const
{
    CWidget* self = const_cast<CTableWidget*>(this);
    CBackdrop* backdrop = self->Backdrop();
    return Parent() && Parent()->ChildWithFocus() == this && backdrop && backdrop->FocusWidget() == this;
}

int CTableWidget::KeyDown(CWidget*& taker, uint32_t key)
{
    if (taker || !HasKeyFocus())
        return kErrNone;
    CAppBase* app = CAppBase::m_pApp;
    if (app && app->IsCtrlKeyDown()) {
        if ((key == 'A' || key == 'a') && m_fMultiSelect) {
            taker = this;
            return SelectAllRows(1, 1);
        }
        return kErrNone;
    }
    if (key >= kKeyLeft && key <= kKeyPageDown)
        return MovementKey(key);
    if (key != kKeySelectRows)
        return kErrNone;
    taker = this;
    // The selection is searched again after the notices for a row, so a listener that changes it
    // also changes which row comes next.
    for (int r = GetSelectedRow(0); r >= 0; r = GetSelectedRow(r + 1)) {
        int32_t cell[2] = {0, r};
        for (uint32_t id : {uint32_t(kNotePress), uint32_t(kNoteClick)})
            if (const int answer = SendMessage(id, reinterpret_cast<uint64_t>(cell)))
                return answer;
    }
    return kErrNone;
}

int CTableWidget::MovementKey(uint32_t key)
{
    const int count = GetRowCount();
    if (!count)
        return kErrNone;
    const int selected = GetSelectedRowCount();
    // With nothing selected, movement starts from row 0, so Down goes to row 1.
    const int first = std::max(GetSelectedRow(0), 0);
    const int page = Height() / m_nRowHeight;
    int row = first;
    switch (key) {
    case kKeyUp: row = first - 1; break;
    case kKeyDown: row = first + 1; break;
    case kKeyHome: row = 0; break;
    case kKeyEnd: row = count - 1; break;
    // A page keeps one row of overlap: height 100 and rows of 20 make 5, so row 10 goes up to 6 or
    // down to 14.
    case kKeyPageUp: row = first + 1 - page; break;
    case kKeyPageDown: row = first - 1 + page; break;
    default: break;
    }
    row = std::clamp(row, 0, count - 1);
    EnsureRowVisible(row, 0);
    if (const int rc = SelectSingleRow(row, 1))
        return rc;
    // No notice is due if the one selected row stays the same. The count was taken before
    // SelectSingleRow, so collapsing several rows to one still counts as a change.
    if (selected == 1 && first == row)
        return kErrNone;
    return SendMessage(kNoteSelectionChanged, 0);
}
