/*
 * Keeps one attached object with its record and callback, and passes changes straight to it.
 * Attaching saves the current tool and selects the move tool; detaching gives the saved one back.
 * Change does nothing while no object or no callback is set.
 */
#include "canvas/CXFormOverlayBasic.h"

#include "framework/gCCmdTarget.h"

int CXFormOverlayBasic::AttachToObject(const CXFormParams& params, XFormCallback callback, void* object,
                                       int64_t value)
{
    // The previous object goes first, so its saved tool is given back before the tool is read
    // again.
    if (m_pObject && m_pObject != object)
        DetachFrom(m_pObject, 0);
    if (!m_pObject) {
        m_nToolBefore = 0;
        (void)gCCmdTarget::GetBackboneData(kDataCurrentToolType, &m_nToolBefore, sizeof m_nToolBefore);
    }
    m_Params = params;
    m_pCallback = callback;
    m_pObject = object;
    m_nValue = value;
    m_fVisible = true;
    (void)gCCmdTarget::SetBackboneData(kDataSelectTool, nullptr, kMoveTool);
    const int fNotAll = (params.m_nFlags & CXFormParams::kFlagAllLayers) ? 0 : 1;
    (void)gCCmdTarget::SetBackboneData(kDataOverlayAttached, nullptr, fNotAll);
    return 0;
}

void CXFormOverlayBasic::DetachFrom(void* object, int)
{
    // A detach by an object that is no longer attached must not end another one's attachment.
    if (!object || object != m_pObject)
        return;
    m_pObject = nullptr;
    m_pCallback = nullptr;
    // Lowered before the notice, so a detach caused by the notice does not ask for the render
    // twice.
    if (m_fPendingRender) {
        m_fPendingRender = false;
        (void)gCCmdTarget::SetBackboneData(kDataLayersChanged, nullptr, 1);
    }
    if (m_nToolBefore == kMoveTool)
        (void)gCCmdTarget::SetBackboneData(kDataOverlayAttached, nullptr, 1);
    else if (m_nToolBefore != 0)
        (void)gCCmdTarget::SetBackboneData(kDataSelectTool, nullptr, m_nToolBefore);
}

int CXFormOverlayBasic::Change(const CXFormParams& params, int state)
{
    if (!m_pObject || !m_pCallback)
        return 0;
    m_Params = params;
    // The callback may end the transform and detach the overlay under us.
    void* object = m_pObject;
    const int64_t value = m_nValue;
    const XFormCallback callback = m_pCallback;
    return callback(object, value, m_Params, state);
}
