#pragma once
#include "base/gCGeometry.h"
#include "framework/gCCmdTarget.h"

// The running state of a trackpad gesture: its scale (1 at the start), its
// rotation in turns and its offset.
struct CGestureData {
    float m_rScale = 1.0f;
    float m_rRotation = 0;
    gCRPoint m_ptOffset;
};

// A node of the widget tree: for now its rectangle, its visibility and the
// positioner record that gives a window its size.
class CWidget : public gCCmdTarget {
public:
    struct SPositioner {
        float m_rWidth = 0;
        float m_rHeight = 0;
    };
    enum EGestureState { kGestureBegan = 0, kGestureChanged = 1, kGestureEnded = 2 };

    int Width() const { return m_rRect.right - m_rRect.left; }
    int Height() const { return m_rRect.bottom - m_rRect.top; }
    const gCRect& Rect() const { return m_rRect; }
    int Visible() const { return m_fVisible; }
    void SetVisibility(int visible, int) { m_fVisible = visible; }
    SPositioner& Positioner() { return m_Positioner; }
    // Marks the whole client area for redraw.
    virtual void InvalidateClient(int) {}

protected:
    void Resize(int width, int height) { m_rRect.right = m_rRect.left + width; m_rRect.bottom = m_rRect.top + height; }

    gCRect m_rRect{};
    int m_fVisible = 0;
    SPositioner m_Positioner;
};
