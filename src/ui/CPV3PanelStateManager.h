#pragma once
#include "framework/gCCmdTarget.h"
#include "ui/CPV3PanelState.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPV5Pane;
class gCMemFile;
class gCStream;
class ZER3AVAzoride;

// The panels' remembered states and the modes that concern many panes at
// once. Each panel with a persistency id keeps one CPV3PanelState, all of
// them written into the preferences as one block. Modal panes that are up
// are listed (the first dims the other panes and turns the menus off, a
// second dims the first a little less); panel solo hides every other pane
// while one pane is up; clear-canvas mode hides the panes over the canvas;
// one floating pane at a time may be the workbench popup. The manager of
// the user interface owns it.
class CPV3PanelStateManager : public gCCmdTarget {
public:
    // Preferences records: the block of states, and three values kept for the workbench and the toolbox.
    static constexpr uint32_t kRecordStates = 0xFF003E99u, kRecordStored1 = 0xFF003E9Fu,
                              kRecordStored2 = 0xFF003EA0u, kRecordStored3 = 0xFF003EA5u;
    // The friends list's state, forgotten while live painting is switched off.
    static constexpr int32_t kFriendsListState = int32_t(0xFF003EB0);
    // The states made visible the first time they are needed.
    static constexpr int32_t kDefaultVisibleStates[] = {int32_t(0xFF003E85), int32_t(0xFF003E87),
                                                        int32_t(0xFF003E8B)};
    // Opacity of the panes behind the first modal pane, and of a modal pane behind another.
    static constexpr float kDimmedOpacity = 0.3f, kDimmedModalOpacity = 0.4f;

    CPV3PanelStateManager() = default;
    ~CPV3PanelStateManager() override;
    CPV3PanelStateManager(const CPV3PanelStateManager&) = delete;
    CPV3PanelStateManager& operator=(const CPV3PanelStateManager&) = delete;

    // The manager's panel states, made on first use; null without a manager.
    static CPV3PanelStateManager* Of(ZER3AVAzoride* manager);
    // The manager's maker of its panel-state slot: the states read from the manager's preferences.
    static std::unique_ptr<gCCmdTarget> Make(ZER3AVAzoride& manager);

    // --- States ---
    // Reads the stored states (ReadPersistencyData), then makes sure the
    // default visible states exist. 0.
    int SetupManager(ZER3AVAzoride& manager);
    // The block from the preferences and the three values after it: 0 (also
    // without a block), or 16 for a damaged block, which leaves the states
    // and the values as they were.
    int ReadPersistencyData(ZER3AVAzoride& manager);
    // The states of a block's payload (the whole stream) appended to the
    // list: 0, or 16 when a state's record length runs backwards or out of
    // the block; then nothing is appended. A state whose own records are
    // damaged is dropped.
    int ReadStates(gCStream& block);
    // Every state as the block, then the three values: 0; nothing at all
    // is written without a stream or without a state.
    int WritePersistencyData(gCStream* stream) const;
    // Writes when the preferences are being written; 0 for everything.
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using gCCmdTarget::ProcessData;

    // The first state of the id; with create a missing one is made (placed
    // at its default position). Null for id 0 or when it cannot be made.
    CPV3PanelState* GetStateForPanel(int32_t persistencyID, int create);
    // A new state for the id appended, or null (id 0, out of memory).
    CPV3PanelState* GetDefaultStateForPanel(int32_t persistencyID);
    // The state copied into the manager's state of the same id, made when missing: 0, 6 or 5.
    int StorePanelState(const CPV3PanelState* state);
    int ResetAllPanelStates();
    int StateCount() const { return int(m_aStates.size()); }
    // The state at the index of the list (in list order), or null.
    const CPV3PanelState* StateAt(int index) const
    {
        return index >= 0 && index < StateCount() ? m_aStates[size_t(index)].get() : nullptr;
    }
    int32_t StoredValue(int index) const { return m_aStoredValues[size_t(index)]; }

    // The panel of a persistency id and back; -1 for an id without one.
    static int32_t GetPanelIDForPersistencyID(int32_t persistencyID);
    static int32_t GetPersistencyIDForPanelID(int32_t panelID);

    // Every state takes the value; the interface hears it (0xFF001146, 0xFF001147). 0.
    int SetGlobalScale(float scale);
    int SetGlobalRotation(float rotation);

    // --- Modal panes ---
    // A pane joins the list once, at its end. The first dims every other
    // visible pane and turns the menus off; a later one dims the one below.
    int AddModalPane(CPV5Pane* pane);
    // The pane and every pane above it leave the list at full opacity (all
    // of them when the pane is not listed); an empty list undims the panes
    // and turns the menus back on.
    int RemoveModalPane(CPV5Pane* pane);
    int BringModalWindowsToFront();
    int ModalPaneCount() const { return int(m_aModalPanes.size()); }
    const std::vector<CPV5Pane*>& ModalPanes() const { return m_aModalPanes; }
    const std::vector<CPV5Pane*>& DimmedPanes() const { return m_aDimmedPanes; }

    // --- Panel solo and clear-canvas mode ---
    // Hides every other visible pane while the pane is up, and brings them back.
    int DoPanelSolo(CPV5Pane* pane, int redraw);
    int UndoPanelSolo(CPV5Pane* pane, int redraw);
    int SoloCount() const { return int(m_aSoloRecords.size()); }
    // Hides (on) the panes over the canvas, or shows them again; nothing
    // during panel solo or without a change.
    int SetUseClearCanvas(int on, int redraw);
    int UseClearCanvas() const { return m_fClearCanvas; }
    // 1 for the panels that stay up in clear-canvas mode.
    static int PreventHideOnClearCanvas(int32_t panelID);
    int RemovePanelFromClearCanvasArray(CPV5Pane* pane);
    int RemovePanelFromWorkbenchVisibleArray(CPV5Pane* pane);

    // --- The workbench popup ---
    CPV5Pane* WorkbenchPopup() const { return m_pWorkbenchPopup; }
    void SetWorkbenchPopup(CPV5Pane* pane) { m_pWorkbenchPopup = pane; }
    // Hides the popup at once. The panes it leaves removed are deleted by
    // the heartbeat, never here: this may run inside the popup's own handler.
    int HideWorkbenchPopup();

    // A pane that goes forgets every mention of it.
    void ForgetPane(const CPV5Pane* pane);

private:
    struct SSoloRecord {
        CPV5Pane* m_pPane = nullptr;
        std::vector<CPV5Pane*> m_aHidden; // not owned
    };

    // The live panes of the current manager of the interface.
    static std::vector<CPV5Pane*> LivePanes();
    static void RedrawMainBackdrop();
    void ClearCanvasOn();
    void ClearCanvasOff();

    std::vector<std::unique_ptr<CPV3PanelState>> m_aStates;
    int32_t m_fClearCanvas = 0;
    std::vector<CPV5Pane*> m_aClearCanvasHidden; // not owned
    std::vector<CPV5Pane*> m_aClearCanvasKept;   // not owned
    std::vector<CPV5Pane*> m_aModalPanes;        // not owned
    std::vector<CPV5Pane*> m_aDimmedPanes;       // not owned
    std::vector<std::unique_ptr<SSoloRecord>> m_aSoloRecords;
    int32_t m_aStoredValues[3] = {1, 0, 182};
    CPV5Pane* m_pWorkbenchPopup = nullptr; // not owned
};
