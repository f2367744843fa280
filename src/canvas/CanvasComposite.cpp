#include "canvas/CanvasComposite.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "widgets/CImWidget.h"
#include "widgets/CWidget.h"
#include "widgets/WidgetRects.h"
#include <algorithm>
#include <vector>

namespace {

// The image a widget draws itself from, which shapes the canvas shown (a
// kept compressed image opened for reading); null for a widget without one.
CImage* ShapeOf(CWidget* widget)
{
    auto* image = dynamic_cast<CImWidget*>(widget);
    return image && image->DecompressImage() == kErrNone ? image->Image() : nullptr;
}

} // namespace

int DrawCanvasComposite(CCanvas& canvas, CWidget* widget, const gCRect& area, CImage* target, uint32_t opacity)
{
    CImage* composite = canvas.CanvasImage();
    if (!composite)
        return widget->RenderArea(area, target, opacity);
    CImage* shape = ShapeOf(widget);
    gCRect inside = IntersectRects(area, gCRect{0, 0, composite->Width(), composite->Height()});
    if (shape)
        inside = IntersectRects(inside, gCRect{0, 0, shape->Width(), shape->Height()});
    if (IsEmptyArea(inside))
        return kErrNone;
    CImNav out(target, &inside);
    if (!out.m_fLocked)
        return kErrOutOfMemory;
    // Where the locked part of the target lies in the widget's (and so the canvas's) pixels.
    const int32_t x0 = out.m_rcLock.left - target->Origin().x, y0 = out.m_rcLock.top - target->Origin().y;
    const gCRect local{x0, y0, x0 + out.m_nWidth, y0 + out.m_nHeight};
    CImNav paint(composite, &local);
    CImNav mask(shape, &local);
    if (!paint.m_fLocked || (shape && !mask.m_fLocked))
        return kErrOutOfMemory;
    std::vector<CPixel> row(size_t(std::max(out.m_nWidth, 0)));
    for (int32_t y = 0; y < out.m_nHeight; ++y) {
        const CPixel* from = paint.Row(y);
        const CPixel* alpha = shape ? mask.Row(y) : nullptr;
        // The composite's colour weighed by the shape's alpha: the blend
        // keeps the target's alpha but where the shape is opaque.
        for (int32_t x = 0; x < out.m_nWidth; ++x) {
            const uint32_t a = alpha ? alpha[x].m_nValue & 0xFF000000u : 0xFF000000u;
            row[size_t(x)] = CPixel((from[x].m_nValue & 0xFFFFFFu) | a);
        }
        CPixel::BlendRow(out.Row(y), row.data(), out.m_nWidth);
    }
    return kErrNone;
}
