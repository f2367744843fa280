// The lighting pass of the lit image widget: the height field's normals lit
// row by row into a work image of the source's size, then the work image
// turned and scaled into the widget's image.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "raster/CImNav.h"
#include "widgets/CShinyWidget.h"
#include "widgets/CShinyWidgetRow.h"

// Works on a copy of the lights, so each rebuild turns the stored directions afresh and the angle
// does not add up from one rebuild to the next.
int CShinyWidget::PrepareLights()
{
    if (const int rc = m_aRenderLight.Copy(m_aLocalLight.GetSize() > 0 ? m_aLocalLight : m_aLight))
        return rc;
    const float s = std::sin(m_rAngle), c = std::cos(m_rAngle);
    for (int i = 0; i < m_aRenderLight.GetSize(); ++i) {
        CLight& light = m_aRenderLight[i];
        const C3RPoint d = light.m_ptDirection;
        // At angle 0 this swaps and negates x and y: (100, 20, 10) becomes (-20, -100, 10), while
        // the default (-50, 50, 40) maps to itself.
        light.SetDirection({d.x * s - d.y * c, -d.x * c - d.y * s, d.z});
    }
    return kErrNone;
}

// The widget's own image must exist on entry; MakeContents has checked it.
int CShinyWidget::MakeSourceImage()
{
    if (!HoldsPixels(m_pSourceImage) || !HoldsPixels(m_pBlurMap))
        return kErrNone;
    // The pass overwrites every pixel, so an image held by a pool or a list is exchanged for a new
    // one of the same size and is not deleted here.
    if (m_pImage->IsPooled() || IsListFrame(m_pImage)) {
        // The lit picture is drawn into an image of the widget's own.
        auto* own = new (std::nothrow) CImage(m_pImage->Width(), m_pImage->Height());
        if (!own || !own->IsValid()) {
            delete own;
            return kErrOutOfMemory;
        }
        m_pImage = own;
    }
    if (m_pImage->IsCompressed())
        if (const int rc = m_pImage->Decompress())
            return rc;
    {
        // DrawTurned leaves pixels outside the turned picture alone, so they must start
        // transparent. The block ends the navigator's life before DrawTurned opens the same image.
        CImNav clear(m_pImage);
        if (!clear.m_fLocked)
            return kErrOutOfMemory;
        clear.Fill(CPixel(0));
    }
    if (const int rc = PrepareLights())
        return rc;
    if (!m_pWork)
        m_pWork.reset(new (std::nothrow) CImage);
    if (!m_pWork || m_pWork->SetSize(m_pBlurMap->Width(), m_pBlurMap->Height()) != kErrNone || !m_pWork->IsValid())
        return kErrOutOfMemory;
    if (const int rc = LightWork(*m_pWork))
        return rc;
    return DrawTurned(*m_pWork);
}

bool CShinyWidget::HoldsPixels(const CImage* image)
{
    return image && image->IsValid() && image->Width() > 0 && image->Height() > 0;
}

namespace {

// The lights that are on, held to the row's ranges.
std::vector<ShinyRow::SLight> RowLights(const gCArray<CLight>& lights)
{
    std::vector<ShinyRow::SLight> out;
    for (int i = 0; i < lights.GetSize(); ++i) {
        const CLight& l = lights[i];
        // Lights that are off are dropped here, once per rebuild, instead of being tested at each
        // pixel. The order of the rest is kept because RenderPixels lets each light tint the
        // surface colour for the ones after it.
        if (l.m_fActive)
            out.push_back(ShinyRow::HoldLight(l.m_nR, l.m_nG, l.m_nB, l.m_anHalfway, l.m_anDiffuse, l.m_nPhongStrength,
                                              l.m_nPhongExponent, l.m_fNegative, l.m_fMetallic));
    }
    return out;
}

const uint32_t* Words(const CImNav& nav, int32_t y)
{
    return reinterpret_cast<const uint32_t*>(nav.Row(y));
}

} // namespace

int CShinyWidget::LightWork(CImage& work)
{
    CImNav out(&work), heights(m_pBlurMap), source(m_pSourceImage);
    if (!out.m_fLocked || !heights.m_fLocked || !source.m_fLocked)
        return kErrOutOfMemory;
    // The last column is never lit, nor what a source smaller than the height
    // field leaves.
    out.Fill(CPixel(0));
    const int32_t W = std::min(heights.m_nWidth, source.m_nWidth), H = std::min(heights.m_nHeight, source.m_nHeight);
    const std::vector<ShinyRow::SLight> lights = RowLights(m_aRenderLight);
    ShinyRow::SRow row;
    row.width = W;
    row.height = H;
    // The slopes below are multiplied by a pixel's distance from the centre, so they are held with
    // the longer side in view.
    const int32_t side = std::max(W, H);
    // A tilt of 0.5 gives 4 height units per pixel, so a pixel 10 columns right of the centre has
    // 40 added to its horizontal slope.
    row.tilt = ShinyRow::HoldSlope(RoundToInt(m_rTilt * 8.0f), side);
    row.heightScale = ShinyRow::HoldHeightScale(m_rHeightScale);
    row.dome = m_nNormalMode != 0;
    // Sine and cosine scaled by 65536 turn the normal before the map lookup; at angle 0 they are 0
    // and 65536.
    row.p5 = RoundToInt(-65536.0f * std::sin(m_rAngle));
    row.p6 = RoundToInt(65536.0f * std::cos(m_rAngle));
    row.baseR = std::clamp(CLight::m_nCorvaneR, -ShinyRow::kMaxBase, ShinyRow::kMaxBase);
    row.baseG = std::clamp(CLight::m_nCorvaneG, -ShinyRow::kMaxBase, ShinyRow::kMaxBase);
    row.baseB = std::clamp(CLight::m_nCorvaneB, -ShinyRow::kMaxBase, ShinyRow::kMaxBase);
    // The row points into this vector, and further down into the locked map, so both must outlive
    // the loop.
    row.lights = lights.data();
    row.lightCount = int32_t(lights.size());
    CImNav env(HoldsPixels(m_pEnvironmentMap) && m_nEnvironmentStrength != 0 &&
                       m_pEnvironmentMap->Width() <= ShinyRow::kMaxEnvironmentSide &&
                       m_pEnvironmentMap->Height() <= ShinyRow::kMaxEnvironmentSide
                   ? m_pEnvironmentMap
                   : nullptr);
    if (env.m_fLocked) {
        row.env = Words(env, 0);
        row.envStride = env.m_nRowPixels;
        row.envWidth = env.m_nWidth;
        row.envHeight = env.m_nHeight;
        row.envStrength = std::clamp(m_nEnvironmentStrength, -ShinyRow::kMaxEnvironmentStrength,
                                     ShinyRow::kMaxEnvironmentStrength);
        // A map 256 wide with the default divisor 8 gives 32 height units per pixel from the
        // centre, which spreads the reflection over a flat surface.
        row.envX = ShinyRow::HoldSlope(RoundToInt(float(env.m_nWidth) / m_rEnvironmentDivisor), side);
        row.envY = ShinyRow::HoldSlope(RoundToInt(float(env.m_nHeight) / m_rEnvironmentDivisor), side);
    }
    for (int32_t y = 0; y < H; ++y) {
        row.y = y;
        row.mid = Words(heights, y);
        // At the top and bottom edge the row stands in for its missing neighbour, so the
        // difference there spans one row instead of two.
        row.up = Words(heights, y > 0 ? y - 1 : y);
        row.down = Words(heights, y + 1 < H ? y + 1 : y);
        row.source = Words(source, y);
        // The end is exclusive and leaves out column W - 1, since each lit pixel reads the height
        // to its right.
        ShinyRow::LightRow(reinterpret_cast<uint32_t*>(out.Row(y)), row, 0, W - 1);
    }
    return kErrNone;
}

namespace {

// A 16.16 position, or nothing when it lies beyond 32 bits (far outside).
bool Fixed(int64_t v, int32_t& out)
{
    // A plain cast would wrap, and a pixel far outside could land inside the picture. Position
    // 40000 is 2621440000 in 16.16 and is refused.
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    out = int32_t(v);
    return true;
}

int64_t FixedStep(float v)
{
    // Returned in 64 bits so that the products with row and column in DrawTurned cannot wrap.
    return RoundToInt(v * 65536.0f);
}

} // namespace

// Goes backwards: for each pixel of the widget's image it finds the position in the work image and
// samples there, so an enlarged picture has no holes.
int CShinyWidget::DrawTurned(CImage& work)
{
    const int32_t W = work.Width(), H = work.Height(), IW = m_pImage->Width(), IH = m_pImage->Height();
    // The source's width is fitted to the image's width, then scaled: a source 100 wide in an
    // image 200 wide at scale 0.5 gives S = 1.
    const float S = float(IW) / float(m_pSourceImage->Width()) * m_rScale;
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    if (!(S > 0.0f) || !std::isfinite(S))
        return kErrNone;
    const float s = std::sin(m_rAngle), c = std::cos(m_rAngle);
    const float hw = float(m_pSourceImage->Width()) / 2.0f * S, hh = float(m_pSourceImage->Height()) / 2.0f * S;
    // Half the bounding box of the turned picture. Two corners are enough because the other two
    // mirror them: half sizes 50 by 20 at a quarter turn give ex = 20 and ey = 50.
    const float ex = std::max(std::fabs(c * hw + s * hh), std::fabs(s * hh - c * hw));
    const float ey = std::max(std::fabs(c * hh - s * hw), std::fabs(c * hh + s * hw));
    const float cx = float(IW) / 2.0f, cy = float(IH) / 2.0f;
    // Two extra pixels on each side leave room for the blended edge; clamping keeps the rectangle
    // inside the image.
    const gCRect r{std::max(0, RoundToInt(cx - ex - 2.0f)), std::max(0, RoundToInt(cy - ey - 2.0f)),
                   std::min(IW, RoundToInt(cx + ex + 2.0f)), std::min(IH, RoundToInt(cy + ey + 2.0f))};
    if (r.left >= r.right || r.top >= r.bottom)
        return kErrNone;
    CImNav from(&work), to(m_pImage, &r);
    if (!from.m_fLocked || !to.m_fLocked)
        return kErrOutOfMemory;
    const float X = float(r.left) - cx, Y = float(r.top) - cy;
    // The inverse turn, divided by S. With W = 100 the centre (X = Y = 0) maps to 49.5, midway
    // between the two middle columns, stored as 3244032.
    const int64_t u0 = FixedStep(float(W) / 2.0f - 0.5f + (X * c + Y * s) / S);
    const int64_t v0 = FixedStep(float(H) / 2.0f - 0.5f + (-X * s + Y * c) / S);
    // Work pixels moved per image pixel: at angle 0 and S = 2, duX is 32768, half a pixel.
    const int64_t duX = FixedStep(c / S), dvX = FixedStep(-s / S), duY = FixedStep(s / S), dvY = FixedStep(c / S);
    for (int32_t j = 0; j < to.m_nHeight; ++j) {
        CPixel* p = to.Row(j);
        for (int32_t i = 0; i < to.m_nWidth; ++i) {
            int32_t u, v;
            // Positions are computed from the start each time, so a refused pixel does not disturb
            // the next and keeps its cleared value. The margin and the box's corners also send
            // SubSample positions outside the work image.
            if (Fixed(u0 + j * duY + i * duX, u) && Fixed(v0 + j * dvY + i * dvX, v))
                p[i] = from.SubSample(u, v);
        }
    }
    return kErrNone;
}
