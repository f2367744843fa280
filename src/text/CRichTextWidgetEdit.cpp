#include <algorithm>

#include "framework/CAppBase.h"
#include "text/CRichTextWidget.h"
#include "widgets/CBackdrop.h"

namespace {

constexpr uint32_t kEnterID = 0xF0000003, kEscapeID = 0xF0000004;
constexpr uint32_t kKeyLeft = 0xFFFFFF00, kKeyRight = 0xFFFFFF01, kKeyHome = 0xFFFFFF04, kKeyEnd = 0xFFFFFF05,
                   kKeyPageDown = 0xFFFFFF07;

int Held(int (CAppBase::*query)() const)
{
    return CAppBase::m_pApp ? (CAppBase::m_pApp->*query)() : 0;
}

} // namespace

int64_t CRichTextWidget::SelMin() const
{
    return std::min(CharIndexFromRowPos(m_ptCaret), CharIndexFromRowPos(m_ptSelEnd));
}

int64_t CRichTextWidget::SelMax() const
{
    return std::max(CharIndexFromRowPos(m_ptCaret), CharIndexFromRowPos(m_ptSelEnd));
}

int CRichTextWidget::FinishEdit(int64_t index)
{
    if (const int rc = RecalcRows())
        return rc;
    m_ptCaret = m_ptSelEnd = PosFromCharIndex(index);
    const int rc = EnsureRowVisible(m_ptCaret.y, 0);
    InvalidateClient(1);
    return rc;
}

int CRichTextWidget::RemoveSelection()
{
    const int64_t lo = SelMin(), hi = SelMax();
    return hi > lo ? m_RichText.DeleteRange(int(lo), int(hi - 1)) : kErrNone;
}

int CRichTextWidget::AddChar(uint16_t unit)
{
    const int64_t at = SelMin();
    if (const int rc = RemoveSelection())
        return rc;
    if (const int rc = m_RichText.InsertCharacter(unit, int(at)))
        return rc;
    return FinishEdit(at + 1);
}

int CRichTextWidget::Delete(int backspace)
{
    if (m_aRows.empty())
        return kErrNone;
    int64_t at = SelMin();
    if (SelMax() > at) {
        if (const int rc = RemoveSelection())
            return rc;
    } else if (backspace) {
        if (at == 0)
            return kErrNone;
        if (const int rc = m_RichText.DeleteRange(int(at - 1), int(at - 1)))
            return rc;
        --at;
    } else if (at < m_RichText.Length()) {
        if (const int rc = m_RichText.DeleteRange(int(at), int(at)))
            return rc;
    }
    return FinishEdit(at);
}

int CRichTextWidget::InsertText(const uint16_t* units, int redraw)
{
    if (!units)
        return DeleteSelectedText(0, redraw);
    const int64_t at = SelMin();
    if (const int rc = RemoveSelection())
        return rc;
    const int before = m_RichText.Length();
    if (const int rc = m_RichText.Insert(units, int(at)))
        return rc;
    return FinishEdit(at + m_RichText.Length() - before);
}

int CRichTextWidget::DeleteSelectedText(int clearAll, int redraw)
{
    if (m_RichText.Length() == 0) {
        if (redraw)
            PassRedraw();
        return kErrNone;
    }
    if (SelMax() == SelMin() && clearAll) {
        m_RichText.Reset();
        m_ptCaret = m_ptSelEnd = gCPoint{0, 0};
        return FinishEdit(0);
    }
    const int64_t at = SelMin();
    if (const int rc = RemoveSelection())
        return rc;
    return FinishEdit(at);
}

gCString CRichTextWidget::GetSelectedText(int wholeWhenEmpty) const
{
    if (m_aRows.empty())
        return gCString();
    const int64_t lo = SelMin(), hi = SelMax();
    if (hi == lo)
        return wholeWhenEmpty ? m_RichText.Text() : gCString();
    return m_RichText.Text().GetMid(lo, hi - lo);
}

int CRichTextWidget::SelectText(int redraw)
{
    m_ptCaret = gCPoint{0, 0};
    m_ptSelEnd = PosFromCharIndex(m_RichText.Length());
    EnsureRowVisible(0, 0);
    InvalidateClient(redraw);
    return kErrNone;
}

int CRichTextWidget::SelectTextRange(int from, int to, int redraw)
{
    if (m_aRows.empty())
        return kErrNone;
    const int n = m_RichText.Length();
    m_ptCaret = PosFromCharIndex(std::clamp(from, 0, n));
    m_ptSelEnd = PosFromCharIndex(std::clamp(to, 0, n));
    EnsureRowVisible(m_ptCaret.y, 0);
    InvalidateClient(redraw);
    return kErrNone;
}

int CRichTextWidget::MovementKey(uint32_t key)
{
    if (m_aRows.empty())
        return kErrNone;
    const bool shift = Held(&CAppBase::IsShiftKeyDown);
    const int64_t i = CharIndexFromRowPos(m_ptCaret), n = m_RichText.Length();
    const bool selected = SelMax() > SelMin();
    if (key == kKeyLeft)
        m_ptCaret = PosFromCharIndex(shift || !selected ? std::max<int64_t>(i - 1, 0) : SelMin());
    else if (key == kKeyRight)
        m_ptCaret = PosFromCharIndex(shift || !selected ? std::min(i + 1, n) : SelMax());
    else if (key == kKeyHome)
        m_ptCaret.x = 0;
    else if (key == kKeyEnd)
        m_ptCaret.x = m_ptCaret.y + 1 < RowCount() ? std::max(RowCharCount(m_ptCaret.y) - 1, 0) : RowCharCount(m_ptCaret.y);
    if (!shift)
        m_ptSelEnd = m_ptCaret;
    InvalidateClient(0);
    return EnsureRowVisible(m_ptCaret.y, 1);
}

// --- Styles ---

int CRichTextWidget::StyleOf(const CRichText::CCharProp& run, CRichText::EStyle style) const
{
    switch (style) {
    case CRichText::eBold: return run.m_fBold != 0;
    case CRichText::eItalic: return run.m_fItalic != 0;
    case CRichText::eUnderline: return run.m_fUnderline != 0;
    default: return !run.m_fBold && !run.m_fItalic && !run.m_fUnderline;
    }
}

int CRichTextWidget::IsSelectedInStyle(CRichText::EStyle style)
{
    if (m_aRows.empty())
        return 0;
    const int64_t lo = SelMin(), hi = SelMax();
    const int64_t first = hi > lo ? lo : std::max<int64_t>(lo - 1, 0);
    const int64_t end = hi > lo ? hi : first + 1;
    int seen = -1;
    const int runs = m_RichText.CharPropCount();
    for (int r = 0; r < std::max(runs, 1); ++r) {
        const CRichText::CCharProp& run = runs > 0 ? m_RichText.CharPropAt(r) : m_RichText.DefaultCharProp();
        const int64_t start = runs > 0 && r > 0 ? run.m_nStart : 0;
        const int64_t stop = r + 1 < runs ? m_RichText.CharPropAt(r + 1).m_nStart : INT64_MAX;
        if (stop <= first || start >= end)
            continue;
        const int has = StyleOf(run, style);
        if (seen >= 0 && has != seen)
            return 2;
        seen = has;
    }
    return std::max(seen, 0);
}

int CRichTextWidget::SetSelectedStyle(CRichText::EStyle style, int on, int redraw)
{
    const int64_t lo = SelMin(), hi = SelMax();
    if (hi == lo)
        return kErrNone;
    // A selected line's break takes the style too.
    int64_t last = hi - 1;
    const uint16_t* u = m_RichText.Text().Units();
    while (last + 1 < m_RichText.Length() && u[last + 1] <= 31)
        ++last;
    if (const int rc = m_RichText.ApplyCharacterProperty(style, on, int(lo), int(last)))
        return rc;
    if (const int rc = RecalcRows())
        return rc;
    EnsureRowVisible(m_ptCaret.y, 0);
    InvalidateClient(redraw);
    return kErrNone;
}

// --- The clipboard ---

int CRichTextWidget::DoCopy()
{
    const int64_t lo = SelMin(), hi = SelMax();
    return hi > lo ? m_RichText.DoCopy(int(lo), int(hi - 1)) : kErrNone;
}

int CRichTextWidget::DoCut()
{
    if (SelMax() == SelMin())
        return kErrNone;
    if (const int rc = DoCopy())
        return rc;
    return DeleteSelectedText(0, 1);
}

int CRichTextWidget::DoPaste()
{
    const int64_t at = SelMin();
    if (const int rc = RemoveSelection())
        return rc;
    const int before = m_RichText.Length();
    if (const int rc = m_RichText.DoPaste(int(at)))
        return rc;
    return FinishEdit(at + m_RichText.Length() - before);
}

// --- Keys ---

int CRichTextWidget::ControlKey(uint32_t key)
{
    if (key >= kKeyLeft && key <= kKeyEnd)
        return MovementKey(key);
    switch (key == 'J' ? 'J' : key | 0x20u) {
    case 'a': return SelectText(1);
    case 'b': return SetSelectedStyle(CRichText::eBold, IsSelectedInStyle(CRichText::eBold) != 1, 1);
    case 'i': return SetSelectedStyle(CRichText::eItalic, IsSelectedInStyle(CRichText::eItalic) != 1, 1);
    case 'u': return SetSelectedStyle(CRichText::eUnderline, IsSelectedInStyle(CRichText::eUnderline) != 1, 1);
    case 'c': return DoCopy();
    case 'x': return DoCut();
    case 'v': return DoPaste();
    case 'J': return CAppBase::m_pApp ? (CAppBase::m_pApp->PassMessage(kEnterID, this, 0), kErrNone) : kErrNone;
    default: return -1;
    }
}

int CRichTextWidget::KeyDown(CWidget*& taker, uint32_t key)
{
    CBackdrop* backdrop = Parent() ? Backdrop() : nullptr;
    if (taker || !backdrop || backdrop->FocusWidget() != this || Parent()->ChildWithFocus() != this)
        return kErrNone;
    int rc = -1;
    if (Held(&CAppBase::IsCtrlKeyDown))
        rc = ControlKey(key);
    else if (key == 13 || key == 10)
        rc = AddChar(13);
    else if ((key >= 32 && key <= 126) || (key >= 128 && key <= 0xFFFEFFFF))
        rc = AddChar(uint16_t(key));
    else if (key == 8 || key == 127)
        rc = Delete(key == 8);
    else if (key >= kKeyLeft && key <= kKeyPageDown)
        rc = MovementKey(key);
    else if (key == 27 && CAppBase::m_pApp)
        rc = (CAppBase::m_pApp->PassMessage(kEscapeID, this, 0), kErrNone);
    if (rc < 0)
        return kErrNone;
    if (rc == kErrNone)
        taker = this;
    return rc;
}
