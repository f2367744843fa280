/*
 * Reads and changes the character and paragraph styles of the selection, or of the caret when
 * nothing is selected. Character setters go through ApplyToSelection: selected text is changed and
 * laid out again, while a bare caret only records a pending typing style. ApplyTypingStyles later
 * puts that pending style on a range of characters. Getters for runs share SelectedRunValue, which
 * reports kErrHandled when the range holds different values. Paragraph alignment follows its own
 * path, since it changes the text even for a bare caret and lays out from the top.
 */
#include <algorithm>

#include "text/CRichTextWidget.h"

const CRichText::CCharProp& CRichTextWidget::RunAt(int64_t index) const
{
    const int runs = m_RichText.CharPropCount();
    if (runs == 0)
        return m_RichText.DefaultCharProp();
    // An index before the first run also gets that run, so with runs present the result is always
    // one of them.
    int r = 0;
    while (r + 1 < runs && m_RichText.CharPropAt(r + 1).m_nStart <= index)
        ++r;
    return m_RichText.CharPropAt(r);
}

template <class T, class TGet>
int CRichTextWidget::SelectedRunValue(TGet get, T& value)
{
    const int64_t lo = SelMin(), hi = SelMax();
    if (hi == lo && m_fTypingCharSet) {
        value = get(m_TypingChar);
        return kErrNone;
    }
    // A bare caret takes its style from the character before it, except at the start of a row,
    // where the one after it counts: caret index 7 inside a row looks at character 6, at column 0
    // at character 7.
    const int64_t first = hi > lo ? lo : std::max<int64_t>(m_ptCaret.x == 0 ? lo : lo - 1, 0);
    const int64_t end = std::max(hi, first + 1);
    const int runs = m_RichText.CharPropCount();
    // Set before the comparison, so on kErrHandled the caller still holds the value of the first
    // run.
    value = get(RunAt(first));
    for (int r = 0; r < runs; ++r) {
        const CRichText::CCharProp& run = m_RichText.CharPropAt(r);
        const int64_t stop = r + 1 < runs ? m_RichText.CharPropAt(r + 1).m_nStart : INT64_MAX;
        if (stop > first && run.m_nStart < end && !(get(run) == value))
            return kErrHandled;
    }
    return kErrNone;
}

// The first call fills the pending style from the character before the selection, or from a plain
// run in plainColour when there is none. Later calls return the same style, so several changes at
// one caret add up.
CRichText::CCharProp& CRichTextWidget::TypingCharProp(uint32_t plainColour)
{
    if (!m_fTypingCharSet) {
        const int64_t before = SelMin() - 1;
        if (before >= 0 && m_RichText.CharPropCount() > 0) {
            m_TypingChar = RunAt(before);
        } else {
            m_TypingChar = CRichText::PlainRun();
            m_TypingChar.m_nColour = plainColour;
        }
        m_TypingFont = CRichTextFont{};
        m_fTypingCharSet = 1;
    }
    return m_TypingChar;
}

// Index of the last character to style, inclusive. Control characters right after the selection
// are taken along, so line breaks get the style of the text they end: with 3 characters selected
// and two breaks behind them the result is 4.
int64_t CRichTextWidget::StyledRangeEnd() const
{
    int64_t last = SelMax() - 1;
    const uint16_t* u = m_RichText.Text().Units();
    while (last + 1 < m_RichText.Length() && u[last + 1] <= 31)
        ++last;
    return last;
}

template <class TApply, class TTyping>
int CRichTextWidget::ApplyToSelection(TApply apply, TTyping typing, int redraw)
{
    if (SelMax() == SelMin()) {
        typing();
        return kErrNone;
    }
    const int64_t end = StyledRangeEnd() + 1;
    if (const int rc = apply(int(SelMin())))
        return rc;
    // Text from here on is untouched by the change, which lets RecalcRows reuse the rows below. It
    // must be set after apply succeeds and before RecalcRows, which reads and clears it.
    m_nStableFrom = end;
    if (const int rc = RecalcRows())
        return rc;
    return ShowCaretRow(redraw);
}

int CRichTextWidget::ApplyTypingStyles(int64_t b, int64_t n)
{
    if (n <= 0)
        return kErrNone;
    // Both ends are inclusive: 3 characters at 5 cover 5 to 7.
    const int first = int(b), last = int(b + n - 1);
    if (m_fTypingCharSet) {
        if (const int rc = m_RichText.ApplyRunProperty(m_TypingChar, first, last))
            return rc;
        // Applied after the run, so a family chosen by name replaces the run's font; an empty name
        // leaves that font in place.
        if (m_TypingFont.m_csFamilyName.Length() > 0)
            if (const int rc = m_RichText.ApplyFontProperty(m_TypingFont, first, last))
                return rc;
    }
    if (m_fTypingParaSet)
        return m_RichText.ApplyAlignmentParagraphProperty(CRichText::EAlignment(m_TypingPara.m_nAlignment), first, last);
    return kErrNone;
}

int CRichTextWidget::DeleteChars(int64_t a, int64_t b)
{
    // The first run, its font name and the first paragraph are copied before deleting, because
    // text that becomes empty can no longer supply them. They then become the typing styles, so
    // new input looks like what was removed.
    const CRichText::CCharProp run = RunAt(0);
    CRichText::CFontTableItem* font = m_RichText.GetFont(std::max(run.m_nFont, 0));
    const gCString fontName = font ? font->m_sName : m_RichText.DefaultFont();
    const CRichText::CParagraphProp para =
        m_RichText.ParaPropCount() > 0 ? m_RichText.ParaPropAt(0) : CRichText::CParagraphProp{};
    if (const int rc = m_RichText.DeleteRange(int(a), int(b)))
        return rc;
    if (m_RichText.Length() == 0) {
        m_TypingChar = run;
        m_TypingFont.m_csFamilyName = fontName;
        m_TypingPara = para;
        m_fTypingCharSet = m_fTypingParaSet = 1;
    }
    return kErrNone;
}

// --- Character styles ---

int CRichTextWidget::StyleOf(const CRichText::CCharProp& run, CRichText::EStyle style) const
{
    switch (style) {
    case CRichText::eBold: return run.m_fBold != 0;
    case CRichText::eItalic: return run.m_fItalic != 0;
    case CRichText::eUnderline: return run.m_fUnderline != 0;
    default: return !run.m_fBold && !run.m_fItalic && !run.m_fUnderline;
    }
}

// Gives 1 when the whole range has the style, 0 when it lacks it or there are no rows, and 2 when
// the range is mixed.
int CRichTextWidget::IsSelectedInStyle(CRichText::EStyle style)
{
    if (m_aRows.empty())
        return 0;
    int has = 0;
    if (SelectedRunValue([&](const CRichText::CCharProp& run) { return StyleOf(run, style); }, has) != kErrNone)
        return 2;
    return has;
}

int CRichTextWidget::SetSelectedStyle(CRichText::EStyle style, int on, int redraw)
{
    return ApplyToSelection(
        [&](int lo) { return m_RichText.ApplyCharacterProperty(style, on, lo, int(StyledRangeEnd())); },
        [&] {
            CRichText::CCharProp& run = TypingCharProp(m_RichText.DefaultCharProp().m_nColour);
            const uint8_t value = on ? 1 : 0;
            if (style == CRichText::eBold)
                run.m_fBold = value;
            else if (style == CRichText::eItalic)
                run.m_fItalic = value;
            else if (style == CRichText::eUnderline)
                run.m_fUnderline = value;
            else
                run.m_fBold = run.m_fItalic = run.m_fUnderline = uint8_t(1 - value);
        },
        redraw);
}

// Sizes are stored multiplied by the UI scale and divided again here: 12 at scale 1.5 is stored as
// 18. A result of 0 means mixed sizes or no rows.
float CRichTextWidget::GetSelectedFontSize()
{
    float size = 0;
    if (m_aRows.empty() ||
        SelectedRunValue([](const CRichText::CCharProp& run) { return run.m_rSize; }, size) != kErrNone)
        return 0;
    return size / m_rUIScale;
}

int CRichTextWidget::SetSelectedFontSize(float size, int redraw)
{
    const float scaled = size * m_rUIScale;
    if (SelMax() > SelMin())
        return ApplyToSelection(
            [&](int lo) { return m_RichText.ApplyFontSizeProperty(scaled, lo, int(StyledRangeEnd())); }, [] {},
            redraw);
    // Unlike the other character setters, a size change at a bare caret also lays out the rows and
    // brings the caret's row into view.
    TypingCharProp(0xFF000000).m_rSize = scaled;
    InvalidateClient(0);
    if (const int rc = RecalcRows())
        return rc;
    const int rc = EnsureRowVisible(m_ptCaret.y, 0);
    InvalidateClient(redraw);
    return rc;
}

int CRichTextWidget::GetSelectedFont(CRichTextFont& font)
{
    int index = 0;
    const int rc = SelectedRunValue([](const CRichText::CCharProp& run) { return run.m_nFont; }, index);
    // A pending family name wins over the font number of the run, which a new typing family does
    // not change.
    if (SelMax() == SelMin() && m_fTypingCharSet && m_TypingFont.m_csFamilyName.Length() > 0) {
        font = m_TypingFont;
        return kErrNone;
    }
    font = CRichTextFont{};
    for (int i = 0; i < m_RichText.FontCount(); ++i)
        if (const CRichText::CFontTableItem* item = m_RichText.GetFont(i); item && item->m_nNumber == index)
            font.m_csFamilyName = item->m_sName;
    return rc;
}

int CRichTextWidget::SetSelectedFont(const CRichTextFont& font, int redraw)
{
    return ApplyToSelection(
        [&](int lo) { return m_RichText.ApplyFontProperty(font, lo, int(StyledRangeEnd())); },
        [&] {
            // Must come first: when it creates the typing style it also clears m_TypingFont, which
            // would wipe out the font set below.
            TypingCharProp(0xFF000000);
            m_TypingFont = font;
        },
        redraw);
}

int CRichTextWidget::GetSelectedColour(CPixel& colour)
{
    uint32_t value = 0;
    // Without rows the colour value is 0 and the call still succeeds.
    const int rc = m_aRows.empty() ? kErrNone
                                   : SelectedRunValue([](const CRichText::CCharProp& run) { return run.m_nColour; },
                                                      value);
    colour = CPixel(value);
    return rc;
}

int CRichTextWidget::SetSelectedColour(CPixel colour, int redraw)
{
    return ApplyToSelection(
        [&](int lo) { return m_RichText.ApplyColourProperty(colour.m_nValue, lo, int(StyledRangeEnd())); },
        [&] { TypingCharProp(m_RichText.DefaultCharProp().m_nColour).m_nColour = colour.m_nValue; }, redraw);
}

int CRichTextWidget::GetSelectedCustomData(uint8_t index, uint8_t& value)
{
    // The mask keeps the index within 0 to 3, so 5 reads entry 1.
    return SelectedRunValue([index](const CRichText::CCharProp& run) { return run.m_aCustom[index & 3]; }, value);
}

int CRichTextWidget::SetSelectedCustomData(uint8_t index, uint8_t value, int redraw)
{
    // Ends at the last selected character itself; unlike the other setters, it does not take
    // following line breaks along.
    return ApplyToSelection(
        [&](int lo) { return m_RichText.ApplyCustomCharacterProperty(index & 3, value, lo, int(SelMax() - 1)); },
        [&] { TypingCharProp(0xFF000000).m_aCustom[index & 3] = value; }, redraw);
}

// --- Paragraph alignment ---

int CRichTextWidget::RelayoutFromTop()
{
    const int32_t row = m_ptCaret.y;
    // With the caret on row 0, RecalcRows starts at the first row, as alignment may have changed
    // above the caret. The real row is put back before the result is checked, so it survives a
    // failure.
    m_ptCaret.y = 0;
    const int rc = RecalcRows();
    m_ptCaret.y = row;
    if (rc != kErrNone)
        return rc;
    if (const int calc = CalcCharacterPositions())
        return calc;
    return EnsureRowVisible(m_ptCaret.y, 0);
}

int CRichTextWidget::SetSelectedParagraphAlignment(CRichText::EAlignment alignment, int redraw)
{
    const int64_t lo = SelMin(), hi = SelMax();
    // The pending paragraph starts as a copy of the one at the caret, so only its alignment
    // differs.
    if (hi == lo && !m_fTypingParaSet) {
        const int at = m_RichText.GetParaPropIndexForChar(int(m_ptCaret.x == 0 ? lo : std::max<int64_t>(lo - 1, 0)));
        m_TypingPara = at >= 0 ? m_RichText.ParaPropAt(at) : CRichText::CParagraphProp{};
    }
    if (hi == lo) {
        m_TypingPara.m_nAlignment = alignment;
        m_fTypingParaSet = 1;
    }
    // With a bare caret the range is the single index lo, so its paragraph changes at once.
    // RelayoutFromTop then reaches CalcCharacterPositions, which drops the pending styles if there
    // is text; they last only while the text is empty.
    if (const int rc = m_RichText.ApplyAlignmentParagraphProperty(alignment, int(lo), int(std::max(lo, hi - 1))))
        return rc;
    const int rc = RelayoutFromTop();
    InvalidateClient(redraw);
    return rc;
}

int CRichTextWidget::GetSelectedParagraphAlignment(CRichText::EAlignment& alignment)
{
    const int64_t lo = SelMin(), hi = SelMax();
    if (hi == lo && m_fTypingParaSet) {
        alignment = CRichText::EAlignment(m_TypingPara.m_nAlignment);
        return kErrNone;
    }
    // A negative index, meaning no paragraph property was found, falls back to the first one.
    const int first = std::max(m_RichText.GetParaPropIndexForChar(int(lo)), 0);
    const int count = m_RichText.ParaPropCount();
    alignment = count > 0 ? CRichText::EAlignment(m_RichText.ParaPropAt(first).m_nAlignment) : CRichText::eLeft;
    // Only paragraphs starting before the end of the selection are compared; on kErrHandled,
    // alignment holds that of the first.
    for (int p = first + 1; p < count && m_RichText.ParaPropAt(p).m_nStart < hi; ++p)
        if (m_RichText.ParaPropAt(p).m_nAlignment != alignment)
            return kErrHandled;
    return kErrNone;
}

int CRichTextWidget::SetGlobalParagraphAlignment(CRichText::EAlignment alignment, int redraw)
{
    m_TypingPara.m_nAlignment = alignment;
    m_fTypingParaSet = 1;
    if (const int rc = m_RichText.ApplyAlignmentParagraphProperty(alignment, 0, std::max(m_RichText.Length() - 1, 0)))
        return rc;
    // Writes the alignment into each stored property directly as well, so the result does not
    // depend on which of them the range covered.
    for (int p = 0; p < m_RichText.ParaPropCount(); ++p)
        m_RichText.GetParagraphProperty(p)->m_nAlignment = alignment;
    const int rc = RelayoutFromTop();
    InvalidateClient(redraw);
    return rc;
}

int CRichTextWidget::GetGlobalParagraphAlignment(CRichText::EAlignment& alignment)
{
    const int count = m_RichText.ParaPropCount();
    // Empty text answers with the pending alignment, the one new input will get; otherwise the
    // stored properties are compared with the first.
    if (m_RichText.Length() == 0 && m_fTypingParaSet) {
        alignment = CRichText::EAlignment(m_TypingPara.m_nAlignment);
        return kErrNone;
    }
    alignment = count > 0 ? CRichText::EAlignment(m_RichText.ParaPropAt(0).m_nAlignment) : CRichText::eLeft;
    for (int p = 1; p < count; ++p)
        if (m_RichText.ParaPropAt(p).m_nAlignment != alignment)
            return kErrHandled;
    return kErrNone;
}
