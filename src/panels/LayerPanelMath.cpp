/*
 * Computes sizes, drop targets and gauge pixels for the layer panel from plain numbers, without
 * keeping state. For a drag, DropIndex turns the pointer into an index, and EntryMove or GroupMove
 * turns that into the move to send, while MarkerCentre places the marker by similar bands. Higher
 * indices lie higher in the list, though y grows downwards.
 */
#include "panels/LayerPanelMath.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace layerpanel {

gCPoint ThumbnailSize(int32_t canvasWidth, int32_t canvasHeight, int large)
{
    const int32_t f = large ? 2 : 1;
    if (canvasWidth < 1 || canvasHeight < 1)
        return gCPoint{kThumbBoxWidth * f, kThumbBoxHeight * f};
    const gCRect fit =
        gCRect::FitInside(gCRect{0, 0, canvasWidth, canvasHeight}, gCRect{0, 0, kThumbBoxWidth * f, kThumbBoxHeight * f});
    // A very flat canvas still gets one pixel: 5000 x 10 shrinks by 100 to 50 x 0.1, which is kept
    // at a height of 1.
    return gCPoint{std::max(fit.right - fit.left, 1), std::max(fit.bottom - fit.top, 1)};
}

int32_t AutoScrollStep(int32_t tick)
{
    // The integer division makes the steps: ticks 0 to 4 give 4, ticks 5 to 9 give 6, and tick 90
    // reaches the limit of 40.
    const int32_t grown = kScrollFirstStep + kScrollStepGrowth * (std::max(tick, 0) / kScrollTicksPerGrowth);
    return std::min(grown, kScrollMostStep);
}

float DraggedOpacity(float opacity, int32_t dy)
{
    return std::clamp(opacity - kOpacityPerPixel * float(dy), 0.0f, 1.0f);
}

namespace {

const SListRow* RowAt(const std::vector<SListRow>& rows, int32_t y)
{
    // Both edges count as inside, so where two rows share an edge the earlier one in the list
    // wins.
    for (const SListRow& row : rows)
        if (row.visible && row.top <= y && y <= row.bottom)
            return &row;
    return nullptr;
}

} // namespace

int32_t DropIndex(const std::vector<SListRow>& rows, int32_t y, int32_t contentHeight, int32_t minY)
{
    y = std::min(std::max(y, minY), contentHeight);
    const SListRow* row = RowAt(rows, y);
    if (!row)
        return 0;
    const int32_t i = row->index;
    // A row dropped on itself returns its own index, which EntryMove and GroupMove take as no
    // move.
    if (row->dragged)
        return i;
    // For a header from 20 to 49, y 20 to 23 drops above it (i + 1), 24 to 45 on it (i) and 46 to
    // 49 below it (i - 1, at least 0). The very bottom of the content gives 0.
    if (row->header) {
        if (y > 1) {
            if (y == contentHeight)
                return 0;
            if (y >= row->top + kHeaderEdge)
                return y <= row->bottom - kHeaderEdge ? i : std::max(i - 1, 0);
        }
        return i + 1;
    }
    const int32_t height = row->bottom - row->top;
    if (y >= row->top + height / 2)
        return std::max(i, 0);
    return i + 1;
}

std::optional<int32_t> MarkerCentre(const std::vector<SListRow>& rows, int32_t y, int32_t contentHeight)
{
    y = std::min(std::max(y, 1), contentHeight - 1);
    const SListRow* row = RowAt(rows, y);
    if (!row)
        return std::nullopt;
    if (!row->header)
        return y < row->top + (row->bottom - row->top) / 2 ? row->top : row->bottom;
    if (y < 2 || y < row->top + kHeaderEdge)
        return row->top;
    if (y >= contentHeight - 1 || y > row->bottom - kHeaderEdge)
        return row->bottom;
    return (row->top + row->bottom) / 2;
}

std::optional<gCPoint> EntryMove(int32_t from, int32_t drop)
{
    if (drop == from)
        return std::nullopt;
    // Taking the entry out first moves the ones above it down by one, so 2 dropped on 5 gives {2,
    // 4}, while 2 dropped on 1 stays {2, 1}.
    return gCPoint{from, from < drop ? drop - 1 : drop};
}

std::optional<gCPoint> GroupMove(int32_t g, int32_t e, int32_t drop)
{
    int32_t to = drop < e || drop > g ? drop : g;
    if (to == g)
        return std::nullopt;
    // Downwards, the target is the header's new place, with room for its span below. With g = 6, e
    // = 3 and drop 1 the header goes to 4 and the end marker to 1.
    if (to < g)
        to += g - e;
    return gCPoint{g, g < to ? to - 1 : to};
}

uint8_t PieMask(int32_t x, int32_t y, int32_t width, int32_t height, float f)
{
    const double r0 = std::min(width - 1, height - 1) * 0.5 - 2.0;
    const double dx = (width - 1) * 0.5 - x, dy = (height - 1) * 0.5 - y;
    const double r = std::sqrt(dx * dx + dy * dy);
    // The angle as a share of a turn, clockwise: just above 0 right of 12 o'clock, 0.25 at 3
    // o'clock, 0.5 at 6 o'clock.
    const double u = std::atan2(dx, -dy) / (2.0 * std::numbers::pi) + 0.5;
    // Half the width of the soft edge, from nearly 0.008 by the centre to about 0.003 at r0. Where
    // it is 0, one of the two tests below returns, so the division by 2v is not reached.
    const double v = r > 0 && r0 > 0 ? 0.008 / std::exp(r / r0) : 0.0;
    if (u <= f - v)
        return 255;
    if (u >= f + v)
        return 0;
    return uint8_t(RoundHalfAway(255.0 * (f + v - u) / (2.0 * v)));
}

int DrawGauge(CImage8& gauge, const CImage8& ring, float f)
{
    const int32_t w = gauge.Width(), h = gauge.Height();
    if (ring.Width() != w || ring.Height() != h)
        return kErrBadParam;
    CImNav8 out(&gauge);
    CImNav8 in(const_cast<CImage8*>(&ring));
    if (!out.m_fLocked || !in.m_fLocked)
        return kErrBadParam;
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = out.Row(y);
        const uint8_t* source = in.Row(y);
        for (int32_t x = 0; x < w; ++x) {
            // The ends are handled apart because PieMask's soft edge would leave a faint line at
            // 0. In between, the minimum keeps the ring's own shape and soft rim.
            if (f <= 0)
                row[x] = 0;
            else if (f >= 1)
                row[x] = source[x];
            else
                row[x] = std::min(source[x], PieMask(x, y, w, h, f));
        }
    }
    return kErrNone;
}

} // namespace layerpanel
