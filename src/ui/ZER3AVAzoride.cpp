/*
 * Ties the interface manager's life to the static current pointer and switches the interface
 * between pods and trays. The constructor publishes the object and lends out the sticker prompts;
 * the destructor takes both back and deletes the sub-managers before the live panes. The mode
 * setters store the new state first, then pass it to the pod manager or the workbench, and a
 * temporary clear blocks SetUIMode until it ends. WriteRecords sends one stream through the
 * sub-managers that exist.
 */
#include "ui/ZER3AVAzoride.h"
#include "ui/CPV3PodManager.h"
#include "app/AppStrings.h"
#include "app/CHFMSound.h"
#include "app/CUIPanel.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "framework/gCResourceIndex.h"
#include "framework/gCStringTable.h"
#include "platform/PlatformBackend.h"
#include "ui/CPV3ToolTip.h"
#include "ui/CStickerImportDlg.h"
#include "ui/StickerPrompts.h"
#include "widgets/CBackdrop.h"

namespace {

// The sub-managers in the order they are deleted.
constexpr ZER3AVAzoride::ESubManager kDeleteOrder[] = {
    ZER3AVAzoride::kToolbox,
    ZER3AVAzoride::kReferenceManager,   ZER3AVAzoride::kToolPresetManager, ZER3AVAzoride::kMenuManager,
    ZER3AVAzoride::kCursorManager,      ZER3AVAzoride::kStencilManager,    ZER3AVAzoride::kCustomPickerManager,
    ZER3AVAzoride::kCanvasPresetManager, ZER3AVAzoride::kSwatchManager,    ZER3AVAzoride::kPanelStateManager,
    ZER3AVAzoride::kShortcutManager,    ZER3AVAzoride::kDropManager,
    ZER3AVAzoride::kPodManager,         ZER3AVAzoride::kPatternManager,    ZER3AVAzoride::kBrushBitmapManager,
    ZER3AVAzoride::kWorkbench,
};
// A new sub-manager slot must be added to the list above, or this stops the build; the destructor
// deletes only the listed slots before the panes.
static_assert(std::size(kDeleteOrder) == ZER3AVAzoride::kSubManagerCount);

} // namespace

ZER3AVAzoride::ZER3AVAzoride(CPV3PersistencyManager* prefs) : m_pPreferences(prefs)
{
    s_pCurrent = this;
    InstallStickerPrompts(true);
}

ZER3AVAzoride::~ZER3AVAzoride()
{
    InstallStickerPrompts(false);
    m_pStickerImportDialog.reset();
    m_pToolTip.reset();
    m_pCommandStringTable.reset();
    m_pUIResIndex.reset();
    for (ESubManager slot : kDeleteOrder)
        m_aSubManagers[size_t(slot)].reset();
    m_pSound.reset();
    DeleteRemovedPanels();
    // A pane's destruction may ask this manager to remove it: take the list first.
    std::vector<CUIPanel*> panels;
    panels.swap(m_aPanels);
    for (CUIPanel* panel : panels)
        delete panel;
    // Deleting the live panes may have queued others for removal, so the queue is emptied a second
    // time.
    DeleteRemovedPanels();
    // A manager made later has taken over the pointer and must stay current when an older one
    // goes.
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

void ZER3AVAzoride::SetBackdrop(CBackdrop* backdrop)
{
    m_pBackdrop = backdrop;
    // Backdrop() checks this token before it hands out the raw pointer, so a backdrop deleted with
    // its window reads as null. An empty token counts as expired.
    m_BackdropLife = backdrop ? backdrop->LifeToken() : std::weak_ptr<int>();
}

std::unique_ptr<CUIModule> ZER3AVAzoride::Make(CPV3PersistencyManager* prefs)
{
    return std::make_unique<ZER3AVAzoride>(prefs);
}

// --- Modes ---------------------------------------------------------------------------------

int ZER3AVAzoride::SetUIMode(uint32_t mode, int redraw)
{
    // The stored mode starts as 0, which is neither code, so the first call gets past this test
    // even for the pods.
    if (mode == m_nUIMode || m_fTemporaryClear)
        return kErrNone;
    // The pods and the trays show and hide with their managers, once those exist.
    m_nUIMode = mode == kModeTray ? kModeTray : kModePods;
    ShowPodsForMode(0);
    if (CBackdrop* backdrop = redraw ? Backdrop() : nullptr)
        backdrop->PassRedraw();
    return kErrNone;
}

int ZER3AVAzoride::ShowPodsForMode(int create)
{
    // The workbench frames the canvas in the tray mode; its command carries whether it shows.
    constexpr uint32_t kCmdTrayMode = 3001000152u;
    const int tray = m_nUIMode == kModeTray ? 1 : 0;
    // The workbench is made only for the tray mode with a backdrop present; in the pods mode an
    // existing one is still told 0, so that its frame goes away.
    if (Workbench(tray && Backdrop() ? 1 : 0))
        (void)RunManagerCommand(kWorkbench, kCmdTrayMode, tray);
    auto* pods = dynamic_cast<CPV3PodManager*>(PodManager(0));
    // SetUIMode passes create as 0 and so never makes the pods here; only a caller that asks for
    // them does.
    if (!pods && create && m_nUIMode == kModePods && Backdrop())
        pods = CPV3PodManager::Of(this);
    return pods ? pods->SetVisibility(m_nUIMode == kModePods ? 1 : 0, 0) : int(kErrNone);
}

int ZER3AVAzoride::SetLightingMode(int mode, int notify)
{
    if (mode == m_nLightingMode)
        return kErrNone;
    // Stored before anyone is told, so a listener that reads LightingMode() during the
    // announcement gets the new value.
    m_nLightingMode = mode;
    if (!notify)
        return kErrNone;
    if (m_pCollabNotifications)
        (void)m_pCollabNotifications->ProcessData(kDataLightingChanged, this, mode, 1);
    return SetUIData(kDataLightingChanged, nullptr, mode);
}

int ZER3AVAzoride::SetTemporaryClearMode(int clear, int animate)
{
    if ((clear ? 1 : 0) == m_fTemporaryClear)
        return kErrNone;
    // Any nonzero request is kept as 1, so calls with 1 and then 2 hide the interface once.
    m_fTemporaryClear = clear ? 1 : 0;
    if (m_nUIMode == kModePods) {
        auto* pods = dynamic_cast<CPV3PodManager*>(PodManager(0));
        return pods ? pods->SetVisibility(!m_fTemporaryClear, animate) : int(kErrNone);
    }
    // The workbench is not made just to be hidden; without one the call succeeds with the flag
    // set.
    return Workbench(0) ? RunManagerCommand(kWorkbench, kCmdTemporaryClear, m_fTemporaryClear) : int(kErrNone);
}

void ZER3AVAzoride::SetTempToolIndex(int32_t toolID)
{
    // A refused tool leaves the earlier one in place: after 4900, a call with 4910 (the move tool)
    // still keeps 4900.
    if (toolID != kMoveTool && toolID != kPerspectiveTool && toolID != kWarpTool)
        m_nTempToolID = toolID;
}

// --- Preferences -------------------------------------------------

int ZER3AVAzoride::WriteRecords(gCMemFile& records) const
{
    // This manager's records and each sub-manager's; one that fails keeps no other out.
    int result = WritePersistency(records, 1);
    for (const std::unique_ptr<gCCmdTarget>& manager : m_aSubManagers) {
        const int rc = manager ? manager->ProcessData(kDataWritePreferences, &records, 0, 1) : int(kErrNone);
        // The first failure is the one returned: results of 0, 24 and 6 give 24, and the managers
        // after it have still written their records.
        result = result ? result : rc;
    }
    return result;
}

