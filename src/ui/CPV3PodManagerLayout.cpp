// Where the pods stand: the columns and rows in the bottom corners, the
// pickers docked in place of their pods, and pods that step aside while
// their panels are open.
#include "ui/CPV3PodManager.h"
#include "base/ErrorCodes.h"
#include "ui/CPV3Pod.h"
#include "ui/CPV5Pane.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CWidget.h"
#include <algorithm>

namespace {

// The pod's widget placed from the container's bottom (and right) edge.
void PlaceFromCorner(CWidget* widget, int x, int y, int right)
{
    CWidget::SPositioner& place = widget->Positioner();
    place.m_fYFromBottom = place.m_fYPlacesBottom = 1;
    place.m_fXFromRight = place.m_fXPlacesRight = right ? 1 : 0;
    place.m_rX = float(x);
    place.m_rY = float(y);
    widget->RecalcSizePosition(0);
}

} // namespace

int CPV3PodManager::PositionPods(int edges)
{
    if (!m_pContainer)
        return kErrNone;
    int firstWidth = 0;
    if (edges & kEdgeLeft)
        LayoutBottomList(m_aLeftPods, 0, firstWidth);
    if (edges & kEdgeRight)
        LayoutBottomList(m_aRightPods, 1, firstWidth);
    if (edges & kEdgeTop) {
        int offset = kMargin;
        for (CPV3Pod* pod : m_aTopPods) {
            CWidget* widget = pod ? pod->Widget() : nullptr;
            if (!widget || !widget->Visible())
                continue;
            widget->Positioner().m_rX = float(offset);
            widget->Positioner().m_rY = float(kMargin);
            widget->RecalcSizePosition(0);
            offset += widget->UIWidth() + kMargin;
        }
    }
    return kErrNone;
}

// A column rises from the corner; after the separator a row runs along the
// bottom edge, starting clear of the corner's pod (or of its docked picker).
// firstWidth is carried from one list to the next.
void CPV3PodManager::LayoutBottomList(const std::vector<CPV3Pod*>& list, int right, int& firstWidth)
{
    int offset = kMargin;
    bool inRow = false;
    for (CPV3Pod* pod : list) {
        if (!pod) {
            if (inRow)
                continue;
            int w = GetSizeForPodID(right ? kColourPod : kToolPod).x;
            if (w == 0)
                w = firstWidth;
            offset = w ? w + 2 * kMargin : kMargin;
            inRow = true;
            continue;
        }
        CWidget* widget = pod->Widget();
        if (IsPodHidden(pod->ControlID())) {
            if (widget->Visible())
                widget->SetVisibility(0, 0);
            continue;
        }
        if (widget->Visible()) {
            PlaceFromCorner(widget, inRow ? offset : kMargin, inRow ? kMargin : offset, right);
            if (firstWidth == 0)
                firstWidth = widget->UIWidth();
        }
        // The row advances by the pods' heights too.
        if (const int height = GetSizeForPodID(pod->ControlID()).y; height > 0)
            offset += height + kMargin;
    }
}

gCPoint CPV3PodManager::GetSizeForPodID(int32_t podID) const
{
    const CPV3Pod* pod = GetPod(podID);
    if (pod && pod->Widget()->Visible())
        return gCPoint{pod->Widget()->UIWidth(), pod->Widget()->UIHeight()};
    const int32_t picker = podID == kToolPod ? PanelID::kPodToolPicker : podID == kColourPod ? PanelID::kPodColourPicker : -1;
    const CPV5Pane* pane = picker == -1 ? nullptr : DockedPicker(picker);
    // A picker on its way in already takes the pod's place.
    if (!pane || !(pane->Visible() || pane->Showing()) || !pane->Root())
        return gCPoint{0, 0};
    return gCPoint{pane->Root()->UIWidth() - 2 * kMargin, pane->Root()->UIHeight() - 2 * kMargin};
}

CPV5Pane* CPV3PodManager::Picker(int32_t panelID, int create) const
{
    if (!m_pUIManager || (create && !m_pContainer))
        return nullptr;
    auto* self = const_cast<CPV3PodManager*>(this);
    return dynamic_cast<CPV5Pane*>(m_pUIManager->GetPanel(panelID, self, create, m_pContainer));
}

CPV5Pane* CPV3PodManager::DockedPicker(int32_t panelID) const
{
    CPV5Pane* pane = Picker(panelID, 0);
    return pane && pane->IsDocked() && pane->Root() && pane->Root()->Parent() == m_pContainer ? pane : nullptr;
}

// The tool picker's bottom-left corner on the container's, the colour
// picker's bottom-right corner on the container's.
void CPV3PodManager::DockPicker(CPV5Pane* picker, int right)
{
    if (picker && picker->Root())
        PlaceFromCorner(picker->Root(), 0, 0, right);
}

int CPV3PodManager::PositionCornerPod(int edges, int redraw)
{
    if (!m_pContainer)
        return kErrNone;
    if (CPV5Pane* tools = (edges & kEdgeLeft) ? DockedPicker(PanelID::kPodToolPicker) : nullptr; tools && tools->Visible())
        DockPicker(tools, 0);
    if (CPV5Pane* colours = (edges & kEdgeRight) ? DockedPicker(PanelID::kPodColourPicker) : nullptr;
        colours && colours->Visible())
        DockPicker(colours, 1);
    if (redraw)
        m_pContainer->InvalidateTotal(1);
    return kErrNone;
}

void CPV3PodManager::ShowPodWidget(CPV3Pod* pod, int show)
{
    if (pod)
        pod->Widget()->SetVisibility(show, 0);
}

// A docked picker stands in its pod's place: the pod goes, and the pods
// above it and beside it move clear of the picker (the layout takes the
// picker's size for the pod's while it is up).
int CPV3PodManager::ToggleToolPicker(int show)
{
    CPV5Pane* picker = DockedPicker(PanelID::kPodToolPicker);
    if (!m_pContainer || !picker)
        return kErrNone;
    if (show)
        DockPicker(picker, 0);
    ShowPodWidget(GetPod(kToolPod), !show && !IsPodHidden(kToolPod));
    return PositionPods(kEdgeLeft);
}

int CPV3PodManager::ToggleColourPicker(int show)
{
    CPV5Pane* picker = DockedPicker(PanelID::kPodColourPicker);
    if (!m_pContainer || !picker)
        return kErrNone;
    if (show)
        DockPicker(picker, 1);
    ShowPodWidget(GetPod(kColourPod), !show);
    return PositionPods(kEdgeRight);
}

int CPV3PodManager::HandlePanelStateChange(CPV5Pane* pane, int hidden)
{
    if (!m_pContainer || !pane)
        return kErrNone;
    const int32_t panel = pane->PanelID();
    if (panel == PanelID::kPodToolPicker)
        return ToggleToolPicker(hidden == 0);
    if (panel == PanelID::kPodColourPicker)
        return ToggleColourPicker(hidden == 0);
    const int32_t podID = GetPodIDFromPanelID(panel);
    CPV3Pod* pod = GetPod(podID);
    if (!pod || IsPodHidden(podID))
        return kErrNone;
    // A pod is away while its panel is open.
    pod->Widget()->SetVisibility(hidden ? 1 : 0, 0);
    pod->VisibilityChanging(hidden == 0);
    PositionPods(GetEdgeForPod(pod));
    m_pContainer->InvalidateTotal(1);
    return kErrNone;
}

int CPV3PodManager::HandlePanelDocking(CPV5Pane* pane)
{
    if (!pane || !m_pContainer)
        return kErrNone;
    if (pane->PanelID() == PanelID::kPodColourPicker) {
        DockPicker(pane, 1);
        return PositionPods(kEdgeRight);
    }
    if (pane->PanelID() == PanelID::kPodToolPicker) {
        DockPicker(pane, 0);
        ShowPodWidget(GetPod(kToolPod), 0);
        return PositionPods(kEdgeLeft);
    }
    return kErrNone;
}

int CPV3PodManager::HandlePanelUndocking(CPV5Pane* pane)
{
    if (!pane)
        return kErrNone;
    if (pane->PanelID() == PanelID::kPodColourPicker)
        return PositionPods(kEdgeRight);
    return pane->PanelID() == PanelID::kPodToolPicker ? PositionPods(kEdgeLeft) : int(kErrNone);
}

int CPV3PodManager::TogglePodPaneVisible(int32_t panelID, int flag)
{
    if (!Visible())
        return kErrNone;
    if (CPV5Pane* pane = Picker(panelID, 0); pane && pane->Visible())
        return pane->Hide(flag, flag, 0);
    CPV5Pane* pane = Picker(panelID, 1);
    return pane ? pane->Show(flag, flag, 0, nullptr) : int(kErrCreateObject);
}

int CPV3PodManager::IsPanelVisible(int32_t panelID) const
{
    const CUIPanel* pane = m_pUIManager ? m_pUIManager->GetPanel(panelID, nullptr, 0, nullptr) : nullptr;
    return pane && pane->Visible() ? 1 : 0;
}

void CPV3PodManager::LayOutEdgeOf(int32_t podID)
{
    if (const CPV3Pod* pod = GetPod(podID))
        PositionPods(GetEdgeForPod(pod));
}
