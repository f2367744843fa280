// A press that belongs to text: the active text layer takes it first, the
// text tool and the move tool hand it to the text layer under the pointer,
// and a text-tool click anywhere else starts a new text layer there.
#include "canvas/CCanvas.h"
#include "canvas/CStrokeTool.h"
#include "canvas/CTextLayer.h"
#include "canvas/CTextLayerScript.h"
#include "canvas/CanvasPressSupport.h"
#include "widgets/CWidget.h"
#include <cmath>

using namespace canvaspress;

namespace {

enum : int {
    kIdLayersChanged = int(0xFF001001),
    kIdActiveLayerChanged = int(0xFF001005),
};

// The layer as a text layer the user can see, or null.
CTextLayer* ShownText(CLayerBase* layer)
{
    if (!layer || layer->LayerType() != CLayerBase::kText || !layer->m_fVisible || !(layer->m_rOpacity > 0.0f))
        return nullptr;
    return dynamic_cast<CTextLayer*>(layer);
}

} // namespace

int CCanvas::HandleTextToolLoop(CLayerBase* layer, CWidget*& capture, gCPoint point)
{
    if (auto* text = dynamic_cast<CTextLayer*>(layer)) {
        CAppBase::m_pApp->ShowSystemCursor();
        if (int rc = text->ButtonDownL(m_pCanvasWidget, capture, point))
            return rc;
    }
    const int32_t type = m_pCurrentTool ? m_pCurrentTool->Type() : 0;
    if (type != CStrokeTool::kTypeText && type != CStrokeTool::kTypeMove)
        return kErrNone;
    for (int32_t i = m_LayerManager.LayerCount() - 1; i >= 0; --i) {
        CTextLayer* text = ShownText(m_LayerManager.Layer(i));
        if (!text || !text->PointInText(point))
            continue;
        if (i != m_LayerManager.ActiveIndex()) {
            m_LayerManager.SetActiveLayer(i);
            SetUIData(kIdActiveLayerChanged, &i, sizeof i);
        }
        if (int rc = text->ButtonDownL(m_pCanvasWidget, capture, point))
            return rc;
    }
    return type == CStrokeTool::kTypeText ? AddTextLayerAt(point) : int(kErrNone);
}

int CCanvas::AddTextLayerAt(gCPoint point)
{
    const int32_t above = m_LayerManager.ClampedActiveIndex() + 1;
    if (int rc = m_LayerManager.AddNewLayer(1, 1, CLayerBase::kText, above, 1))
        return rc;
    SetUIData(kIdLayersChanged, nullptr, 1);
    if (CTextLayerScript* script = CTextLayerScript::WhileRecording(); script && m_pCanvasWidget)
        (void)script->ScriptTextLayerAutoAdd(m_LayerManager.ClampedActiveIndex());
    auto* text = dynamic_cast<CTextLayer*>(m_LayerManager.ActiveLayer());
    if (!text)
        return kErrNone;
    CTabletPoint at;
    at.x = float(point.x), at.y = float(point.y);
    Translate(at);
    text->SetInitialTextOrigin(gCRPoint{at.x, at.y});
    text->SetEditable(1);
    if (m_pCanvasWidget)
        m_pCanvasWidget->InvalidateTotal(1);
    return kErrHandled;
}
