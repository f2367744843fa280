// Resampling the container's image, turned and scaled, into the widget's
// own image: 16.16 fixed point along each row, and for reductions two
// levels of the Gaussian pyramid blended by how far the scale lies between them.
#include "widgets/CXFormWidget.h"
#include "widgets/WidgetRects.h"
#include "widgets/XFormRounding.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/gMaths.h"
#include "raster/CImNav.h"
#include "widgets/XFormRow.h"

using XForm::Round;
using XForm::Trunc;

namespace {

constexpr float kTwoPiF = 6.28318530717958647692f;



// A 16.16 position, held inside the int range: far outside the image any
// position samples nothing.
int32_t Fixed(double v)
{
    // Clamped while still a double, because converting a value outside the int range is undefined.
    // The limit corresponds to about 30517 pixels either way.
    v = std::clamp(v * 65536.0, -2.0e9, 2.0e9);
    // The cast drops the fraction, so half is added away from zero first: -2.6 becomes -3.1 and
    // then -3.
    return int32_t(v > 0 ? v + 0.5 : v - 0.5);
}

// Sine and cosine of an angle of 0 to 2π from the shared table.
void TableSinCos(float angle, float& s, float& c)
{
    const float f = angle * 7999.0f / kTwoPiF;
    // The clamp keeps entry i + 1 inside the table, and t is measured from the clamped index. Half
    // a turn gives f = 3999.5, midway between entries 3999 and 4000.
    const int i = std::clamp(int(f), 0, kSinCosLutSize - 2);
    const float t = f - float(i);
    s = g_SinCosLut[i][0] + t * (g_SinCosLut[i + 1][0] - g_SinCosLut[i][0]);
    c = g_SinCosLut[i][1] + t * (g_SinCosLut[i + 1][1] - g_SinCosLut[i][1]);
}

// A source locked for reading, with its sampling frame.
struct SFrame {
    XFormRow::SSource src;
    // Half the source's size: the point in source pixels that the transform's centre maps to.
    float halfW = 0, halfH = 0;
    // Source pixels stepped per widget pixel along the source's own axes.
    float fx = 0, fy = 0;
};

bool Lock(CImNav& nav, SFrame& frame)
{
    if (!nav.m_fLocked || !nav.m_pData)
        return false;
    // The frame keeps a bare pointer into the locked pixels, so nav has to outlive every use of
    // it.
    frame.src = XFormRow::SSource{static_cast<const uint32_t*>(nav.m_pData), nav.m_nRowPixels, nav.m_nWidth,
                                  nav.m_nHeight};
    return true;
}

} // namespace

int CXFormWidget::RebuildContainerSlices(const gCRect& rect, int redrawParent)
{
    CImage* output = Image();
    CImage* container = ContainerImage();
    // Having nothing to draw from or into is a normal state, not an error.
    if (!output || !container || !output->IsValid() || !container->IsValid() || output->Width() <= 0 ||
        output->Height() <= 0 || container->Width() <= 0 || container->Height() <= 0)
        return kErrNone;
    gCRPoint outline[4];
    ContainerToLocal(outline, gCRRect{float(rect.left), float(rect.top), float(rect.right), float(rect.bottom)});
    const float Wc = float(m_wgContainer.Width()), Hc = float(m_wgContainer.Height());
    // Widget pixels per pixel of the container's image, which may be larger than the container: at
    // scale 0.5, a container 200 wide with an image 400 wide gives 0.25. Below 1 the image is
    // being reduced.
    const float k = std::max(m_rScale * Wc / float(container->Width()), m_rScale * Hc / float(container->Height()));

    CImageBase* sources[2] = {container, container};
    if (k < 1) {
        // Only a changed size or an empty pyramid triggers a build here; after new pixels at the
        // same size, the caller has to have rebuilt it.
        if (m_ptPyramidSize.x != container->Width() || m_ptPyramidSize.y != container->Height() ||
            m_gpPyramid.LevelCount() == 0)
            BuildPyramid();
        if (k > 0.5f) {
            sources[1] = m_gpPyramid.GetLevelImage(0);
        } else {
            const int level = std::max(m_gpPyramid.ChooseLevel(k), 0);
            // The level is kept at 0 or above and its neighbour at the last level. At the coarse
            // end both sources may be the same image, and blending them changes nothing.
            sources[0] = m_gpPyramid.GetLevelImage(level);
            sources[1] = m_gpPyramid.GetLevelImage(std::min(level + 1, m_gpPyramid.LevelCount() - 1));
        }
    }
    for (CImageBase* source : sources)
        if (!source || !source->IsValid() || source->Width() <= 0 || source->Height() <= 0)
            return kErrDamagedObject;

    // The angle is negated because each widget pixel looks up its place in the content. A rotation
    // of 0.25 gives -π/2, folded to 3π/2 for the table, which starts at 0.
    float angle = -kTwoPiF * m_rRotation;
    if (angle < 0)
        angle += kTwoPiF;
    float sine, cosine;
    TableSinCos(angle, sine, cosine);

    gCRPoint c = LocalCentre();
    const bool identity = k == 1.0f && m_rRotation == 0.0f;
    SFrame frames[2];
    // Both locks must last through the row loop. For k of 1 or more they hold the same image and
    // only the first frame is sampled.
    CImNav nav0(static_cast<CImage*>(sources[0])), nav1(static_cast<CImage*>(sources[1]));
    if (!Lock(nav0, frames[0]) || !Lock(nav1, frames[1]))
        return kErrOutOfMemory;
    for (int i = 0; i < 2; ++i) {
        SFrame& f = frames[i];
        const int w = f.src.m_nWidth, h = f.src.m_nHeight;
        if (identity) {
            // Pixel centres meet pixel centres: copied one to one.
            if ((w & 1) && (Round(2 * c.x) & 1))
                c.x += 1;
            if ((h & 1) && (Round(2 * c.y) & 1))
                c.y += 1;
            f.halfW = float((w + 1) & ~1) / 2;
            f.halfH = float((h + 1) & ~1) / 2;
        } else {
            f.halfW = float(w) / 2;
            f.halfH = float(h) / 2;
        }
        f.fx = float(w) / (m_rScale * Wc);
        f.fy = float(h) / (m_rScale * Hc);
    }
    if (identity)
        c = gCRPoint{float(Trunc(c.x)), float(Trunc(c.y))};
    uint32_t tt = 0;
    if (k < 1) {
        const float t = std::log2(std::max(frames[0].fx, frames[0].fy));
        const int32_t t255 = std::clamp(Round((t - std::floor(t)) * 255.0f), 0, 255);
        // Stretches 0 to 255 onto 0 to 256, so that a full weight is exactly 256. At k = 0.8 with
        // equal axes, fx is 1.25, its log2 is 0.32 and the weight becomes 82.
        tt = uint32_t((uint64_t(t255) * 0x810101u) >> 23);
    }

    CImNav out(output);
    if (!out.m_fLocked)
        return kErrOutOfMemory;
    float minX, minY, maxX, maxY;
    minY = std::min({outline[0].y, outline[1].y, outline[2].y, outline[3].y});
    maxY = std::max({outline[0].y, outline[1].y, outline[2].y, outline[3].y});
    const int32_t firstRow = std::max(0, Trunc(minY - 0.5f));
    const int32_t endRow = std::min(output->Height(), Round(maxY + 1));
    std::vector<uint32_t> second;
    for (int32_t y = firstRow; y < endRow; ++y) {
        GetSliceMinMax(outline, minX, maxX, y, y + 1);
        // A minimum above the maximum marks a row the outline does not touch.
        if (minX > maxX)
            continue;
        const int32_t x0 = std::max(0, Trunc(minX)), x1 = std::min(output->Width(), Round(maxX) + 1);
        if (x1 <= x0)
            continue;
        const float dx = float(x0) - c.x, dy = float(y) - c.y;
        // The row's first pixel is turned back about the centre; the sampler then steps by cosine
        // and sine. After a quarter turn, the pixel one to the right of the centre (dx 1, dy 0)
        // gives u = 0, v = -1 and reads the content just above its centre.
        const float u = cosine * dx - sine * dy, v = sine * dx + cosine * dy;
        auto* row = reinterpret_cast<uint32_t*>(out.Row(y)) + x0;
        auto sample = [&](const SFrame& f, uint32_t* into) {
            XFormRow::Sample(into, f.src, Fixed(f.fx * u + f.halfW), Fixed(f.fy * v + f.halfH), Fixed(cosine * f.fx),
                             Fixed(sine * f.fy), x1 - x0);
        };
        sample(frames[0], row);
        if (k >= 1)
            continue;
        // The buffer is kept between rows, so it is seldom reallocated.
        second.resize(size_t(x1 - x0));
        sample(frames[1], second.data());
        XFormRow::Mix(row, second.data(), tt, x1 - x0);
    }
    // The outline was in the widget's own pixels; InvalidateSlices gets it moved by the widget's
    // corner into the parent's.
    for (gCRPoint& p : outline)
        p = gCRPoint{p.x + float(m_rRect.left), p.y + float(m_rRect.top)};
    InvalidateSlices(outline);
    if (redrawParent && Parent())
        Parent()->PassRedraw();
    return kErrNone;
}
