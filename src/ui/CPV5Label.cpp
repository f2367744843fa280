#include "ui/CPV5Label.h"
#include "base/ErrorCodes.h"
#include "text/CTxWidget.h"

int CPV5Label::FitTextToWidget(CTxWidget* label, float startSize, float minimumSize, int redraw)
{
    if (!label)
        return kErrBadParam;
    float size = startSize < 0 ? label->FontPointHeight() : startSize;
    const gCString text = label->ShownString();
    const float scale = label->UIScale() > 0 ? label->UIScale() : 1.0f;
    CTextRenderer measure = label->TextRenderer();
    measure.m_nPixelHeight = 0;
    for (;; size -= 1.0f) {
        measure.m_rPointHeight = size * scale;
        if (size <= minimumSize || measure.CalcTextWidth(text) <= label->Width())
            break;
    }
    if (size < minimumSize)
        size = minimumSize;
    return label->SetFontPointHeight(size, 0, redraw);
}

int CPV5Label::UpdateForLightingMode(CTxWidget* label, int mode, int redraw)
{
    if (!label)
        return kErrBadParam;
    label->SetClientColour(CPixel(mode != 0 ? 0xFFFFFFFFu : 0xFF000000u), redraw);
    return kErrNone;
}
