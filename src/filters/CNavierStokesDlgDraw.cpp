// Redrawing the layer through the texture field: each pixel takes the
// colour of the layer image at its texture coordinate, as flat paint.
#include "filters/CNavierStokesDlg.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CLayer.h"
#include "filters/CellAccess.h"
#include "filters/FluidBands.h"
#include "raster/CImNav.h"
#include <algorithm>
#include <atomic>

namespace {

// The texture coordinate of a pixel from the field's nodes.
class CFieldSampler {
public:
    CFieldSampler(C2DVectorMap& field, int32_t w, int32_t h, int final)
        : m_Nav(&field), m_nW(w), m_nH(h), m_nGW(field.Width()), m_nGH(field.Height())
    {
        // A field made for another size (a record of another layer) is
        // stretched over the layer.
        const gCPoint own = CNavierStokesDlg::CalcVectorMapSize(w, h);
        m_fScaled = final && (own.x != m_nGW || own.y != m_nGH);
    }
    bool Valid() const { return m_Nav.Row(0) != nullptr && m_nGW > 0 && m_nGH > 0; }

    gCRPoint At(int32_t x, int32_t y) const
    {
        if (m_fScaled)
            return m_Nav.SubSample(Scaled(x, m_nGW, m_nW), Scaled(y, m_nGH, m_nH));
        const int32_t i = std::min(x >> 2, m_nGW - 1), j = std::min(y >> 2, m_nGH - 1);
        const int32_t i1 = std::min(i + 1, m_nGW - 1), j1 = std::min(j + 1, m_nGH - 1);
        const float fx = float(x & 3), fy = float(y & 3);
        const gCRPoint a = m_Nav.Row(j)[i], b = m_Nav.Row(j)[i1], c = m_Nav.Row(j1)[i], d = m_Nav.Row(j1)[i1];
        const float wa = (4 - fx) * (4 - fy), wb = fx * (4 - fy), wc = (4 - fx) * fy, wd = fx * fy;
        return {(a.x * wa + b.x * wb + c.x * wc + d.x * wd) / 16.0f, (a.y * wa + b.y * wb + c.y * wc + d.y * wd) / 16.0f};
    }

private:
    // A side of one pixel or one node maps everything onto node 0.
    static float Scaled(int32_t p, int32_t nodes, int32_t pixels)
    {
        return pixels < 2 ? 0.0f : float(p) * float(nodes - 1) / float(pixels - 1);
    }

    C2DVectorMapNav m_Nav;
    int32_t m_nW, m_nH, m_nGW, m_nGH;
    bool m_fScaled = false;
};

// 16.16 fixed point of a position in pixels, kept to a few pixels outside
// the image, where samples are transparent.
int32_t Fixed(float v, int32_t last)
{
    return RoundToInt(std::clamp(v, -2.0f, float(last) + 2.0f) * 65536.0f);
}

// Rows of the rectangle drawn into the layer's cells. A cell takes the
// colour and no paint height, wetness or material; a tile is made only for
// a colour that is not fully transparent.
int DrawVectorChunk(CLayer& layer, const gCRect& rect, int preview, const CImNav& source, const CFieldSampler& field)
{
    const int32_t w1 = source.m_nWidth - 1, h1 = source.m_nHeight - 1;
    for (int32_t y = rect.top; y < rect.bottom; ++y)
        for (int32_t x = rect.left; x < rect.right; ++x) {
            const gCRPoint t = field.At(x, y);
            const float u = t.x * float(w1), v = t.y * float(h1);
            CPixel colour;
            if (preview)
                colour = CPixel(source.Row(std::clamp(RoundToInt(v), 0, h1))[std::clamp(RoundToInt(u), 0, w1)]);
            else
                colour = source.SubSample(Fixed(u, w1), Fixed(v, h1));
            const int visible = colour.m_nValue > 0x00FFFFFFu;
            if (CPaintCell* cell = cellaccess::At(layer.m_Cells, x, y, visible))
                *cell = CPaintCell{colour.m_nValue, 0, 0, 0};
            else if (visible)
                return kErrOutOfMemory;
        }
    return kErrNone;
}

} // namespace

int CNavierStokesDlg::DoAdjustment(CLayer* destination, CLayer*, gCRect rect, int preview)
{
    CImage* image = LayerImage();
    if (!destination || !image || !image->IsValid() || image->Width() != destination->Width() ||
        image->Height() != destination->Height())
        return kErrBadParam;
    if (!ClipToLayer(rect, *destination))
        return kErrNone;
    if (!m_pTexture)
        return kErrBadParam;
    // Both are locked once here and only read by the bands.
    CImNav source(image);
    const CFieldSampler field(*m_pTexture, destination->Width(), destination->Height(), !preview);
    if (!source.Row(0) || !field.Valid())
        return kErrOutOfMemory;
    std::atomic<int> failure{kErrNone};
    fluidbands::RunRows(rect.right - rect.left, rect.top, rect.bottom, [&](int32_t first, int32_t end) {
        const int rc = DrawVectorChunk(*destination, gCRect{rect.left, first, rect.right, end}, preview, source, field);
        if (rc != kErrNone) {
            int expected = kErrNone;
            failure.compare_exchange_strong(expected, rc);
        }
    });
    return failure.load();
}
