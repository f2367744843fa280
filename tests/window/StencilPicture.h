#pragma once
// A white picture loaded as a stencil through View ▸ Load Stencil From
// Disk, and the boxes where a painting's shots differ.
#include "window/WindowSession.h"

#include <algorithm>
#include <string>

namespace stencilpicture {

// View stands fifth right of File; Load Stencil From Disk is its nineteenth
// item (with nothing selected, as the keys pass over the greyed items).
constexpr int kViewMenu = 5, kLoadStencilItem = 18;
// A change of colour that a stencil's light makes.
constexpr int kShownDistance = 12;

// The smallest box of the area holding every pixel (x, y) where the test holds.
template <class F>
ScreenBox BoxWhere(const ScreenBox& area, F holds)
{
    int left = area.x + area.width, top = area.y + area.height, right = area.x - 1, bottom = area.y - 1;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            if (holds(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    return right < left ? ScreenBox{} : ScreenBox{left, top, right - left + 1, bottom - top + 1};
}

// The smallest box of the area holding every pixel that differs by more than the distance.
ScreenBox ChangedBox(const Screenshot& a, const Screenshot& b, const ScreenBox& area, int distance);

// A white picture: a stencil that covers all of itself.
bool WriteWhitePicture(const std::string& path, int width, int height);

// View ▸ Load Stencil From Disk with a white picture (120 × 80 unless
// told) from the home folder: the view before and with the stencil, and
// the box where it shows.
void LoadSquare(const WindowSession& session, Screenshot& plain, Screenshot& withStencil, ScreenBox& stencil,
                int width = 120, int height = 80);

} // namespace stencilpicture
