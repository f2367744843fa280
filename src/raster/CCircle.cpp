/*
 * Draws antialiased disks, ring masks and two-tone rings by testing each pixel's distance from the
 * centre, with no scan conversion. An entry point builds a box around the shape, DrawInBox clips
 * it and locks a navigator on what remains, and ForEachPixel hands every pixel there to a formula
 * that turns distance into coverage or shade. The centre moves with the coordinate system: image
 * pixels at the entry points, the clipped box's own pixels inside the navigator. Nothing is kept
 * between calls; the image is the only thing changed.
 */
#include "raster/CCircle.h"

#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "raster/CImNav.h"

namespace {

float Clamp01(float v) { return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f; }

// Rectangles that don't meet give a result with right below left or bottom below top, which
// IsEmpty catches, so test the result before using its size.
gCRect Intersect(const gCRect& a, const gCRect& b)
{
    return gCRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const gCRect& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

// The box of a circle of radius r grown by g: left and top at -1 - g,
// right and bottom at +1.5 + g, rounded.
gCRect CircleBox(gCRPoint c, float r, float g)
{
    // Right and bottom are exclusive, hence the larger margin there. With c.x = 10.2, r = 3 and g
    // = 0 the box runs from 6 to 15, so column 14 is the last, and the soft edge ends at 14.2.
    return gCRect{RoundToInt(c.x - r - 1 - g), RoundToInt(c.y - r - 1 - g), RoundToInt(c.x + r + 1.5f + g),
                  RoundToInt(c.y + r + 1.5f + g)};
}

gCRect ImageRect(const CImageBase& image) { return gCRect{0, 0, image.Width(), image.Height()}; }

// Navigators take drawing coordinates, the image's origin added.
gCRect ToDrawing(const CImageBase& image, const gCRect& rc)
{
    const gCPoint o = image.Origin();
    return gCRect{rc.left - o.x, rc.top - o.y, rc.right - o.x, rc.bottom - o.y};
}

// The box is the clipped one, so the result may be negative or lie past the navigator: centre 2 in
// a box starting at 5 gives -3, and distances still come out right.
gCRPoint Relative(gCRPoint c, const gCRect& box) { return gCRPoint{c.x - float(box.left), c.y - float(box.top)}; }

// Calls f (element, squared distance to c) for every pixel of the navigator.
template <class T, class F>
void ForEachPixel(const CImNavBase& nav, gCRPoint c, F&& f)
{
    // T must be as wide as the navigator's pixels, since the row is indexed as an array of T. The
    // distance stays squared so that callers can skip the square root where a comparison is
    // enough.
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        T* pRow = reinterpret_cast<T*>(nav.RowAddress(y));
        const float dy = float(y) - c.y;
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            const float dx = float(x) - c.x;
            f(pRow[x], dx * dx + dy * dy);
        }
    }
}

// Runs draw (navigator, centre in it) over box, given in pixel coordinates
// of the image and limited to limit; nothing for an empty box or a failed lock.
template <class TNav, class TImage, class F>
void DrawInBox(TImage* pImage, const gCRect& box, const gCRect& limit, gCRPoint c, F&& draw)
{
    const gCRect rc = Intersect(box, limit);
    if (IsEmpty(rc))
        return;
    // Only the navigator gets the shifted rectangle. The centre is rebased on rc, because both of
    // those are in pixel coordinates.
    const gCRect rcDraw = ToDrawing(*pImage, rc);
    TNav nav(pImage, &rcDraw);
    if (nav.m_fLocked)
        draw(nav, Relative(c, rc));
}

// Moves each colour channel toward px's by the 8-bit amount a; alpha kept.
CPixel BlendColourKeepAlpha(CPixel d, CPixel px, uint32_t a)
{
    const uint32_t h = CPixel::CoverageWeight(a);
    uint32_t v = d.m_nValue & 0xFF000000u;
    for (int nShift = 0; nShift < 24; nShift += 8)
        v |= CPixel::Step(CPixel::ChannelAt(d.m_nValue, nShift), CPixel::ChannelAt(px.m_nValue, nShift), h) << nShift;
    return CPixel(v);
}

// The mask value of the ring at distance d, 0..s.
uint32_t RingValue(float d, float rOuter, float q, uint32_t s)
{
    // The value climbs from 0 to s between q - 1 and q, and falls back to 0 between rOuter and
    // rOuter + 1. With s = 255 and q = 5, distance 4.6 gives 255 - 0.4 * 255 = 153. With q = -1
    // the inner ramp is never reached, which leaves a full disk.
    const float rs = float(s);
    float v = 0;
    if (d > rOuter + 1 || d < q - 1)
        v = 0;
    else if (d < rOuter)
        v = d > q ? rs : rs - (q - d) * rs;
    else
        v = rs - (d - rOuter) * rs;
    const int32_t n = RoundToInt(v);
    return uint32_t(std::clamp<int32_t>(n, 0, int32_t(s)));
}

// The shades of the black-and-white ring.
enum class EShade { kNone, kBlack, kWhite, kGrey };

struct CShade {
    EShade kind = EShade::kNone;
    float rAmount = 0;  // alpha fraction for black and white, grey level fraction for grey
};

// Three one-pixel bands that join without a step: black fades in up to r, grey runs from black to
// white up to r + 1, and white fades out up to r + 2. For r = 10, distance 9.25 is black at 0.25,
// 10.5 is mid grey and 11.75 is white at 0.25.
CShade ThinShade(float d, float r)
{
    if (d < r - 1 || d > r + 2)
        return CShade{};
    if (d < r)
        return CShade{EShade::kBlack, d - r + 1};
    if (d > r + 1)
        return CShade{EShade::kWhite, r + 2 - d};
    return CShade{EShade::kGrey, d - r};
}

// The band spans r - h to r + h, fading over one pixel at both ends, with the black-to-white
// change squeezed into the pixel around r. For r = 10 and h = 2, distance 8.5 is black at 0.5,
// 10.25 is grey at 0.75 and 11.5 is white at 0.5. When h is below 1 the end zones overlap, and the
// black test wins because it comes first.
CShade ThickShade(float d, float r, float h)
{
    const float a = r - h, b = r + h;
    if (d < a - 0.5f || d > b + 1)
        return CShade{};
    if (d < a + 1)
        return CShade{EShade::kBlack, Clamp01(d - a)};
    if (d > b - 1)
        return CShade{EShade::kWhite, Clamp01(b - d)};
    return CShade{EShade::kGrey, Clamp01(d - r + 0.5f)};
}

void ApplyShade(CPixel& px, const CShade& shade, uint32_t o, const CPixel::CGammaTable& gt)
{
    const auto level = [](float v, float scale) { return uint32_t(std::clamp(RoundToInt(v * scale), 0, 255)); };
    switch (shade.kind) {
    case EShade::kNone:
        return;
    case EShade::kBlack:
        // Opacity scales the alpha here: amount 0.5 at opacity 200 blends black with alpha 100.
        px = CPixel::GammaBlend(px, CPixel(level(shade.rAmount, float(o)) << 24), gt);
        return;
    case EShade::kWhite:
        px = CPixel::GammaBlend(px, CPixel((level(shade.rAmount, float(o)) << 24) | 0xFFFFFFu), gt);
        return;
    case EShade::kGrey: {
        // The multiplication copies the level into all three colour bytes, 0x80 becoming 0x808080.
        // Opacity goes into alpha separately, and at 255 the pixel is simply replaced.
        const uint32_t g = level(shade.rAmount, 255) * 0x010101u;
        px = o == 255 ? CPixel(0xFF000000u | g) : CPixel::GammaBlend(px, CPixel((o << 24) | g), gt);
        return;
    }
    }
}

template <class FShade>
int RenderRing(const gCRect& rcClip, CImage* pImage, int nOpacity, gCRPoint c, const gCRect& box, FShade&& shadeAt,
               const CPixel::CGammaTable& gt)
{
    if (!pImage)
        return kErrNone;
    // Clamped while still signed; a negative opacity converted first would become a huge value.
    const uint32_t o = uint32_t(std::clamp(nOpacity, 0, 255));
    DrawInBox<CImNav>(pImage, box, Intersect(rcClip, ImageRect(*pImage)), c, [&](CImNav& nav, gCRPoint cc) {
        ForEachPixel<CPixel>(nav, cc, [&](CPixel& px, float t) { ApplyShade(px, shadeAt(std::sqrt(t)), o, gt); });
    });
    return kErrNone;
}

gCRPoint Middle(const CImageBase& image)
{
    // Pixels sit at whole coordinates, so the middle of 4 columns is 1.5 and that of 5 is 2.
    return gCRPoint{float(image.Width() - 1) / 2, float(image.Height() - 1) / 2};
}

} // namespace

int CCircle::Circle(CImage* pImage, float r, CPixel px)
{
    if (!pImage || !pImage->IsValid())
        return kErrBadParam;
    return Circle(pImage, Middle(*pImage), r, px);
}

int CCircle::Circle(CImage* pImage, gCRPoint c, float r, CPixel px)
{
    if (!pImage || !pImage->IsValid())
        return kErrBadParam;
    DrawInBox<CImNav>(pImage, CircleBox(c, r, 0), ImageRect(*pImage), c,
                      [&](CImNav& nav, gCRPoint cc) { CirclePreClipped(nav, cc, r, px); });
    return kErrNone;
}

int CCircle::Circle(CImNav& nav, gCRPoint c, float r, CPixel px)
{
    // The limit is the rectangle nav has locked, so drawing stays within it. An unlocked navigator
    // draws nothing and still returns kErrNone.
    if (nav.m_fLocked)
        DrawInBox<CImNav>(static_cast<CImage*>(nav.m_pImage), CircleBox(c, r, 0), nav.m_rcLock, c,
                          [&](CImNav& sub, gCRPoint cc) { CirclePreClipped(sub, cc, r, px); });
    return kErrNone;
}

void CCircle::CirclePreClipped(CImNav& nav, gCRPoint c, float r, CPixel px)
{
    // Comparing squares settles the inside and the outside; only the one-pixel rim pays for a
    // square root.
    const float rIn = r * r, rOut = (r + 1) * (r + 1);
    ForEachPixel<CPixel>(nav, c, [&](CPixel& d, float t) {
        if (t > rOut)
            return;
        if (t < rIn) {
            d.AlphaBlend255(px.Alpha(), px);
            return;
        }
        // Rim coverage in 256ths: 0.25 beyond r gives 192.
        const uint32_t k = uint32_t(std::clamp(RoundToInt(256 - (std::sqrt(t) - r) * 256), 0, 256));
        // Shifting down by 8 first keeps the product within 32 bits even at k = 256. Alpha 200
        // with k = 192 gives 150.
        const uint32_t a = ((px.m_nValue >> 8) * k) >> 24;
        // Reached only with alpha 255 and k = 256, where blending would be pointless.
        if (a == 255)
            d = CPixel(px.m_nValue | 0xFF000000u);
        else if (a != 0 && !d.SameColour(px))
            d = BlendColourKeepAlpha(d, px, a);
    });
}

int CCircle::AlphaCircle(CImageBase* pImage, float rOuter, float q)
{
    if (!pImage || !pImage->IsValid())
        return kErrBadParam;
    return AlphaCircle(pImage, Middle(*pImage), rOuter, q);
}

int CCircle::AlphaCircle(CImageBase* pImage, gCRPoint c, float rOuter, float q)
{
    if (!pImage || !pImage->IsValid())
        return kErrBadParam;
    const gCRect box = CircleBox(c, rOuter, 0);
    // The unclipped box goes in, so the cleared area and the drawn area meet exactly. In a 32-bit
    // image, pixels outside the box lose their colour too, while those inside keep it.
    BlankOutside(pImage, box);
    DrawInBox<CImNavBase>(pImage, box, ImageRect(*pImage), c,
                          [&](CImNavBase& nav, gCRPoint cc) { AlphaCirclePreClipped(nav, cc, rOuter, q); });
    return kErrNone;
}

int CCircle::AlphaCircle(CImNavBase& nav, gCRPoint c, float rOuter, float q)
{
    // Unlike the image forms, this one leaves everything outside the circle's box as it was.
    if (nav.m_fLocked)
        DrawInBox<CImNavBase>(nav.m_pImage, CircleBox(c, rOuter, 0), nav.m_rcLock, c,
                              [&](CImNavBase& sub, gCRPoint cc) { AlphaCirclePreClipped(sub, cc, rOuter, q); });
    return kErrNone;
}

void CCircle::AlphaCirclePreClipped(CImNavBase& nav, gCRPoint c, float rOuter, float q)
{
    // The pixel size picks both the element type and the full value; other sizes are left
    // untouched.
    switch (nav.m_nBytesPerPixel) {
    case 1:
        ForEachPixel<uint8_t>(nav, c,
                              [&](uint8_t& v, float t) { v = uint8_t(RingValue(std::sqrt(t), rOuter, q, 255)); });
        break;
    case 2:
        ForEachPixel<uint16_t>(nav, c,
                               [&](uint16_t& v, float t) { v = uint16_t(RingValue(std::sqrt(t), rOuter, q, 65535)); });
        break;
    case 4:
        ForEachPixel<CPixel>(nav, c, [&](CPixel& px, float t) {
            px.m_nValue = (px.m_nValue & 0xFFFFFFu) | (RingValue(std::sqrt(t), rOuter, q, 255) << 24);
        });
        break;
    default:
        break;
    }
}

void CCircle::BlankOutside(CImageBase* pImage, const gCRect& rc)
{
    if (!pImage || !pImage->IsValid())
        return;
    // Taking one rectangle out of another leaves at most four.
    gCRect aPieces[4];
    const int n = gCRect::Difference(ImageRect(*pImage), rc, aPieces);
    for (int i = 0; i < n; ++i) {
        const gCRect rcDraw = ToDrawing(*pImage, aPieces[i]);
        CImNavBase nav(pImage, &rcDraw);
        const size_t nRowBytes = size_t(nav.m_nWidth) * size_t(nav.m_nBytesPerPixel);
        // The null test on the data makes a piece without pixel memory a no-op.
        for (int32_t y = 0; nav.m_pData && y < nav.m_nHeight; ++y)
            std::fill_n(nav.RowAddress(y), nRowBytes, uint8_t(0));
    }
}

int CCircle::BlackWhiteCircleRenderProc(const gCRect& rcClip, CImage* pImage, int nOpacity, gCRPoint c, float r,
                                        const CPixel::CGammaTable& gt)
{
    // Grown by 1 because the white fade reaches r + 2, one pixel further than a plain circle's
    // edge.
    return RenderRing(rcClip, pImage, nOpacity, c, CircleBox(c, r, 1), [r](float d) { return ThinShade(d, r); }, gt);
}

int CCircle::BlackWhiteCircleRenderProc(const gCRect& rcClip, CImage* pImage, int nOpacity, gCRPoint c, float r,
                                        float w, const CPixel::CGammaTable& gt)
{
    // Written as a negation so that a NaN thickness also takes the thin ring.
    if (!(w >= 1))
        return BlackWhiteCircleRenderProc(rcClip, pImage, nOpacity, c, r, gt);
    const float h = w / 2;
    return RenderRing(rcClip, pImage, nOpacity, c, CircleBox(c, r, h), [r, h](float d) { return ThickShade(d, r, h); },
                      gt);
}
