#pragma once
#include "base/gCGeometry.h"
#include <cstdint>

class CWidget;
class gCCmdTarget;

// A control bound to a widget of a pane's tree: it has a control id and an
// owner target, which hears its presses and clicks on the user-interface
// data ids below (data: the control; size: the address of the point in the
// widget's pixels).
class CPV3Control {
public:
    static constexpr int kDataButtonDown = int(0xFF00103E);
    static constexpr int kDataButtonClicked = int(0xFF00103F);

    CPV3Control() = default;
    virtual ~CPV3Control() = default;
    CPV3Control(const CPV3Control&) = delete;
    CPV3Control& operator=(const CPV3Control&) = delete;

    // Binds to the widget with the owner and the id (-1: the widget's own id):
    // 0, or 6 for a null widget.
    virtual int SetupRoot(CWidget* widget, gCCmdTarget* owner, int32_t id, int64_t setupValue);
    int32_t ControlID() const { return m_nControlID; }
    CWidget* Widget() const { return m_pWidget; }
    gCCmdTarget* Owner() const { return m_pOwner; }
    // Tells the owner of a press or a click at the point; the owner's answer.
    // The owner may delete this control meanwhile: nothing of it is touched after.
    int SendPress(gCPoint point);
    int SendClick(gCPoint point);

protected:
    CWidget* m_pWidget = nullptr; // not owned: the pane's tree owns it
    gCCmdTarget* m_pOwner = nullptr;
    int32_t m_nControlID = -1;
};
