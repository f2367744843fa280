#include "window/StrokeMeasure.h"

#include <algorithm>
#include <vector>

namespace {

// Columns around the middle where the stroke's thickness is read.
constexpr int kColumns[] = {-40, -20, 0, 20, 40};

// The paint is the default yellow green; the paper and its grain are grey.
bool Paint(uint32_t pixel)
{
    const int g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return g - b > 60;
}

} // namespace

int StrokeThickness(const Screenshot& shot, const ScreenBox& box)
{
    std::vector<int> rows;
    for (int dx : kColumns) {
        int painted = 0;
        for (int y = box.y; y < box.y + box.height; ++y)
            painted += Paint(shot.Pixel(box.CentreX() + dx, y)) ? 1 : 0;
        rows.push_back(painted);
    }
    std::sort(rows.begin(), rows.end());
    return rows[rows.size() / 2];
}
