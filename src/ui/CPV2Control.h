#pragma once
#include "base/CPixel.h"
#include "base/CTimer.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "framework/gCResourceObject.h"
#include <cstdint>
#include <memory>

class CWidget;

// The base of every control: it is bound to one widget of its pane's tree
// (which it never owns), drives that widget and its children, and tells its
// owner (normally the pane) what the user did through the owner's
// ProcessData, with itself as sender. It has a kind (the type code), an id,
// a lock state, a tooltip (a command's name or a text), an optional command
// and the lighting style last applied.
class CPV2Control : public gCResourceObject {
public:
    // The kinds of control.
    enum EControlType : int32_t {
        kTypeBorderlessButton = 1,
        kTypeToggle = 4,
        kTypePushButton = 6,
        kTypePopupList = 8,
        kTypeScrollBar = 9,
        kTypeTextEdit = 10,
        kTypeSlider = 11,
        kTypeFontSize = 12,
        kTypeXYMeasure = 15,
        kTypeTabControl = 16,
        kTypeFontButton = 18,
        kTypeLabel = 20,
        kTypeSample = 21,
        kTypeFillBorderSample = 22,
    };
    // What controls tell their owner (value: the address of a point in the
    // widget's pixels, of a float, or 0), and what holders tell them.
    enum EData : int {
        kDataPress = int(0xFF00103E),
        kDataClick = int(0xFF00103F),
        kDataRightPress = int(0xFF001040),
        kDataRightClick = int(0xFF001041),
        kDataRolloverIn = int(0xFF001042),
        kDataRolloverOut = int(0xFF001043),
        kDataDoubleClick = int(0xFF001044),
        kDataValueChanged = int(0xFF001045),
        kDataValue = int(0xFF001047),
        kDataGesture = int(0xFF001048),
        kDataValueChanging = int(0xFF00104D),
        kDataKey = int(0xFF001051),
        kDataStyleColour = int(0xFF001138),
        kDataMenuChoice = int(0xFF00113D),
    };

    explicit CPV2Control(int32_t type);
    ~CPV2Control() override;
    CPV2Control(const CPV2Control&) = delete;
    CPV2Control& operator=(const CPV2Control&) = delete;

    // Binds the control to the widget with the owner and the id (-1: the
    // widget's own), then LocalSetup with the data, then the interface's
    // colour and lighting style: 0, 22 for a null widget or owner, or the
    // failure of LocalSetup. The caller deletes a control that failed.
    int SetupRoot(CWidget* widget, gCCmdTarget* owner, int64_t data, int32_t id);
    // The command a click runs (its name becomes the tooltip).
    void SetCommandID(int32_t commandID, int redraw);
    // The command whose name is the tooltip; the text is emptied.
    void SetTipID(int32_t tipID);
    // Run on every heartbeat of the widget: after the pointer has rested on
    // the widget (within 4 pixels) for longer than the manager's tooltip
    // delay, the tooltip shows, once until the tooltip pane has gone.
    int DoTipCheck();
    // A heartbeat whose user data is the control: only the tooltip check.
    static int DefaultTooltipHeart(void* user, CWidget* widget);
    // The tooltip pane has finished hiding: the check starts afresh.
    static void TooltipEnded();

    // --- Operations of every control (answers as each kind says) ---
    // LocalSetup's answer when it is neither 0 nor 2, else 0.
    int ProcessData(int id, const void* data, int64_t value, int set) override;
    using gCCmdTarget::ProcessData;
    virtual int LocalSetup(int64_t data) { return 0; }
    virtual int RebuildContents(int redraw) { return 0; }
    virtual int ResetAnimations() { return 0; }
    virtual int UpdateForSizeChange(int redraw) { return 0; }
    virtual int LockState(int lock, int apply, int redraw) { return 0; }
    virtual int UnlockState() { return 0; }
    virtual int SetActive(int active, int apply, int redraw) { return 0; }
    virtual int Active() { return 1; }
    virtual int ProcessLocalData(int id, const void* data, int64_t value, int set) { return 0; }
    // Restyles through LocalUpdateControlForLightingStyle when the style
    // differs from the one last applied: 0.
    virtual int UpdateControlForLightingStyle(int style, int redraw);
    virtual int UpdateCustomColourItems(CPixel colour, int redraw) { return 0; }
    virtual void LocalSetCommandID(int32_t commandID, int redraw) {}
    virtual int LocalUpdateControlForLightingStyle(int style) { return 0; }

    int32_t ControlType() const { return m_nControlType; }
    int32_t ControlID() const { return m_nControlID; }
    gCCmdTarget* Owner() const { return m_pOwner; }
    CWidget* Widget() const { return m_pRoot; }
    int32_t LockStateValue() const { return m_nLockState; }
    int32_t TipID() const { return m_nTipID; }
    int32_t CommandID() const { return m_nCommandID; }
    int32_t LightingStyle() const { return m_nLightingStyle; }
    // The tooltip text, used without a tooltip id; owners write it.
    gCString m_sTip;

    // Tells the owner: its answer, 0 without one. The owner may delete the
    // control meanwhile; callers test LifeToken before going on.
    int Notify(int id, int64_t value);
    int NotifyPoint(int id, gCPoint point);
    std::weak_ptr<int> LifeToken() const { return m_pLife; }
    // Whether the widget under the pointer is the control's widget or lies
    // inside it, and the pointer in the widget's pixels.
    int CursorOverWidget() const;
    gCPoint CursorInWidget() const;
    // A mask widget or a text label in black for the light style (0) and
    // white for any other; false for any other widget, which stays as it is.
    static bool TintForStyle(CWidget* widget, int style);

    // The tooltip check's shared state.
    static CPV2Control* m_pTipControl;
    static CPV2Control* m_pTipLock;
    static CTimer m_tTip;
    static gCPoint m_ptTipLoc;

protected:
    int32_t m_nControlType;
    int32_t m_nControlID = -1;
    gCCmdTarget* m_pOwner = nullptr; // not owned
    CWidget* m_pRoot = nullptr;      // not owned: the pane's tree owns it
    int32_t m_nLockState = 0;        // 0 free, 1 held highlighted, 2 held plain
    int32_t m_nTipID = -1;
    int32_t m_nCommandID = -1;
    int32_t m_nLightingStyle = 0;

private:
    std::shared_ptr<int> m_pLife = std::make_shared<int>(0);
};
