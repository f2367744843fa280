/*
 * Changes an editor's text, default style, borders and scale, and brings its rows up to date
 * afterwards. Most setters change the rich text and then lay out in a fixed order: rows, character
 * positions, then scrolling the caret's row into view. Caret and selection end are stored as
 * column and row, which mean nothing once the rows change, so they are carried across a rebuild as
 * character indexes. The measuring methods take the borders off the width, ask the renderer and
 * add the borders back.
 */
#include "text/CRichTextWidget.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/gFourCC.h"
#include "base/gRound.h"
#include "raster/CImage.h"
#include "text/TextEditing.h"

namespace {

constexpr uint32_t kRichTextEvents = 0x17D;
constexpr int kPretypeWidth = 10000;

} // namespace

CRichTextWidget::CRichTextWidget()
{
    m_pxClientColour = CPixel(0x00FFFFFF);
    EnableEvent(kRichTextEvents, 0);
}

CRichTextWidget::~CRichTextWidget() = default;

uint32_t CRichTextWidget::TypeID() const
{
    return gFourCC("riwg");
}

CRichTextWidget* CRichTextWidget::CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CRichTextWidget>(id, file, index, scale);
}

CRichTextWidget* CRichTextWidget::CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index,
                                                float scale)
{
    return NewFromRes<CRichTextWidget>(name, file, index, scale);
}

// Builds the new text in place and passes the member itself on; the other overload recognises it
// by address and skips the copy.
int CRichTextWidget::SetText(const gCString& text, int redraw)
{
    m_RichText.Reset();
    if (const int rc = m_RichText.Insert(text.Units(), 0))
        return rc;
    return SetText(m_RichText, redraw);
}

int CRichTextWidget::SetText(const CRichText& text, int redraw)
{
    Caret(0, 0);
    if (&text != &m_RichText)
        m_RichText.SetText(text);
    // Must come before the rebuild, which would otherwise carry the old caret and selection over
    // into the new text.
    m_ptCaret = m_ptSelEnd = gCPoint{0, 0};
    // Without a width there is nothing to break lines at, so layout waits for SizeChanged, unless
    // the widget takes its size from the text.
    if (Width() > 0 || m_fFitToText)
        if (const int rc = RebuildAllRows())
            return rc;
    if (redraw)
        PassRedraw();
    return kErrNone;
}

int CRichTextWidget::SetBorders(const gCRRect& borders, int redraw)
{
    m_rcBorders = borders;
    const int rc = RelayoutFromTop();
    InvalidateClient(redraw);
    return rc;
}

// Goes through SetText, so the caret returns to the start and the selection is dropped.
int CRichTextWidget::RescaleText(float factor, int redraw)
{
    Caret(0, 0);
    m_RichText.RescaleText(factor);
    return SetText(m_RichText, redraw);
}

// Each step uses the result of the one before and runs only if that succeeded. An empty text has
// no rows to redo and counts as success.
int CRichTextWidget::DefaultRebuild(int redraw)
{
    Caret(0, 0);
    int rc = kErrNone;
    if (m_RichText.Length() > 0) {
        rc = RecalcRows();
        if (rc == kErrNone)
            rc = CalcCharacterPositions();
        if (rc == kErrNone)
            rc = EnsureRowVisible(m_ptCaret.y, 0);
        InvalidateClient(0);
    }
    if (rc == kErrNone && redraw)
        PassRedraw();
    return rc;
}

int CRichTextWidget::SetDefaultTextColour(CPixel colour, int redraw)
{
    // Forces full alpha, so the default colour is opaque whatever the caller passes.
    m_RichText.SetDefaultColour(colour.m_nValue | 0xFF000000);
    return DefaultRebuild(redraw);
}

int CRichTextWidget::SetDefaultFontSize(float size, int redraw)
{
    // The size comes in interface units and is stored in pixels: 12 at a scale of 1.5 becomes 18.
    m_RichText.SetDefaultSize(size * m_rUIScale);
    return DefaultRebuild(redraw);
}

int CRichTextWidget::SetDefaultFontProperty(const CRichTextFont& font, int redraw)
{
    if (const int rc = m_RichText.SetDefaultFontProperty(font))
        return rc;
    return DefaultRebuild(redraw);
}

int CRichTextWidget::SetDefaultCharacterStyle(CRichText::EStyle style, int on, int redraw)
{
    m_RichText.SetDefaultCharacterStyle(style, on);
    return DefaultRebuild(redraw);
}

int CRichTextWidget::SetUseCustomRenderData(int on, int redraw)
{
    // Compares as on or off, so another nonzero value does not cause a needless layout.
    if ((on != 0) == (m_fCustomRenderData != 0))
        return kErrNone;
    m_fCustomRenderData = on ? 1 : 0;
    const int rc = RelayoutFromTop();
    InvalidateClient(redraw);
    return rc;
}

// The borders, the default size and the size of the selected text follow
// the interface scale; a selection of mixed sizes keeps its sizes.
int CRichTextWidget::AdjustForScaleChange(float previousScale, int refresh)
{
    if (const int rc = CCoWidget::AdjustForScaleChange(previousScale, refresh))
        return rc;
    // A previous scale of zero or less cannot serve as a divisor for the ratio below.
    if (m_rUIScale == previousScale || previousScale <= 0)
        return kErrNone;
    // Read before the default size changes, because text without runs takes its size from the
    // default style.
    const float size = GetSelectedFontSize();
    const float ratio = m_rUIScale / previousScale;
    m_rcBorders = gCRRect{m_rcBorders.left * ratio, m_rcBorders.top * ratio, m_rcBorders.right * ratio,
                          m_rcBorders.bottom * ratio};
    // Set on the text directly, since SetDefaultFontSize would multiply by the interface scale
    // again. Going from 1.0 to 1.5 turns a size of 16 into 24 and a border of 4 into 6.
    m_RichText.SetDefaultSize(m_RichText.DefaultCharProp().m_rSize * ratio);
    if (const int rc = DefaultRebuild(0))
        return rc;
    return size != 0 ? SetSelectedFontSize(size * ratio, refresh) : kErrNone;
}

int CRichTextWidget::AutoSize()
{
    // A width this large leaves the line breaks to the text's own line ends.
    const gCPoint area = CalcTextArea(1000000);
    const gCRect before = m_rRect;
    if (const int rc = SetSize(area, 0))
        return rc;
    const bool same = before.left == m_rRect.left && before.top == m_rRect.top && before.right == m_rRect.right &&
                      before.bottom == m_rRect.bottom;
    // The text can change while its area stays the same; the rows are then laid out here.
    return same ? RecalcRows() : kErrNone;
}

int CRichTextWidget::ProcessData(int id, const void*, int64_t, int)
{
    return ClipboardRequest(*this, id);
}

// A new size lays everything out again; caret and selection end come back
// at their characters, the caret's row in view.
int CRichTextWidget::SizeChanged()
{
    // Taken while the old rows still exist, since both conversions read them.
    const int64_t caret = CharIndexFromRowPos(m_ptCaret), selEnd = CharIndexFromRowPos(m_ptSelEnd);
    if (const int rc = RebuildAllRows())
        return rc;
    if (const int rc = SetCaretPos(uint64_t(caret), 0))
        return rc;
    if (const int rc = SetCaretPos(uint64_t(selEnd), 1))
        return rc;
    return EnsureRowVisible(m_ptCaret.y, 1);
}

int CRichTextWidget::RebuildAllRows()
{
    const int64_t caret = CharIndexFromRowPos(m_ptCaret), selEnd = CharIndexFromRowPos(m_ptSelEnd);
    // The new layout may have fewer rows than the old caret row number, so both ends wait at the
    // start until their indexes can be converted.
    m_ptCaret = m_ptSelEnd = gCPoint{0, 0};
    if (const int rc = RecalcRows())
        return rc;
    if (const int rc = CalcCharacterPositions())
        return rc;
    m_ptCaret = PosFromCharIndex(caret);
    m_ptSelEnd = PosFromCharIndex(selEnd);
    // The first call worked on the first row; this one fills the positions for the rows the caret
    // and selection end came back to.
    if (const int rc = CalcCharacterPositions())
        return rc;
    return EnsureRowVisible(m_ptCaret.y, 0);
}

// --- Measures ---

int CRichTextWidget::Available() const
{
    return Width() - RoundHalfAway(m_rcBorders.left + m_rcBorders.right);
}

// Lays out a single M in a scratch text, so the editor's own text stays as it is. It also updates
// m_rFirstBaseline: an ascent of 12 under a top border of 4 gives 16 with borders.
int CRichTextWidget::MeasurePretypeHeight(int withBorders)
{
    CRichText scratch;
    const uint16_t m[] = {'M', 0};
    scratch.Insert(m, 0);
    if (m_fTypingCharSet) {
        CRichTextFont font = m_TypingFont;
        // A font index holds only for its own text's table, so the family is looked up by name
        // here and applied to the scratch text after the run.
        if (font.m_csFamilyName.Length() == 0)
            if (const CRichText::CFontTableItem* item = m_RichText.GetFont(std::max(m_TypingChar.m_nFont, 0)))
                font.m_csFamilyName = item->m_sName;
        scratch.ApplyRunProperty(m_TypingChar, 0, 0);
        if (font.m_csFamilyName.Length() > 0)
            scratch.ApplyFontProperty(font, 0, 0);
    }
    int last = 0;
    CRichTextRenderer::CCursor cursor;
    const CRichTextRenderer::CLineMeasure line = m_Renderer.MeasureLineSize(kPretypeWidth, scratch, 0, last, cursor);
    const int borders = withBorders ? RoundHalfAway(m_rcBorders.top) + RoundHalfAway(m_rcBorders.bottom) : 0;
    m_rFirstBaseline = -line.m_rNegAscent + (withBorders ? m_rcBorders.top : 0);
    return RoundHalfAway(line.m_rHeight) + borders;
}

// Rounds the width down going to pixels and the area up coming back, so the result does not fall
// short. At a scale of 1.5, a width of 101 becomes 151 pixels, and an area of 100 by 31 becomes 67
// by 21.
gCPoint CRichTextWidget::CalcUITextArea(int width)
{
    const float scale = m_rUIScale > 0 ? m_rUIScale : 1.0f;
    const gCPoint area = CalcTextArea(int(std::floor(width * scale)));
    return gCPoint{int32_t(std::ceil(area.x / scale)), int32_t(std::ceil(area.y / scale))};
}

gCPoint CRichTextWidget::CalcTextArea(int width)
{
    // An empty text still gets the height of a line to type in, and a tenth of that as width, but
    // at least 4.
    if (m_RichText.Length() == 0) {
        const int h = MeasurePretypeHeight(1);
        return gCPoint{std::max(4, h / 10), h};
    }
    const int sides = RoundHalfAway(m_rcBorders.left + m_rcBorders.right);
    const gCPoint text = m_Renderer.CalcTextArea(m_RichText, float(width - sides));
    return gCPoint{sides + text.x, RoundHalfAway(m_rcBorders.top + m_rcBorders.bottom) + text.y};
}

// An unknown paragraph counts as left-aligned. With 192 pixels available, a left border of 4 and a
// line of 92, alignment 1 gives 4 + 50 = 54, while 2 and 4 give 104. A line wider than the room
// makes the spare negative and starts left of the border.
int CRichTextWidget::AlignmentOffset(int para, float lineWidth) const
{
    const int left = RoundHalfAway(m_rcBorders.left);
    const int alignment = para >= 0 && para < m_RichText.ParaPropCount() ? m_RichText.ParaPropAt(para).m_nAlignment : 0;
    const double spare = double(Available()) - double(RoundHalfAway(lineWidth));
    if (alignment == 1)
        return left + RoundHalfAway(spare * 0.5);
    if (alignment == 2 || alignment == 4)
        return left + RoundHalfAway(spare);
    return left;
}
