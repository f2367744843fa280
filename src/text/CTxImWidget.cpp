/*
 * Shows a text over an image by keeping a label as a member and passing text and font settings on
 * to it. Most setters change the label and hand the result code to Refit, which lays out or
 * redraws this widget. Kerning, line spacing, aspect and colour go to the label alone. When a
 * record is loaded, ReadTextRecord calls ParseResData for the chunks, then loads the image and the
 * text list.
 */
#include "text/CTxImWidget.h"

#include "base/gFourCC.h"
#include "text/CTxImWidgetRecord.h"
#include "text/TxRecord.h"

CTxImWidget::CTxImWidget()
{
    m_Label.Positioner().m_fCentreH = 1;
    m_Label.Positioner().m_fCentreV = 1;
    m_Label.SetVisibility(1, 0);
    // The base version is named because this class's own AddChild does nothing and would leave the
    // label out of the child list.
    CWidget::AddChild(&m_Label, 0);
}

CTxImWidget::~CTxImWidget()
{
    // The label lives inside this widget: the child list must not delete it.
    RemoveChildNoDelete(&m_Label, 0);
}

uint32_t CTxImWidget::TypeID() const
{
    return gFourCC("tiwg");
}

CTxImWidget* CTxImWidget::CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CTxImWidget>(id, file, index, scale);
}

CTxImWidget* CTxImWidget::CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CTxImWidget>(name, file, index, scale);
}

int CTxImWidget::Refit(int rc, int fit, int redraw)
{
    // A failed label change ends here with its code. Otherwise fit wins and takes the redraw flag
    // along; PassRedraw is reached only with fit 0.
    if (rc != kErrNone)
        return rc;
    if (fit)
        return RecalcSizePosition(redraw);
    if (redraw)
        PassRedraw();
    return kErrNone;
}

int CTxImWidget::SetText(const gCString& text, int fit, int redraw)
{
    // The label gets redraw 0 because this widget's layout may still change; Refit redraws
    // afterwards if asked.
    return Refit(m_Label.SetText(text, fit, 0), fit, redraw);
}

int CTxImWidget::SetText(CText* text, int fit, int redraw)
{
    return Refit(m_Label.SetText(text, fit, 0), fit, redraw);
}

int CTxImWidget::SetText(int index, int fit, int redraw)
{
    return Refit(m_Label.SetText(index, fit, 0), fit, redraw);
}

int CTxImWidget::AdvanceText(int fit, int redraw)
{
    // A label without a mask first gets a 4 by 4 size; a failure returns before the text is
    // advanced.
    if (!m_Label.Image())
        if (const int rc = m_Label.SetSize(4, 4, 0))
            return rc;
    return Refit(m_Label.AdvanceText(fit, 0), fit, redraw);
}

int CTxImWidget::SetTextColour(CPixel colour, int redraw)
{
    m_Label.SetClientColour(colour, redraw);
    return kErrNone;
}

int CTxImWidget::SetFontName(const gCString& face, int fit, int redraw)
{
    return Refit(m_Label.SetFontName(face, fit, 0), fit, redraw);
}

int CTxImWidget::SetFontPixelHeight(int height, int fit, int redraw)
{
    return Refit(m_Label.SetFontPixelHeight(height, fit, 0), fit, redraw);
}

int CTxImWidget::SetFontPointHeight(float height, int fit, int redraw)
{
    return Refit(m_Label.SetFontPointHeight(height, fit, 0), fit, redraw);
}

int CTxImWidget::SetJustify(int justify, int fit, int redraw)
{
    return Refit(m_Label.SetJustify(justify, fit, 0), fit, redraw);
}

int CTxImWidget::SetTextBold(int bold, int fit, int redraw)
{
    m_Label.SetTextBold(bold, 1, 1);
    return Refit(kErrNone, fit, redraw);
}

int CTxImWidget::SetTextItalic(int italic, int fit, int redraw)
{
    m_Label.SetTextItalic(italic, 1, 1);
    return Refit(kErrNone, fit, redraw);
}

int CTxImWidget::SetTextUnderline(int underline, int fit, int redraw)
{
    m_Label.SetTextUnderline(underline, 1, 1);
    return Refit(kErrNone, fit, redraw);
}

int CTxImWidget::SetTextFace(int bold, int italic, int underline, int fit, int redraw)
{
    m_Label.SetTextBold(bold, 1, 1);
    m_Label.SetTextItalic(italic, 1, 1);
    m_Label.SetTextUnderline(underline, 1, 1);
    return Refit(kErrNone, fit, redraw);
}

int CTxImWidget::SetKerningScale(float scale, int fit, int redraw)
{
    return m_Label.SetKerningScale(scale, fit, redraw);
}

int CTxImWidget::SetLineSpaceScale(float scale, int fit, int redraw)
{
    return m_Label.SetLineSpaceScale(scale, fit, redraw);
}

int CTxImWidget::SetAspect(float aspect, int fit, int redraw)
{
    return m_Label.SetAspect(aspect, fit, redraw);
}

// --- The record ---

int CTxImWidget::ParseResData(int code, gCMemFile* stream, CTxImWidgetDataHolder* holder)
{
    const uint32_t c = uint32_t(code);
    // Here the chunk places the whole label within the widget, while CTxWidget uses the same chunk
    // to justify the text, so it must be taken before the shared parser.
    if (c == gFourCC("fjst")) {
        gCString word;
        if (const int rc = CWidgetRecord::ReadString(stream, word))
            return TxRecord::Fail(rc, c);
        // "centre" keeps the label centred; any other word puts it at the left.
        const bool centre = TxRecord::JustifyFromWord(word) == CTextRenderer::eJustifyCentre;
        m_Label.Positioner().m_fCentreH = centre;
        m_Label.Positioner().m_rX = 0;
        return kErrNone;
    }
    // Chunks the text parser does not know go to the image widget. The list name and index wait in
    // the holder until ReadTextRecord has loaded the image.
    const int rc = TxRecord::Parse(code, stream, *this, holder->m_strTextList, holder->m_nListIndex);
    return rc == TxRecord::kOtherChunk ? CImWidget::ParseResData(code, stream, holder) : rc;
}

int CTxImWidget::SetFromResData(gCFile* file)
{
    CTxImWidgetDataHolder holder;
    // ParseResData is not virtual, so the reader is passed in together with its own holder type.
    return ReadTextRecord(file, holder, [this](int code, gCMemFile* stream, CTxImWidgetDataHolder* h) {
        return ParseResData(code, stream, h);
    });
}
