// The parts of the canvas widget that an outline covers, invalidated without
// a redraw: rings by their own band, lines and edges as lines 4.5 wide.
#include "menus/CPV2CursorManager.h"
#include "base/CLine.h"
#include "base/gMaths.h"
#include "base/gRound.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr float kLineWidth = 4.5f;
// How far beyond the ring's line the oval's band reaches.
constexpr float kBandMargin = 3.25f;
// The oval's band: samples every kBandStep pixels of a row, spans widened by
// kSpanMargin, rectangles of at most kBandRows rows.
constexpr int32_t kBandStep = 3, kSpanMargin = 3, kBandRows = 20;
// Above this ratio of its axes an oval is invalidated as its whole box.
constexpr float kBoxRatio = 4.0f;

struct SAxes {
    gCRPoint u, v;
};

// The head's length axis u and width axis v for a turn.
SAxes AxesOf(float rotation)
{
    float s = 0, c = 1;
    LookUpSinCos(rotation, s, c);
    return SAxes{{c, -s}, {s, c}};
}

gCRPoint At(gCRPoint c, gCRPoint u, float a, gCRPoint v, float b)
{
    return gCRPoint{c.x + a * u.x + b * v.x, c.y + a * u.y + b * v.y};
}

// The rectangle of the head with half length a and half width b.
void RectangleCorners(gCRPoint c, const SAxes& axes, float a, float b, gCRPoint* corners)
{
    corners[0] = At(c, axes.u, a, axes.v, b);
    corners[1] = At(c, axes.u, -a, axes.v, b);
    corners[2] = At(c, axes.u, -a, axes.v, -b);
    corners[3] = At(c, axes.u, a, axes.v, -b);
}

// The corners' bounds grown by the margin: left and top truncated, right and
// bottom rounded after adding the extra.
gCRect BoundsOf(const gCRPoint* corners, float margin, float extra)
{
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, corners[i].x), y0 = std::min(y0, corners[i].y);
        x1 = std::max(x1, corners[i].x), y1 = std::max(y1, corners[i].y);
    }
    return gCRect{TruncToInt(x0 - margin), TruncToInt(y0 - margin), RoundToInt(x1 + margin + extra),
                  RoundToInt(y1 + margin + extra)};
}

// The band of an oval's ring, as far out as the margin.
class COvalBand {
public:
    COvalBand(gCRPoint c, const SAxes& axes, float a, float b) : m_C(c), m_Axes(axes), m_rA2(a * a), m_rB2(b * b)
    {
        const float in = std::min(a, b) - kBandMargin, out = std::max(a, b) + kBandMargin;
        m_rLo = in * in, m_rHi = out * out;
        m_rPIn = (a - kBandMargin) * (a - kBandMargin), m_rQIn = (b - kBandMargin) * (b - kBandMargin);
        m_rPOut = (a + kBandMargin) * (a + kBandMargin), m_rQOut = (b + kBandMargin) * (b + kBandMargin);
    }
    bool Holds(float x, float y) const
    {
        const float dx = x - m_C.x, dy = y - m_C.y, d2 = dx * dx + dy * dy;
        if (!(d2 >= m_rLo && d2 <= m_rHi))
            return false;
        const float c = dx * m_Axes.u.x + dy * m_Axes.u.y, s = dx * m_Axes.v.x + dy * m_Axes.v.y;
        const float S = m_rA2 * s * s, T = m_rB2 * c * c, sum = S + T;
        return d2 >= (S * m_rQIn + T * m_rPIn) / sum && d2 <= (S * m_rQOut + T * m_rPOut) / sum;
    }

private:
    gCRPoint m_C;
    SAxes m_Axes;
    float m_rA2, m_rB2, m_rLo, m_rHi, m_rPIn, m_rQIn, m_rPOut, m_rQOut;
};

// Spans of consecutive rows gathered into one rectangle of at most kBandRows rows.
class CSpanStack {
public:
    explicit CSpanStack(CWidget& widget) : m_Widget(widget) {}
    ~CSpanStack() { Close(); }
    CSpanStack(const CSpanStack&) = delete;
    CSpanStack& operator=(const CSpanStack&) = delete;

    // The row's span, or none (left >= right) which closes the rectangle.
    void Add(int32_t y, int32_t left, int32_t right)
    {
        if (left >= right) {
            Close();
            return;
        }
        if (m_nRows == 0)
            m_rc = gCRect{left, y, right, y + 1};
        m_rc = gCRect{std::min(m_rc.left, left), m_rc.top, std::max(m_rc.right, right), y + 1};
        if (++m_nRows == kBandRows)
            Close();
    }
    void Close()
    {
        if (m_nRows > 0)
            m_Widget.InvalidateArea(m_rc, 0);
        m_nRows = 0;
    }

private:
    CWidget& m_Widget;
    gCRect m_rc;
    int32_t m_nRows = 0;
};

// The first two runs of band samples along a row: the spans they make.
struct SRowRuns {
    int32_t start[2] = {0, 0}, end[2] = {-1, -1}; // sample x of each run's first and last sample
    int count = 0;
};

SRowRuns RunsOf(const COvalBand& band, const gCRect& box, int32_t y)
{
    SRowRuns runs;
    bool inRun = false;
    for (int32_t x = box.left; x < box.right; x += kBandStep) {
        const bool in = band.Holds(float(x), float(y));
        if (in && !inRun) {
            if (runs.count == 2)
                break;
            runs.start[runs.count] = x;
            ++runs.count;
        }
        if (in)
            runs.end[runs.count - 1] = x;
        inRun = in;
    }
    return runs;
}

} // namespace

void CPV2CursorManager::InvalidateCircleArea(const CLocationData& l)
{
    CWidget* widget = CanvasWidget();
    if (!widget)
        return;
    const bool whole = l.m_nKind == kToolKnife || l.m_nKind == kToolRoller;
    const float r = whole ? l.m_rRadius : 0.9f * l.m_rRadius;
    widget->InvalidateCircularArea(gCRPoint{l.m_Point.x, l.m_Point.y}, r, kLineWidth, 0);
}

void CPV2CursorManager::InvalidateLineArea(const CLocationData& l, float factor)
{
    if (!CanvasWidget())
        return;
    const SAxes axes = AxesOf(l.m_rRotation);
    const gCRPoint c{l.m_Point.x, l.m_Point.y};
    const float length = factor * l.m_rRadius;
    m_aCorners[0] = At(c, axes.u, length, axes.v, 0);
    m_aCorners[1] = At(c, axes.u, -length, axes.v, 0);
    InvalidateOneLine(m_aCorners[0], m_aCorners[1]);
}

void CPV2CursorManager::InvalidateRectangleArea(const CLocationData& l)
{
    if (!CanvasWidget())
        return;
    RectangleCorners(gCRPoint{l.m_Point.x, l.m_Point.y}, AxesOf(l.m_rRotation), l.m_rRadius, l.m_rRadius2, m_aCorners);
    for (int i = 0; i < 4; ++i)
        InvalidateOneLine(m_aCorners[i], m_aCorners[(i + 1) % 4]);
}

void CPV2CursorManager::InvalidateTiltedArea(const CLocationData& l)
{
    if (!CanvasWidget())
        return;
    const SAxes axes = AxesOf(l.m_rRotation);
    const gCRPoint c{l.m_Point.x, l.m_Point.y};
    const float t = l.m_Point.tilt, R = 0.9f * l.m_rRadius + kBandMargin;
    const float far = -(1.0f - t) * R * 1.4f - R;
    const float near = (t * t / ((1.0f - t * t) * -0.7654321f + 1.0f) * 0.9f + 0.1f) * R;
    m_aCorners[0] = At(c, axes.u, -R, axes.v, far);
    m_aCorners[1] = At(c, axes.u, R, axes.v, far);
    m_aCorners[2] = At(c, axes.u, R, axes.v, near);
    m_aCorners[3] = At(c, axes.u, -R, axes.v, near);
    InvalidateBox(BoundsOf(m_aCorners, 0, 1.0f));
}

void CPV2CursorManager::InvalidateOvalArea(const CLocationData& l, int minimumWidth)
{
    CWidget* widget = CanvasWidget();
    if (!widget)
        return;
    const float a = 0.9f * l.m_rRadius;
    float b = 0.9f * l.m_rRadius2;
    if (minimumWidth)
        b = std::max(b, 0.1f * a);
    const SAxes axes = AxesOf(l.m_rRotation);
    const gCRPoint c{l.m_Point.x, l.m_Point.y};
    RectangleCorners(c, axes, a, b, m_aCorners);
    const gCRect box = BoundsOf(m_aCorners, kBandMargin, 1.0f);
    if (!(a / b <= kBoxRatio)) {
        InvalidateBox(box);
        return;
    }
    const COvalBand band(c, axes, a, b);
    CSpanStack left(*widget), right(*widget);
    for (int32_t y = box.top; y < box.bottom; ++y) {
        const SRowRuns runs = RunsOf(band, box, y);
        if (runs.count == 0 && float(y) > c.y)
            break;
        for (int i = 0; i < 2; ++i) {
            CSpanStack& stack = i == 0 ? left : right;
            if (i < runs.count)
                stack.Add(y, runs.start[i] - kSpanMargin, runs.end[i] + kSpanMargin + 1);
            else
                stack.Add(y, 0, 0);
        }
    }
}

void CPV2CursorManager::InvalidateOneLine(const gCRPoint& a, const gCRPoint& b)
{
    if (CWidget* widget = CanvasWidget())
        CLine::InvalidateLine(a, b, kLineWidth, widget, 0);
}

void CPV2CursorManager::InvalidateBox(const gCRect& box)
{
    if (CWidget* widget = CanvasWidget())
        widget->InvalidateArea(box, 0);
}
