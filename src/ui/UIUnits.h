#pragma once
#include "widgets/CWidget.h"

// Interface units in the widget's pixels, rounded: its interface scale, or
// 1 while it has none yet.
inline int Scaled(const CWidget& widget, int units)
{
    return int(float(units) * (widget.UIScale() > 0 ? widget.UIScale() : 1.0f) + 0.5f);
}

// A widget's size and position in interface units: its pixels divided by
// its interface scale and rounded, so that fractional scales (1.5) place
// things where whole ones do.
namespace UIUnits {
inline int32_t FromPixels(const CWidget* widget, int32_t pixels)
{
    const float scale = widget->UIScale() > 0 ? widget->UIScale() : 1.0f;
    const float units = float(pixels) / scale;
    return int32_t(units > 0 ? units + 0.5f : units - 0.5f);
}
inline int32_t Width(const CWidget* widget) { return FromPixels(widget, widget->Width()); }
inline int32_t Height(const CWidget* widget) { return FromPixels(widget, widget->Height()); }
// The top-left corner in the parent's interface units.
inline gCPoint Position(const CWidget* widget)
{
    return gCPoint{FromPixels(widget, widget->Rect().left), FromPixels(widget, widget->Rect().top)};
}
// The layout's own width and x (interface units), set and laid out anew.
inline int32_t LaidOutWidth(const CWidget* widget) { return int32_t(widget->Positioner().m_rWidth); }
inline void SetLaidOutX(CWidget* widget, int32_t x)
{
    widget->Positioner().m_rX = float(x);
    widget->RecalcSizePosition(0);
}
inline void SetLaidOutWidth(CWidget* widget, int32_t width)
{
    widget->Positioner().m_rWidth = float(width);
    widget->RecalcSizePosition(0);
}
} // namespace UIUnits

inline bool SamePoint(const gCPoint& a, const gCPoint& b) { return a.x == b.x && a.y == b.y; }
