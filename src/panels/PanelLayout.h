#pragma once
#include "base/CPixel.h"
#include "base/ErrorCodes.h"
#include "base/gCString.h"
#include "text/CTxWidget.h"
#include "widgets/CWidget.h"
#include <cstdint>
#include <new>

// Panels lay their widgets out in code: a new visible widget of the id at a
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

// A one-line label in black, centred vertically in its row.
inline CTxWidget* PlaceTextLabel(CWidget* parent, uint32_t id, const gCString& text, float x, float y, float w,
                                 float h, float pointSize)
{
    CTxWidget* label = PlaceWidget<CTxWidget>(parent, id, x, y, w, h);
    if (label) {
        label->SetAutoSizeImage(0);
        label->SetFontPointHeight(pointSize, 0, 0);
        label->SetCentreSingleLineVertically(1, 0, 0);
        label->SetClientColour(CPixel(0xFF000000), 0);
        label->SetText(text, 0, 0);
    }
    return label;
}
