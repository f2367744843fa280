// The map values of a chunk, from the working image: the blurred coverage
// for the shadows and glows, the lit slope for the emboss, the band along
// the paint's edge for the stroke.
#include "richlayers/CLayerEffectManager.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "raster/CImNav8.h"
#include "richlayers/EffectRects.h"

using EffectRects::Grow;
using EffectRects::Intersect;

namespace {

// One full turn in radians, at float precision: directions are fractions of a turn, so 0.25 is a
// right angle.
constexpr double kTurn = 6.2831855f;

// The working value at (x, y) of a 16-bit image or the low half of a
// 32-bit one, the position clamped into the image.
class CWorkingValues {
public:
    // At most one of the two navs gets the image, chosen by its depth; the other is built on null.
    // The image itself must not be null, as its depth is read here.
    explicit CWorkingValues(CImageBase* pImage)
        : m_p16(pImage->BitsPerPixel() == 16 ? static_cast<CImage16*>(pImage) : nullptr),
          m_p32(pImage->BitsPerPixel() == 32 ? static_cast<CImage*>(pImage) : nullptr)
    {
    }
    bool Valid() const { return m_p16.m_pData || m_p32.m_pData; }
    uint32_t operator()(int32_t x, int32_t y) const
    {
        const CImNavBase& nav = m_p16.m_pData ? static_cast<const CImNavBase&>(m_p16) : m_p32;
        // The emboss reads one pixel to each side. With a radius of 0 the working image has no
        // margin, so x - 1 can be -1; the clamp then repeats the border value.
        x = std::clamp(x, 0, nav.m_nWidth - 1);
        y = std::clamp(y, 0, nav.m_nHeight - 1);
        return m_p16.m_pData ? m_p16.Row(y)[x] : m_p32.Row(y)[x].m_nValue & 0xFFFF;
    }

private:
    CImNav16 m_p16;
    CImNav m_p32;
};

// The emboss texture as the map samples it: the pyramid level the texture
// scale asks for (the full texture when the pyramid has none), repeated,
// stepped in 16.16 fixed point and shifted by the texture offset.
class CEmbossTexture {
public:
    CEmbossTexture(const CLayerEffectManager::SSettings& s, const CGaussianPyramid& pyramid)
        : m_Offset(s.m_ptEmbossTextureOffset)
    {
        CImage8* pFull = s.m_pEmbossTexture.get();
        if (!pFull || !pFull->IsValid())
            return;
        // The scale within the record's range (a setter takes any value).
        const float scale = s.m_rEmbossTextureScale > 0.01f ? std::min(s.m_rEmbossTextureScale, 100.0f) : 0.01f;
        // The zoom is linear in two parts that meet at 1: a scale of 0.25 gives 0.5, 0.5 gives 1
        // and 1.0 gives 10.
        const float z = std::max(scale <= 0.5f ? 2 * scale : (scale - 0.5f) * 18 + 1, 0.01f);
        CImageBase* pLevel = z < 0.5f ? pyramid.ChooseLevelImage(z) : nullptr;
        CImage8* pSampled = pLevel && pLevel->BitsPerPixel() == 8 ? static_cast<CImage8*>(pLevel) : pFull;
        // The texels to move per layer pixel, times 65536. The height ratio converts from the full
        // texture to the chosen level: heights of 257 and 129 at zoom 0.25 give 128 / 256 / 0.25 =
        // 2 texels, or 131072. The max keeps a texture one row high from dividing by 0.
        m_rStep = double(pSampled->Height() - 1) / std::max(pFull->Height() - 1, 1) / z * 65536.0;
        m_nWrap = int64_t(pSampled->Width()) << 16;
        m_nWrapY = int64_t(pSampled->Height()) << 16;
        m_pNav = std::make_unique<CImNav8>(pSampled);
    }
    // Must hold before At is called, which uses the nav and divides by the wrap lengths unchecked.
    bool Present() const { return m_pNav && m_pNav->m_pData && m_nWrap > 0 && m_nWrapY > 0; }
    // The texture value T(i, j) of a layer pixel.
    int32_t At(int32_t i, int32_t j) const
    {
        // The offset is added before the step is applied, so it counts layer pixels, not texels.
        return m_pNav->SubSampleWrap(Position(int64_t(i) + m_Offset.x, m_nWrap),
                                     Position(int64_t(j) + m_Offset.y, m_nWrapY));
    }

private:
    // The rounded 16.16 position of a pixel, brought into one repeat of the
    // texture (the sample repeats it anyway).
    int32_t Position(int64_t n, int64_t nWrap) const
    {
        const double v = double(n) * m_rStep;
        const int64_t p = v > 0 ? int64_t(v + 0.5) : int64_t(v - 0.5);
        // The remainder keeps the sign of p, so the wrap is added and the remainder taken again.
        // In a texture 4 wide (262144), -65536 becomes 196608, which is column 3.
        return int32_t(((p % nWrap) + nWrap) % nWrap);
    }

    gCPoint m_Offset;
    double m_rStep = 0;
    int64_t m_nWrap = 0;
    int64_t m_nWrapY = 0;
    std::unique_ptr<CImNav8> m_pNav;
};

} // namespace

// Gives the depth of the working image a kind needs (f16 for 16 bits, otherwise 32), the distance
// e that its effect is scaled by and the margin M around the chunk in the working image. The
// Create methods use M to turn layer positions into working positions, so the working image must
// have been built with the same settings.
void CLayerEffectManager::Distances(int32_t nKind, bool& f16, float& e, int32_t& M) const
{
    // Setters take any value; the maps use it within the record's range.
    const int32_t r = std::clamp(m_Settings.m_aEffects[nKind].m_nRadius, 0, kMaxRadius);
    if (nKind < kEmboss || (nKind == kEmboss && m_Settings.m_nEmbossContour == 0)) {
        const bool fHalved = nKind == kEmboss && m_Settings.m_nEmbossStyle >= 2;
        f16 = true;
        // Emboss styles from 2 up work on both sides of the edge, so each side gets half the
        // radius. A radius of 18 gives e = 10 and M = 70, or 5 and 35 when halved.
        e = (fHalved ? r / 2.0f : float(r)) / 1.8f;
        M = RoundHalfAway(7.0 * e);
        return;
    }
    const bool fHalved = nKind == kEmboss ? m_Settings.m_nEmbossStyle >= 2 : m_Settings.m_nStrokeStyle == 2;
    f16 = false;
    // Stroke style 2 likewise splits its width over both sides: a radius of 5 gives e = 2.5 and M
    // = 5.
    e = fHalved ? r / 2.0f : float(r);
    M = RoundHalfAway(2.0 * e);
}

// How far beyond the chunk a change in it can alter the map. This is about half of M, so that the
// target, grown by it, still reads inside the working image: radius 18 reaches 35 pixels with a
// margin of 70.
int32_t CLayerEffectManager::Reach(int32_t nKind) const
{
    bool f16 = true;
    float e = 0;
    int32_t M = 0;
    Distances(nKind, f16, e, M);
    return RoundHalfAway((nKind < kEmboss || f16) ? 3.5 * e : 1.0 * e);
}

// Only the two shadows are moved by the light; for the other kinds the offset is zero.
gCPoint CLayerEffectManager::Displacement(int32_t nKind) const
{
    return nKind == kDropShadow || nKind == kInnerShadow ? Effect(nKind).CalcOffset(GlobalDirection()) : gCPoint{};
}

// Shared last step of the three Create methods: fillRow computes one row of the target, which is
// then compared with the map tile by tile. Only differing values are stored and reported, so
// recreating an unchanged area causes no repaint. The target has to lie within the map.
int CLayerEffectManager::WriteTarget(int32_t nKind, const gCRect& target,
                                     const std::function<void(int32_t, uint16_t*)>& fillRow)
{
    CLayerEffectMap& map = *m_apMaps[nKind];
    const int32_t n = target.right - target.left;
    if (n <= 0 || target.bottom <= target.top)
        return kErrNone;
    std::vector<uint16_t> values(static_cast<size_t>(n));
    int32_t nFirstRow = INT_MAX, nLastRow = -1;
    int rc = kErrNone;
    for (int32_t y = target.top; y < target.bottom; ++y) {
        fillRow(y, values.data());
        int32_t nFirst = INT_MAX, nLast = -1;
        for (int32_t x = target.left; x < target.right;) {
            // Setting the low bits gives the tile's last column: with a mask of 63, x = 70 gives
            // 127, so the run ends at 128 or at the target's edge.
            const int32_t xEnd = std::min(target.right, (x | CLayerEffectMap::kTileMask) + 1);
            const int32_t nSlot = map.SlotOf(x, y);
            const uint16_t* pValues = values.data() + (x - target.left);
            CLayerEffectMap::CMapTile* pTile = map.GetTile(nSlot, 1);
            // Values of 0 make no tile: a tile is made only for something to keep.
            if (!pTile && std::any_of(pValues, pValues + (xEnd - x), [](uint16_t v) { return v != 0; })) {
                // When a tile can't be made, its values are dropped and the error is kept for the
                // return, while the other tiles are still written.
                pTile = map.GetTile(nSlot, 0);
                if (!pTile)
                    rc = kErrOutOfMemory;
            }
            uint16_t* pRow = pTile ? pTile->Elements() : nullptr;
            for (int32_t i = x; pRow && i < xEnd; ++i) {
                uint16_t& v = pRow[((y & CLayerEffectMap::kTileMask) << CLayerEffectMap::kTileShift) +
                                   (i & CLayerEffectMap::kTileMask)];
                // i only grows, so nLast is simply the latest change, and nFirst to nLast spans
                // the row's changes across its tiles.
                if (v != pValues[i - x]) {
                    v = pValues[i - x];
                    nFirst = std::min(nFirst, i);
                    nLast = i;
                }
            }
            x = xEnd;
        }
        if (nLast >= 0) {
            ReportChanged(y, nFirst, nLast);
            nFirstRow = std::min(nFirstRow, y);
            nLastRow = y;
        }
    }
    // One span covers the changed rows and may include unchanged ones between them. Without a
    // change nFirstRow is still INT_MAX, so nothing is passed on.
    if (nLastRow >= 0)
        m_pCanvas->SetStartEndRow(nFirstRow, nLastRow);
    return rc;
}

// Empty for a kind without a map, which makes the emboss and stroke creation return early.
gCRect CLayerEffectManager::MapExtent(int32_t nKind) const
{
    const CLayerEffectMap* pMap = m_apMaps[nKind].get();
    return pMap ? Intersect(gCRect{0, 0, m_pLayer->Width(), m_pLayer->Height()}, pMap->m_rcBounds) : gCRect{};
}

// Makes a shadow or glow from the blurred coverage. On return the chunk has grown to include the
// target, the part of the layer the effect can touch.
int CLayerEffectManager::CreateEffectFromWorkingMap(int32_t nKind, CImage16* pWorking, gCRect& chunk)
{
    bool f16 = true;
    float s = 0;
    int32_t M = 0;
    Distances(nKind, f16, s, M);
    const int32_t R = Reach(nKind);
    const CShadowGlowEffectData& e = m_Settings.m_aEffects[nKind];
    const gCPoint d = Displacement(nKind);
    const gCRect target =
        Intersect(EffectRects::Move(Grow(chunk, R), d), gCRect{0, 0, m_pLayer->Width(), m_pLayer->Height()});
    if (target.IsEmpty())
        return kErrNone;
    CImNav16 working(pWorking);
    if (!working.m_pData)
        return kErrOutOfMemory;
    // Opacity as 0 to 256 rather than 255, so that full opacity is an exact factor in the shifts
    // below.
    const uint32_t nOpacity = uint32_t(std::clamp(RoundHalfAway(e.m_rOpacity * 256.0f), 0, 256));
    const bool fOuter = nKind == kDropShadow || nKind == kOuterGlow;
    const gCRect written = Intersect(target, MapExtent(nKind));
    std::vector<uint8_t> coverage(size_t(std::max(written.right - written.left, 1)));
    const int rc = WriteTarget(nKind, written, [&](int32_t y, uint16_t* pOut) {
        CoverageRow(y, written.left, written.right - 1, coverage.data());
        // Undoes the displacement and adds the margin. With chunk.left 100, radius 18 and d.x 5
        // the target starts at 100 - 35 + 5 = 70, which reads working column 70 - 5 - 100 + 70 =
        // 35. Nothing is clamped here: M being at least R keeps the reads inside.
        const uint16_t* pWorkingRow = working.Row(y - d.y - chunk.top + M);
        for (int32_t x = written.left; x < written.right; ++x) {
            const uint32_t c = coverage[size_t(x - written.left)];
            const uint32_t w = pWorkingRow[x - d.x - chunk.left + M];
            // Outer kinds vanish where the layer covers fully. Inner kinds use the inverted blur,
            // weighted by coverage: w = 0 and c = 255 give 65535 * 256 >> 8 = 65535.
            const uint32_t v = fOuter ? (c == 255 ? 0 : w) : (c == 0 ? 0 : ((65535 - w) * (c + 1)) >> 8);
            // Scales down to 0 to 255: 65535 gives 255 at opacity 256 and 127 at 128.
            pOut[x - written.left] = uint16_t((v * nOpacity) >> 16);
        }
    });
    // Must follow WriteTarget, because the row function reads chunk by reference to find its place
    // in the working image.
    chunk = gCRect::Union(chunk, target);
    return rc;
}

// Lights the slope of the working values, adds the texture's slope and stores a magnitude with a
// flag for the shaded side. Contour 1 needs a 32-bit working image and is refused without one.
int CLayerEffectManager::CreateEmbossFromWorkingMap(CImageBase* pWorking, gCRect& chunk)
{
    const SSettings& s = m_Settings;
    if (s.m_nEmbossContour == 1 && pWorking->BitsPerPixel() != 32)
        return kErrBadParam;
    bool f16 = true;
    float a = 0;
    int32_t M = 0;
    Distances(kEmboss, f16, a, M);
    // For contour 0 the gain grows with the blur distance: radius 18 at depth 1 in style 0 gives
    // 10. Otherwise it is 1024 times the depth, whatever the radius.
    const double g = s.m_nEmbossContour == 0 ? double(a * s.m_rEmbossDepth) : double(1024 * s.m_rEmbossDepth);
    const int32_t R = Reach(kEmboss);
    const CShadowGlowEffectData& e = s.m_aEffects[kEmboss];
    const double dir = e.m_fUseGlobalDirection ? GlobalDirection() : e.m_rDirection;
    const double sn = std::sin(double(float(dir) * float(kTurn))), cs = std::cos(double(float(dir) * float(kTurn)));
    const gCRect target = Intersect(Intersect(Grow(chunk, R), gCRect{0, 0, m_pLayer->Width(), m_pLayer->Height()}),
                                    MapExtent(kEmboss));
    if (target.IsEmpty())
        return kErrNone;
    const CWorkingValues W(pWorking);
    if (!W.Valid())
        return kErrOutOfMemory;
    const CEmbossTexture texture(s, m_TexturePyramid);
    const uint32_t nOpacity = uint32_t(std::clamp(RoundHalfAway(e.m_rOpacity * 256.0f), 0, 256));
    const int32_t td = RoundHalfAway(s.m_rEmbossTextureDepth * 256.0f);
    const int32_t ox = M - chunk.left, oy = M - chunk.top;
    std::vector<uint8_t> coverage(size_t(target.right - target.left));
    const int rc = WriteTarget(kEmboss, target, [&](int32_t y, uint16_t* pOut) {
        CoverageRow(y, target.left, target.right - 1, coverage.data());
        for (int32_t x = target.left; x < target.right; ++x) {
            const int32_t c = coverage[size_t(x - target.left)];
            const int32_t gx = int32_t(W(x + 1 + ox, y + oy)) - int32_t(W(x - 1 + ox, y + oy));
            // Upper minus lower, so the slope counts upwards although y runs down; direction 0
            // then uses gy alone and 0.25 gx.
            const int32_t gy = int32_t(W(x + ox, y - 1 + oy)) - int32_t(W(x + ox, y + 1 + oy));
            int32_t b = 0;
            if (gx != 0 || gy != 0) {
                // With g = 10, direction 0.25 and gx = 1000 this is 10000 >> 7 = 78.
                const int32_t O = RoundHalfAway((gx * sn + gy * cs) * g) >> 7;
                switch (s.m_nEmbossStyle) {
                // Style 0 weights by coverage and style 1 by its complement: at c = 255 a value of
                // 78 stays 78 in style 0 and becomes 0 in style 1.
                case 0: b = (O * (c + 1)) >> 8; break;
                case 1: b = (O * (256 - c)) >> 8; break;
                case 2: b = O; break;
                default: {
                    // The weight almost vanishes at half coverage and grows to both sides; the
                    // sign turns there, so light on one side of the edge is shade on the other.
                    const int32_t q = (O * (std::abs(c - 127) + 1)) >> 7;
                    b = c >= 127 ? q : -q;
                }
                }
            }
            if (texture.Present()) {
                // Same orientation as gx and gy, so texture and edge are lit from one direction.
                // This runs even where the working values are flat.
                const double tg = double(texture.At(x, y - 1) - texture.At(x, y + 1)) * td * cs +
                                  double(texture.At(x + 1, y) - texture.At(x - 1, y)) * td * sn;
                // Outside style 0 the working value can carry the texture beyond the paint: 1024
                // or more gives full weight even at c = 0.
                const int32_t factor =
                    s.m_nEmbossStyle == 0 ? c + 1 : std::min(256, c + 1 + int32_t(W(x + ox, y + oy) >> 2));
                b += (factor * (RoundHalfAway(tg) >> 6)) >> 8;
            }
            const int32_t v = b == 0 ? 0 : std::clamp((b * int32_t(nOpacity)) >> 8, -255, 255);
            // The map is unsigned, so the sign moves into a flag: b = -40 at opacity 128 is stored
            // as 20 with kShadedSide.
            pOut[x - target.left] = uint16_t(v < 0 ? (-v) | kShadedSide : v);
        }
    });
    chunk = gCRect::Union(chunk, target);
    return rc;
}

int CLayerEffectManager::CreateStrokeFromWorkingMap(CImageBase* pWorking, gCRect& chunk)
{
    if (pWorking->BitsPerPixel() != 32)
        return kErrBadParam;
    bool f16 = false;
    float e = 0;
    int32_t M = 0;
    Distances(kStroke, f16, e, M);
    const int32_t R = Reach(kStroke);
    // E is the working value at the paint's edge, and the band runs from above 0 to below 2 * E.
    // Radius 5 in style 0 gives M = 10, E = 80 and a band of 1 to 159; radius 0 leaves no band.
    const uint32_t E = uint32_t(8 * M) & 0xfff8u;
    const gCRect target = Intersect(Intersect(Grow(chunk, R), gCRect{0, 0, m_pLayer->Width(), m_pLayer->Height()}),
                                    MapExtent(kStroke));
    if (target.IsEmpty())
        return kErrNone;
    const CWorkingValues W(pWorking);
    if (!W.Valid())
        return kErrOutOfMemory;
    const int32_t nStyle = m_Settings.m_nStrokeStyle;
    const int32_t ox = M - chunk.left, oy = M - chunk.top;
    std::vector<uint8_t> coverage(size_t(target.right - target.left));
    const int rc = WriteTarget(kStroke, target, [&](int32_t y, uint16_t* pOut) {
        CoverageRow(y, target.left, target.right - 1, coverage.data());
        for (int32_t x = target.left; x < target.right; ++x) {
            const uint32_t D = W(x + ox, y + oy);
            uint32_t v = 0;
            if (D != 0 && D < 2 * E) {
                // Full strength inside the band, fading over the last steps at either end: with E
                // = 80, D = 155 gives (160 - 155) * 16 = 80 and D = 5 gives 80 with kOutside.
                const uint32_t inner = std::min(255u, (2 * E - D) * 16), outer = std::min(255u, D * 16) | kOutside;
                if (nStyle == 0)
                    v = D >= E ? inner : kOutside;
                else if (nStyle == 1)
                    v = D <= E ? outer : 0;
                else
                    v = D >= E ? inner : outer;
                const uint32_t c = coverage[size_t(x - target.left)];
                // Marks pixels the paint covers only in part, on top of the strength and side
                // already in v.
                if (c >= 1 && c <= 254)
                    v |= kPartlyCovered;
            }
            // The stroke's opacity is not applied here; the compositing receives it separately.
            pOut[x - target.left] = uint16_t(v);
        }
    });
    chunk = gCRect::Union(chunk, target);
    return rc;
}
