#pragma once
#include "base/CPixel.h"
#include "base/ErrorCodes.h"
#include "base/gCString.h"
#include "text/CTxWidget.h"
#include "widgets/CRoRectWidget.h"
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
