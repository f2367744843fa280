#pragma once
#include "ui/CPV3PushButton.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CWidgetEffectFill.h"
#include <memory>

// A rounded button of the id as the push buttons have it: its caption
// (130305) centred across it, which lets presses through, and its
// highlight, which the button colours and fades in under the pointer.
inline CRoRectWidget* PlaceButton(CWidget* parent, uint32_t id, float x, float y, float w, float h, float radius,
                                  CPixel fill)
{
    CRoRectWidget* button = PlaceRoundedBox(parent, id, x, y, w, h, radius, fill);
    if (!button)
        return nullptr;
    CTxWidget* caption = PlaceTextLabel(button, CPV3PushButton::kCaptionID, gCString(), 2, 0, w - 4, h, 14.0f);
    auto highlight = std::make_unique<CWidgetEffectGradient>();
    highlight->SetOpacity(0, 0);
    if (!caption || button->AddEffectO(highlight.get(), 1, 0) != kErrNone)
        return nullptr;
    highlight.release();
    caption->SetActive(0);
    caption->SetJustify(CTextRenderer::eJustifyCentre, 0, 0);
    return button;
}

