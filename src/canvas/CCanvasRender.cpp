// Rendering the canvas: the pending range into the canvas image and onto the
// widget, a rectangle, one layer by itself, and the layer effects' working image.
#include "canvas/CCanvas.h"
#include "canvas/CCanvasRenderSource.h"
#include "canvas/CCanvasRenderView.h"
#include "canvas/CLayer.h"
#include "canvas/CSubCanvasReference.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav.h"
#include "raster/CRegion.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cmath>

namespace {

// The interface's notice that a canvas's contents changed.
constexpr int kIdCanvasChanged = int(0xFF001001);

// The largest side of the layer effects' working image.
constexpr int32_t kMaxEffectSide = 2000;

int32_t Scaled(int32_t value, float scale)
{
    return int32_t(std::lround(double(value) * double(scale)));
}

// PrelightLayer renders nothing, and still succeeds, for a layer type outside these three.
bool HasCells(const CLayerBase& layer)
{
    const int32_t type = layer.LayerType();
    return type == CLayerBase::kPaint || type == CLayerBase::kText || type == CLayerBase::kSticker;
}

} // namespace

// Made on the first call and kept by the canvas, so each later render reads through the same
// object. It holds a reference back to this canvas.
CCanvasRenderSource& CCanvas::RenderSource()
{
    if (!m_pRenderSource)
        m_pRenderSource = std::make_unique<CCanvasRenderSource>(*this);
    return *m_pRenderSource;
}

CCanvasRenderView& CCanvas::RenderView()
{
    if (!m_pRenderView)
        m_pRenderView = std::make_unique<CCanvasRenderView>(*this);
    return *m_pRenderView;
}

// With no renderer or no image there is nothing to draw and the result is kErrNone, so callers
// can't take success as proof that pixels changed. A whole of 0 keeps the pass to the pending
// range. The selector is passed on as it is: a layer index, or one of the renderer's own values
// such as kAllWithChecker.
int CCanvas::RenderIntoImage(CImage* image, int32_t whole, int32_t opaquePaper, int32_t selector,
                             int32_t layersBelow)
{
    if (!m_pRenderer || !image)
        return kErrNone;
    CCanvasRenderSource& source = RenderSource();
    CPV3Renderer::SRenderArgs args;
    args.m_fFull = whole;
    args.m_fOpaquePaper = opaquePaper;
    args.m_nSelector = selector;
    args.m_fLayersBelow = layersBelow;
    return m_pRenderer->Render(image, source, args);
}

// The area is in canvas pixels and is changed in place: the caller gets it back one pixel larger
// on the right and bottom.
int CCanvas::Render(gCRect& area, int flag)
{
    if (const int rc = RenderIntoImage(m_pCanvasImage.get(), 0, 0, CPV3Renderer::kAllWithChecker, 0))
        return rc;
    // The extra pixel keeps the scaled window from falling short at its far edges. A span of 10 to
    // 20 at a scale of 0.5 becomes 10 to 21, and then 5 to 11 on the widget instead of 5 to 10.
    area.right += 1;
    area.bottom += 1;
    const gCRect window{Scaled(area.left, m_rScale), Scaled(area.top, m_rScale), Scaled(area.right, m_rScale),
                        Scaled(area.bottom, m_rScale)};
    RenderView().Updater().InvalidateVCanvasArea(window, flag);
    // The panels that show this painting follow what was rendered.
    return m_nType == kDocument ? CSubCanvasReference::UpdateShownPanels(this, area, flag) : kErrNone;
}

// The area is a copy, so clipping it here and growing it in Render leave the caller's rectangle
// alone. Without a canvas image the size counts as 0 by 0, the clipped area is empty and the
// rendering is skipped.
int CCanvas::InvalidateAndRender(gCRect area, int redraw)
{
    const int32_t width = m_pCanvasImage ? m_pCanvasImage->Width() : 0;
    const int32_t height = m_pCanvasImage ? m_pCanvasImage->Height() : 0;
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, width);
    area.bottom = std::min(area.bottom, height);
    if (area.left < area.right && area.top < area.bottom) {
        // The range is emptied before the rectangle is added, so this pass covers that rectangle
        // alone and not what was pending before.
        ResetInvLut();
        AddRenderInvalidationArea(area);
        if (const int rc = Render(area, 0))
            return rc;
        // A redraw shows the change in the views of the painting too (an undo's, say).
        if (redraw && m_nType == kDocument)
            if (const int rc = CSubCanvasReference::UpdateShownPanels(this, area, 1))
                return rc;
    }
    // Reached for an empty area too, so a redraw request is honoured even when nothing was
    // rendered.
    if (redraw && m_pCanvasWidget)
        m_pCanvasWidget->PassRedraw();
    return kErrNone;
}

// Each rectangle of the layer's active blocks gets its own render pass without a redraw. The first
// error ends the loop, leaving earlier rectangles rendered and the change notice unsent.
int CCanvas::RenderOnlyActiveLayerBlocks(CLayer* layer)
{
    if (!layer)
        return kErrBadParam;
    CRegion blocks;
    if (const int rc = layer->GetLayerActiveBlocks(blocks))
        return rc;
    gCArray<gCRect> rects;
    if (const int rc = blocks.GetRects(rects))
        return rc;
    for (int i = 0; i < rects.GetSize(); ++i)
        if (const int rc = InvalidateAndRender(rects[i], 0))
            return rc;
    SetUIData(kIdCanvasChanged, this, 0);
    return kErrNone;
}

// Renders one layer by itself over the whole canvas image. A negative index names no layer and
// goes to the renderer as its selector.
int CCanvas::PrelightLayer(int32_t index, int32_t opaquePaper, int32_t layersBelow)
{
    if (index < 0)
        return RenderIntoImage(m_pCanvasImage.get(), 1, opaquePaper, index, 0);
    CLayerBase* layer = m_LayerManager.Layer(index);
    if (!layer)
        return kErrBadParam;
    // Lives to the end of the function, so it spans both the flat path and the lit one.
    CLayerBase::CTmpLayerLoader loaded(layer);
    if (!HasCells(*layer))
        return kErrNone;
    // A flat layer has no relief to light: its cells are its look.
    CLayer* paint = dynamic_cast<CLayer*>(layer);
    // The bottom layer takes the short way only when the paper depth is 0, since a paper with
    // depth brings relief of its own.
    if (paint && (index > 0 || m_LayerManager.m_rPaperDepth == 0) && paint->m_Cells.TestForFlatness())
        return PrelightFlatLayer(*paint, index == 0);
    const float opacity = layer->m_rOpacity;
    const int32_t visible = layer->m_fVisible;
    // The layer is shown at full strength even if it is hidden or faint. Both settings are put
    // back below whether or not the load and render succeed, so no early return may be added in
    // between.
    layer->m_rOpacity = 1.0f;
    layer->m_fVisible = 1;
    int rc = layer->Load();
    if (!rc)
        rc = RenderIntoImage(m_pCanvasImage.get(), 1, opaquePaper, index, layersBelow);
    layer->m_rOpacity = opacity;
    layer->m_fVisible = visible;
    return rc;
}

// Copies the cells straight into the canvas image without the renderer, then lays the paper under
// them if this is the bottom layer and the paper has any opacity.
int CCanvas::PrelightFlatLayer(CLayer& layer, bool onPaper)
{
    CImNav image(m_pCanvasImage.get());
    if (!image.m_fLocked)
        return kErrOutOfMemory;
    CPaintCellNav cells(&layer.m_Cells, nullptr);
    if (const int rc = cells.BlitToImNav(&image))
        return rc;
    const float paperOpacity = m_LayerManager.m_rPaperOpacity;
    if (!onPaper || !(paperOpacity > 0))
        return kErrNone;
    const uint32_t o = uint32_t(std::lround(paperOpacity * 255.0f));
    const uint32_t colour = m_LayerManager.m_PaperColour.m_nValue;
    // Scales the paper's alpha by o + 1 over 256, which leaves it whole at full opacity. With an
    // opacity of 0.5, o is 128 and an alpha of 255 becomes 128.
    const CPixel paper((colour & 0x00FFFFFFu) | (((colour >> 8) * (o + 1)) & 0xFF000000u));
    for (int32_t y = 0; y < image.m_nHeight; ++y) {
        CPixel* row = image.Row(y);
        for (int32_t x = 0; x < image.m_nWidth; ++x) {
            // The paper is the base and the layer's pixel is blended over it by its own alpha. The
            // result replaces that pixel, so the blend must run just once for each one.
            CPixel under = paper;
            under.AlphaBlend255(row[x].Alpha(), row[x]);
            row[x] = under;
        }
    }
    return kErrNone;
}

// The image covers at least the canvas, up to the side limit, and it only grows. With 1500 by 1000
// in place and 1200 by 1800 wanted, it becomes 1500 by 1800. A canvas 3000 wide gets 2000.
int CCanvas::CreateEffectWorking(int32_t width, int32_t height)
{
    const int32_t wantW = std::min(std::max(m_nWidth, width), kMaxEffectSide);
    const int32_t wantH = std::min(std::max(m_nHeight, height), kMaxEffectSide);
    if (CImage* image = m_pEffectWorkingImage.get()) {
        if (image->Width() >= wantW && image->Height() >= wantH)
            return kErrNone;
        return image->SetSize(std::max(wantW, image->Width()), std::max(wantH, image->Height()));
    }
    auto image = std::make_unique<CImage>();
    if (image->SetSize(wantW, wantH) != kErrNone || !image->IsValid())
        return kErrOutOfMemory;
    // Stored only once it has its size, so a failure leaves the member empty and the next call
    // tries again.
    m_pEffectWorkingImage = std::move(image);
    return kErrNone;
}
