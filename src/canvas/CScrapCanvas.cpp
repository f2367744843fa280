/*
 * Sets up, fills, clears and redraws a canvas whose history, renderer and file format come from
 * the shared m_pSupport. Undo works only once Initialise has made the history and handed its
 * recorder to the base canvas. Changes to the whole picture end in RenderAll, which calls Render;
 * that passes the rendered area to Invalidate, and so to the scrap panel or, without one, the host
 * widget. RenderProc is the way back, by which a widget draws the canvas's composite.
 */
#include "canvas/CScrapCanvas.h"
#include "app/CProjectInfo.h"
#include "canvas/CCanvasUndo.h"
#include "canvas/CReferenceWindow.h"
#include "canvas/CScrapHistory.h"
#include "canvas/CScrapReference.h"
#include "canvas/CScrapSupport.h"
#include "canvas/CStrokeTool.h"
#include "canvas/CanvasComposite.h"
#include "canvas/CanvasDataIDs.h"
#include "widgets/CWidget.h"

namespace {

enum : int {
    // Ends a pending transform state before the history moves.
    kIdEndTransformState = int(0xFF00114F),
    // The layer manager copies the active layer to the clipboard.
    kIdCopyLayer = int(0xFF00101F),
};

} // namespace

CScrapSupport* CScrapCanvas::m_pSupport = nullptr;

CScrapCanvas::CScrapCanvas() { SetType(kScratch); }

CScrapCanvas::~CScrapCanvas()
{
    // The recorder belongs to m_pHistory, which is destroyed before the base class; detaching it
    // here keeps the base from holding a dangling pointer.
    SetUndo(nullptr);
}

int CScrapCanvas::Initialise()
{
    if (!m_pSupport)
        return kErrNotImplemented;
    m_pHistory = m_pSupport->NewHistory();
    if (!m_pHistory)
        return kErrCreateObject;
    SetUndo(&m_pHistory->Recorder());
    SetRenderer(m_pSupport->Renderer());
    return kErrNone;
}

int CScrapCanvas::ProcessData(int id, const void* data, int64_t size, int set)
{
    // Reads of this id, as well as all other ids, stay with the base canvas.
    if (id != int(kCanvasNewPainting) || !set)
        return CCanvas::ProcessData(id, data, size, set);
    // A new project (also one a painting stream sizes). A document's canvas
    // would take the main window's canvas widget here; a scratch canvas
    // shows on its host alone. Its history starts afresh.
    if (!data || size < int64_t(sizeof(CProjectInfo)))
        return kErrBadParam;
    if (const int rc = CreateProject(static_cast<CProjectInfo*>(const_cast<void*>(data))))
        return rc;
    // Runs after CreateProject, because the history is set up with the new project's width and
    // height.
    return m_pHistory ? m_pHistory->Initialise(Width(), Height(), this) : kErrNone;
}

int CScrapCanvas::CreateScrapProject()
{
    CProjectInfo project;
    project.m_nWidth = kSide;
    project.m_nHeight = kSide;
    project.m_sName.CopyString(kProjectName);
    if (const int rc = ProcessData(int(kCanvasNewPainting), &project, sizeof project, 1))
        return rc;
    return RenderAll(0);
}

int CScrapCanvas::LoadPainting(gCStream& stream, int64_t length)
{
    if (!m_pSupport)
        return kErrNotImplemented;
    if (const int rc = m_pSupport->ReadPainting(*this, stream, length))
        return rc;
    // A reader that reports success may still leave no usable picture, so the size and image are
    // checked before rendering.
    if (Width() <= 0 || Height() <= 0 || !CanvasImage())
        return kErrInvalidFile;
    return RenderAll(0);
}

int CScrapCanvas::SavePainting(gCStream& stream)
{
    return m_pSupport ? m_pSupport->WritePainting(*this, stream) : kErrNotImplemented;
}

CWidget* CScrapCanvas::Host() const
{
    // A panel takes precedence: while it has no window the result is null, even if a host widget
    // is set.
    if (m_pScrapPanel)
        return m_pScrapPanel->Window() ? m_pScrapPanel->Window()->FrameWidget() : nullptr;
    return m_pHostWidget;
}

void CScrapCanvas::Invalidate(const gCRect& area, int redraw)
{
    if (m_pScrapPanel)
        m_pScrapPanel->InvalidateArea(area, redraw);
    else if (m_pHostWidget)
        m_pHostWidget->InvalidateArea(area, redraw);
}

int CScrapCanvas::Render(gCRect& area, int flag)
{
    // The canvas grows the area by the pixel to its right and bottom.
    if (const int rc = CCanvas::Render(area, flag))
        return rc;
    // Uses the area as the base call left it, so the added right and bottom pixels are shown too.
    Invalidate(area, flag);
    return kErrNone;
}

int CScrapCanvas::RenderAll(int redraw)
{
    if (!CanvasImage())
        return kErrNone;
    gCRect whole{0, 0, Width(), Height()};
    ResetInvLut();
    AddRenderInvalidationArea(whole);
    // One pixel short on each axis because Render grows the area: on a 400 x 400 canvas, 399
    // becomes 400 again.
    gCRect shown{0, 0, Width() - 1, Height() - 1};
    return Render(shown, redraw);
}

int CScrapCanvas::RenderProc(void* user, CWidget* widget, const gCRect& area, CImage* target, uint32_t opacity)
{
    auto* canvas = static_cast<CScrapCanvas*>(user);
    return canvas ? DrawCanvasComposite(*canvas, widget, area, target, opacity) : widget->RenderArea(area, target, opacity);
}

int CScrapCanvas::ClearCanvas(int redraw)
{
    CLayer* layer = dynamic_cast<CLayer*>(LayerManager().ActiveLayer());
    if (!layer)
        return kErrNone;
    CPressNavs navs;
    if (const int rc = navs.Build(*this, *layer))
        return rc;
    // The whole canvas is recorded before the layer is cleared, since undo needs the old pixels. A
    // failure up to this point leaves the layer untouched.
    if (const int rc = StartProtect(0))
        return rc;
    const int area = ProtectArea(navs.Navs(), gCRect{0, 0, Width(), Height()});
    // Called even when ProtectArea failed, so that the opened record is always closed;
    // ProtectArea's error is the one reported first.
    const int end = EndProtect();
    if (area || end)
        return area ? area : end;
    if (const int rc = layer->Clear())
        return rc;
    return RenderAll(redraw);
}

int CScrapCanvas::DoUndoRedo(int undo, int redraw)
{
    SetBackboneData(kIdEndTransformState, nullptr, 0);
    if (!m_pHistory)
        return kErrHandled;
    const int rc = m_pHistory->DoUndoRedo(undo);
    // kErrHandled does not stop the method: the canvas is still rendered and the panel's undo
    // state announced, and the code then goes back to the caller.
    if (rc && rc != kErrHandled)
        return rc;
    if (const int render = RenderAll(redraw))
        return render;
    if (m_pScrapPanel)
        SetBackboneData(CScrapReference::kIdUndoStateChanged, m_pScrapPanel, 0);
    return rc;
}

int CScrapCanvas::CanUndo() const { return m_pHistory ? m_pHistory->CanUndo() : 0; }

int CScrapCanvas::CanRedo() const { return m_pHistory ? m_pHistory->CanRedo() : 0; }

int CScrapCanvas::CopyToClipboard()
{
    return LayerManager().ProcessData(kIdCopyLayer, nullptr, 0, 1);
}

int CScrapCanvas::AllowedTool(const CStrokeTool* tool)
{
    return tool && tool->Type() != CStrokeTool::kTypeText && tool->Type() != CStrokeTool::kTypeSelection;
}
