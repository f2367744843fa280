// Panes, widgets and pods that step aside while a stroke or a drag passes
// under them, and come back when it ends.
#include "ui/ZER3AVAzoride.h"
#include "app/CHFMBackdrop.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "framework/CTabletPoint.h"
#include "ui/CPV5Pane.h"
#include "ui/DocumentBus.h"
#include "widgets/CBackdrop.h"
#include "widgets/CPaletteWindow.h"
#include <algorithm>
#include <cmath>
#include <new>

namespace {

// All four edges count as inside: a rectangle from 0 to 10 holds a point at 10.
bool Holds(const gCRect& r, gCPoint p)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// The widget's rectangle in its backdrop's coordinates.
gCRect BackdropRect(CWidget& widget)
{
    // Starts from the widget's own origin; LocalToBackdrop then converts the rectangle in place.
    gCRect rect{0, 0, widget.Width(), widget.Height()};
    widget.LocalToBackdrop(rect);
    return rect;
}

} // namespace

// Stores the pane with the part of its rectangle that lies over the canvas. The rectangle is a
// snapshot: a pane that moves afterwards is still tested at its old place.
int ZER3AVAzoride::AddPanelToDragCheck(const CPV3PanelHideData& data)
{
    // The canvas lies in the main window's canvas area, or over the whole
    // of a backdrop that has none.
    CBackdrop* backdrop = Backdrop();
    auto* main = dynamic_cast<CHFMBackdrop*>(backdrop);
    CWidget* area = main && main->CanvasArea() ? main->CanvasArea() : backdrop;
    if (!area || !data.m_pPane)
        return kErrNone;
    const gCRect canvas = BackdropRect(*area);
    // A pane from 100 to 400 over a canvas from 150 to 1000 is kept as 150 to 400.
    const gCRect clipped{std::max(data.m_rRect.left, canvas.left), std::max(data.m_rRect.top, canvas.top),
                         std::min(data.m_rRect.right, canvas.right), std::min(data.m_rRect.bottom, canvas.bottom)};
    // A pane that merely touches the canvas, say with its right edge at the canvas's left, leaves
    // zero width and is not listed.
    if (clipped.left == clipped.right || clipped.top == clipped.bottom)
        return kErrNone;
    try {
        m_aDragCheckPanels.push_back(CPV3PanelHideData{data.m_pPane, clipped});
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    return kErrNone;
}

// Takes out the first entry of the pane and accepts one that is not listed. The list of hidden
// panes is left alone; ForgetPane deals with both.
int ZER3AVAzoride::RemovePanelFromDragCheck(const CPV5Pane* pane)
{
    const auto found = std::find_if(m_aDragCheckPanels.begin(), m_aDragCheckPanels.end(),
                                    [pane](const CPV3PanelHideData& d) { return d.m_pPane == pane; });
    if (found != m_aDragCheckPanels.end())
        m_aDragCheckPanels.erase(found);
    return kErrNone;
}

int ZER3AVAzoride::AddWidgetToDragCheck(CWidget* widget)
{
    if (!widget)
        return kErrNone;
    try {
        m_aDragCheckWidgets.push_back(widget);
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    return kErrNone;
}

int ZER3AVAzoride::AddDragCheckClient(CDragCheckClient* client)
{
    if (!client)
        return kErrBadParam;
    // A client is listed once, so it gets each drag point once.
    if (std::find(m_aDragCheckClients.begin(), m_aDragCheckClients.end(), client) != m_aDragCheckClients.end())
        return kErrNone;
    try {
        m_aDragCheckClients.push_back(client);
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    return kErrNone;
}

void ZER3AVAzoride::RemoveDragCheckClient(CDragCheckClient* client)
{
    m_aDragCheckClients.erase(std::remove(m_aDragCheckClients.begin(), m_aDragCheckClients.end(), client),
                              m_aDragCheckClients.end());
}

// Called for each stroke point. What lies under the point moves from a check list to the matching
// hidden list, so later points no longer test it and UnhideDragCheckPanes knows what to bring
// back.
int ZER3AVAzoride::CheckPanesOnDrag(gCPoint point)
{
    // Clients decide for themselves what to hide. The loop walks the live list, so CheckOnDrag
    // must not add or remove clients.
    for (CDragCheckClient* client : m_aDragCheckClients)
        client->CheckOnDrag(point);
    // Walking backwards lets an entry be erased without shifting those still to be tested.
    for (size_t i = m_aDragCheckPanels.size(); i-- > 0;) {
        const CPV3PanelHideData entry = m_aDragCheckPanels[i];
        if (!Holds(entry.m_rRect, point))
            continue;
        try {
            // Recorded before it is hidden: if memory runs out, the pane stays visible and listed,
            // instead of vanishing with no record to restore it from.
            m_aDragHiddenPanes.push_back(entry.m_pPane);
        } catch (const std::bad_alloc&) {
            continue;
        }
        // A pane in a palette window is hidden with its window; otherwise its root widget is
        // hidden.
        if (CPaletteWindow* window = entry.m_pPane->PaletteWindow())
            window->ShowWindow(0);
        else if (CWidget* root = entry.m_pPane->Root())
            root->SetVisibility(0, 1);
        m_aDragCheckPanels.erase(m_aDragCheckPanels.begin() + std::ptrdiff_t(i));
    }
    for (size_t i = m_aDragCheckWidgets.size(); i-- > 0;) {
        CWidget* widget = m_aDragCheckWidgets[i];
        // Unlike a pane's stored rectangle, a widget's is measured anew at each point, so a widget
        // that moves is followed.
        if (!Holds(BackdropRect(*widget), point))
            continue;
        try {
            m_aDragHiddenWidgets.push_back(widget);
        } catch (const std::bad_alloc&) {
            continue;
        }
        widget->SetVisibility(0, 1);
        m_aDragCheckWidgets.erase(m_aDragCheckWidgets.begin() + std::ptrdiff_t(i));
    }
    return kErrNone;
}

int ZER3AVAzoride::UnhideDragCheckPanes()
{
    // Noted before the lists are cleared, since it decides below whether a redraw is needed.
    const bool anything = !m_aDragHiddenPanes.empty() || !m_aDragHiddenWidgets.empty();
    for (CPV5Pane* pane : m_aDragHiddenPanes) {
        CPaletteWindow* window = pane->PaletteWindow();
        if (window && !window->IsWindowVisible())
            window->ShowWindow(1);
        else if (!window && pane->Root())
            pane->Root()->SetVisibility(1, 1);
    }
    for (CWidget* widget : m_aDragHiddenWidgets)
        widget->SetVisibility(1, 0);
    for (CDragCheckClient* client : m_aDragCheckClients)
        client->UnhideAfterDrag();
    // This empties the check lists too, so panes and widgets are listed for one stroke and must be
    // added again for the next.
    ClearDragCheckHideList();
    if (CBackdrop* backdrop = anything ? Backdrop() : nullptr)
        backdrop->PassRedraw();
    return kErrNone;
}

// Clients are not part of this: they stay listed until RemoveDragCheckClient.
int ZER3AVAzoride::ClearDragCheckHideList()
{
    m_aDragCheckPanels.clear();
    m_aDragHiddenPanes.clear();
    m_aDragHiddenWidgets.clear();
    m_aDragCheckWidgets.clear();
    return kErrNone;
}

// Drops each entry of the pane from both lists, which hold plain pointers that would otherwise
// outlive it. A pane forgotten while hidden is not shown again by UnhideDragCheckPanes.
void ZER3AVAzoride::ForgetPane(const CPV5Pane* pane)
{
    m_aDragCheckPanels.erase(std::remove_if(m_aDragCheckPanels.begin(), m_aDragCheckPanels.end(),
                                            [pane](const CPV3PanelHideData& d) { return d.m_pPane == pane; }),
                             m_aDragCheckPanels.end());
    m_aDragHiddenPanes.erase(std::remove(m_aDragHiddenPanes.begin(), m_aDragHiddenPanes.end(), pane),
                             m_aDragHiddenPanes.end());
}

// A stroke point arrives in the pixels of the canvas widget that sends it:
// the active canvas's, here turned into the backdrop's coordinates.
bool ZER3AVAzoride::HandleDragData(int id, const void* data, int64_t size)
{
    switch (id) {
    case kDataStrokeStart:
        // Clearing comes before the same id is broadcast, so panes that add themselves on hearing
        // it land in fresh lists.
        ClearDragCheckHideList();
        return true;
    case kDataStrokePoint: {
        // The size is checked before the bytes are read as a CTabletPoint. A sample that is too
        // short is skipped, but the id still counts as a drag's.
        if (!data || size < int64_t(sizeof(CTabletPoint)))
            return true;
        const auto* sample = static_cast<const CTabletPoint*>(data);
        // Rounds to the nearest pixel, halves away from zero: 10.5 becomes 11. Without an active
        // canvas widget the point is used unconverted.
        gCPoint point{int(std::lround(sample->x)), int(std::lround(sample->y))};
        if (CCanvas* canvas = DocumentBus::ActiveCanvas(); canvas && canvas->CanvasWidget())
            canvas->CanvasWidget()->LocalToBackdrop(point);
        CheckPanesOnDrag(point);
        return true;
    }
    case kDataStrokeEnd:
        UnhideDragCheckPanes();
        return true;
    default:
        return false;
    }
}
