#include "ui/CPV4XYMeasure.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "framework/gCCmdTarget.h"
#include <algorithm>
#include <cmath>

namespace {

bool HasResolution(float resolution)
{
    return resolution >= CPV4XYMeasure::kMinResolution && resolution <= CPV4XYMeasure::kMaxResolution;
}

} // namespace

int CPV4XYMeasure::Setup(const CPV4XYMeasureSetup& setup, gCCmdTarget* owner)
{
    if (setup.m_nMinWidth < 1 || setup.m_nMinHeight < 1 || setup.m_nMinWidth > setup.m_nMaxWidth ||
        setup.m_nMinHeight > setup.m_nMaxHeight)
        return kErrBadParam;
    m_Setup = setup;
    m_pOwner = owner;
    m_rResolution = HasResolution(setup.m_rResolution) ? setup.m_rResolution : -1.0f;
    // Units without a resolution to measure them by show as pixels.
    m_nUnits = kPixels;
    if (setup.m_nUnits > kPixels)
        SetUnits(setup.m_nUnits);
    SetPixelSize(setup.m_nWidth, setup.m_nHeight);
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

int32_t CPV4XYMeasure::ToPixels(float value, int32_t minimum) const
{
    if (!std::isfinite(value))
        return minimum;
    const float resolution = m_nUnits == kPixels ? 1.0f : m_rResolution;
    return CCanvas::GetPixelsFromOtherUnit(value, resolution, m_nUnits);
}

float CPV4XYMeasure::WidthInUnits() const
{
    return CCanvas::GetUnitValueFromPixels(m_nWidth, m_rResolution, m_nUnits);
}

float CPV4XYMeasure::HeightInUnits() const
{
    return CCanvas::GetUnitValueFromPixels(m_nHeight, m_rResolution, m_nUnits);
}

void CPV4XYMeasure::EnterWidth(float value)
{
    m_nWidth = ClampWidth(ToPixels(value, m_Setup.m_nMinWidth));
}

void CPV4XYMeasure::EnterHeight(float value)
{
    m_nHeight = ClampHeight(ToPixels(value, m_Setup.m_nMinHeight));
}

void CPV4XYMeasure::SetPixelSize(int32_t width, int32_t height)
{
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

int CPV4XYMeasure::SetResolution(float resolution)
{
    if (!HasResolution(resolution))
        return kErrOutOfRange;
    const float width = WidthInUnits(), height = HeightInUnits();
    m_rResolution = resolution;
    if (m_nUnits != kPixels) {
        EnterWidth(width);
        EnterHeight(height);
    }
    return kErrNone;
}

void CPV4XYMeasure::SetTraceButtonActive(int active, int)
{
    m_fTraceActive = active ? 1 : 0;
}

int CPV4XYMeasure::SizeToTracingImage()
{
    // The owner answers with kErrNone or, having handled the question, kErrHandled.
    auto ask = [this](int id, int32_t* out, int64_t size) {
        const int rc = m_pOwner->ProcessData(id, out, size, 0);
        return rc == kErrNone || rc == kErrHandled;
    };
    int32_t has = 0;
    if (!m_fTraceActive || !m_pOwner || !ask(kDataHasTracingImage, &has, sizeof has) || !has)
        return kErrHandled;
    int32_t size[2] = {0, 0};
    if (!ask(kDataTracingImageSize, size, sizeof size) || size[0] <= 0 || size[1] <= 0)
        return kErrHandled;
    SetPixelSize(size[0], size[1]);
    return kErrNone;
}
