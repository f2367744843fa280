/*
 * Renders a source image, turned and scaled about its centre, into the widget's own image. A new
 * source or a change of the whole content rebuilds the pyramid and sets m_fRebuild; the sampling
 * waits until RenderArea calls MakeContents. A change limited to a rectangle updates the pyramid
 * and resamples the touched area at once, unless a full pass is pending. UnTranslateR maps source
 * positions to the widget's image and TranslateR maps the other way, which is the direction the
 * sampling loop walks.
 */
#include "widgets/CRotaterWidget.h"

#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "base/gRound.h"
#include "raster/CImNav.h"
#include "widgets/WidgetRects.h"

namespace {

bool HasSurface(const CImageBase* image)
{
    return image && image->IsValid() && !image->IsCompressed();
}

// A position in 16.16 fixed point, rounded half away from zero and held
// where the sampler still reads it as a position (far outside gives 0).
int64_t Fixed(double v)
{
    const double f = v * 65536.0;
    // Only NaN differs from itself. It is caught here because converting it to an integer is
    // undefined.
    if (!(f == f))
        return 0;
    const double r = f > 0 ? f + 0.5 : f - 0.5;
    return int64_t(std::clamp(r, -2147483648.0, 2147483647.0));
}

int32_t Position(int64_t v)
{
    // The walk adds its steps in 64 bits, so a long row cannot wrap around; each position is
    // brought into 32 bits only when it is sampled.
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The box around the turned source, half extents (ex, ey) about (cx, cy),
// with two pixels to spare, inside a w x h image.
gCRect TurnedBox(double cx, double cy, double ex, double ey, int32_t w, int32_t h)
{
    return gCRect{RoundToInt(float(std::max(0.0, cx - ex - 2))), RoundToInt(float(std::max(0.0, cy - ey - 2))),
                  RoundToInt(float(std::min(double(w), cx + ex + 2))),
                  RoundToInt(float(std::min(double(h), cy + ey + 2)))};
}

} // namespace

CRotaterWidget::~CRotaterWidget()
{
    ReleaseSource();
}

uint32_t CRotaterWidget::TypeID() const
{
    return gFourCC("rtwg");
}

CRotaterWidget* CRotaterWidget::CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CRotaterWidget>(id, file, index, scale);
}

CRotaterWidget* CRotaterWidget::CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CRotaterWidget>(name, file, index, scale);
}

void CRotaterWidget::ReleaseSource()
{
    // The widget deletes its source unless the image is pooled. The member is cleared first, so it
    // never points at a deleted image.
    CImage* source = m_pSourceImage;
    m_pSourceImage = nullptr;
    if (source && !source->IsPooled())
        delete source;
}

int CRotaterWidget::SetSourceImage(CImage* image, int redraw)
{
    // Setting the present source again is refused, because ReleaseSource could delete the very
    // image about to be stored.
    if (!image || image == m_pSourceImage)
        return kErrBadParam;
    ReleaseSource();
    m_pSourceImage = image;
    // Sampling and the pyramid need uncompressed pixels. If decompression fails the widget already
    // holds the new image, but the pyramid is not rebuilt.
    if (image->IsCompressed())
        if (const int rc = image->Decompress())
            return rc;
    return SourceContentChanged(redraw);
}

int CRotaterWidget::SourceContentChanged(int redraw)
{
    if (HasSurface(m_pSourceImage)) {
        if (const int rc = m_Pyramid.BuildPyramid(m_pSourceImage))
            return rc;
        // Nothing is sampled yet: several changes before the next RenderArea cost one full pass.
        m_fRebuild = 1;
        InvalidateClient(0);
    }
    if (redraw)
        PassRedraw();
    return kErrNone;
}

int CRotaterWidget::SourceContentChanged(const gCRect& changed, int redraw)
{
    if (HasSurface(m_pSourceImage)) {
        // The pyramid is updated before the sampling below, which may read one of its levels
        // instead of the source.
        if (const int rc = m_Pyramid.UpdatePyramid(m_pSourceImage, changed))
            return rc;
        const float xs[2] = {float(changed.left), float(changed.right)};
        const float ys[2] = {float(changed.top), float(changed.bottom)};
        float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        // A turned rectangle is no longer upright, so all four corners are mapped and their
        // bounding box is taken.
        for (float x : xs)
            for (float y : ys) {
                const gCRPoint p = UnTranslateR(gCRPoint{x, y});
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
        // The far edges are pushed outward so that partly touched pixels are included: a range
        // from 10.7 to 20.2 becomes 10 to 21.
        const gCRect area{TruncToInt(minX), TruncToInt(minY), RoundToInt(maxX + 0.5f), RoundToInt(maxY + 0.5f)};
        // With a full pass pending, sampling this part now would be wasted work.
        if (!m_fRebuild)
            MakeSourceImage(area);
        InvalidateArea(area, 0);
    }
    if (redraw)
        PassRedraw();
    return kErrNone;
}

int CRotaterWidget::MakeContents()
{
    if (!HasSurface(m_pImage) || !HasSurface(m_pSourceImage))
        return kErrNone;
    const int rc = MakeSourceImage();
    // The flag is cleared only after a successful pass, so a failed one is tried again at the next
    // RenderArea.
    if (rc == kErrNone)
        m_fRebuild = 0;
    return rc;
}

int CRotaterWidget::RenderArea(const gCRect& rect, CImage* image, uint32_t opacity)
{
    if (m_fRebuild)
        if (const int rc = MakeContents())
            return rc;
    return CImWidget::RenderArea(rect, image, opacity);
}

int CRotaterWidget::MakeSourceImage()
{
    if (!HasSurface(m_pSourceImage) || !HasSurface(m_pImage))
        return kErrNone;
    // The pass over the area writes only the box around the turned source, so what an earlier
    // angle or scale left outside it has to be cleared first.
    m_pImage->Zero();
    const int rc = MakeSourceImage(gCRect{0, 0, m_pImage->Width(), m_pImage->Height()});
    if (rc == kErrNone)
        AlphaChanged(0);
    return rc;
}

// --- Mapping ---

float CRotaterWidget::SourceScale() const
{
    // The widths alone set the scale, and it serves both axes: a source 200 wide in an image 100
    // wide with m_rScale 1.5 gives 0.75. Both images must exist.
    const float ws = float(m_pSourceImage->Width());
    return (float(m_pImage->Width()) / ws) * m_rScale;
}

gCRPoint CRotaterWidget::UnTranslateR(const gCRPoint& p) const
{
    if (!m_pSourceImage || !m_pImage)
        return p;
    // Scales about the source's centre, then turns by m_rAngle in radians. With no turn, a source
    // of 100 x 100 and an image of 200 x 200 at m_rScale 1, (0, 0) goes to (-0.5, -0.5) and (100,
    // 100) to (199.5, 199.5).
    const double s = SourceScale(), c = std::cos(m_rAngle), n = std::sin(m_rAngle);
    const double u = (p.x - m_pSourceImage->Width() * 0.5) * s, v = (p.y - m_pSourceImage->Height() * 0.5) * s;
    return gCRPoint{float(c * u - n * v + (m_pImage->Width() * 0.5 - 0.5)),
                    float(n * u + c * v + (m_pImage->Height() * 0.5 - 0.5))};
}

gCRPoint CRotaterWidget::TranslateR(const gCRPoint& p) const
{
    if (!m_pSourceImage || !m_pImage)
        return p;
    const double s = SourceScale(), c = std::cos(m_rAngle), n = std::sin(m_rAngle);
    // Divides by the scale and turns by the opposite angle. The scale must not be zero here;
    // MakeSourceImage checks that for its own walk.
    const double u = (p.x - m_pImage->Width() * 0.5) / s, v = (p.y - m_pImage->Height() * 0.5) / s;
    return gCRPoint{float((m_pSourceImage->Width() * 0.5 - 0.5) + c * u + n * v),
                    float((m_pSourceImage->Height() * 0.5 - 0.5) + c * v - n * u)};
}

gCPoint CRotaterWidget::UnTranslate(const gCPoint& p) const
{
    const gCRPoint r = UnTranslateR(gCRPoint{float(p.x), float(p.y)});
    return gCPoint{RoundToInt(r.x), RoundToInt(r.y)};
}

gCPoint CRotaterWidget::Translate(const gCPoint& p) const
{
    const gCRPoint r = TranslateR(gCRPoint{float(p.x), float(p.y)});
    return gCPoint{RoundToInt(r.x), RoundToInt(r.y)};
}

// --- Rendering ---

// The walk through the sampled image is in 16.16 fixed point: each pixel to
// the right and each row down adds a fixed step, the first pixel of the
// area is placed by TranslateR's mapping.
int CRotaterWidget::MakeSourceImage(const gCRect& r)
{
    if (!HasSurface(m_pSourceImage) || !HasSurface(m_pImage))
        return kErrNone;
    const double s = SourceScale();
    // Written as a negation so that NaN is refused along with zero and negative scales; a source
    // of zero width ends here too.
    if (!(s > 0) || !std::isfinite(s))
        return kErrNone;
    // Above half size the source itself is sampled. Smaller scales read a pyramid level, since
    // steps of two or more source pixels would skip detail.
    CImageBase* level = s > 0.5 ? m_pSourceImage : m_Pyramid.ChooseLevelImage(float(s));
    auto* sampled = dynamic_cast<CImage*>(level);
    if (!sampled)
        return kErrNone;
    const double c = std::cos(m_rAngle), n = std::sin(m_rAngle);
    const double ws = m_pSourceImage->Width(), hs = m_pSourceImage->Height();
    const double hw = s * ws * 0.5, hh = s * hs * 0.5;
    // The larger of the two absolute values is the half extent of the turned rectangle. For hw =
    // 30 and hh = 10 at a quarter turn, ex is 10 and ey is 30.
    const double ex = std::max(std::abs(c * hw + n * hh), std::abs(n * hh - c * hw));
    const double ey = std::max(std::abs(c * hh - n * hw), std::abs(c * hh + n * hw));
    const int32_t wo = m_pImage->Width(), ho = m_pImage->Height();
    const double cx = wo * 0.5, cy = ho * 0.5;
    const gCRect area = IntersectRects(TurnedBox(cx, cy, ex, ey, wo, ho), r);
    if (IsEmptyArea(area))
        return kErrNone;
    const double k = 1.0 / s;
    // Steps are measured in pixels of the sampled image. For a source 1000 wide, a level 250 wide
    // and s = 0.2, k is 5 and kx is 1.25. The axes are worked out separately because a level need
    // not keep the exact proportions.
    const double kx = sampled == m_pSourceImage ? k : (sampled->Width() / ws) * k;
    const double ky = sampled == m_pSourceImage ? k : (sampled->Height() / hs) * k;
    CImNav out(m_pImage, &area), from(sampled);
    if (!out.m_fLocked || !from.m_fLocked)
        return kErrOutOfMemory;
    const double lx = sampled->Width() * 0.5 - 0.5, ly = sampled->Height() * 0.5 - 0.5;
    const double dx = area.left - cx, dy = area.top - cy;
    int64_t rowX = Fixed(lx + kx * (c * dx + n * dy)), rowY = Fixed(ly + ky * (c * dy - n * dx));
    // Rounding a step errs by at most half of 1/65536, so after 1000 pixels the position is off by
    // less than 0.01 pixel.
    const int64_t stepXX = Fixed(c * kx), stepXY = Fixed(-n * ky);
    const int64_t stepYX = Fixed(n * kx), stepYY = Fixed(c * ky);
    // The start of each row advances on its own, so the errors of the steps along one row do not
    // carry into the next.
    for (int32_t y = 0; y < out.m_nHeight; ++y, rowX += stepYX, rowY += stepYY) {
        CPixel* row = out.Row(y);
        int64_t X = rowX, Y = rowY;
        for (int32_t x = 0; x < out.m_nWidth; ++x, X += stepXX, Y += stepXY)
            row[x] = from.SubSample(Position(X), Position(Y));
    }
    return kErrNone;
}
