/*
 * Keeps a width and a height as whole pixels within the setup's limits; units, percentages and
 * resolution are converted to or from those pixels on entry or on request. Setup has to succeed
 * first, because the limits and the reference size it stores drive the clamping, the percentages
 * and the aspect lock. An entered value is converted, clamped and stored, and then the other side
 * may follow by the reference ratio. Apart from SetPercentPosition, the methods here change the
 * values without rewriting the form's fields, so the caller runs UpdateSizeEdits afterwards.
 */
#include "ui/CPV4XYMeasure.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "framework/gCCmdTarget.h"
#include <algorithm>
#include <cmath>

namespace {

// False for the -1 that stands for no resolution, and for NaN, which fails both comparisons.
bool HasResolution(float resolution)
{
    return resolution >= CPV4XYMeasure::kMinResolution && resolution <= CPV4XYMeasure::kMaxResolution;
}

} // namespace

CPV4XYMeasure::CPV4XYMeasure() : CPV3Control(kTypeXYMeasure) {}

CPV4XYMeasure::~CPV4XYMeasure() = default;

int CPV4XYMeasure::Setup(const CPV4XYMeasureSetup& setup, gCCmdTarget* owner)
{
    // A size is at least a pixel; a position may lie on the first one.
    const int32_t least = setup.m_anOptions[kOptSizeMode] ? 1 : 0;
    // Tested before anything is stored, so a refused setup leaves the earlier values whole. The
    // clamps also rely on each minimum not exceeding its maximum.
    if (setup.m_nMinWidth < least || setup.m_nMinHeight < least || setup.m_nMinWidth > setup.m_nMaxWidth ||
        setup.m_nMinHeight > setup.m_nMaxHeight)
        return kErrBadParam;
    m_Setup = setup;
    m_pOwner = owner;
    m_rResolution = HasResolution(setup.m_rResolution) ? setup.m_rResolution : -1.0f;
    // Units without a resolution to measure them by show as pixels.
    m_nUnits = kPixels;
    // SetUnits checks m_rResolution, so the resolution must be stored by now. When it refuses, the
    // pixels set above remain.
    if (setup.m_nUnits > kPixels)
        SetUnits(setup.m_nUnits);
    SetPixelSize(setup.m_nWidth, setup.m_nHeight);
    // Taken after clamping, so a default reference is the size really held, not the one asked for.
    m_nRefWidth = setup.m_nReferenceWidth > 0 ? setup.m_nReferenceWidth : m_nWidth;
    m_nRefHeight = setup.m_nReferenceHeight > 0 ? setup.m_nReferenceHeight : m_nHeight;
    m_fAspectLock = 0;
    SetAspectLock(setup.m_anOptions[kOptSizeMode] ? setup.m_anOptions[kOptAspectLock] : 0);
    m_fTraceActive = 0;
    m_fFocused = 0;
    return kErrNone;
}

int32_t CPV4XYMeasure::ClampWidth(int32_t width) const
{
    return std::clamp(width, m_Setup.m_nMinWidth, m_Setup.m_nMaxWidth);
}

int32_t CPV4XYMeasure::ClampHeight(int32_t height) const
{
    return std::clamp(height, m_Setup.m_nMinHeight, m_Setup.m_nMaxHeight);
}

int32_t CPV4XYMeasure::ToPixels(float value, int32_t minimum, int32_t units) const
{
    // The resolution may be -1 while in pixels, so pixel values are converted with 1 instead.
    if (!std::isfinite(value))
        return minimum;
    const float resolution = units == kPixels ? 1.0f : m_rResolution;
    return CCanvas::GetPixelsFromOtherUnit(value, resolution, units);
}

float CPV4XYMeasure::WidthInUnits() const
{
    return CCanvas::GetUnitValueFromPixels(m_nWidth, m_rResolution, m_nUnits);
}

float CPV4XYMeasure::HeightInUnits() const
{
    return CCanvas::GetUnitValueFromPixels(m_nHeight, m_rResolution, m_nUnits);
}

void CPV4XYMeasure::EnterWidth(float value) { EnterSide(value, 1, m_nUnits); }

void CPV4XYMeasure::EnterHeight(float value) { EnterSide(value, 0, m_nUnits); }

void CPV4XYMeasure::EnterPixels(float value, int width) { EnterSide(value, width, kPixels); }

void CPV4XYMeasure::EnterSide(float value, int width, int32_t units)
{
    // The side typed is clamped before the other is derived from it, and the follower never feeds
    // back. If the follower hits its own limit, the ratio gives way and the typed side stands.
    if (width) {
        m_nWidth = ClampWidth(ToPixels(value, m_Setup.m_nMinWidth, units));
        FollowWidth();
    } else {
        m_nHeight = ClampHeight(ToPixels(value, m_Setup.m_nMinHeight, units));
        FollowHeight();
    }
}

void CPV4XYMeasure::FollowWidth()
{
    // With a reference of 800 x 600, a width of 400 gives a height of 300. The arithmetic is in
    // double, so the product cannot overflow an int.
    if (m_fAspectLock)
        m_nHeight = ClampHeight(int32_t(std::lround(double(m_nWidth) * m_nRefHeight / m_nRefWidth)));
}

void CPV4XYMeasure::FollowHeight()
{
    if (m_fAspectLock)
        m_nWidth = ClampWidth(int32_t(std::lround(double(m_nHeight) * m_nRefWidth / m_nRefHeight)));
}

int32_t CPV4XYMeasure::Percent(int32_t side, int32_t reference)
{
    return reference > 0 ? int32_t(std::lround(double(side) * 100.0 / reference)) : 100;
}

int32_t CPV4XYMeasure::WidthPercent() const
{
    if (Option(kOptSizeMode))
        return Percent(m_nWidth, m_nRefWidth);
    // Between limits of 100 and 500, a width of 200 is 100 of 400, or 25 %.
    const int32_t range = m_Setup.m_nMaxWidth - m_Setup.m_nMinWidth;
    return range > 0 ? Percent(m_nWidth - m_Setup.m_nMinWidth, range) : 0;
}

int32_t CPV4XYMeasure::HeightPercent() const
{
    if (Option(kOptSizeMode))
        return Percent(m_nHeight, m_nRefHeight);
    const int32_t range = m_Setup.m_nMaxHeight - m_Setup.m_nMinHeight;
    return range > 0 ? Percent(m_nHeight - m_Setup.m_nMinHeight, range) : 0;
}

void CPV4XYMeasure::EnterPercentPosition(float percent, int width)
{
    const int32_t minimum = width ? m_Setup.m_nMinWidth : m_Setup.m_nMinHeight;
    const int32_t maximum = width ? m_Setup.m_nMaxWidth : m_Setup.m_nMaxHeight;
    if (!std::isfinite(percent) || maximum == minimum)
        return;
    // With limits of 100 and 500, 33.4 becomes 33 and the place 100 + 132 = 232. Holding the
    // percentage to 0..100 keeps the result inside the limits without another clamp.
    const double p = double(std::lround(std::clamp(double(percent), 0.0, 100.0)));
    const int32_t place = minimum + int32_t(std::lround(double(maximum - minimum) * p / 100.0));
    (width ? m_nWidth : m_nHeight) = place;
}

int CPV4XYMeasure::SetPercentPosition(float percent, int width, int redraw)
{
    EnterPercentPosition(percent, width);
    return UpdateSizeEdits(redraw);
}

void CPV4XYMeasure::SetAspectLock(int on)
{
    m_fAspectLock = on && m_nRefWidth > 0 && m_nRefHeight > 0 ? 1 : 0;
}

void CPV4XYMeasure::EnterPercent(float percent, int width)
{
    if (!Option(kOptSizeMode)) {
        EnterPercentPosition(percent, width);
        return;
    }
    const int32_t reference = width ? m_nRefWidth : m_nRefHeight;
    // The percentage shown is rounded, so applying it again could shift the size: 333 of 1000
    // shows as 33, which would come back as 330.
    const int32_t current = width ? WidthPercent() : HeightPercent();
    if (!std::isfinite(percent) || reference <= 0 || percent == float(current))
        return;
    double p = std::max(double(percent), 1.0);
    const int32_t maximum = width ? m_Setup.m_nMaxWidth : m_Setup.m_nMaxHeight;
    // With a reference of 600 and a maximum of 1000, 200 % is cut to 166.67 and rounded to 167.
    // That makes 1002, which is why the sides are still clamped below. The cut looks at the typed
    // side's maximum alone, even when the lock moves both.
    if (std::lround(p / 100.0 * reference) > maximum)
        p = double(maximum) / reference * 100.0;
    p = double(std::lround(p));
    const auto side = [&](int32_t ref) { return int32_t(std::lround(p / 100.0 * ref)); };
    if (width || m_fAspectLock)
        m_nWidth = ClampWidth(side(m_nRefWidth));
    if (!width || m_fAspectLock)
        m_nHeight = ClampHeight(side(m_nRefHeight));
}

void CPV4XYMeasure::ApplyBuiltInSize(int32_t width, int32_t height)
{
    // Stored directly rather than through SetResolution, which could rescale a size that is about
    // to be replaced.
    m_rResolution = kBuiltInResolution;
    m_fAspectLock = 0;
    m_nUnits = kPixels;
    SetPixelSize(width, height);
}

float CPV4XYMeasure::TypeResolution(float typed, int keepPixels)
{
    // A value that is no number falls back to the present resolution, which may itself be -1; the
    // check below then leaves it alone.
    const float held = std::isfinite(typed) ? std::clamp(typed, kMinResolution, kMaxResolution) : m_rResolution;
    if (HasResolution(held))
        SetResolution(held, keepPixels);
    return m_rResolution;
}

void CPV4XYMeasure::SetPixelSize(int32_t width, int32_t height)
{
    // Each side is clamped by itself, so the proportions can change: under limits of 5000, 10000 x
    // 4000 becomes 5000 x 4000. The lock is not consulted.
    m_nWidth = ClampWidth(width);
    m_nHeight = ClampHeight(height);
}

int CPV4XYMeasure::SetUnits(int32_t units)
{
    if (units < kPixels || units > kCentimetres || (units != kPixels && !HasResolution(m_rResolution)))
        return kErrBadParam;
    m_nUnits = units;
    return kErrNone;
}

int CPV4XYMeasure::SetResolution(float resolution, int keepPixels)
{
    if (!HasResolution(resolution))
        return kErrOutOfRange;
    // Read before the resolution changes, since both are worked out from it. In inches, 720 pixels
    // at 72 are 10 inches, which at 144 become 1440 pixels.
    const float width = WidthInUnits(), height = HeightInUnits();
    m_rResolution = resolution;
    // Both sides keep their size on paper, lock or not.
    if (m_nUnits != kPixels && !keepPixels) {
        m_nWidth = ClampWidth(ToPixels(width, m_Setup.m_nMinWidth));
        m_nHeight = ClampHeight(ToPixels(height, m_Setup.m_nMinHeight));
    }
    return kErrNone;
}

int CPV4XYMeasure::SizeToTracingImage()
{
    // The owner answers with kErrNone or, having handled the question, kErrHandled.
    auto ask = [this](int id, int32_t* out, int64_t size) {
        const int rc = m_pOwner->ProcessData(id, out, size, 0);
        return rc == kErrNone || rc == kErrHandled;
    };
    // Starts at zero, so an owner that reports success without filling it in counts as having no
    // image. The owner is tested before the first question because ask dereferences it.
    int32_t has = 0;
    if (!m_fTraceActive || !m_pOwner || !ask(kDataHasTracingImage, &has, sizeof has) || !has)
        return kErrHandled;
    int32_t size[2] = {0, 0};
    if (!ask(kDataTracingImageSize, size, sizeof size) || size[0] <= 0 || size[1] <= 0)
        return kErrHandled;
    SetPixelSize(size[0], size[1]);
    return kErrNone;
}
