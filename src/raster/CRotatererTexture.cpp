// The object interface of CRotaterer: a rotating, zoomable texture that
// repeats without end.
#include <algorithm>
#include <cmath>

#include "base/gBlerp.h"
#include "base/gRound.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CRotaterer.h"

namespace {

// Turns to radians: a quarter turn, 0.25, becomes about 1.5708.
constexpr float kTwoPi = 6.2831855f;

// Both edges count as inside, so a phase of exactly 1 is not moved by SetAngle.
bool InUnitSquare(float x, float y)
{
    return x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f;
}

// v reduced into 0 .. nSize - 1 (16.16 positions and sizes).
int64_t WrapFixed(int64_t v, int64_t nSize)
{
    // The remainder takes the sign of v, so a negative one is lifted by the size: with nSize
    // 65536, -1 becomes 65535. nSize must be above 0.
    const int64_t r = v % nSize;
    return r < 0 ? r + nSize : r;
}

// A float position reduced into 0 .. size, lifted when negative, as 16.16.
int64_t StartFixed(float v, int32_t nSize)
{
    // For a size of 64, -0.25 becomes 63.75, or 4177920 in 16.16. A tiny negative value plus the
    // size can round to the size itself; WrapFixed turns that into 0, so the first pixel read is
    // within the texture.
    float r = std::fmod(v, float(nSize));
    if (r < 0.0f)
        r += float(nSize);
    return WrapFixed(int64_t(double(r) * 65536.0), int64_t(nSize) << 16);
}

// Texture pixel (x, y), transparent black outside.
uint32_t PixelOrZero(const CImNav& nav, int64_t x, int64_t y)
{
    // The test runs on the 64-bit values, before the row is narrowed to 32 bits.
    const bool fInside = x >= 0 && y >= 0 && x < nav.m_nWidth && y < nav.m_nHeight;
    return fInside ? nav.Row(int32_t(y))[x].m_nValue : 0u;
}

} // namespace

CRotaterer::~CRotaterer()
{
    // A pooled image belongs to its pool and is left alone.
    if (m_pImage && !m_pImage->IsPooled())
        delete m_pImage;
}

int CRotaterer::LoadImage(CImage* pImage)
{
    // Loading the current image again must not delete it.
    if (m_pImage && m_pImage != pImage && !m_pImage->IsPooled())
        delete m_pImage;
    // Stored before the pyramid is built, so the image is owned and later freed even when the
    // build fails.
    m_pImage = pImage;
    return m_Pyramid.BuildPyramid(pImage);
}

void CRotaterer::SetAngle(float rAngle, int fCarryPhase, int nWidth, int nHeight)
{
    const float rOld = m_rAngle;
    m_rAngle = rAngle;
    if (!fCarryPhase)
        return;
    // The phase turns by the change of angle. Going from 0 to 0.25 turns (0.5, 0) into (0, 0.5).
    const float phi = (rOld - rAngle) * -kTwoPi;
    float x = std::cos(phi) * m_rPhaseX - std::sin(phi) * m_rPhaseY;
    float y = std::sin(phi) * m_rPhaseX + std::cos(phi) * m_rPhaseY;
    // The products are 64-bit because a side above 46340 would overflow 32 bits when squared. The
    // phase is in fractions of this diagonal, so the repeat vectors u1 and u2 are divided by it
    // too: a 300 x 400 texture has lengths 0.6 and 0.8.
    const float d = std::sqrt(float(int64_t(nWidth) * nWidth + int64_t(nHeight) * nHeight));
    // Without a lattice (a size of 0 x 0) there is nothing to move along.
    if (!InUnitSquare(x, y) && d > 0.0f) {
        const float a = rAngle * kTwoPi;
        const float u1x = float(nWidth) / d * std::cos(a), u1y = float(nWidth) / d * std::sin(a);
        const float u2x = -float(nHeight) / d * std::sin(a), u2y = float(nHeight) / d * std::cos(a);
        // The search starts one repeat back along both vectors and takes the first of twelve
        // positions inside the unit square. For 300 x 400, phase (0.25, 0.5) turned from 0 to 0.25
        // becomes (-0.5, 0.25); the search starts at (0.3, -0.35), and one step of u1 = (0, 0.6)
        // gives (0.3, 0.25). If none fits, the last one tried is kept, still a whole number of
        // repeats away.
        const float bx = x - u1x - u2x, by = y - u1y - u2y;
        for (int i = 0, fFound = 0; i < 3 && !fFound; ++i)
            for (int j = 0; j < 4 && !fFound; ++j) {
                x = bx + float(i) * u2x + float(j) * u1x;
                y = by + float(i) * u2y + float(j) * u1y;
                fFound = InUnitSquare(x, y);
            }
    }
    m_rPhaseX = x;
    m_rPhaseY = y;
}

float CRotaterer::Scale(int fZoomFactor) const
{
    // Zoom 0 gives 0.05 and zoom 1 gives 7.65. The added 0.05 keeps the scale above 0 for zooms
    // from 0 up, which matters because the drawing methods divide by it.
    const float rScale = m_rZoom * m_rZoom * m_rZoom * 7.6f + 0.05f;
    return fZoomFactor ? rScale * m_rZoomFactor : rScale;
}

CImage* CRotaterer::Texture(float rScale) const
{
    if (rScale > 0.5f)
        return m_pImage;
    // The cast relies on the pyramid's levels being CImage objects. Callers must be ready for
    // null.
    return static_cast<CImage*>(m_Pyramid.ChooseLevelImage(rScale));
}

void CRotaterer::Invert(CPixel& px) const
{
    const int32_t n = RoundToInt(m_rInvert * 255.0f);
    if (n <= 0)
        return;
    if (n >= 255) {
        // Full inversion also makes the pixel opaque, while the partial blend below keeps its
        // alpha.
        px.m_nValue = ~px.m_nValue | 0xFF000000u;
        return;
    }
    // Adds one from 128 up, stretching 0..255 towards a weight out of 256: 127 stays 127, 128
    // becomes 129.
    const uint32_t nWeight = uint32_t(n + (n >> 7));
    uint32_t v = px.m_nValue & 0xFF000000u;
    for (int nShift = 16; nShift >= 0; nShift -= 8) {
        const uint32_t c = (px.m_nValue >> nShift) & 0xFF;
        v |= CPixel::Step(c, 255 - c, nWeight) << nShift;
    }
    px.m_nValue = v;
}

int CRotaterer::Render(CImage* pDest, int fZoomFactor, const gCRect* pRect)
{
    if (!pDest)
        return kErrNone;
    // The view is the whole destination even when pRect is smaller, so pRect selects which pixels
    // are drawn without shifting the texture.
    return RenderOffset(pDest, fZoomFactor, float(pDest->Width()), float(pDest->Height()), 0.0f, 0.0f, pRect);
}

int CRotaterer::RenderOffset(CImage* pDest, int fZoomFactor, float rViewW, float rViewH, float rOffsetX,
                             float rOffsetY, const gCRect* pRect)
{
    const float rScale = Scale(fZoomFactor);
    CImage* pTexture = Texture(rScale);
    // Without a loaded image this is passed over, and the call ends with kErrOutOfMemory below.
    if (!pTexture && m_pImage)
        return kErrDamagedObject;
    CImNav dest(pDest, pRect);
    CImNav texture(pTexture);
    if (!m_pImage || !dest.m_fLocked || !texture.m_fLocked)
        return kErrOutOfMemory;
    // Phase and view are measured in pixels of the loaded image, even when a smaller pyramid level
    // is sampled.
    const float sw = float(m_pImage->Width()), sh = float(m_pImage->Height());
    const float rDiagonal = std::sqrt(sw * sw + sh * sh);
    // Negated because destination pixels are mapped back into the texture.
    const float beta = -m_rAngle * kTwoPi;
    const float c = std::cos(beta), s = std::sin(beta);
    const float r = 1.0f / rScale;
    // Texture pixels per destination pixel. An image 1000 wide drawn at scale 0.25 from a level
    // 250 wide gives 250 / 1000 x 4 = 1.
    const float tx = float(texture.m_nWidth) / sw * r, ty = float(texture.m_nHeight) / sh * r;
    const float px = c * rDiagonal * m_rPhaseX - s * rDiagonal * m_rPhaseY;
    const float py = s * rDiagonal * m_rPhaseX + c * rDiagonal * m_rPhaseY;
    // The view's top-left pixel, then moved to the rectangle's corner.
    const float rLeft = float(dest.m_rcLock.left), rTop = float(dest.m_rcLock.top);
    // The bracket is a position in the loaded image, and tx / r converts it to the level's pixels.
    // With phase and offset 0, the middle of the view shows the middle of the image.
    const float x0 = (tx / r) * (r * (c * rOffsetX - s * rOffsetY) + sw / 2 - px - r * (c * rViewW / 2 - s * rViewH / 2)) +
                     c * tx * rLeft - s * tx * rTop;
    const float y0 = (ty / r) * (r * (s * rOffsetX + c * rOffsetY) + sh / 2 - py - r * (s * rViewW / 2 + c * rViewH / 2)) +
                     s * ty * rLeft + c * ty * rTop;
    const int64_t nW = int64_t(texture.m_nWidth) << 16, nH = int64_t(texture.m_nHeight) << 16;
    const int64_t nColX = RoundToInt(c * tx * 65536.0f), nColY = RoundToInt(s * ty * 65536.0f);
    const int64_t nRowX = RoundToInt(-s * tx * 65536.0f), nRowY = RoundToInt(c * ty * 65536.0f);
    int64_t nStartX = StartFixed(x0, texture.m_nWidth), nStartY = StartFixed(y0, texture.m_nHeight);
    for (int32_t j = 0; j < dest.m_nHeight; ++j) {
        CPixel* pRow = dest.Row(j);
        for (int64_t i = 0, x = nStartX, y = nStartY; i < dest.m_nWidth; ++i) {
            // Positions stay within 0 .. nW - 1 and 0 .. nH - 1, so ix and iy need no range test.
            // The right and lower neighbours wrap to 0 at the last column and row, which blends
            // across the seam between repeats.
            const int32_t ix = int32_t(x >> 16), iy = int32_t(y >> 16);
            const int32_t ix1 = ix + 1 == texture.m_nWidth ? 0 : ix + 1;
            const int32_t iy1 = iy + 1 == texture.m_nHeight ? 0 : iy + 1;
            pRow[i].m_nValue = Blerp(texture.Row(iy)[ix].m_nValue, texture.Row(iy)[ix1].m_nValue,
                                     texture.Row(iy1)[ix].m_nValue, texture.Row(iy1)[ix1].m_nValue,
                                     uint32_t(x >> 8) & 0xFF, uint32_t(y >> 8) & 0xFF);
            Invert(pRow[i]);
            // A full remainder, since a step may be negative or longer than the texture.
            x = WrapFixed(x + nColX, nW);
            y = WrapFixed(y + nColY, nH);
        }
        nStartX = WrapFixed(nStartX + nRowX, nW);
        nStartY = WrapFixed(nStartY + nRowY, nH);
    }
    return kErrNone;
}

int CRotaterer::PlaceOffsetSingle(CImage* pDest, int fZoomFactor, float rFactorX, float rFactorY, float rOffsetX,
                                  float rOffsetY)
{
    const float rScale = Scale(fZoomFactor);
    CImage* pTexture = Texture(rScale);
    // The early returns up to here and the next one leave m_rcPlaced as it was; a failed lock
    // further down leaves it set to the new area.
    if (!m_pImage || !pDest)
        return kErrOutOfMemory;
    if (!pTexture)
        return kErrNone; // no pyramid level this small: nothing to place
    const int32_t sw = m_pImage->Width(), sh = m_pImage->Height();
    const float cx = rFactorX * m_rPhaseX - rOffsetX, cy = rFactorY * m_rPhaseY - rOffsetY;
    // Half the distance between the first and last pixel, hence size - 1. With sw 101, scale 1 and
    // cx 200, hx is 50 and the area runs from 150 to 251, 101 pixels.
    const float hx = float(sw - 1) * 0.5f * rScale, hy = float(sh - 1) * 0.5f * rScale;
    m_rcPlaced = gCRect{std::max(0, TruncToInt(cx - hx)), std::max(0, TruncToInt(cy - hy)),
                        std::min(pDest->Width(), TruncToInt(cx + hx + 1.0f)),
                        std::min(pDest->Height(), TruncToInt(cy + hy + 1.0f))};
    if (m_rcPlaced.left >= m_rcPlaced.right || m_rcPlaced.top >= m_rcPlaced.bottom) {
        m_rcPlaced = gCRect{0, 0, 0, 0};
        return kErrNone;
    }
    CImNav dest(pDest, &m_rcPlaced);
    CImNav texture(pTexture);
    if (!dest.m_fLocked || !texture.m_fLocked)
        return kErrOutOfMemory;
    const int32_t lw = texture.m_nWidth, lh = texture.m_nHeight;
    // A one-pixel side has no span to scale.
    const float rStepX = (sw > 1 ? float(lw - 1) / float(sw - 1) : 1.0f) / rScale;
    // Maps the first and last pixels of the image onto those of the level: 101 rows drawn at scale
    // 0.25 from a level of 26 give 25 / 100 / 0.25 = 1.
    const float rStepY = (sh > 1 ? float(lh - 1) / float(sh - 1) : 1.0f) / rScale;
    const int64_t nStepX = RoundToInt(rStepX * 65536.0f), nStepY = RoundToInt(rStepY * 65536.0f);
    // Measured from the placed area's left edge, so a copy cut off by the destination starts
    // further inside: lw 100, step 1, cx 20 and left 0 start at 30. The limit of -1 is one column
    // before the texture, where pixels read as transparent.
    const int64_t nStartX = RoundToInt(std::max(-1.0f, float(lw) * 0.5f - (cx - float(m_rcPlaced.left)) * rStepX) * 65536.0f);
    int64_t y = RoundToInt(std::max(-1.0f, float(lh) * 0.5f - (cy - float(m_rcPlaced.top)) * rStepY) * 65536.0f);
    for (int32_t j = 0; j < dest.m_nHeight; ++j, y += nStepY) {
        CPixel* pRow = dest.Row(j);
        // The shift rounds down for negative positions as well: -0.5 gives pixel -1 with fraction
        // 128, so the edge fades in from transparent.
        const int64_t iy = y >> 16;
        int64_t x = nStartX;
        for (int32_t i = 0; i < dest.m_nWidth; ++i, x += nStepX) {
            const int64_t ix = x >> 16;
            // Neighbours outside are transparent instead of wrapping as in RenderOffset, because
            // only one copy is drawn.
            const CPixel px(SafeBlerp(PixelOrZero(texture, ix, iy), PixelOrZero(texture, ix + 1, iy),
                                      PixelOrZero(texture, ix, iy + 1), PixelOrZero(texture, ix + 1, iy + 1),
                                      uint32_t(x >> 8) & 0xFF, uint32_t(y >> 8) & 0xFF));
            pRow[i].AlphaBlend255(px.Alpha(), px);
        }
    }
    return kErrNone;
}
