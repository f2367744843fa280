/*
 * Draws a light editor's preview and turns mouse input back into light directions. Painting, hit
 * testing and dragging each build the same CLayout from the size of the area, so a click finds
 * what was painted only if the rectangle has the image's size and the thread-local sizes are those
 * used for painting. RenderPreview paints from back to front, and GetHitObject tests from front to
 * back. MoveLight and RotateLights write new directions through SetDirection, which show at the
 * next RenderPreview.
 */
#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "raster/CImNav.h"
#include "raster/CLight.h"
#include "base/CLine.h"
#include "raster/CNoise.h"
#include "base/gRound.h"

constinit thread_local float CLight::m_rSphereDiamter = 0.5f;
constinit thread_local float CLight::m_rGlobeDiameter = 0.08f;
constinit thread_local float CLight::m_rGeoDiameter = 0.9f;
constinit thread_local float CLight::m_rGeoWireThickness = 0.025f;
constinit thread_local CPixel CLight::m_pxSphereColour{0xFFB0B0B0};
constinit thread_local CPixel CLight::m_pxBackgroundColour{0xFF909090};
constinit thread_local CPixel CLight::m_pxGeoColour{0xFF000000};
// Bits choose the layers: 1 background, 2 orbit ring, 4 wires, 8 globes, 16 sphere. The default
// has them all set.
constinit thread_local int32_t CLight::m_nPreviewRenderFlags = int32_t(0xFFFFFFFF);
constinit thread_local int32_t CLight::m_nAlgorithm = 0;

namespace {

// The preview's geometry, all from the size of the area it fills.
struct CLayout {
    // Centre, sphere radius S, orbit radius O, globe radius g and ring width w, all in pixels.
    // With the default sizes a 200 x 100 area gives centre (100, 50), S = 25, O = 45, g = 4 and w
    // = 2.5.
    float cx, cy, S, O, g, w;
    CLayout(int32_t nWidth, int32_t nHeight)
    {
        cx = nWidth / 2.0f;
        cy = nHeight / 2.0f;
        const float r = std::min(cx, cy);
        S = r * CLight::m_rSphereDiamter;
        O = r * CLight::m_rGeoDiameter;
        // The lower limits keep globes and ring visible in a tiny preview or with sizes near zero.
        g = std::max(3.0f, r * CLight::m_rGlobeDiameter);
        w = std::max(2.0f, 2 * r * CLight::m_rGeoWireThickness);
    }
    float GlobeX(const CLight& l) const { return cx + l.m_ptDirection.x * O; }
    // Directions have y pointing up while rows grow downwards, hence the minus.
    float GlobeY(const CLight& l) const { return cy - l.m_ptDirection.y * O; }
};

// A light exactly in the image plane (z = 0) counts as in front.
bool IsBehind(const CLight& l) { return l.m_ptDirection.z < 0; }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Blends px over the ring between the radii, each edge antialiased over one
// pixel (rInner below 0 makes a disc); the destination keeps its alpha.
void DrawAnnulus(CImNav& nav, float cx, float cy, float rInner, float rOuter, CPixel px)
{
    const int32_t y0 = std::max(0, int32_t(std::floor(cy - rOuter - 1)));
    const int32_t y1 = std::min(nav.m_nHeight - 1, int32_t(std::ceil(cy + rOuter + 1)));
    const int32_t x0 = std::max(0, int32_t(std::floor(cx - rOuter - 1)));
    const int32_t x1 = std::min(nav.m_nWidth - 1, int32_t(std::ceil(cx + rOuter + 1)));
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            const float d = std::hypot(x - cx, y - cy);
            // A pixel centre exactly on an edge is half covered. With rInner = -1 the second
            // factor is 1 at any distance, which fills the disc.
            const float rCover = Clamp01(rOuter - d + 0.5f) * Clamp01(d - rInner + 0.5f);
            const int nWeight = RoundToInt(rCover * 255);
            if (nWeight > 0)
                CPixel::Blend255Proc(&nav.Row(y)[x], nWeight, px);
        }
}

// Brightens the pixels between g and 2g towards the colour, fading with the distance.
void DrawGlow(CImNav& nav, float cx, float cy, float g, CPixel px)
{
    const float rOuter = 2 * g;
    for (int32_t y = std::max(0, int32_t(cy - rOuter)); y <= std::min(nav.m_nHeight - 1, int32_t(cy + rOuter)); ++y)
        for (int32_t x = std::max(0, int32_t(cx - rOuter)); x <= std::min(nav.m_nWidth - 1, int32_t(cx + rOuter)); ++x) {
            const float d = std::hypot(x - cx, y - cy);
            if (d <= g || d > rOuter)
                continue;
            // Maps g..2g to 0..3.5 on a Gaussian, so the glow has all but vanished at its outer
            // edge. Halfway, u = 1.75 gives a weight of 55 out of 255.
            const float u = (d - g) * 3.5f / g;
            const uint32_t nWeight = uint32_t(RoundToInt(255 * std::exp(-0.5f * u * u)));
            uint32_t& v = nav.Row(y)[x].m_nValue;
            uint32_t nOut = v & 0xFF000000;
            for (int nShift = 0; nShift < 24; nShift += 8) {
                // Adds light rather than blending, so a channel can only rise and is capped at 255
                // before it could carry into the next one.
                const uint32_t c = std::min(255u, ((v >> nShift) & 0xFF) + (((px.m_nValue >> nShift) & 0xFF) * nWeight) / 255);
                nOut |= c << nShift;
            }
            v = nOut;
        }
}

// The sphere's unit normal tilted by the slopes of the swirl noise around
// the pixel, renormalised.
C3RPoint BumpedNormal(C3RPoint v, int32_t x, int32_t y)
{
    // The noise depends on the pixel position alone, so the bumps stay put while lights move.
    const float sx = 18.0f * float(x), sy = 18.0f * float(y);
    v.x += float(int32_t(CNoise::Swirls(sx - 10, sy)) - CNoise::Swirls(sx + 10, sy)) / 28671.0f;
    // The operands are swapped compared with the x line because rows grow downwards while the
    // normal's y points up; both lines tilt the normal away from rising noise.
    v.y += float(int32_t(CNoise::Swirls(sx, sy + 10)) - CNoise::Swirls(sx, sy - 10)) / 28671.0f;
    const float rLength = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / rLength, v.y / rLength, v.z / rLength};
}

} // namespace

int CLight::RenderPreview(CImage* pImage, const CLight* pLights, int nCount, int nGlow, int nRing)
{
    CImNav nav(pImage);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    const uint32_t f = uint32_t(m_nPreviewRenderFlags);
    if (f & 1)
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x) {
                uint32_t& v = nav.Row(y)[x].m_nValue;
                v = (v & 0xFF000000) | (m_pxBackgroundColour.m_nValue & 0xFFFFFF);
            }
    // From here the order is the depth order: far globes and wires, then the sphere that may cover
    // them, the ring, and last the near wires and globes.
    if (f & 8)
        DrawGlobes(nav, pLights, nCount, nGlow, nRing, 1);
    if (f & 4)
        DrawWires(nav, pLights, nCount, 1);
    if (f & 16)
        RenderSphere(nav, pLights, nCount);
    if (f & 2)
        DrawFrame(nav);
    if (f & 4)
        DrawWires(nav, pLights, nCount, 0);
    if (f & 8)
        DrawGlobes(nav, pLights, nCount, nGlow, nRing, 0);
    return kErrNone;
}

void CLight::DrawGlobes(CImNav& nav, const CLight* pLights, int nCount, int nGlow, int nRing, int fBehind)
{
    const CLayout lay(nav.m_nWidth, nav.m_nHeight);
    for (int i = 0; pLights && i < nCount; ++i) {
        const CLight& l = pLights[i];
        // Each light belongs to exactly one of the two passes, so calling with fBehind 1 and then
        // 0 draws it once.
        if (IsBehind(l) != (fBehind != 0))
            continue;
        const float x = lay.GlobeX(l), y = lay.GlobeY(l);
        const CPixel pxFill(l.m_fActive ? (l.m_pxColour.m_nValue | 0xFF000000) : 0xFF808080);
        DrawAnnulus(nav, x, y, -1, lay.g, pxFill);
        // The glow replaces the outline, so a light that is both nGlow and nRing gets no white
        // ring. An index that matches no light, such as -1, highlights nothing.
        if (i == nGlow) {
            DrawGlow(nav, x, y, lay.g, pxFill);
            continue;
        }
        const CPixel pxRing(i == nRing ? 0xFFFFFFFF : fBehind ? 0xFF808080 : 0xFF404040);
        DrawAnnulus(nav, x, y, lay.g - 1, lay.g + 1, pxRing);
    }
}

void CLight::DrawWires(CImNav& nav, const CLight* pLights, int nCount, int fBehind)
{
    const CLayout lay(nav.m_nWidth, nav.m_nHeight);
    for (int i = 0; pLights && i < nCount; ++i) {
        const CLight& l = pLights[i];
        if (IsBehind(l) != (fBehind != 0))
            continue;
        // Joins the globe's centre to the point where the light's direction meets the sphere's
        // surface, both projected straight onto the image. LineRaw skips pixels outside the
        // navigator, so no clipping is needed here.
        CLine::LineRaw(lay.GlobeX(l), lay.GlobeY(l), lay.cx + l.m_ptDirection.x * lay.S,
                       lay.cy - l.m_ptDirection.y * lay.S, CPixel(0xFF000000), &nav);
    }
}

void CLight::RenderSphere(CImNav& nav, const CLight* pLights, int nCount)
{
    const CLayout lay(nav.m_nWidth, nav.m_nHeight);
    // Guards the divisions by S below.
    if (lay.S <= 0)
        return;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            const float dx = x - lay.cx, dy = lay.cy - y;
            const float d = std::hypot(dx, dy);
            if (d > lay.S + 1)
                continue;
            // Height of the sphere above the image plane at this pixel. The rim beyond S has no
            // such height, so its normal lies flat in the plane.
            const float z = d < lay.S ? std::sqrt(lay.S * lay.S - d * d) : 0.0f;
            C3RPoint v{dx / lay.S, dy / lay.S, z / lay.S};
            if (m_nAlgorithm != 0 && d < lay.S)
                v = BumpedNormal(v, x, y);
            const C3Point n{RoundToInt(v.x * 16384.0f), RoundToInt(v.y * 16384.0f), RoundToInt(v.z * 16384.0f)};
            const CPixel px = LightPixel(pLights, nCount, n, m_pxSphereColour);
            CPixel& dst = nav.Row(y)[x];
            // The one-pixel rim fades out over what is already painted: with S = 25, a pixel at
            // distance 25.25 gets weight 191.
            if (d < lay.S)
                dst = px;
            else
                CPixel::Blend255Proc(&dst, RoundToInt((lay.S + 1 - d) * 255), px);
        }
}

void CLight::DrawFrame(CImNav& nav)
{
    const CLayout lay(nav.m_nWidth, nav.m_nHeight);
    DrawAnnulus(nav, lay.cx, lay.cy, lay.O - lay.w / 2, lay.O + lay.w / 2,
                CPixel(m_pxGeoColour.m_nValue | 0xFF000000));
}

int CLight::GetHitObject(gCPoint pt, const CLight* pLights, int nCount, const gCRect& rc)
{
    const CLayout lay(rc.right - rc.left, rc.bottom - rc.top);
    const float px = float(pt.x - rc.left), py = float(pt.y - rc.top);
    // Keeps the last match because later lights are painted over earlier ones.
    auto lastGlobe = [&](bool fBehind) {
        int nHit = -1;
        for (int i = 0; pLights && i < nCount; ++i)
            if (IsBehind(pLights[i]) == fBehind &&
                std::hypot(px - lay.GlobeX(pLights[i]), py - lay.GlobeY(pLights[i])) < lay.g)
                nHit = i;
        return nHit;
    };
    const float d = std::hypot(px - lay.cx, py - lay.cy);
    if (const int n = lastGlobe(false); n >= 0)
        return n;
    // Tested between the two globe passes, so a far globe hidden by the sphere can't be picked
    // through it.
    if (d < lay.S)
        return -3;
    if (const int n = lastGlobe(true); n >= 0)
        return n;
    return d <= lay.O ? -2 : -1;
}

void CLight::MoveLight(int nIndex, gCPoint pt, CLight* pLights, int nCount, const gCRect& rc)
{
    if (!pLights || nCount <= 0)
        return;
    // An index outside the array is clamped, not rejected: the -3, -2 and -1 of GetHitObject would
    // move light 0.
    CLight& l = pLights[std::clamp(nIndex, 0, nCount - 1)];
    const CLayout lay(rc.right - rc.left, rc.bottom - rc.top);
    float vx = pt.x - rc.left - lay.cx, vy = -(pt.y - rc.top - lay.cy);
    // Lifts the point onto a sphere of radius O. With O = 45, a point 27 to the right of the
    // centre gives z = 36, hence direction (0.6, 0, 0.8).
    float z2 = lay.O * lay.O - (vx * vx + vy * vy);
    // Beyond the orbit the point is pulled back to the ring. The small z2 keeps z off zero, since
    // a light behind would otherwise count as in front and change sides on the next drag.
    if (z2 <= 0) {
        const float rLen = std::hypot(vx, vy);
        if (rLen > 0) {
            vx *= lay.O / rLen;
            vy *= lay.O / rLen;
        }
        z2 = 0.001f;
    }
    const float z = std::sqrt(z2);
    // Dragging keeps the light on its side of the image plane; RotateLights can carry it across.
    l.SetDirection({vx, vy, IsBehind(l) ? -z : z});
}

void CLight::RotateLights(gCPoint ptDelta, CLight* pLights, int nCount)
{
    // Thirty pixels of drag turn the lights by one radian: vertical movement about the x axis
    // first, then horizontal movement about the y axis.
    const float a = ptDelta.y / 30.0f, b = ptDelta.x / 30.0f;
    for (int i = 0; pLights && i < nCount; ++i) {
        const C3RPoint p = pLights[i].m_ptDirection;
        const float y = p.y * std::cos(a) - p.z * std::sin(a);
        const float z1 = p.z * std::cos(a) + p.y * std::sin(a);
        // Uses the already tilted z1, so the two turns can't be swapped. Lights in front follow
        // the mouse: a drag of 30 to the right takes (0, 0, 1) to about (0.84, 0, 0.54).
        const float x = p.x * std::cos(b) + z1 * std::sin(b);
        const float z = z1 * std::cos(b) - p.x * std::sin(b);
        pLights[i].SetDirection({x, y, z});
    }
}

void CLight::SetPreviewColours(CPixel pxSphere, CPixel pxBackground, CPixel pxGeo)
{
    // The alpha of the background and ring colours has no effect: the background keeps the image's
    // alpha and the ring is drawn opaque.
    m_pxSphereColour = pxSphere;
    m_pxBackgroundColour = pxBackground;
    m_pxGeoColour = pxGeo;
}

void CLight::PreviewColours(CPixel& pxSphere, CPixel& pxBackground, CPixel& pxGeo)
{
    pxSphere = m_pxSphereColour;
    pxBackground = m_pxBackgroundColour;
    pxGeo = m_pxGeoColour;
}

void CLight::SetPreviewSizes(float rSphere, float rGlobe, float rGeo, float rWire)
{
    // Fractions of the area's smaller side, stored unchecked; CLayout applies the minimum globe
    // and ring sizes, and a sphere size of zero or less draws no sphere.
    m_rSphereDiamter = rSphere;
    m_rGlobeDiameter = rGlobe;
    m_rGeoDiameter = rGeo;
    m_rGeoWireThickness = rWire;
}

void CLight::PreviewSizes(float& rSphere, float& rGlobe, float& rGeo, float& rWire)
{
    rSphere = m_rSphereDiamter;
    rGlobe = m_rGlobeDiameter;
    rGeo = m_rGeoDiameter;
    rWire = m_rGeoWireThickness;
}
