// The canvas's data messages: the ids it answers itself, and the order in
// which every message then reaches the tracing manager and the layer manager.
#include "app/AppStrings.h"
#include "app/CHFMBackbone.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasTracing.h"
#include "canvas/CSelectionMarqueeHost.h"
#include "app/CProjectInfo.h"
#include "canvas/CStrokeTool.h"
#include "canvas/CanvasDataIDs.h"
#include "canvas/SLayerExport.h"
#include "framework/CAppBase.h"
#include "raster/CStretcher.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cmath>

namespace {

// The text shown with the code when a new painting cannot be made.
constexpr uint32_t kNewPaintingFailedText = 3000000248u;

// The size a new painting too large for memory is tried again at.
constexpr int32_t kFallbackWidth = 800;
constexpr int32_t kFallbackHeight = 600;

// The record a message carries, or null when it is missing or shorter than its type.
template <class T>
T* Record(const void* data, int64_t size)
{
    // Longer records pass, only shorter ones are refused. The const is cast away because a get
    // writes its answer into the sender's record.
    return data && size >= int64_t(sizeof(T)) ? static_cast<T*>(const_cast<void*>(data)) : nullptr;
}

// A get writes the value out; a set reads it into value. False without a record.
template <class T>
bool Exchange(const void* data, int64_t size, int set, T& value)
{
    // A set stores the value before anyone has checked it, so a caller that passes a member
    // directly has to bring it into range afterwards, as the light parameters do.
    T* p = Record<T>(data, size);
    if (p && set)
        value = *p;
    else if (p)
        *p = value;
    return p != nullptr;
}

// An interactive edit in progress (a polygon selection, say) is dropped.
void CancelEdit()
{
    (void)gCCmdTarget::SetBackboneData(int(kCanvasCancelEdit), nullptr, 0);
}

} // namespace

// A case that breaks with rc at 0 lets the message go on to HandOn, while a non-zero rc ends it
// here. A case that returns directly keeps the message from the other handlers, so the choice
// between break and return matters.
int CCanvas::ProcessData(int id, const void* data, int64_t size, int set)
{
    int rc = kErrNone;
    switch (uint32_t(id)) {
    case kCanvasNewPainting: {
        CProjectInfo* project = Record<CProjectInfo>(data, size);
        // NewPainting hands the message on itself once the painting exists; a break here would
        // deliver it twice.
        return project ? NewPainting(project) : kErrBadParam;
    }
    case kCanvasToolChanged: {
        auto* backbone = dynamic_cast<CHFMBackbone*>(BackboneModule());
        // A tool that is not a CStrokeTool leaves the pointer null, and Hover then does nothing.
        m_pCurrentTool = backbone ? dynamic_cast<CStrokeTool*>(backbone->CurrentTool()) : nullptr;
        break;
    }
    case kCanvasToolCleared:
        m_pCurrentTool = nullptr;
        break;
    case kCanvasFullRender:
        rc = RenderWholeOrPart(gCRect{0, 0, m_nWidth, m_nHeight});
        break;
    case kCanvasRenderRect:
        // A missing or short rectangle is no error: nothing is rendered and the message still goes
        // on.
        if (const gCRect* area = Record<gCRect>(data, size))
            rc = RenderWholeOrPart(*area);
        break;
    case kCanvasExportLayer: {
        SLayerExport* request = Record<SLayerExport>(data, size);
        rc = request ? ExportLayerThroughSelection(*request) : kErrBadParam;
        break;
    }
    case kCanvasImportImage:
        if (!set)
            break;
        // The data pointer is the image itself, not a record holding it, so size is not looked at.
        return ImportImageToLayer(static_cast<CImage*>(const_cast<void*>(data)));
    case kCanvasStretchCopy: {
        auto* image = static_cast<CImageBase*>(const_cast<void*>(data));
        if (image && image->IsValid() && m_pCanvasImage)
            rc = CStretcher::StretchBlit(image, m_pCanvasImage.get(), 1);
        break;
    }
    case kCanvasCropToSelection:
        return CropToSelection();
    case kCanvasHasSelection:
        // The flag can only be read here. A set is passed on without touching it;
        // SetHasSelectionMask is what changes and announces it.
        if (!set && !Exchange(data, size, 0, m_fHasSelectionMask))
            return kErrBadParam;
        break;
    case kCanvasWheelZoomWithControl:
        if (!Exchange(data, size, set, m_fMouseWheelZoomWithControlKey))
            return kErrBadParam;
        m_fMouseWheelZoomWithControlKey = m_fMouseWheelZoomWithControlKey ? 1 : 0;
        return kErrNone;
    case kCanvasItself:
        // The sender passes the address of a CCanvas pointer, which a get fills in.
        if (CCanvas** out = Record<CCanvas*>(data, size); out && !set)
            *out = this;
        return kErrNone;
    case kCanvasHoverOnce:
        // The tool's hover runs once where the pointer is; only the value 1 asks for it.
        if (size != 1)
            return kErrNone;
        rc = Hover(m_pCanvasWidget);
        break;
    default:
        // Both return whether the id was theirs and leave the outcome in rc. The light ids are
        // tried only after the view ids did not match.
        if (AnswerViewData(id, data, size, set, rc) || AnswerLightData(id, data, size, set, rc))
            break;
        return HandOn(id, data, size, set);
    }
    return rc ? rc : HandOn(id, data, size, set);
}

// The marquee comes first, then tracing, then the layers. The first non-zero result stops the
// chain, and otherwise the layer manager's answer is the message's result.
int CCanvas::HandOn(int id, const void* data, int64_t size, int set)
{
    if (m_pSelectionMarquee)
        if (int rc = m_pSelectionMarquee->ProcessSelectionData(*this, id, data, size, set))
            return rc;
    if (m_pTracingManager)
        if (int rc = m_pTracingManager->ProcessData(id, data, size, set))
            return rc;
    return m_LayerManager.ProcessData(id, data, size, set);
}

bool CCanvas::AnswerViewData(int id, const void* data, int64_t size, int set, int& rc)
{
    float value = 0;
    switch (uint32_t(id)) {
    case kCanvasScale:
    case kCanvasRotation:
        // A set reads into this local copy, so a NaN or infinite value is refused before it can
        // reach the view.
        value = id == int(kCanvasScale) ? m_rScale : m_rRotation;
        if (!Exchange(data, size, set, value) || !std::isfinite(value)) {
            rc = kErrBadParam;
        } else if (set) {
            CancelEdit();
            id == int(kCanvasScale) ? SetScale(value, 0) : SetRotation(value, 0);
            RedrawView(1);
        }
        return true;
    case kCanvasViewToCanvas:
    case kCanvasCanvasToView:
        // The point is converted in place, whether the message is a get or a set.
        if (gCRPoint* p = Record<gCRPoint>(data, size)) {
            CTabletPoint point;
            point.x = p->x, point.y = p->y;
            id == int(kCanvasViewToCanvas) ? Translate(point) : UnTranslate(point);
            p->x = point.x, p->y = point.y;
        }
        return true;
    case kCanvasMirrorH:
    case kCanvasMirrorV: {
        // A set writes straight into the member through this reference, so only the redraw is left
        // to do.
        int32_t& mirror = id == int(kCanvasMirrorH) ? m_fMirrorH : m_fMirrorV;
        if (!Exchange(data, size, set, mirror))
            rc = kErrBadParam;
        else if (set) {
            CancelEdit();
            RedrawView(1);
        }
        return true;
    }
    case kCanvasHalfTurn:
        rc = set ? TurnViewHalf() : kErrNone;
        return true;
    case kCanvasZoomIn:
    case kCanvasZoomOut:
        rc = set ? DoZoom(id == int(kCanvasZoomIn)) : kErrNone;
        return true;
    case kCanvasFitView:
        rc = set ? FitViewMessage() : kErrNone;
        return true;
    case kCanvasViewMove:
        // The record is an offset from the present position: with the view's left at 100, an x of
        // 10 moves it to 110. A get has no meaning here and is refused.
        if (const gCPoint* by = set ? Record<gCPoint>(data, size) : nullptr) {
            CancelEdit();
            SetVirtualCanvasPos(m_rcView.left + by->x, m_rcView.top + by->y, 0);
            ConstrainCanvasToBackdrop(0);
            RedrawView(1);
        } else {
            rc = kErrBadParam;
        }
        return true;
    case kCanvasViewPosition: {
        gCPoint at{m_rcView.left, m_rcView.top};
        if (!Exchange(data, size, set, at))
            rc = kErrBadParam;
        else if (set) {
            CancelEdit();
            SetVirtualCanvasPos(at.x, at.y, 0);
            ConstrainCanvasToBackdrop(0);
        }
        return true;
    }
    default:
        return false;
    }
}

bool CCanvas::AnswerLightData(int id, const void* data, int64_t size, int set, int& rc)
{
    const bool parameter = id == int(kCanvasLightParameter) || id == int(kCanvasLightAngle);
    if (!parameter && id != int(kCanvasLighting))
        return false;
    // For kCanvasLighting this pointer goes unused, as the exchange below works on m_fLighting
    // instead.
    float* field = id == int(kCanvasLightAngle) ? &m_rLightAngle : &m_rLightParameter;
    const bool ok = parameter ? Exchange(data, size, set, *field) : Exchange(data, size, set, m_fLighting);
    if (!ok) {
        rc = kErrBadParam;
        return true;
    }
    if (!set)
        return true;
    // Exchange has already stored the raw value, so it is corrected in place before the render:
    // 1.4 becomes 1, and NaN becomes 0.
    if (parameter)
        *field = std::isfinite(*field) ? std::clamp(*field, 0.0f, 1.0f) : 0.0f;
    (void)SetBackboneData(int(kCanvasAboutToChange), nullptr, 0);
    // The render's result becomes the answer, so a failed render also keeps the light message from
    // being handed on.
    rc = SetBackboneData(int(kCanvasFullRender), this, 0);
    return true;
}

int CCanvas::NewPainting(CProjectInfo* project)
{
    CancelEdit();
    const int rc = CreateProject(project);
    if (rc == kErrNone) {
        // The widget is set up before the others hear of the new painting; if that fails they are
        // not told.
        if (int setup = SetupCanvasWidget(nullptr))
            return setup;
        return HandOn(int(kCanvasNewPainting), project, sizeof(*project), 1);
    }
    // The error is shown before the retry, so the user sees it even when the smaller painting then
    // succeeds.
    if (CAppBase::m_pApp)
        (void)CAppBase::m_pApp->ShowErrorMessage(rc, AppString(kNewPaintingFailedText));
    const bool outOfMemory = rc == kErrCreateObject || rc == kErrOutOfMemory;
    // One side over the limit is enough for a retry: 1000 x 500 is tried again at 800 x 600, while
    // 800 x 600 itself returns the error.
    if (!outOfMemory || (project->m_nWidth <= kFallbackWidth && project->m_nHeight <= kFallbackHeight))
        return rc;
    // The retry comes back here with a size that is never retried again.
    project->m_nWidth = kFallbackWidth;
    // The size is changed in the sender's own record, which afterwards tells what size was really
    // tried.
    project->m_nHeight = kFallbackHeight;
    return NewPainting(project);
}

int CCanvas::RenderWholeOrPart(gCRect area)
{
    if (!m_pCanvasImage || !m_pCanvasWidget)
        return kErrNone;
    ResetInvLut();
    // An empty area still gets this far and is added; only the render itself is skipped for it.
    AddRenderInvalidationArea(area);
    if (area.left >= area.right || area.top >= area.bottom)
        return kErrNone;
    return Render(area, 0);
}

int CCanvas::TurnViewHalf()
{
    float turns = m_rRotation + 0.5f;
    // Rotation counts in whole turns: 0.75 + 0.5 = 1.25 comes back to 0.25.
    if (turns >= 1.0f)
        turns -= 1.0f;
    (void)SetBackboneData(int(kCanvasViewChange), this, 0);
    CancelEdit();
    SetRotation(turns, 0);
    RedrawView(1);
    (void)SetBackboneData(int(kCanvasViewChange), this, 1);
    return kErrNone;
}

// The smaller ratio makes both sides fit, and the limit of 1 keeps small paintings from being
// enlarged. An area of 1000 x 800 shows a 2000 x 1000 painting at min(0.5, 0.8, 1) = 0.5. A
// painting without a size gives 1 rather than a division by zero.
float CCanvas::FitScale(int32_t areaWidth, int32_t areaHeight, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return 1.0f;
    return std::min({float(areaWidth) / float(width), float(areaHeight) / float(height), 1.0f});
}

int CCanvas::FitViewMessage()
{
    CWidget* parent = m_pCanvasWidget ? m_pCanvasWidget->Parent() : nullptr;
    // These checks come before the first kCanvasViewChange, so its 0 is not sent without the
    // closing 1.
    if (!parent || m_nWidth <= 0 || m_nHeight <= 0)
        return kErrNone;
    (void)SetBackboneData(int(kCanvasViewChange), this, 0);
    CancelEdit();
    FitView(*parent);
    RedrawView(1);
    (void)SetBackboneData(int(kCanvasViewChange), this, 1);
    return kErrNone;
}

void CCanvas::SetHasSelectionMask(int32_t has)
{
    // Setting the same value again sends no message.
    if (m_fHasSelectionMask == has)
        return;
    // Stored before the message goes out, so whoever asks for kCanvasHasSelection in response
    // already reads the new value.
    m_fHasSelectionMask = has;
    (void)SetBackboneData(int(kCanvasSelectionChanged), this, has);
}
