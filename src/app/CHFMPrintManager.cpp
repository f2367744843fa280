/*
 * Hands an image's pixels and a page placement to the platform's printer and turns its result into
 * an error code. The only state kept between calls is the resolution, so SetPrintResolution has to
 * come before the Print it is meant for.
 */
#include "app/CHFMPrintManager.h"
#include "framework/ErrorReport.h"
#include "platform/PlatformBackend.h"
#include "raster/CImNavBase.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr float kDefaultResolution = 75.0f;
constexpr double kPointsPerInch = 72.0;

int PrintCode(platform::PlatformPrinter::EResult result)
{
    return result == platform::PlatformPrinter::EResult::kFailed ? int(kErrCreateObject) : int(kErrNone);
}

} // namespace

void CHFMPrintManager::SetPrintResolution(float dpi)
{
    // NaN is caught first because std::clamp would pass it through into the scale.
    m_rPrintResolution = std::isnan(dpi) ? kDefaultResolution : std::clamp(dpi, kMinResolution, kMaxResolution);
}

platform::PrintPlacement CHFMPrintManager::PlacementFor(int32_t width, int32_t height) const
{
    platform::PrintPlacement placement;
    placement.landscape = width > height;
    // At 75 dpi a pixel is 0.96 points, so 750 pixels take 720 points, or 10 inches.
    placement.scale = kPointsPerInch / double(m_rPrintResolution);
    placement.centreHorizontally = true;
    return placement;
}

// The desktop reads the locked pixels while its panel is open; the system
// cursor shows over the panel meanwhile.
int CHFMPrintManager::Print(const gCString&, CImageBase* image, int)
{
    CShowSystemCursor arrow;
    // The picture only borrows these pixels, so nav has to live until the printer returns.
    CImNavBase nav(image, nullptr);
    if (!nav.m_pData)
        return kErrOutOfMemory;
    platform::PrintPicture picture;
    picture.pixels = static_cast<const uint8_t*>(nav.m_pData);
    picture.width = nav.m_nWidth;
    picture.height = nav.m_nHeight;
    picture.rowBytes = nav.m_nRowBytes;
    picture.grey = nav.m_nBytesPerPixel == 1;
    if (!picture.grey && nav.m_nBytesPerPixel != 4)
        return kErrBadParam;
    return PrintCode(platform::PlatformBackend::Get().Printer().Print(picture, PlacementFor(picture.width, picture.height)));
}

int CHFMPrintManager::SetPrintSettings()
{
    CShowSystemCursor arrow;
    return PrintCode(platform::PlatformBackend::Get().Printer().PageSetup());
}
