/*
 * Paints the backdrop's own layer into an image: a plain colour or a background image tiled from
 * the backdrop's origin, with an optional gradient blended on top. RenderArea settles the
 * gradient's kind and steps once, then writes each row's base pixels and passes the row to
 * BackgroundRow, which blends the gradient over them. The setters delete a replaced image or
 * gradient unless it is pooled.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "base/ErrorCodes.h"
#include "raster/CGradient.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "widgets/CBackdrop.h"
#include "widgets/CGradientRow.h"

// How the gradient's colour is found for a pixel, worked out once per call.
struct CBackdrop::SGradientGeometry {
    enum EKind { kNone, kRows, kAngled, kRadial } m_eKind = kNone;
    const uint32_t* m_pTable = nullptr;
    int32_t m_nHeight = 0;
    GradientRow::SAngled m_Angled;
    GradientRow::SRadial m_Radial;
};

void CBackdrop::SetBackgroundImage(CImage* image)
{
    // Setting the pointer already held must not delete it, since it is stored again just below.
    if (m_pBackgroundImage && !m_pBackgroundImage->IsPooled() && m_pBackgroundImage != image)
        delete m_pBackgroundImage;
    m_pBackgroundImage = image;
}

void CBackdrop::SetGradient(CGradient* gradient)
{
    if (m_pGradient && !m_pGradient->IsPooled() && m_pGradient != gradient)
        delete m_pGradient;
    m_pGradient = gradient;
}

void CBackdrop::ReleaseBackground()
{
    SetGradient(nullptr);
    SetBackgroundImage(nullptr);
}

int CBackdrop::RenderArea(const gCRect& rect, CImage* image, uint32_t)
{
    SGradientGeometry g;
    const int32_t W = Width(), H = Height();
    if (m_pGradient && m_nGradientOpacity != 0) {
        g.m_pTable = reinterpret_cast<const uint32_t*>(m_pGradient->Table());
        g.m_nHeight = H;
        if (m_fRadialGradient) {
            g.m_eKind = SGradientGeometry::kRadial;
            g.m_Radial = GradientRow::RadialSteps(m_rGradientCentreX, m_rGradientCentreY, W, H);
        } else if (m_rGradientAngle != 0 || m_rGradientAngle != m_rGradientAngle) {
            g.m_eKind = SGradientGeometry::kAngled;
            // The middle of the table, 4095 x 32767 in 16.16, at the centre.
            g.m_Angled = GradientRow::AngledSteps(m_rGradientAngle, W, H, 134180865u);
        } else {
            g.m_eKind = SGradientGeometry::kRows;
        }
    }
    CImNav nav(image, &rect);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    CImNav tile(m_pBackgroundImage);
    if (m_pBackgroundImage && m_pBackgroundImage->IsValid()) {
        if (!tile.m_fLocked)
            return kErrOutOfMemory;
        // Leaves before the remainders below would divide by zero; the image stays unpainted,
        // gradient included.
        if (tile.m_nWidth == 0 || tile.m_nHeight == 0)
            return kErrNone;
    }
    std::vector<uint32_t> scratch;
    // Without a gradient the row stays empty, because BackgroundRow returns before touching it.
    if (g.m_eKind != SGradientGeometry::kNone)
        scratch.resize(size_t(nav.m_nWidth));
    // The navigator's rectangle in backdrop pixels.
    const int32_t x0 = nav.m_rcLock.left - image->Origin().x, y0 = nav.m_rcLock.top - image->Origin().y;
    for (int32_t row = 0; row < nav.m_nHeight; ++row) {
        uint32_t* p = reinterpret_cast<uint32_t*>(nav.Row(row));
        const int32_t y = y0 + row;
        if (tile.m_fLocked) {
            // The remainder of a negative number is negative in C++, hence the second step: with y
            // = -3 and a height of 10, -3 + 10 gives tile row 7.
            const uint32_t* src = reinterpret_cast<const uint32_t*>(tile.Row(((y % tile.m_nHeight) + tile.m_nHeight) % tile.m_nHeight));
            int32_t tx = ((x0 % tile.m_nWidth) + tile.m_nWidth) % tile.m_nWidth;
            for (int32_t done = 0; done < nav.m_nWidth;) {
                // Copies up to the tile's right edge, then restarts at its column 0: 10 pixels
                // from column 3 of a 4-wide tile go as runs of 1, 4, 4 and 1.
                const int32_t run = std::min(nav.m_nWidth - done, tile.m_nWidth - tx);
                std::memcpy(p + done, src + tx, size_t(run) * 4);
                done += run;
                tx = 0;
            }
        } else {
            // Alpha is forced to 255 unless the window is transparent, where the colour keeps its
            // own.
            const uint32_t base = m_pxBackgroundColour.m_nValue | (m_fTransparentWindow ? 0u : 0xFF000000u);
            std::fill(p, p + nav.m_nWidth, base);
        }
        BackgroundRow(p, x0, y, nav.m_nWidth, g, scratch.data());
    }
    return kErrNone;
}

void CBackdrop::BackgroundRow(uint32_t* row, int32_t x0, int32_t y, int32_t n, const SGradientGeometry& g,
                              uint32_t* scratch)
{
    switch (g.m_eKind) {
    case SGradientGeometry::kNone:
        return;
    case SGradientGeometry::kRows:
        std::fill(scratch, scratch + n, m_pGradient->GetColourAtPoint(y, g.m_nHeight).m_nValue);
        break;
    case SGradientGeometry::kAngled: {
        const GradientRow::SAngled& a = g.m_Angled;
        // Unsigned, so that large or negative products wrap instead of overflowing a signed type.
        // Starting from x0 and y keeps a partial repaint in step with a full one.
        const uint32_t acc = uint32_t(x0) * uint32_t(a.m_nDX) + uint32_t(y) * uint32_t(a.m_nDY) + a.m_nStart;
        GradientRow::Angled(scratch, g.m_pTable, int32_t(acc), a.m_nDX, n);
        break;
    }
    case SGradientGeometry::kRadial: {
        GradientRow::RadialRow(scratch, g.m_pTable, x0, y, g.m_Radial, n);
        break;
    }
    }
    // An opacity of 300 blends as 255 and a negative one as 0; exactly 0 leaves the kind at kNone
    // in RenderArea.
    GradientRow::BlendOver(row, scratch, uint32_t(std::clamp(m_nGradientOpacity, 0, 255)), n);
}
