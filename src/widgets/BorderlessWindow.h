#pragma once
#include "base/gCGeometry.h"
#include "framework/WindowGeometry.h"
#include "platform/PlatformWindow.h"

// The options of a fixed-size borderless window whose content lies at the
// rectangle. Desktop coordinates are the platform's screen coordinates
// here, so the rectangle passes unchanged.
inline platform::WindowOptions BorderlessWindowAt(const gCRect& content)
{
    platform::WindowOptions options;
    options.x = content.left;
    options.y = content.top;
    options.width = RectWidth(content);
    options.height = RectHeight(content);
    options.resizable = false;
    options.borderless = true;
    return options;
}
