#include "text/CRichTextWidget.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/gFourCC.h"
#include "raster/CImage.h"
#include "text/TextRounding.h"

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
    m_ptCaret = m_ptSelEnd = gCPoint{0, 0};
    if (Width() > 0)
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

int CRichTextWidget::SizeChanged()
{
    return RebuildAllRows();
}

int CRichTextWidget::RebuildAllRows()
{
    const int64_t caret = CharIndexFromRowPos(m_ptCaret), selEnd = CharIndexFromRowPos(m_ptSelEnd);
    m_ptCaret = m_ptSelEnd = gCPoint{0, 0};
    if (const int rc = RecalcRows())
        return rc;
    if (const int rc = CalcCharacterPositions())
        return rc;
    m_ptCaret = PosFromCharIndex(caret);
    m_ptSelEnd = PosFromCharIndex(selEnd);
    if (const int rc = CalcCharacterPositions())
        return rc;
    return EnsureRowVisible(m_ptCaret.y, 0);
}

// --- Measures ---

int CRichTextWidget::Available() const
{
    return Width() - RoundHalfAway(m_rcBorders.left + m_rcBorders.right);
}

int CRichTextWidget::MeasurePretypeHeight(int withBorders)
{
    CRichText scratch;
    const uint16_t m[] = {'M', 0};
    scratch.Insert(m, 0);
    int last = 0;
    CRichTextRenderer::CCursor cursor;
    const CRichTextRenderer::CLineMeasure line = m_Renderer.MeasureLineSize(kPretypeWidth, scratch, 0, last, cursor);
    const int borders = withBorders ? RoundHalfAway(m_rcBorders.top) + RoundHalfAway(m_rcBorders.bottom) : 0;
    m_rFirstBaseline = -line.m_rNegAscent + (withBorders ? m_rcBorders.top : 0);
    return RoundHalfAway(line.m_rHeight) + borders;
}

gCPoint CRichTextWidget::CalcTextArea(int width)
{
    if (m_RichText.Length() == 0) {
        const int h = MeasurePretypeHeight(1);
        return gCPoint{std::max(4, h / 10), h};
    }
    const int sides = RoundHalfAway(m_rcBorders.left + m_rcBorders.right);
    const gCPoint text = m_Renderer.CalcTextArea(m_RichText, float(width - sides));
    return gCPoint{sides + text.x, RoundHalfAway(m_rcBorders.top + m_rcBorders.bottom) + text.y};
}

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
