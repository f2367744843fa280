// What reaches a pane: the interface's data and its controls' notifications,
// turned into calls of its hooks; the frame's own buttons, the title bar's
// drag and the resize grip.
#include "ui/CPV5Pane.h"
#include "ui/CPV4Slider.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/CWindowBase.h"
#include "text/CTxEdWidget.h"
#include "ui/CModalScope.h"
#include "ui/CPV3Control.h"
#include "widgets/CBackdrop.h"
#include "widgets/CPaletteWindow.h"
#include <algorithm>

namespace {

constexpr uint32_t kKeyReturn = 13, kKeyEscape = 27;

// A hook's answer as the base passes it on: 3 (handled, success) is 0.
int Passed(int rc)
{
    return rc == kErrCompleted ? int(kErrNone) : rc;
}

// Whether the drag's record (three 32-bit words, the third the state) tells its start.
bool DragStarts(int64_t record)
{
    const auto* words = reinterpret_cast<const int32_t*>(intptr_t(record));
    return words && words[2] == 0;
}

} // namespace

int CPV5Pane::ProcessData(int id, const void* data, int64_t size, int set)
{
    if (!m_pRoot)
        return kErrNone;
    const int local = ProcessLocalData(id, data, size, set);
    if (local == kErrHandled || local == kErrCompleted)
        return kErrHandled;
    if (local != kErrNone)
        return local;
    auto* control = static_cast<CPV3Control*>(const_cast<void*>(data));
    auto* point = reinterpret_cast<gCPoint*>(intptr_t(size));
    switch (id) {
    case CPV2Control::kDataPress:
        return ButtonMouseLDown(control, point);
    case CPV2Control::kDataClick:
        return ButtonClicked(control, point);
    case CPV2Control::kDataRightPress:
        return ButtonMouseRDown(control, point);
    case CPV2Control::kDataRightClick:
        return ButtonRightClicked(control, point);
    case CPV2Control::kDataDoubleClick:
        return ButtonDoubleClicked(control, point);
    case CPV2Control::kDataGesture:
        return ButtonGesture(control, reinterpret_cast<CMouseGestureData*>(intptr_t(size)));
    case CPV2Control::kDataValueChanged:
    case CPV2Control::kDataValueChanging: {
        const auto* value = reinterpret_cast<const float*>(intptr_t(size));
        if (!control || !value)
            return kErrNone;
        // A slider's report is final unless it comes while the slider follows
        // a drag (for a slider of another make: while the button is held).
        const auto* slider = dynamic_cast<const CPV4Slider*>(control);
        const bool held = slider ? slider->Dragging() != 0 : CAppBase::m_pApp && CAppBase::m_pApp->LButtonStillDown();
        const bool dragging = control->ControlType() == CPV2Control::kTypeSlider &&
                              (id == CPV2Control::kDataValueChanging || held);
        return LocalSliderAdjusted(control, *value, dragging ? 0 : 1);
    }
    case kDataTargetDestroyed:
        if (data && data == m_pTarget)
            m_pTarget = nullptr;
        return kErrNone;
    case kDataStyleColour:
        // The bus hands the kept colour over as the data, its size as the size.
        if (Visible() && data && size == int64_t(sizeof(CPixel)))
            UpdatePanelStyle(*static_cast<const CPixel*>(data), 1);
        return kErrNone;
    case kDataLightingMode:
        if (Visible())
            UpdatePanelForUILightingModeChange(int(size), 1);
        return kErrNone;
    case kDataMenuChoice:
        return MenuChoice(int(intptr_t(data)), int(size));
    case kDataCanvasDrag:
    case kDataGuideDrag:
        if (id == kDataCanvasDrag || DragStarts(size))
            if (CWindowBase* main = CWindowBase::AppWindow())
                StoreBackdropClientRects(dynamic_cast<CBackdrop*>(main->Backdrop()));
        return kErrNone;
    case int(CTxEdWidget::kEnterID):
    case int(CTxEdWidget::kEscapeID): {
        // A field takes Return and Escape for itself and hands them on: the
        // pane treats them as keys on its root.
        CWidget* taker = nullptr;
        return RootKey(this, m_pRoot, taker, id == int(CTxEdWidget::kEnterID) ? kKeyReturn : kKeyEscape);
    }
    default:
        return kErrNone;
    }
}

int CPV5Pane::PopupMenuItemSelected(uint32_t menuID, uint32_t itemID)
{
    return MenuChoice(int(menuID), int(itemID));
}

// 0 leaves a command item to the menu manager, which runs it.
int CPV5Pane::MenuChoice(int menuID, int itemID)
{
    const int local = LocalPopupMenuItemSelected(menuID, itemID);
    return local == kErrCompleted ? int(kErrHandled) : local;
}

int CPV5Pane::ButtonMouseLDown(CPV3Control* control, gCPoint* point)
{
    if (!control)
        return kErrNone;
    if (const int local = LocalButtonMouseLDown(control, point))
        return Passed(local);
    switch (control->ControlID()) {
    case kResizerID:
        HandlePanelResizeDrag(control, point);
        return kErrHandled;
    case kDragAreaID:
        return HandleTitlebarDrag(control, point);
    default:
        return kErrNone;
    }
}

int CPV5Pane::ButtonClicked(CPV3Control* control, gCPoint* point)
{
    if (!control)
        return kErrNone;
    if (const int local = LocalButtonClicked(control, point))
        return Passed(local);
    switch (control->ControlID()) {
    case kCloseButtonID:
        if (m_fModal || m_fSoftModal || m_fPopupDisplay)
            CloseModalPane(kResultCancel);
        else
            Hide(m_fAnimate, 1, 0);
        return kErrHandled;
    case kMenuButtonID:
        return Passed(LocalTitlebarMenuClicked(control, point));
    case kTrayExpanderID:
        ToggleDockTrayExpandedState(control);
        return kErrHandled;
    case kUndockButtonID:
        // The same button tears a popup off and undocks a docked pane.
        if (m_fPopupDisplay)
            TearOffPopupModalPanel();
        else if (IsDocked())
            UndockPane(1, 1);
        return kErrHandled;
    case kOKButtonID:
    case kAltOKButtonID:
        CloseModalPane(kResultOK);
        return kErrHandled;
    case kCancelButtonID:
    case kAltCancelButtonID:
        CloseModalPane(kResultCancel);
        return kErrHandled;
    default:
        return kErrNone;
    }
}

int CPV5Pane::ButtonDoubleClicked(CPV3Control* control, gCPoint* point)
{
    if (!control)
        return kErrNone;
    const int local = LocalButtonDoubleClicked(control, point);
    if (local == kErrHandled || local == kErrCompleted)
        return kErrNone;
    if (local != kErrNone)
        return local;
    if (control->ControlID() == kDragAreaID && !m_pPaletteWindow)
        UndockPane(1, 1);
    return kErrNone;
}

int CPV5Pane::ButtonMouseRDown(CPV3Control* control, gCPoint* point)
{
    return control ? Passed(LocalButtonMouseRDown(control, point)) : int(kErrNone);
}

int CPV5Pane::ButtonRightClicked(CPV3Control* control, gCPoint* point)
{
    return control ? Passed(LocalButtonRightClicked(control, point)) : int(kErrNone);
}

int CPV5Pane::ButtonGesture(CPV3Control* control, CMouseGestureData* gesture)
{
    return control ? Passed(LocalButtonGesture(control, gesture)) : int(kErrNone);
}

int CPV5Pane::HandlePanelResizeDrag(CPV3Control* control, gCPoint* point)
{
    if (const int local = LocalHandlePanelResizeDrag(control, point))
        return Passed(local);
    CAppBase* app = CAppBase::m_pApp;
    if (!m_fResizable || !m_pContent || !app)
        return kErrNone;
    int height = m_pContent->UIHeight();
    int lastY = app->CursorLoc().y;
    CWidget* grip = control && control->Widget() ? control->Widget() : m_pResizer;
    TrackLeftButton(grip, ETrackPump::kHeartbeat, [this, app, &height, &lastY] {
        const int y = app->CursorLoc().y;
        height = std::max(height + y - lastY, int(m_nMinContentHeight));
        lastY = y;
        if (m_pContent && height != m_pContent->UIHeight())
            SetContentSize(-1, height, 1, 1);
    });
    return kErrNone;
}
