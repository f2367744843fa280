#pragma once
#include "widgets/CWidget.h"

// Interface units in the widget's pixels, rounded: its interface scale, or
// 1 while it has none yet.
inline int Scaled(const CWidget& widget, int units)
{
    return int(float(units) * (widget.UIScale() > 0 ? widget.UIScale() : 1.0f) + 0.5f);
}
