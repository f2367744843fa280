#pragma once
// The red and the blue stickers of the sticker window tests as they show
// on the screen, and where.
#include "window/Screenshot.h"

#include <algorithm>
#include <cstdint>
#include <vector>

inline bool IsRed(uint32_t rgb)
{
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    return r > 140 && g < 90 && b < 90;
}

inline bool IsBlue(uint32_t rgb)
{
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    return b > 140 && r < 90 && g < 120;
}

inline bool Inside(const ScreenBox& box, int x, int y)
{
    return x >= box.x && y >= box.y && x < box.x + box.width && y < box.y + box.height;
}

// The box of the pixels of one kind on the canvas, those inside the panes
// left out; width 0 when there are none.
template <class Kind>
ScreenBox Find(const Screenshot& shot, const ScreenBox& canvas, Kind kind, const std::vector<ScreenBox>& panes = {})
{
    int left = canvas.x + canvas.width, top = canvas.y + canvas.height, right = -1, bottom = -1;
    for (int y = canvas.y; y < canvas.y + canvas.height; ++y)
        for (int x = canvas.x; x < canvas.x + canvas.width; ++x)
            if (kind(shot.Pixel(x, y)) &&
                std::none_of(panes.begin(), panes.end(), [&](const ScreenBox& p) { return Inside(p, x, y); })) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
    return right < left ? ScreenBox{} : ScreenBox{left, top, right - left + 1, bottom - top + 1};
}
