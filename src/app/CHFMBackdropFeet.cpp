/*
 * Draws a trail of footprints that wanders over the backdrop from edge to edge. DoFeet is the tick
 * and m_nFeetState steers it: 0 is off, 1 waits for the clock second to change, 2 walks. While
 * walking, FeetStep picks a new leg when the last one is used up, works out place, angle and
 * colour, and stamps one print. The prints go straight into the back buffer and belong to no
 * widget, so ending the walk needs an InvalidateClient to get rid of them.
 */
#include "app/CHFMBackdrop.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "framework/CWindowBase.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CRotaterer.h"
#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr int kIdPrimaryColour = int(0xFF001196);
constexpr int kFootprintImage = 54301, kFirstTextureImage = 54302, kTextureCount = 5;
constexpr uint32_t kStepMs = 200;
constexpr float kFootSpacing = 50.0f, kFootSideways = 20.0f;

float Length(gCRPoint d)
{
    return std::hypot(d.x, d.y);
}

} // namespace

void CHFMBackdrop::DoFeet()
{
    if (m_nFeetState == 0)
        return;
    if (m_nFeetState == 1) {
        if (CTimer().StartSeconds() != m_cFeetStartTimer.StartSeconds())
            StartFeetWalk();
        return;
    }
    if (m_cFeetStepTimer.ElapsedMilliSeconds() <= kStepMs)
        return;
    m_cFeetStepTimer.StartTimer();
    // An error ends the walk for good, so a missing image is not tried again at every tick.
    if (FeetStep() != kErrNone) {
        m_nFeetState = 0;
        InvalidateClient(1);
    }
}

void CHFMBackdrop::StopFeet()
{
    if (m_nFeetState == 0)
        return;
    m_nFeetState = 0;
    InvalidateClient(1);
}

void CHFMBackdrop::StartFeetWalk()
{
    m_nFeetState = 2;
    m_cFeetStepTimer.StartTimer();
    // Any value from 1 up makes the first FeetStep pick a leg. That leg starts at m_ptFeetTo, so
    // the walk begins at this point on the left edge.
    m_rFeetProgress = 2;
    m_ptFeetFrom = m_ptFeetTo = gCRPoint{0, m_cRandom.GetReal() * float(Height())};
    // Scales a 16-bit number to 0..4: 32768 * 5 >> 16 is 2, image 54304, and 65535 still gives 4.
    m_nFeetImageID = kFirstTextureImage + int32_t((m_cRandom.GetUint16() * kTextureCount) >> 16);
}

gCRPoint CHFMBackdrop::NextFeetLegEnd(CRandom& random, gCRPoint from, float width, float height)
{
    const float r = random.GetReal();
    const uint32_t edge = random.GetUint16() & 3;
    gCRPoint to = edge == 0 ? gCRPoint{0, r * height}
                : edge == 1 ? gCRPoint{width, r * height}
                : edge == 2 ? gCRPoint{r * width, 0}
                            : gCRPoint{r * width, height};
    // Exact comparison works because edge points are given exactly 0, width or height. At 800 x
    // 600 a leg from (0, 150) that draws (0, 300) goes to (800, 300) instead of running along the
    // left edge.
    if (to.x == from.x && (to.x == 0 || to.x == width))
        to.x = to.x == width ? 0 : width;
    else if (to.y == from.y && (to.y == 0 || to.y == height))
        to.y = to.y == height ? 0 : height;
    return to;
}

// The sideways offset is the leg's unit vector turned by a quarter, so the length must not be 0;
// FeetStep checks that first. From (0, 0) to (500, 0) at progress 0.1, n is 1 and the print lands
// at (50, 20).
gCRPoint CHFMBackdrop::FootprintPlace(gCRPoint from, gCRPoint to, float progress)
{
    const gCRPoint d{to.x - from.x, to.y - from.y};
    const float length = Length(d);
    const int n = RoundHalfAway(double(progress) * length / kFootSpacing);
    const float side = n % 2 == 0 ? kFootSideways : -kFootSideways;
    return gCRPoint{from.x + progress * d.x + side * d.y / length, from.y + progress * d.y - side * d.x / length};
}

CPixel CHFMBackdrop::TintFootprint(CPixel colour, CPixel texture)
{
    const uint32_t alpha = texture.m_nValue >> 24;
    if (alpha == 255)
        return CPixel((colour.m_nValue & 0xFF000000) | (texture.m_nValue & 0xFFFFFF));
    if (alpha == 0)
        return colour;
    // Stretches alpha so that both weights add up to 256 and a shift by 8 can divide: 127 stays
    // 127, 128 becomes 129. Colour 100 under texture 200 at alpha 128 gives (100 * 127 + 200 * 129
    // + 128) >> 8 = 150.
    const uint32_t a = (alpha * 0x40807Fu) >> 22;
    uint32_t out = colour.m_nValue & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t c = (colour.m_nValue >> shift) & 0xFF, t = (texture.m_nValue >> shift) & 0xFF;
        out |= ((c * (256 - a) + t * a + 128) >> 8) << shift;
    }
    return CPixel(out);
}

int CHFMBackdrop::FeetStep()
{
    if (m_rFeetProgress >= 1) {
        m_ptFeetFrom = m_ptFeetTo;
        m_ptFeetTo = NextFeetLegEnd(m_cRandom, m_ptFeetFrom, float(Width()), float(Height()));
        m_rFeetProgress = 0;
    }
    const gCRPoint d{m_ptFeetTo.x - m_ptFeetFrom.x, m_ptFeetTo.y - m_ptFeetFrom.y};
    const float length = Length(d);
    // A backdrop without room for a leg has nowhere to walk.
    if (!(length > 0))
        return kErrBadParam;
    // Progress per print: 0.1 on a leg 500 long. A leg shorter than 50 has a step above 1 and gets
    // a single print.
    const float step = kFootSpacing / length;
    if (m_rFeetProgress == 0)
        m_rFeetProgress = m_cRandom.GetReal() * 0.5f * step;
    const gCRPoint place = FootprintPlace(m_ptFeetFrom, m_ptFeetTo, m_rFeetProgress);
    // A leg straight up gives angle 0, the image unturned; one to the right gives minus a quarter
    // turn.
    const float angle = -std::numbers::pi_v<float> / 2 - std::atan2(d.y, d.x);
    if (const int rc = StampFootprint(place, angle, FootprintColour(place)))
        return rc;
    m_rFeetProgress += step;
    return kErrNone;
}

// The primary colour (the backdrop's own without one), tinted by the texture
// laid over the whole backdrop, scaled to cover it and centred.
CPixel CHFMBackdrop::FootprintColour(gCRPoint place)
{
    uint32_t primary = BackgroundColour().m_nValue;
    GetBackboneData(kIdPrimaryColour, &primary, sizeof primary);
    CImage* texture = CImage::CreateSharedFromRes(m_nFeetImageID, nullptr, nullptr, UIScale());
    const CImNav nav(texture);
    if (!nav.m_pData || Width() <= 0 || Height() <= 0)
        return CPixel(primary);
    const int64_t scale = std::max(int64_t(nav.m_nWidth) * 65536 / Width(), int64_t(nav.m_nHeight) * 65536 / Height());
    // Results are 16.16 fixed point. The side shifted by 15 is half of it, so the backdrop's
    // centre falls on the texture's centre.
    const auto toTexture = [scale](float p, int32_t side, int32_t textureSide) {
        return int32_t(int64_t(std::lround(double(p - float(side) / 2) * double(scale))) + (int64_t(textureSide) << 15));
    };
    return TintFootprint(CPixel(primary), nav.SubSample(toTexture(place.x, Width(), nav.m_nWidth),
                                                        toTexture(place.y, Height(), nav.m_nHeight)));
}

// The footprint image in the colour, keeping its own alpha, turned and
// blended into the back buffer and shown at once.
int CHFMBackdrop::StampFootprint(gCRPoint place, float angle, CPixel colour)
{
    CImage* shape = CImage::CreateSharedFromRes(kFootprintImage, nullptr, nullptr, UIScale());
    CImage* buffer = BackBufferImage();
    if (!shape || !buffer)
        return kErrResourceNotFound;
    // The loaded image is shared, so the recolouring below works on a separate one.
    auto foot = std::make_unique<CImage>(shape);
    CImNav nav(foot.get());
    if (!nav.m_pData)
        return kErrOutOfMemory;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (CPixel* p = nav.Row(y), *end = p + nav.m_nWidth; p < end; ++p)
            p->m_nValue = (p->m_nValue & 0xFF000000) | (colour.m_nValue & 0xFFFFFF);
    nav.Unlock();
    gCRect area;
    if (const int rc = CRotaterer::FastRotateBlend(buffer, foot.get(), angle, 1.0f, place.x / float(buffer->Width()),
                                                   place.y / float(buffer->Height()), area))
        return rc;
    if (CWindowBase* window = Window(); window && area.right > area.left && area.bottom > area.top)
        window->PresentBackBuffer(area);
    return kErrNone;
}
