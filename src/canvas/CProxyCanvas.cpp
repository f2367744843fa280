// The preview canvas: its painting, its messages, and its widget.
#include "canvas/CProxyCanvas.h"
#include "app/CHFMBackbone.h"
#include "app/CProjectInfo.h"
#include "canvas/CLayer.h"
#include "canvas/CanvasDataIDs.h"
#include "cells/CPV3Renderer.h"
#include "framework/CAppBase.h"
#include "raster/CImNav.h"
#include "raster/CStretcher.h"
#include "widgets/CImWidget.h"
#include "widgets/CWidget.h"
#include "widgets/WidgetRects.h"
#include <algorithm>
#include <vector>

namespace {

// Shown with the code when a preview's painting cannot be made.
constexpr char kProjectFailedText[] = "CProxyCanvas Failed to set up a new project.";

void ReportProjectFailure(int rc)
{
    if (!CAppBase::m_pApp)
        return;
    gCString text;
    if (text.CopyStringUtf8(kProjectFailedText) == kErrNone)
        (void)CAppBase::m_pApp->ShowErrorMessage(rc, text);
}

// The image a widget draws itself from, which shapes the preview; null for
// a widget without one.
CImage* ShapeOf(CWidget* widget)
{
    auto* image = dynamic_cast<CImWidget*>(widget);
    return image ? image->Image() : nullptr;
}

} // namespace

CProxyCanvas::CProxyCanvas()
{
    SetType(kPreviewFollowing);
}

CProxyCanvas::~CProxyCanvas() = default;

int CProxyCanvas::CreatePreviewProject(int32_t width, int32_t height, CCanvasInfo* info)
{
    CProjectInfo project;
    project.m_sName = gCString();
    project.m_nWidth = width;
    project.m_nHeight = height;
    project.m_pCanvasInfo = info;
    return CreateProject(&project);
}

int CProxyCanvas::SetupPreview(int32_t width, int32_t height, CCanvasInfo* info)
{
    const int rc = CreatePreviewProject(width, height, info);
    if (rc != kErrNone && rc != kErrHandled)
        ReportProjectFailure(rc);
    return rc;
}

int CProxyCanvas::ProcessData(int id, const void* data, int64_t size, int set)
{
    switch (uint32_t(id)) {
    case kCanvasNewPainting: {
        auto* project = data && size >= int64_t(sizeof(CProjectInfo))
                            ? static_cast<CProjectInfo*>(const_cast<void*>(data)) : nullptr;
        const int rc = project ? CreateProject(project) : int(kErrBadParam);
        if (rc != kErrNone)
            ReportProjectFailure(rc);
        return rc;
    }
    case kCanvasToolChanged:
        if (Type() == kPreviewFollowing) {
            auto* backbone = CHFMBackbone::Registered();
            SetCurrentTool(backbone ? dynamic_cast<CStrokeTool*>(backbone->CurrentTool()) : nullptr);
        }
        return kErrNone;
    case kCanvasToolCleared:
        if (Type() == kPreviewFollowing)
            SetCurrentTool(nullptr);
        return kErrNone;
    case kCanvasFullRender:
        if (!CanvasImage() || !CanvasWidget() || !Renderer())
            return kErrNone;
        if (const int rc = RenderFull())
            return rc;
        CanvasWidget()->InvalidateClient(1);
        return kErrNone;
    default:
        return kErrNone;
    }
}

int CProxyCanvas::RenderFull()
{
    return RenderIntoImage(CanvasImage(), 1, 0, CPV3Renderer::kAllWithChecker, 0);
}

int CProxyCanvas::SetupCanvasWidget(CWidget* widget)
{
    if (!widget)
        return kErrBadParam;
    const int rc = CreatePreviewProject(widget->Width(), widget->Height(), nullptr);
    if (rc != kErrNone && rc != kErrHandled)
        return rc;
    AttachDisplayWidget(widget);
    widget->SetRenderProc(&CanvasRenderProc, this);
    if (Renderer())
        if (const int rendered = RenderFull())
            return rendered;
    widget->InvalidateClient(0);
    return kErrNone;
}

int CProxyCanvas::Render(gCRect& area, int)
{
    if (const int rc = RenderIntoImage(CanvasImage(), 0, 0, CPV3Renderer::kAllWithChecker, 0))
        return rc;
    area.right += 1;
    area.bottom += 1;
    if (CWidget* widget = CanvasWidget())
        widget->InvalidateArea(area, 0);
    return kErrNone;
}

int CProxyCanvas::RenderPending()
{
    if (LastRow() < FirstRow())
        return kErrNone;
    gCRect area{MinColumn(), FirstRow(), MaxColumn(), LastRow()};
    return Render(area, 0);
}

int CProxyCanvas::RenderCrayonProxy(const gCRPoint& start, CImage* target, CPixel colour)
{
    if (const int rc = RenderCrayonProxy(start, colour))
        return rc;
    return target && CanvasImage() ? CStretcher::StretchBlit(target, CanvasImage(), 1) : int(kErrNone);
}

int CProxyCanvas::SetStrokeColour(CPixel colour, int redraw)
{
    m_StrokeColour = CPixel(colour.m_nValue | 0xFF000000u);
    return RenderBrushProxy(redraw);
}

int CProxyCanvas::CanvasRenderProc(void* user, CWidget* widget, const gCRect& area, CImage* target, uint32_t opacity)
{
    auto* canvas = static_cast<CProxyCanvas*>(user);
    CImage* composite = canvas ? canvas->CanvasImage() : nullptr;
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
        for (int32_t x = 0; x < out.m_nWidth; ++x)
            row[size_t(x)] = CPixel((from[x].m_nValue & 0xFFFFFFu) | (alpha ? alpha[x].m_nValue & 0xFF000000u : 0xFF000000u));
        CPixel::BlendRow(out.Row(y), row.data(), out.m_nWidth);
    }
    return kErrNone;
}
