/*
 * Turns keys, input method text and mouse presses into edits and caret moves. KeyDown and
 * CommitText act only when no one has taken the event and the field holds the focus; they set
 * taker to claim it. Characters pass through TypeChar and its filters, while movement keys and the
 * mouse change only caret and anchor. Handlers call Caret(0) before a change and Caret(1) after
 * it, so that the old and the new areas are both redrawn.
 */
#include <algorithm>

#include "framework/CAppBase.h"
#include "framework/gCCmdTarget.h"
#include "text/CTxEdWidget.h"
#include "text/TextEditing.h"
#include "widgets/CBackdrop.h"

namespace {

constexpr uint16_t kSpace = 0x20;

bool IsMovementKey(uint32_t key)
{
    return key >= CTxEdWidget::kKeyLeft && key <= CTxEdWidget::kKeyPageDown;
}

// Leaves out the control codes and 127, which KeyDown treats as forward delete, and stops below
// the movement key codes.
bool IsTypedChar(uint32_t key)
{
    return (key >= 32 && key <= 126) || (key >= 128 && key <= 0xFFFEFFFF);
}

int ModifierHeld(int (CAppBase::*query)() const)
{
    return CAppBase::m_pApp ? (CAppBase::m_pApp->*query)() : 0;
}

} // namespace

// --- Keys ---

int CTxEdWidget::KeyDown(CWidget*& taker, uint32_t key)
{
    if (taker || !Parent() || Parent()->ChildWithFocus() != this || !HasKeyFocus())
        return kErrNone;
    if (const int rc = Caret(0))
        return rc;
    int rc = kErrNone;
    if (ModifierHeld(&CAppBase::IsCtrlKeyDown)) {
        // Setting bit 0x20 folds 'A' to 'a', so shift or caps lock makes no difference. The result
        // is never 0, which leaves 0 free to stand for the movement keys.
        switch (IsMovementKey(key) ? 0u : key | 0x20u) {
        case 0: rc = MovementKey(key); break;
        case 'a': SelectText(1); break;
        case 'c': DoCopy(); break;
        case 'v': DoPaste(); break;
        case 'x': DoCut(); break;
        // Returning without setting taker leaves other control combinations to whoever else
        // handles keys; tab below is passed on the same way.
        default: return kErrNone;
        }
    } else if (IsTypedChar(key)) {
        rc = TypeChar(uint16_t(key));
    } else if (key == 8 || key == 127) {
        rc = RemoveSingleChar(key == 8);
    } else if (IsMovementKey(key)) {
        rc = MovementKey(key);
    } else if (key == 13 || key == 11) {
        return Notify(kEnterID, taker);
    } else if (key == 27) {
        return Notify(kEscapeID, taker);
    } else if (key == 9) {
        return kErrNone;
    } else {
        return Caret(1);
    }
    if (rc != kErrNone)
        return rc;
    taker = this;
    return Caret(1);
}

int CTxEdWidget::Notify(uint32_t id, CWidget*& taker)
{
    // Claimed before the call, so the key counts as taken whatever the receiver returns.
    taker = this;
    if (m_pNotifyTarget)
        return m_pNotifyTarget->ProcessData(int(id), this, 0, 1);
    return CAppBase::m_pApp ? CAppBase::m_pApp->PassMessage(id, this, 0) : kErrNone;
}

// A unit the filters refuse returns 0 and the loop goes on: "1a2" typed into an empty integer
// field leaves "12". Only an error stops it, and the units typed before stay.
int CTxEdWidget::CommitText(const gCString& text)
{
    for (int64_t i = 0; i < text.Length(); ++i)
        if (const int rc = TypeChar(text.Units()[i]))
            return rc;
    return kErrNone;
}

int CTxEdWidget::CommitText(CWidget*& taker, const gCString& text)
{
    if (taker || !Parent() || Parent()->ChildWithFocus() != this || !HasKeyFocus())
        return kErrNone;
    taker = this;
    Caret(0);
    const int rc = CommitText(text);
    Caret(1);
    return rc;
}

// Without shift, left or right on a selection goes to its edge instead of one step on: with caret
// 5 and anchor 2, left gives 2. With shift the anchor stays and the caret alone moves.
int CTxEdWidget::MovementKey(uint32_t key)
{
    if (!Text() || m_anPositions.GetSize() == 0)
        return kErrNone;
    const bool shift = ModifierHeld(&CAppBase::IsShiftKeyDown);
    const bool words = ModifierHeld(&CAppBase::IsCtrlKeyDown);
    const int32_t last = Last();
    const bool left = key == kKeyLeft || key == kKeyUp;
    const bool right = key == kKeyRight || key == kKeyDown;
    if (left)
        m_nCaret = shift || m_nCaret == m_nAnchor ? std::max(m_nCaret - 1, 0) : SelStart();
    else if (right)
        m_nCaret = shift || m_nCaret == m_nAnchor ? std::min(m_nCaret + 1, last) : SelEnd();
    else
        m_nCaret = key == kKeyHome || key == kKeyPageUp ? 0 : last;
    // WordMove starts from the caret after the single step above, and its scan to the left counts
    // on that.
    if (words && (left || right))
        WordMove(right);
    EnsureCharVisible(m_nCaret);
    if (!shift)
        m_nAnchor = m_nCaret;
    return kErrNone;
}

// Spaces are the only separators: left lands on the start of the word
// before the caret, right on the start of the next word or the end.
int CTxEdWidget::WordMove(bool right)
{
    const gCString text = String();
    const uint16_t* u = text.Units();
    const int32_t last = Last();
    const auto space = [&](int32_t i) { return i < text.Length() && u[i] == kSpace; };
    int32_t c = m_nCaret;
    if (right) {
        while (c < last && !space(c))
            ++c;
        while (c < last && space(c))
            ++c;
        m_nCaret = c;
        return kErrNone;
    }
    if (c == 0)
        return kErrNone;
    // In "ab cd" with the caret at 5, the step before has made it 4. No space is there, so the
    // caret becomes 3, the scan finds the space at 2, and the caret lands on 3, the start of "cd".
    while (c > 0 && space(c))
        --c;
    m_nCaret = std::max(c - 1, 0);
    if (c < 2)
        return kErrNone;
    for (int32_t p = m_nCaret; p >= 1; --p)
        if (space(p)) {
            m_nCaret = std::min(p + 1, last);
            return kErrNone;
        }
    m_nCaret = 0;
    return kErrNone;
}

// --- The mouse ---

// The boundary left of a character while x falls in its left 60 %.
int CTxEdWidget::HitTest(int32_t x) const
{
    const int32_t last = Last();
    if (x >= m_Label.Width())
        return last;
    if (x <= 0)
        return 0;
    // For a character from 10 to 20 the margin is 4: x 15 gives 20 > 19 and the boundary at 10,
    // while x 16 gives 20 > 20, which fails, so the search moves on to the next character.
    for (int32_t i = 1; i <= last; ++i)
        if (double(m_anPositions[i]) > double(x) + 0.4 * double(m_anPositions[i] - m_anPositions[i - 1]))
            return i - 1;
    return m_nCaret;
}

int CTxEdWidget::ButtonDownL(CWidget*& taker, gCPoint& point)
{
    taker = this;
    CalcCharacterPositions();
    if (m_anPositions.GetSize() == 0) {
        m_nCaret = m_nAnchor = 0;
        return kErrNone;
    }
    // The first press counts as 0, a quick second as 1 and a third as 2: place the caret and drag,
    // select a word, select everything. The timer restarts at each press, so the limit applies
    // between neighbouring presses.
    m_nClickCount = m_ClickTimer.ElapsedMilliSeconds() < uint32_t(m_nDoubleClickMs) ? m_nClickCount + 1 : 0;
    m_ClickTimer.StartTimer();
    if (const int rc = Caret(0))
        return rc;
    // The positions are measured from the label's left edge, so the point is shifted by it first.
    m_nCaret = m_nAnchor = HitTest(point.x - m_Label.Rect().left);
    const gCString text = String();
    if (m_nClickCount == 2) {
        m_nCaret = int32_t(text.Length());
        m_nAnchor = 0;
    } else if (m_nClickCount == 1) {
        const uint16_t* u = text.Units();
        const int32_t length = int32_t(text.Length());
        // A double click on a space selects just that space. Elsewhere the selection grows both
        // ways to the nearest spaces: in "ab cd" a hit at 4 selects 3 to 5.
        if (m_nCaret < length && u[m_nCaret] == kSpace) {
            m_nAnchor = m_nCaret;
            m_nCaret = m_nCaret + 1;
        } else {
            int32_t start = m_nCaret, end = m_nCaret;
            while (start > 0 && u[start - 1] != kSpace)
                --start;
            while (end < length && u[end] != kSpace)
                ++end;
            m_nAnchor = start;
            m_nCaret = end;
        }
    } else if (m_nClickCount == 0) {
        if (const int rc = DragSelect())
            return rc;
    }
    return Caret(1);
}

// While the button is held, the caret follows the pointer; the anchor stays.
int CTxEdWidget::DragSelect()
{
    EnsureCharVisible(m_nCaret);
    return TrackLeftDrag(*this, [this](gCPoint now) {
        // Converted anew on each move, because EnsureCharVisible may have slid the label since the
        // last one. Left of the label the hit is 0 and right of it the last position, so dragging
        // outwards selects to that end.
        m_Label.ParentToLocal(now);
        if (const int rc = Caret(0))
            return rc;
        m_nCaret = HitTest(now.x);
        EnsureCharVisible(m_nCaret);
        return Caret(1);
    });
}
