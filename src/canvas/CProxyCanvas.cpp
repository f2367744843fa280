// The preview canvas: its painting, its messages, and its widget.
#include "canvas/CProxyCanvas.h"
#include "canvas/CanvasComposite.h"
#include "app/CHFMBackbone.h"
#include "app/CProjectInfo.h"
#include "canvas/CanvasDataIDs.h"
#include "cells/CPV3Renderer.h"
#include "framework/CAppBase.h"
#include "raster/CStretcher.h"
#include "widgets/CWidget.h"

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
    // kErrHandled goes back to the caller without a message, while a new painting asked for
    // through ProcessData reports it like other errors.
    if (rc != kErrNone && rc != kErrHandled)
        ReportProjectFailure(rc);
    return rc;
}

int CProxyCanvas::ProcessData(int id, const void* data, int64_t size, int set)
{
    switch (uint32_t(id)) {
    case kCanvasNewPainting: {
        // The size test keeps a short or missing record from being read as a CProjectInfo; such a
        // call ends in kErrBadParam, which is reported too.
        auto* project = data && size >= int64_t(sizeof(CProjectInfo))
                            ? static_cast<CProjectInfo*>(const_cast<void*>(data)) : nullptr;
        const int rc = project ? CreateProject(project) : int(kErrBadParam);
        if (rc != kErrNone)
            ReportProjectFailure(rc);
        return rc;
    }
    case kCanvasToolChanged:
        // A preview of another type keeps its tool when the current tool changes or is cleared.
        if (Type() == kPreviewFollowing) {
            auto* backbone = CHFMBackbone::Registered();
            // The cast gives null for a current tool that is not a stroke tool, so the preview
            // then has no tool.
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

// Makes a painting of the widget's size, then ties the two together: the widget is attached before
// the render, and the invalidation comes last so that the finished image is drawn. A render error
// returns with the widget already attached and its render procedure set.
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
    // The caller's own area is widened: columns 10 to 20 from RenderPending, both inclusive,
    // become 10 to 21.
    area.right += 1;
    area.bottom += 1;
    if (CWidget* widget = CanvasWidget())
        widget->InvalidateArea(area, 0);
    return kErrNone;
}

int CProxyCanvas::RenderPending()
{
    // Equal first and last rows still mean one row to draw; only a last row before the first is an
    // empty range.
    if (LastRow() < FirstRow())
        return kErrNone;
    gCRect area{MinColumn(), FirstRow(), MaxColumn(), LastRow()};
    return Render(area, 0);
}

int CProxyCanvas::RenderCrayonProxy(const gCRPoint& start, CImage* target, CPixel colour)
{
    if (const int rc = RenderCrayonProxy(start, colour))
        return rc;
    // Without a target or a composite image the stroke alone counts as success.
    return target && CanvasImage() ? CStretcher::StretchBlit(target, CanvasImage(), 1) : int(kErrNone);
}

int CProxyCanvas::SetStrokeColour(CPixel colour, int redraw)
{
    // The alpha byte is forced on: 0x00123456 is stored as 0xFF123456.
    m_StrokeColour = CPixel(colour.m_nValue | 0xFF000000u);
    return RenderBrushProxy(redraw);
}

int CProxyCanvas::CanvasRenderProc(void* user, CWidget* widget, const gCRect& area, CImage* target, uint32_t opacity)
{
    auto* canvas = static_cast<CProxyCanvas*>(user);
    // Without a canvas the widget draws its area itself.
    return canvas ? DrawCanvasComposite(*canvas, widget, area, target, opacity) : widget->RenderArea(area, target, opacity);
}
