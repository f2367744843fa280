#pragma once
#include "base/CPixel.h"
#include "base/ErrorCodes.h"
#include "base/gCString.h"
#include "text/CTxEdWidget.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3TextEdit.h"
#include "widgets/CWidgetEffectFill.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CWidget.h"
#include <cstdint>
#include <memory>
#include <new>

// Panes and controls lay their widgets out in code where no resource gives them: a new visible widget of the id at a
// place in the parent (interface units), or null when it cannot be made.
template <class TWidget>
TWidget* PlaceWidget(CWidget* parent, uint32_t id, float x, float y, float w, float h)
{
    auto* widget = new (std::nothrow) TWidget;
    if (!widget)
        return nullptr;
    widget->SetResourceID(id);
    widget->SetVisibility(1, 0);
    widget->SetUIScale(parent->UIScale(), 0);
    CWidget::SPositioner& at = widget->Positioner();
    at.m_rX = x, at.m_rY = y, at.m_rWidth = w, at.m_rHeight = h;
    if (parent->AddChild(widget, 0) != kErrNone) {
        delete widget;
        return nullptr;
    }
    return widget;
}

// A widget that takes presses over the whole of its rectangle.
template <class TWidget>
TWidget* Pressable(TWidget* widget)
{
    if (widget) {
        widget->SetOpaqueThreshold(1);
        widget->EnableEvent(CWidget::kEventLeftButton, 1);
    }
    return widget;
}

// A label in black: one line centred vertically in its row, or (wrap) lines
// wrapped to its width.
inline CTxWidget* PlaceTextLabel(CWidget* parent, uint32_t id, const gCString& text, float x, float y, float w,
                                 float h, float pointSize, int wrap = 0)
{
    CTxWidget* label = PlaceWidget<CTxWidget>(parent, id, x, y, w, h);
    if (label) {
        label->SetAutoSizeImage(0);
        label->SetFontPointHeight(pointSize, 0, 0);
        label->SetCentreSingleLineVertically(!wrap, 0, 0);
        label->SetWordWrap(wrap, 0, 0);
        label->SetClientColour(CPixel(0xFF000000), 0);
        label->SetText(text, 0, 0);
    }
    return label;
}

// A rounded box of the id, filled, with a one-unit border of the colour
// (a border colour of 0: none).
inline CRoRectWidget* PlaceRoundedBox(CWidget* parent, uint32_t id, float x, float y, float w, float h, float radius,
                                      CPixel fill, uint32_t border = 0)
{
    auto* box = PlaceWidget<CRoRectWidget>(parent, id, x, y, w, h);
    if (!box)
        return nullptr;
    box->SetRadius(radius, 0, 0);
    if (border) {
        box->SetBorderWidth(1.0f, 0, 0);
        box->SetBorderColour(CPixel(border), 0, 0);
    }
    box->SetClientColour(fill, 1, 0);
    return box;
}

// A one-line text field of the id: a white rounded box with a grey border
// that holds the edit widget (130502), for a CPV3TextEdit to bind.
inline CRoRectWidget* PlaceTextField(CWidget* parent, uint32_t id, float x, float y, float w, float h,
                                     float pointSize)
{
    CRoRectWidget* box = PlaceRoundedBox(parent, id, x, y, w, h, 5.0f, CPixel(0xFFFFFFFF), 0xFFA0A0A0);
    auto* edit = box ? PlaceWidget<CTxEdWidget>(box, CPV3TextEdit::kEditID, 2, 1, w - 4, h - 2) : nullptr;
    if (!edit)
        return nullptr;
    edit->SetFontPointHeight(pointSize, 0, 0);
    edit->Label().SetCentreSingleLineVertically(1, 0, 0);
    edit->SetTextColour(CPixel(0xFF000000), 0);
    edit->EnableEvent(CWidget::kEventKey | CWidget::kEventLeftButton, 1);
    return box;
}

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
