/*
 * Keeps a label's text inside its widget by measuring it at falling point sizes. LocalSetup
 * records the widget's own size in m_rPointSize before any shrinking, and RebuildContents restarts
 * from that record, so a short text set after a long one regains the full size. The two static
 * routines use no member state and work on whatever CTxWidget they are given.
 */
#include "ui/CPV5Label.h"
#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "text/CTxWidget.h"

CPV5Label::CPV5Label() : CPV3Control(kTypeLabel) {}

CTxWidget* CPV5Label::Label() const
{
    return static_cast<CTxWidget*>(m_pRoot);
}

int CPV5Label::LocalSetup(int64_t data)
{
    // m_pRoot must be set before this call. The type check is what makes the static_cast in
    // Label() valid.
    if (m_pRoot->TypeID() != gFourCC("txwg"))
        return kErrCreateObject;
    m_rPointSize = Label()->FontPointHeight();
    if (data)
        Label()->SetText(*reinterpret_cast<const gCString*>(intptr_t(data)), 0, 0);
    return RebuildContents(0);
}

int CPV5Label::RebuildContents(int redraw)
{
    return m_pRoot ? FitTextToWidget(Label(), m_rPointSize, kMinimumSize, redraw) : int(kErrNone);
}

void CPV5Label::SetText(const gCString& text, int redraw)
{
    if (!m_pRoot)
        return;
    Label()->SetText(text, 0, 0);
    RebuildContents(redraw);
}

gCString CPV5Label::Text() const
{
    return m_pRoot ? Label()->String() : gCString();
}

int CPV5Label::FitTextToWidget(CTxWidget* label, float startSize, float minimumSize, int redraw)
{
    if (!label || label->Width() < 1)
        return kErrNone;
    float size = startSize < 0 ? label->FontPointHeight() : startSize;
    const gCString text = label->ShownString();
    CTextRenderer measure = label->TextRenderer();
    measure.m_nPixelHeight = 0;
    for (;;) {
        // Only the measuring is scaled: 12 points at a UI scale of 2 are measured as 24, but 12 is
        // what gets set. A start size already below the minimum is set as it is, without
        // measuring.
        measure.m_rPointHeight = size * label->UIScale();
        if (size < minimumSize || measure.CalcTextWidth(text) <= label->Width())
            break;
        size -= 1.0f;
    }
    return label->SetFontPointHeight(size, 0, redraw);
}

int CPV5Label::UpdateForLightingMode(CTxWidget* label, int mode, int redraw)
{
    if (!label || (mode != 0 && mode != 1))
        return kErrNone;
    const CPixel colour(mode == 1 ? 0xFFFFFFFFu : 0xFF000000u);
    if (label->GetClientColour().m_nValue != colour.m_nValue)
        label->SetClientColour(colour, redraw);
    return kErrNone;
}
