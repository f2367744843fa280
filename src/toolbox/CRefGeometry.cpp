/*
 * Does the arithmetic for viewing and sizing a reference window. Points pass between frame and
 * source through the clamped offset, so hit positions agree with the picture as drawn. ZoomStep
 * and Pan change the stored zoom and offset, and ClampedOffset applies the offset's limits later,
 * on use. The static helpers hold sides, zooms and frames to their ranges and classify points on
 * the window.
 */
#include "toolbox/CRefGeometry.h"
#include "base/gRound.h"
#include <algorithm>
#include <cmath>

namespace {

// A third of the display span, in source pixels at the zoom.
float Margin(float display, float source, float zoom)
{
    // The divisor is display pixels per source pixel. Display 300, source 600 and zoom 2 give 100
    // / 1 = 100 source pixels.
    return float(int32_t(display) / 3) / ((display / source) * zoom);
}

float ClampAxis(float offset, float margin, float source)
{
    // The view spans about three margins, so each limit leaves one of them empty. With source 600
    // and margin 100 the offset runs from -100 to 400, where the view covers 400 to 700.
    return std::min(std::max(offset, -margin), source - 2 * margin);
}

} // namespace

gCRPoint CRefGeometry::ClampedOffset() const
{
    if (!Valid())
        return ptOffset;
    return {ClampAxis(ptOffset.x, Margin(ptDisplay.x, ptSource.x, rZoom), ptSource.x),
            ClampAxis(ptOffset.y, Margin(ptDisplay.y, ptSource.y, rZoom), ptSource.y)};
}

gCRPoint CRefGeometry::FrameToSource(const gCRPoint& p) const
{
    if (!Valid())
        return {-1, 0};
    // With source 600, display 300, zoom 2 and offset 50, frame x 110 gives 100 * 2 / 2 + 50 =
    // 150. SourceToFrame turns 150 back into 110.
    const gCRPoint o = ClampedOffset();
    return {(p.x - kBorder) * (ptSource.x / ptDisplay.x) / rZoom + o.x,
            (p.y - kBorder) * (ptSource.y / ptDisplay.y) / rZoom + o.y};
}

gCRPoint CRefGeometry::SourceToFrame(const gCRPoint& p, bool clamp) const
{
    if (!Valid())
        return {-1, 0};
    const gCRPoint o = ClampedOffset();
    gCRPoint out{(p.x - o.x) * rZoom / (ptSource.x / ptDisplay.x) + kBorder,
                 (p.y - o.y) * rZoom / (ptSource.y / ptDisplay.y) + kBorder};
    if (clamp) {
        out.x = std::clamp(out.x, 0.0f, ptDisplay.x);
        out.y = std::clamp(out.y, 0.0f, ptDisplay.y);
    }
    return out;
}

void CRefGeometry::ZoomStep(const gCRPoint& d)
{
    const float z = rZoom;
    float next = z - 0.02f * d.x;
    if (d.x >= 0)
        next = std::max(next, kMinZoom);
    next = SaneZoom(next);
    // Half the view is hx / zoom source pixels, so the offset moves by the difference. For source
    // 600, going from zoom 2 to 3 adds 150 - 100 = 50. Using the limited zoom means the offset
    // stays put once a limit is reached.
    const float hx = float(int32_t(ptSource.x) / 2), hy = float(int32_t(ptSource.y) / 2);
    rZoom = next;
    ptOffset.x += hx / z - hx / next;
    ptOffset.y += hy / z - hy / next;
}

void CRefGeometry::Pan(gCRPoint& d)
{
    const float c = std::cos(rRotation), s = std::sin(rRotation);
    // Turns the move back by the window's rotation into the picture's own axes. At a quarter turn,
    // (10, 0) becomes (0, -10).
    d = {d.x * c + d.y * s, d.y * c - d.x * s};
    ptOffset.x += d.x;
    ptOffset.y += d.y;
}

float CRefGeometry::SaneZoom(float zoom)
{
    // std::clamp would let NaN through, as its comparisons with NaN are false.
    if (std::isnan(zoom))
        return kMinZoom;
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

int32_t CRefGeometry::SaneSide(int32_t side)
{
    return std::clamp(side, 1, kMaxSide);
}

gCPoint CRefGeometry::FitArea(gCPoint source)
{
    if (source.x <= kFitSide && source.y <= kFitSide)
        return {SaneSide(source.x), SaneSide(source.y)};
    // The smaller factor makes both sides fit: 1280 by 640 becomes 320 by 160. SaneSide lifts a
    // thin side that rounds to 0 back to 1.
    const double k = std::min(double(kFitSide) / source.x, double(kFitSide) / source.y);
    return {SaneSide(RoundHalfAway(source.x * k)), SaneSide(RoundHalfAway(source.y * k))};
}

gCPoint CRefGeometry::MinFrame(gCPoint frame, gCPoint aspect)
{
    aspect = {std::max(aspect.x, 1), std::max(aspect.y, 1)};
    if (frame.x < kMinFrame)
        frame = {kMinFrame, aspect.y * kMinFrame / aspect.x};
    // Tests the result of the first step. A 60 by 30 frame with aspect 4 by 3 becomes 120 by 90,
    // then 160 by 120.
    if (frame.y < kMinFrame)
        frame = {aspect.x * kMinFrame / aspect.y, kMinFrame};
    return frame;
}

gCPoint CRefGeometry::PinchFrame(float scale, gCPoint start)
{
    // NaN and infinities count as no scaling.
    const double s = std::isfinite(scale) ? std::clamp(double(scale), 0.0, 1e4) : 1.0;
    const double w0 = std::max(start.x, 1), h0 = std::max(start.y, 1);
    gCPoint frame{RoundHalfAway(s * w0), RoundHalfAway(s * h0)};
    if (frame.x < kMinFrame)
        frame = {kMinFrame, RoundHalfAway(h0 * kMinFrame / w0)};
    if (frame.y < kMinFrame)
        frame = {RoundHalfAway(w0 * kMinFrame / h0), kMinFrame};
    // The upper limits come last and so win for long frames: 1000 by 100 at scale 1 is raised to
    // 1200 by 120, then held to 1000 by 100.
    if (frame.x > kMaxPinch)
        frame = {kMaxPinch, RoundHalfAway(h0 * kMaxPinch / w0)};
    if (frame.y > kMaxPinch)
        frame = {RoundHalfAway(w0 * kMaxPinch / h0), kMaxPinch};
    return frame;
}

float CRefGeometry::Tilt(uint32_t a, uint32_t b, uint32_t c)
{
    const uint32_t t = (b << 11) ^ a;
    const uint32_t u = ((c << 22) ^ t) >> 16;
    const uint32_t v = (((t & 0xFFFFu) * 18000u) + u + 0x9E3779B9u) ^ 0x343FDu;
    const uint32_t w = ((v << 16) ^ v) & 0x0FFFFFFFu;
    // w has 28 bits, so the power of two brings it into 0 to 1; w = 2^27 gives a tilt of 0.
    return float(double(w) * std::ldexp(1.0, -28) * 0.1 - 0.05);
}

uint32_t CRefGeometry::HitCode(const gCRPoint& p, int32_t w, int32_t h, int32_t frameHeight)
{
    const int32_t x = RoundHalfAway(p.x), y = RoundHalfAway(p.y);
    if (x < 0 || x > w || y < 0 || y > h)
        return kOutside;
    // Borders compare the unrounded point, while the outside test rounds, so x = -0.4 still counts
    // as the left edge.
    const int row = p.y < kBorder ? 0 : p.y > float(h - kBorder) ? 2 : 1;
    if (p.x < kBorder)
        return row == 0 ? 0u : row == 1 ? 7u : 6u;
    if (p.x > float(w - kBorder))
        return row == 0 ? 2u : row == 1 ? 3u : 4u;
    if (row == 0)
        return 1u;
    if (row == 2)
        return 5u;
    // The frame's lower border belongs to the tray: with h 150 and frameHeight 120, y 115 gives 9
    // and y 145 has already given 5.
    return p.y <= float(frameHeight - kBorder) ? kHitImage : kHitTray;
}
