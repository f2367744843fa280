// The workbench's dock trays: making them, docking, stacking and dropping.
#include "guides/CPV4Workbench.h"
#include "base/ErrorCodes.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV5MenuBar.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>

namespace {

constexpr uint32_t kMarkerColour = 0x803C8CFFu;
constexpr float kMarkerWidth = 60;

// Trays are numbered 1 and 2 and the member arrays are indexed by tray - 1, so this test has to
// come before any indexing. The -1 some callers use for "none" or "both" fails it.
bool ValidTray(int tray) { return tray == 1 || tray == 2; }

// Places a strip of the frame down one side of the window, under the bar.
void PlaceStrip(CWidget& strip, int tray, float width)
{
    CWidget::SPositioner& at = strip.Positioner();
    at.m_rX = 0;
    at.m_rY = float(CPV4Workbench::kTrayTop);
    at.m_rWidth = width;
    // With m_fHeightLess set, this is the amount left out of the parent's height, not the height
    // itself: the top offset plus a margin at the bottom. The strip so follows the window as it
    // grows or shrinks.
    at.m_rHeight = float(CPV4Workbench::kTrayTop + CPV4Workbench::kTrayMargin);
    at.m_fHeightLess = 1;
    // Tray 2 is measured from the window's right edge, so the same x of 0 puts either strip flush
    // with its own side.
    at.m_fXFromRight = at.m_fXPlacesRight = tray == 2 ? 1 : 0;
    (void)strip.RecalcSizePosition(0);
}

// The point's place in the widget's interface units.
bool Contains(const CWidget* widget, gCPoint uiPoint)
{
    // A hidden tray or marker takes no drop.
    if (!widget || !widget->Visible())
        return false;
    // Pixels per interface unit as a whole number: 400 pixels over 200 units gives 2. Both max
    // calls keep a widget of no width from causing a division by zero.
    const int s = std::max(1, widget->Width() / std::max(1, widget->UIWidth()));
    gCPoint corner{0, 0};
    const_cast<CWidget*>(widget)->LocalToBackdrop(corner);
    const int left = corner.x / s, top = corner.y / s;
    // Both edges count as inside, so a point exactly on the right or bottom edge still hits.
    return uiPoint.x >= left && uiPoint.x <= left + widget->UIWidth() && uiPoint.y >= top &&
           uiPoint.y <= top + widget->UIHeight();
}

} // namespace

// --- The arithmetic ---

int CPV4Workbench::InsertionIndex(const std::vector<gCPoint>& topsAndHeights, int32_t y)
{
    // In each pair x is a row's top and y its height, and the new row goes before the first one
    // whose middle lies below the point. With rows (1, 100) and (102, 50) the middles are 51 and
    // 127: y = 40 gives 0, y = 51 gives 1 and y = 127 gives 2.
    for (size_t i = 0; i < topsAndHeights.size(); ++i)
        if (topsAndHeights[i].x + topsAndHeights[i].y / 2 > y)
            return int(i);
    // The point is below every middle, or there are no rows: the new one goes last.
    return int(topsAndHeights.size());
}

// Each pair asks for panel x to stand in slot y. For panels 5, 6, 7 and the order (7, 0), (5, 1)
// the slots become 7, 5, and the unmentioned 6 follows, giving 7, 5, 6.
std::vector<int32_t> CPV4Workbench::Rearranged(const std::vector<int32_t>& panels, const std::vector<gCPoint>& order)
{
    std::vector<int32_t> left = panels;
    std::vector<int32_t> slots(order.size(), -1);
    for (const gCPoint& pair : order) {
        const auto found = std::find(left.rbegin(), left.rend(), pair.x);
        // A pair is passed over if its panel is absent or already used up, or its slot is out of
        // range or taken. The panel then stays in left and joins the end.
        if (found == left.rend() || pair.y < 0 || size_t(pair.y) >= slots.size() || slots[size_t(pair.y)] != -1)
            continue;
        slots[size_t(pair.y)] = pair.x;
        // Erase needs a forward iterator, and the base of a reverse iterator points one element
        // past it; stepping on first makes the base land on the found panel.
        left.erase(std::next(found).base());
    }
    // Slots nobody filled close up, so gaps in the order do no harm.
    std::erase(slots, -1);
    slots.insert(slots.end(), left.begin(), left.end());
    return slots;
}

// --- Trays ---

std::vector<CPV5Pane*>* CPV4Workbench::GetArrayForDockTray(int tray)
{
    return ValidTray(tray) ? &m_aTrayPanes[tray - 1] : nullptr;
}

// Null until the tray has been made, which is how the callers learn that there is nothing to lay
// out.
CWidget* CPV4Workbench::Container(int tray) const
{
    CWidget* root = ValidTray(tray) ? m_apTrayRoots[tray - 1] : nullptr;
    return root ? root->FindByID(kContainerID) : nullptr;
}

CWidget* CPV4Workbench::GetDockTrayRoot(int tray, int create)
{
    if (!ValidTray(tray))
        return nullptr;
    // A reference to the member's own slot, so the assignments below store the new tray or clear
    // it again.
    CRoRectWidget*& root = m_apTrayRoots[tray - 1];
    CWidget* backdrop = MainBackdrop();
    if (root || !create || !backdrop)
        return root;
    // A new tray shows in a frame that is in place.
    (void)SetRetracted(0, 0);
    root = PlaceRoundedBox(backdrop, kTrayID, 0, 0, kTrayWidth, 0, 0, CPixel(kLightTray));
    if (!root)
        return nullptr;
    CWidget* container = PlaceWidget<CRoRectWidget>(root, kContainerID, 0, 0, kTrayWidth, 0);
    if (!container) {
        // A tray without its container could hold no pane, so the half-made root is removed and
        // the slot cleared for a later call to try again.
        backdrop->RemoveChild(root, 0);
        root = nullptr;
        return nullptr;
    }
    // The box was made with no height; this gives it its side and its real extent.
    PlaceStrip(*root, tray, kTrayWidth);
    AddScrollBar(tray, *root, *container);
    RecolourTrays();
    RaiseOverCanvas(root);
    if (tray == 1)
        UpdateGuideTextOffets(0);
    return root;
}

void CPV4Workbench::AddScrollBar(int tray, CWidget& root, CWidget& container)
{
    // Tray 1's bar stands at its left, away from the canvas (the column
    // moves right to make room while it shows); tray 2's at the window's
    // right edge.
    CWidget* widget = PlaceWidget<CRoRectWidget>(&root, kScrollBarID, 0, 0, kScrollBarWidth, 0);
    // A tray without a scroll bar still works: TrayScrollBar then returns null, and its callers
    // check for that.
    if (!widget)
        return;
    CWidget::SPositioner& bar = widget->Positioner();
    bar.m_fHeightLess = 1;
    bar.m_fXFromRight = bar.m_fXPlacesRight = tray == 2 ? 1 : 0;
    (void)widget->RecalcSizePosition(0);
    CPV3ScrollBarConstruction construction;
    construction.m_pClip = &root;
    construction.m_pContent = &container;
    auto made = std::unique_ptr<CPV3ScrollBar>(new (std::nothrow) CPV3ScrollBar);
    // SetupRoot receives the construction data as an integer holding its address. If it fails, the
    // widget is taken out again so that no dead strip stays in the tray.
    if (!made || made->SetupRoot(widget, this, int64_t(intptr_t(&construction)), int32_t(kScrollBarID)) != kErrNone) {
        root.RemoveChild(widget, 0);
        return;
    }
    (void)widget->SetVisibility(0, 0);
    // Stored once it is fully set up, and still hidden; AdjustDockTrayForScroller shows it when
    // the column outgrows the tray.
    m_apScrollBars[tray - 1] = std::move(made);
}

CPV3ScrollBar* CPV4Workbench::TrayScrollBar(int tray) const
{
    return ValidTray(tray) ? m_apScrollBars[tray - 1].get() : nullptr;
}

// Shows or hides the scroll bar to suit the column's height and fits the tray's width to it.
// DoDockTrayLayout calls this after setting the container's height, which the comparison depends
// on.
int CPV4Workbench::AdjustDockTrayForScroller(int tray)
{
    CWidget* root = ValidTray(tray) ? m_apTrayRoots[tray - 1] : nullptr;
    CWidget* container = Container(tray);
    CPV3ScrollBar* bar = TrayScrollBar(tray);
    if (!root || !root->Visible() || !container || !bar || !bar->Widget())
        return kErrNone;
    CWidget* widget = bar->Widget();
    // A column of 500 units in a tray of 400 needs the bar; one of exactly 400 does not.
    const bool taller = container->UIHeight() > root->UIHeight();
    // The bar already is as it should be, so neither the tray's width nor the guides beside it
    // need to move.
    if (taller == (widget->Visible() != 0))
        return kErrNone;
    (void)widget->SetVisibility(taller ? 1 : 0, 0);
    root->Positioner().m_rWidth = float(taller ? kScrollingTrayWidth : kTrayWidth);
    (void)root->RecalcSizePosition(0);
    if (tray == 1)
        (void)container->SetXPos(taller ? kScrollBarWidth : 0, 0);
    // A column that was scrolled when it became short enough would otherwise stay displaced with
    // no bar to bring it back.
    if (!taller)
        (void)container->SetYPos(0, 0);
    // The tray's width has changed, so what is placed beside it is worked out again.
    PositionGuideButtons(0);
    UpdateGuideTextOffets(0);
    return kErrNone;
}

// GetDockTrayRoot makes each tray in the light colour and relies on this call to match the current
// lighting mode.
void CPV4Workbench::RecolourTrays()
{
    const uint32_t colour = m_rManager.LightingMode() ? kDarkTray : kLightTray;
    for (CRoRectWidget* root : m_apTrayRoots)
        if (root)
            (void)root->SetClientColour(CPixel(colour), 1, 0);
}

// Docks the pane at the place the point falls among those already stacked, making the tray if
// needed. The point is in the backdrop's interface units; a null pane is no error.
int CPV4Workbench::AddPanelToDockTray(CPV5Pane* pane, int tray, gCPoint point, int redraw)
{
    if (!pane)
        return kErrNone;
    if (!ValidTray(tray))
        return kErrBadParam;
    CWidget* root = GetDockTrayRoot(tray, 1);
    CWidget* container = Container(tray);
    if (!root || !container)
        return kErrCreateObject;
    (void)root->SetVisibility(1, 0);
    std::vector<CPV5Pane*>& panes = m_aTrayPanes[tray - 1];
    // The drop point in the container's interface units.
    gCPoint corner{0, 0};
    container->LocalToBackdrop(corner);
    const int scale = std::max(1, container->Width() / std::max(1, container->UIWidth()));
    std::vector<gCPoint> rows;
    for (CPV5Pane* docked : panes)
        if (CWidget* paneRoot = docked->Root())
            rows.push_back({int32_t(paneRoot->Positioner().m_rY), paneRoot->UIHeight()});
    // The corner is in pixels and the point in units. At scale 2, a corner at 120 and a point at
    // 300 give 300 - 60 = 240 down the column.
    const int index = InsertionIndex(rows, point.y - corner.y / scale);
    // Success is judged by the result as well as the return code: the pane's root must now sit in
    // this container.
    if (pane->DockPane(this, container, 0) != kErrNone || !pane->Root() || pane->Root()->Parent() != container) {
        // A tray made just for this pane must not stay behind empty.
        if (panes.empty())
            RemoveDockTrayRoot(tray, 0);
        return kErrBadParam;
    }
    // The index was worked out before DockPane ran; the clamp keeps the insertion in range should
    // the list have become shorter since.
    panes.insert(panes.begin() + std::min<size_t>(size_t(index), panes.size()), pane);
    (void)pane->Show(0, 0, 0, nullptr);
    PositionGuideButtons(0);
    UpdateGuideTextOffets(0);
    const int rc = DoDockTrayLayout(tray, redraw, -1);
    // This waits for the layout, which settles the pane's position and whether the bar shows at
    // all.
    if (CPV3ScrollBar* bar = TrayScrollBar(tray); bar && bar->Widget()->Visible())
        (void)bar->EnsureItemVisible(pane->Root(), redraw);
    return rc;
}

// Stacks the tray's panes from the top and sizes the container to hold them. A panelID of -1
// places all of them; another ID moves just the panes below that one, as after a change in its
// height.
int CPV4Workbench::DoDockTrayLayout(int tray, int redraw, int32_t panelID)
{
    if (!ValidTray(tray))
        return kErrBadParam;
    CWidget* root = m_apTrayRoots[tray - 1];
    CWidget* container = Container(tray);
    if (!root || !container)
        return kErrNone;
    // One unit is kept above each pane and below the last: heights of 100 and 50 give tops of 1
    // and 102 and a container height of 153.
    int32_t y = 1;
    bool moving = panelID == -1;
    for (CPV5Pane* pane : m_aTrayPanes[tray - 1]) {
        CWidget* paneRoot = pane->Root();
        if (!paneRoot)
            continue;
        if (moving)
            (void)paneRoot->SetPosition(0, y, 0);
        // Set after the pane's own turn, so the named pane stays put and the next one is the first
        // to move.
        moving = moving || pane->PanelID() == panelID;
        (void)pane->UpdatePanelDockStateData(nullptr);
        y += 1 + paneRoot->UIHeight();
    }
    CWidget::SPositioner& at = container->Positioner();
    at.m_rHeight = float(y);
    (void)container->RecalcSizePosition(0);
    (void)AdjustDockTrayForScroller(tray);
    if (CPV3ScrollBar* bar = TrayScrollBar(tray); bar && bar->Widget()->Visible())
        bar->ContentSizeChanged(0);
    if (redraw)
        root->InvalidateClient(1);
    return kErrNone;
}

// Takes the pane off the tray's list and closes the gap, or drops the whole tray with its last
// pane. The pane itself is not undocked here, and one that is in no tray is no error.
int CPV4Workbench::RemovePanelFromDockTray(int32_t panelID, int redraw)
{
    const int tray = TrayForPanel(panelID);
    if (tray == -1)
        return kErrNone;
    std::vector<CPV5Pane*>& panes = m_aTrayPanes[tray - 1];
    std::erase_if(panes, [panelID](const CPV5Pane* pane) { return pane->PanelID() == panelID; });
    if (panes.empty())
        RemoveDockTrayRoot(tray, redraw);
    else
        (void)DoDockTrayLayout(tray, redraw, -1);
    return kErrNone;
}

// Removes one tray, or both for -1, first undocking the panes still inside.
void CPV4Workbench::RemoveDockTrayRoot(int tray, int redraw)
{
    CWidget* backdrop = MainBackdrop();
    for (int t = 1; t <= 2; ++t) {
        if (tray != -1 && tray != t)
            continue;
        // Taking the list first: a pane hidden in the tray may ask to leave it.
        std::vector<CPV5Pane*> panes;
        panes.swap(m_aTrayPanes[t - 1]);
        // Panes whose root still sits in the container are moved out before the tray's widgets are
        // removed, as they would otherwise go with them.
        for (CPV5Pane* pane : panes)
            if (pane->Root() && pane->Root()->Parent() == Container(t))
                (void)pane->UndockPane(0, 0);
        // The bar goes before the widgets it scrolls.
        m_apScrollBars[t - 1].reset();
        if (CRoRectWidget*& root = m_apTrayRoots[t - 1]; root && backdrop) {
            backdrop->RemoveChild(root, 0);
            root = nullptr;
        }
    }
    PositionGuideButtons(0);
    UpdateGuideTextOffets(0);
    if (CBackdrop* main = redraw ? m_rManager.MainBackdrop() : nullptr)
        main->PassRedraw();
}

// Sorts by panel ID through Rearranged, then turns the IDs back into panes and stacks them anew.
int CPV4Workbench::RearrangeDockedPanels(int tray, const std::vector<gCPoint>& order, int redraw)
{
    if (!ValidTray(tray) || !m_pMenuBarRoot)
        return kErrNone;
    std::vector<CPV5Pane*>& panes = m_aTrayPanes[tray - 1];
    std::vector<int32_t> ids;
    for (const CPV5Pane* pane : panes)
        ids.push_back(pane->PanelID());
    std::vector<CPV5Pane*> sorted;
    // The count skips panes already taken, so two panes sharing an ID are each used once.
    for (int32_t id : Rearranged(ids, order))
        for (CPV5Pane* pane : panes)
            if (pane->PanelID() == id && std::ranges::count(sorted, pane) == 0) {
                sorted.push_back(pane);
                break;
            }
    panes = std::move(sorted);
    // By now the list has its new order, so a pane that looks up its index here finds the new one.
    for (CPV5Pane* pane : panes)
        (void)pane->UpdatePanelStateData();
    return DoDockTrayLayout(tray, redraw, -1);
}

// --- Lookups ---

int CPV4Workbench::TrayForPanel(int32_t panelID) const
{
    for (int tray = 1; tray <= 2; ++tray)
        if (IndexOfPanelInTray(tray, panelID) != -1)
            return tray;
    return -1;
}

int CPV4Workbench::IndexOfPanelInTray(int tray, int32_t panelID) const
{
    // With -1 tray 1 is searched first. The result is an index within its own tray and does not
    // tell which tray that is; TrayForPanel does.
    if (tray == -1) {
        const int first = IndexOfPanelInTray(1, panelID);
        return first != -1 ? first : IndexOfPanelInTray(2, panelID);
    }
    if (!ValidTray(tray))
        return -1;
    const std::vector<CPV5Pane*>& panes = m_aTrayPanes[tray - 1];
    for (size_t i = 0; i < panes.size(); ++i)
        if (panes[i]->PanelID() == panelID)
            return int(i);
    return -1;
}

CPV5Pane* CPV4Workbench::GetDockTrayPanel(int tray, int index) const
{
    if (!ValidTray(tray) || index < 0 || size_t(index) >= m_aTrayPanes[tray - 1].size())
        return nullptr;
    return m_aTrayPanes[tray - 1][size_t(index)];
}

int CPV4Workbench::DockTrayPanelCount(int tray) const
{
    if (tray == -1)
        return DockTrayPanelCount(1) + DockTrayPanelCount(2);
    return ValidTray(tray) ? int(m_aTrayPanes[tray - 1].size()) : 0;
}

// --- Dropping ---

int CPV4Workbench::SetDockLocationIndicatorState(int show, int redraw)
{
    CWidget* backdrop = MainBackdrop();
    for (int tray = 1; tray <= 2 && backdrop; ++tray) {
        CRoRectWidget*& marker = m_apMarkers[tray - 1];
        // A marker stands in for a tray not yet made. Where the tray exists it is the drop target
        // itself, so its marker goes even while others are shown.
        if (!show || m_apTrayRoots[tray - 1]) {
            if (marker)
                backdrop->RemoveChild(marker, 0);
            marker = nullptr;
            continue;
        }
        // Showing twice reuses the marker and just places it again.
        if (!marker)
            marker = PlaceRoundedBox(backdrop, tray == 1 ? kMarker1 : kMarker2, 0, 0, kMarkerWidth, 0, 0,
                                     CPixel(kMarkerColour));
        if (marker) {
            PlaceStrip(*marker, tray, kMarkerWidth);
            RaiseOverCanvas(marker);
        }
    }
    if (CBackdrop* main = redraw ? m_rManager.MainBackdrop() : nullptr)
        main->PassRedraw();
    return kErrNone;
}

// The point is in interface units; trays are tested before markers, and -1 means the point hit
// neither.
int CPV4Workbench::TrayAt(gCPoint point) const
{
    for (int tray = 1; tray <= 2; ++tray)
        if (Contains(m_apTrayRoots[tray - 1], point))
            return tray;
    for (int tray = 1; tray <= 2; ++tray)
        if (Contains(m_apMarkers[tray - 1], point))
            return tray;
    return -1;
}

int CPV4Workbench::HandlePanelDragStateChange(const CPV5Pane::SDragState& drag)
{
    if (!Visible() || !drag.nCanDock || !drag.pPane || !drag.pPane->PanelCanDock() ||
        std::ranges::count(kNeverDocked, drag.pPane->PanelID()))
        return kErrNone;
    CWidget* backdrop = MainBackdrop();
    // State 0 puts up the markers; state 2 below works out the drop. Other states are left to
    // others.
    if (drag.nState == 0) {
        (void)SetDockLocationIndicatorState(1, 1);
        return kErrHandled;
    }
    if (drag.nState != 2 || !backdrop)
        return kErrNone;
    gCPoint at{drag.nX, drag.nY};
    backdrop->DesktopToLocal(at);
    const int scale = std::max(1, backdrop->Width() / std::max(1, backdrop->UIWidth()));
    // From desktop to backdrop pixels, then to interface units: 900 pixels at scale 2 become 450.
    gCPoint point{at.x / scale, at.y / scale};
    // This must come before the markers are taken down, since TrayAt tests the point against them.
    const int tray = TrayAt(point);
    // For a miss, slot 0 just keeps the index in range, as the point goes unused then. A drop on a
    // marker has no rows to compare with, so it counts as the bottom.
    if (!m_apTrayRoots[tray == -1 ? 0 : tray - 1])
        point.y = backdrop->UIHeight();
    (void)SetDockLocationIndicatorState(0, 1);
    // Docking closes the pane's window, which the drop's event still uses: it waits for the event's end.
    if (tray != -1)
        m_Drop = {drag.pPane->PanelID(), tray, point};
    return kErrHandled;
}

// Carries out the drop that HandlePanelDragStateChange put by.
void CPV4Workbench::DockDropped()
{
    const SDrop drop = m_Drop;
    // Cleared before docking starts, so one drop is not carried out twice. The pane is then looked
    // up by its ID, as it may have gone since the drop.
    m_Drop = {};
    auto* pane = drop.nPanel != -1 ? dynamic_cast<CPV5Pane*>(m_rManager.GetPanel(drop.nPanel, nullptr, 0, nullptr))
                                   : nullptr;
    if (!pane || !Visible())
        return;
    // A pane dropped on a slid-away frame brings it back first.
    (void)SetRetracted(0, 0);
    (void)AddPanelToDockTray(pane, drop.nTray, drop.ptAt, 0);
    PositionGuideButtons(0);
    if (CBackdrop* main = m_rManager.MainBackdrop())
        main->PassRedraw();
}
