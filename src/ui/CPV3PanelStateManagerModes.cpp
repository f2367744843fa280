// The modes that concern many panes at once: the modal list and its
// dimming, panel solo, clear-canvas mode and the workbench popup.
#include "ui/CPV3PanelStateManager.h"
#include "base/ErrorCodes.h"
#include "framework/CWindowBase.h"
#include "ui/CPV5Pane.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CPaletteWindow.h"
#include <algorithm>
#include <new>

namespace {

// Removes every occurrence and does nothing for an absent pane. The pointer is only compared, not
// followed, so a pane that is being destroyed can be passed.
void Erase(std::vector<CPV5Pane*>& list, const CPV5Pane* pane)
{
    list.erase(std::remove(list.begin(), list.end(), pane), list.end());
}

bool Listed(const std::vector<CPV5Pane*>& list, const CPV5Pane* pane)
{
    return std::find(list.begin(), list.end(), pane) != list.end();
}

void EnableMenus(int enable)
{
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        ui->EnableAllMenus(enable);
}

// Whether the floating pane's window overlaps the main window's client area.
bool OverMainWindow(const CPV5Pane& pane)
{
    CWindowBase* main = CWindowBase::AppWindow();
    CPaletteWindow* window = pane.PaletteWindow();
    if (!main || !window)
        return false;
    const gCRect a = main->ClientArea(), b = window->ClientArea();
    // Strict comparisons: areas that only share an edge do not overlap. A main area ending at 800
    // and a pane starting at 800 count as apart.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

std::vector<CPV5Pane*> CPV3PanelStateManager::LivePanes()
{
    // A separate list of pointers, so callers can hide or show panes while looping even if the
    // interface's own panel list changes. It is empty without a current manager.
    std::vector<CPV5Pane*> panes;
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        for (CUIPanel* panel : ui->Panels())
            if (auto* pane = dynamic_cast<CPV5Pane*>(panel))
                panes.push_back(pane);
    return panes;
}

void CPV3PanelStateManager::RedrawMainBackdrop()
{
    // Does nothing when there is no current manager or it has no backdrop.
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        if (CBackdrop* backdrop = ui->Backdrop())
            backdrop->PassRedraw();
}

// --- Modal panes ---

int CPV3PanelStateManager::AddModalPane(CPV5Pane* pane)
{
    if (!pane)
        return kErrBadParam;
    if (Listed(m_aModalPanes, pane))
        return kErrNone;
    try {
        // Makes room before any opacity changes, so the push_back that lists the pane below cannot
        // fail after others are dimmed.
        m_aModalPanes.reserve(m_aModalPanes.size() + 1);
        if (m_aModalPanes.empty()) {
            // Only the first modal pane dims the background. Each pane is listed before it is
            // dimmed, so RemoveModalPane can find it later; hidden and modal panes are left alone.
            for (CPV5Pane* other : LivePanes())
                if (other != pane && other->Visible() && !other->IsModal() && !Listed(m_aDimmedPanes, other)) {
                    m_aDimmedPanes.push_back(other);
                    other->SetTargetOpacity(kDimmedOpacity, CPV5Pane::kTagNone, 1, 0);
                }
        } else {
            // Only the pane just below needs dimming. With A, B and C added in turn, B dims A to
            // 0.4 and C dims B to 0.4, while the background stays at 0.3.
            m_aModalPanes.back()->SetTargetOpacity(kDimmedModalOpacity, CPV5Pane::kTagNone, 1, 0);
        }
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    m_aModalPanes.push_back(pane);
    // The menus go off once, when the list grows from empty to one.
    if (m_aModalPanes.size() == 1)
        EnableMenus(0);
    return kErrNone;
}

int CPV3PanelStateManager::RemoveModalPane(CPV5Pane* pane)
{
    const bool listed = Listed(m_aModalPanes, pane);
    // Unwinds from the top. With A, B and C listed, removing B takes out C and then B and leaves
    // A. For an unlisted pane the break is never reached and the list empties.
    while (!m_aModalPanes.empty()) {
        CPV5Pane* top = m_aModalPanes.back();
        top->SetTargetOpacity(1.0f, CPV5Pane::kTagNone, 1, 0);
        m_aModalPanes.pop_back();
        if (listed && top == pane)
            break;
    }
    // While a modal pane remains, the menus stay off and the background stays dimmed.
    if (!m_aModalPanes.empty()) {
        // The pane below keeps its place, at full opacity again.
        m_aModalPanes.back()->SetTargetOpacity(1.0f, CPV5Pane::kTagNone, 1, 0);
        return kErrNone;
    }
    // Also reached when the list was empty to begin with; the menus are then simply enabled again.
    EnableMenus(1);
    for (CPV5Pane* dimmed : m_aDimmedPanes)
        dimmed->SetTargetOpacity(1.0f, CPV5Pane::kTagNone, 1, 0);
    m_aDimmedPanes.clear();
    return kErrNone;
}

int CPV3PanelStateManager::BringModalWindowsToFront()
{
    // Goes from the oldest to the newest, so the newest modal window ends up in front. Panes
    // without a palette window are passed over.
    for (CPV5Pane* pane : m_aModalPanes)
        if (CPaletteWindow* window = pane->PaletteWindow())
            window->BringToFront();
    return kErrNone;
}

// --- Panel solo ---

int CPV3PanelStateManager::DoPanelSolo(CPV5Pane* pane, int redraw)
{
    if (!pane)
        return kErrBadParam;
    std::unique_ptr<SSoloRecord> record(new (std::nothrow) SSoloRecord);
    if (!record)
        return kErrOutOfMemory;
    record->m_pPane = pane;
    try {
        // Room for the record is made before any pane is hidden, so storing it afterwards cannot
        // fail and lose the list of what to bring back.
        m_aSoloRecords.reserve(m_aSoloRecords.size() + 1);
        // The previous solo pane is hidden before the loop, so it does not enter the new record's
        // list. UndoPanelSolo shows it again through its own record.
        if (!m_aSoloRecords.empty())
            if (CPV5Pane* older = m_aSoloRecords.back()->m_pPane; older->Root() && older->Visible())
                older->SetTransientVisibility(0, 0);
        for (CPV5Pane* other : LivePanes())
            if (other != pane && other->Root() && other->Visible()) {
                // Lists only the panes this solo hides; one that was already hidden stays hidden
                // after the undo.
                record->m_aHidden.push_back(other);
                other->SetTransientVisibility(0, 0);
            }
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    m_aSoloRecords.push_back(std::move(record));
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        ui->SetTemporaryClearMode(1, 0);
    if (redraw)
        RedrawMainBackdrop();
    return kErrNone;
}

int CPV3PanelStateManager::UndoPanelSolo(CPV5Pane* pane, int redraw)
{
    // Solos nest and end in reverse order: only the newest can be undone, and a call for any other
    // pane changes nothing and returns 0.
    if (m_aSoloRecords.empty() || m_aSoloRecords.back()->m_pPane != pane)
        return kErrNone;
    // A pane may have lost its root or been shown again since, so both are checked.
    for (CPV5Pane* hidden : m_aSoloRecords.back()->m_aHidden)
        if (hidden->Root() && !hidden->Visible())
            hidden->SetTransientVisibility(1, 0);
    m_aSoloRecords.pop_back();
    // The solo underneath becomes active again. Only its pane returns; the panes in its own list
    // stay hidden until it is undone too.
    if (!m_aSoloRecords.empty())
        if (CPV5Pane* newest = m_aSoloRecords.back()->m_pPane; newest->Root() && !newest->Visible())
            newest->SetTransientVisibility(1, 0);
    // The panes just shown could cover the top modal pane, so it is raised after them.
    if (!m_aModalPanes.empty())
        m_aModalPanes.back()->BringToFront();
    // The temporary clear mode ends only when neither an older solo nor clear-canvas mode is still
    // on.
    if (!m_fClearCanvas && m_aSoloRecords.empty())
        if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
            ui->SetTemporaryClearMode(0, 0);
    if (redraw)
        RedrawMainBackdrop();
    return kErrNone;
}

// --- Clear-canvas mode ---

int CPV3PanelStateManager::PreventHideOnClearCanvas(int32_t panelID)
{
    constexpr int32_t kKeptUp[] = {129700, 129850, 140000, 140100, 151250};
    return std::find(std::begin(kKeptUp), std::end(kKeptUp), panelID) != std::end(kKeptUp) ? 1 : 0;
}

int CPV3PanelStateManager::SetUseClearCanvas(int on, int redraw)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    // Reduced to 0 or 1 so that the comparison with m_fClearCanvas works: 5 counts as on and is no
    // change if the mode is on already.
    on = on ? 1 : 0;
    if (!ui || !ui->Backdrop() || !m_aSoloRecords.empty() || on == m_fClearCanvas)
        return kErrNone;
    // Set before the panes change, so code that asks UseClearCanvas meanwhile gets the new mode.
    m_fClearCanvas = on;
    if (on)
        ClearCanvasOn();
    else
        ClearCanvasOff();
    if (redraw)
        RedrawMainBackdrop();
    return kErrNone;
}

// Panes in the main window and floating panes over it hide; floating panes
// elsewhere stay and are listed too, so that they come back if hidden meanwhile.
void CPV3PanelStateManager::ClearCanvasOn()
{
    // Current() is used unchecked because SetUseClearCanvas has already made sure of the manager
    // and its backdrop; call this only from there.
    CBackdrop* main = ZER3AVAzoride::Current()->Backdrop();
    for (CPV5Pane* pane : LivePanes()) {
        if (!pane->Root() || !pane->Visible() || PreventHideOnClearCanvas(pane->PanelID()))
            continue;
        // A floating pane is judged by where its window lies, another pane by whether its root
        // belongs to the main backdrop.
        const bool hide = pane->PaletteWindow() ? OverMainWindow(*pane) : pane->Root()->Backdrop() == main;
        // A pane in some other backdrop is neither hidden nor listed.
        if (!pane->PaletteWindow() && !hide)
            continue;
        try {
            (hide ? m_aClearCanvasHidden : m_aClearCanvasKept).push_back(pane);
        } catch (const std::bad_alloc&) {
            // A pane that could not be listed stays visible, since nothing would bring it back
            // when the mode ends.
            continue;
        }
        if (hide)
            pane->SetTransientVisibility(0, 1);
    }
}

void CPV3PanelStateManager::ClearCanvasOff()
{
    HideWorkbenchPopup();
    // A pane that is visible again or has no root is skipped. The preparation comes before the
    // pane is shown.
    for (CPV5Pane* pane : m_aClearCanvasHidden)
        if (pane->Root() && !pane->Visible()) {
            pane->PrepareForClearCanvasEnd();
            pane->SetTransientVisibility(1, 1);
        }
    m_aClearCanvasHidden.clear();
    // These were not hidden by the mode, so one found hidden now is brought back by a full Show,
    // not by the transient switch.
    for (CPV5Pane* pane : m_aClearCanvasKept)
        if (!pane->Visible())
            pane->Show(0, 1, 0, nullptr);
    m_aClearCanvasKept.clear();
}

int CPV3PanelStateManager::RemovePanelFromClearCanvasArray(CPV5Pane* pane)
{
    // The pane's visibility does not change; it merely will not be shown when the mode ends.
    Erase(m_aClearCanvasHidden, pane);
    Erase(m_aClearCanvasKept, pane);
    return kErrNone;
}

int CPV3PanelStateManager::RemovePanelFromWorkbenchVisibleArray(CPV5Pane* pane)
{
    // Both names work on the same two lists.
    return RemovePanelFromClearCanvasArray(pane);
}

// --- The workbench popup ---

int CPV3PanelStateManager::HideWorkbenchPopup()
{
    // This method leaves m_pWorkbenchPopup itself as it is; SetWorkbenchPopup and ForgetPane
    // change it.
    if (m_pWorkbenchPopup)
        m_pWorkbenchPopup->Hide(0, 1, 0);
    return kErrNone;
}

void CPV3PanelStateManager::ForgetPane(const CPV5Pane* pane)
{
    // Must run before the pane is freed, because the loops over these lists follow the pointers.
    // It only drops mentions: opacities, menus and hidden panes are not restored here, which is
    // the work of RemoveModalPane and UndoPanelSolo.
    Erase(m_aModalPanes, pane);
    Erase(m_aDimmedPanes, pane);
    Erase(m_aClearCanvasHidden, pane);
    Erase(m_aClearCanvasKept, pane);
    for (const std::unique_ptr<SSoloRecord>& record : m_aSoloRecords)
        Erase(record->m_aHidden, pane);
    // Drops the pane's own solo records at any depth, not just the newest.
    m_aSoloRecords.erase(std::remove_if(m_aSoloRecords.begin(), m_aSoloRecords.end(),
                                        [pane](const std::unique_ptr<SSoloRecord>& r) { return r->m_pPane == pane; }),
                         m_aSoloRecords.end());
    if (m_pWorkbenchPopup == pane)
        m_pWorkbenchPopup = nullptr;
}
