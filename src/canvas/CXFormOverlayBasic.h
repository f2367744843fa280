#pragma once
#include "canvas/CXFormOverlayManager.h"

// The least transform overlay: it keeps what is attached, selects the move
// tool while it is, and reports every change its user makes (a drag of its
// handles, a key that applies or cancels) to the attached object. It draws
// nothing itself; a program without a drawn overlay, a script or a test
// drives it through Change.
class CXFormOverlayBasic : public CXFormOverlayManager {
public:
    // Backbone data: the current tool type (get), select a tool (the type as
    // the value), the overlay attached or detached, the layers changed.
    static constexpr int kDataCurrentToolType = int(0xff00003b);
    static constexpr int kDataSelectTool = int(0xff000039);
    static constexpr int kDataOverlayAttached = int(0xff001157);
    static constexpr int kDataLayersChanged = int(0xff001001);
    static constexpr int32_t kMoveTool = 4910;

    int AttachToObject(const CXFormParams& params, XFormCallback callback, void* object, int64_t value) override;
    void DetachFrom(void* object, int redraw) override;
    void SetVisibility(int visible, int redraw) override { m_fVisible = visible != 0; }
    void InvalidateCurrentOverlayPosition(int) override {}
    bool IsAttached() const override { return m_pObject != nullptr; }
    bool IsAttachedTo(const void* object) const override { return object && m_pObject == object; }

    int Change(const CXFormParams& params, int state) override;
    const CXFormParams& Params() const override { return m_Params; }
    bool IsShown() const { return IsAttached() && m_fVisible; }
    // A full render is asked for when the overlay next detaches.
    void SetPendingRender() { m_fPendingRender = true; }

private:
    CXFormParams m_Params;
    XFormCallback m_pCallback = nullptr;
    void* m_pObject = nullptr;
    int64_t m_nValue = 0;
    int32_t m_nToolBefore = 0;
    bool m_fVisible = true;
    bool m_fPendingRender = false;
};
