/*
 * Runs a key press through a fixed chain of tests in which the first one that applies ends the
 * matter, so their order is the behaviour. The state they ask about is fetched anew through data
 * ids on each press. SetupHandler has to supply the manager first; until then keys pass through
 * unhandled.
 */
#include "menus/CPV3ShortcutHandler.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "menus/CPV3AssignShortcutDialog.h"
#include "menus/CPV3ShortcutManager.h"
#include "tools/CToolBase.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/ZER3AVAzoride.h"
#include <array>

namespace {

constexpr uint32_t kCmdUndo = 3001000110u, kCmdRedo = 3001000111u;
constexpr float kShiftNudge = 10.0f;

int32_t BackboneInt(int id)
{
    // Starts at 0 and ignores the result code, so a query that writes nothing reads as off.
    int32_t value = 0;
    (void)gCCmdTarget::GetBackboneData(id, &value, sizeof value);
    return value;
}

// The canvas is busy with a stroke or with a drag, turn or zoom of its view.
bool CanvasBusy()
{
    CCanvas* canvas = nullptr;
    (void)gCCmdTarget::GetBackboneData(CPV3ShortcutHandler::kDataActiveCanvas, &canvas, sizeof canvas);
    return canvas && (canvas->StrokeInProgress() || canvas->ViewDragging());
}

bool ModalPaneOpen()
{
    CPV3PanelStateManager* states = CPV3PanelStateManager::Of(ZER3AVAzoride::Current());
    return states && states->ModalPaneCount() > 0;
}

} // namespace

int CPV3ShortcutHandler::SetupHandler(CPV3ShortcutManager* manager)
{
    if (!manager)
        return kErrBadParam;
    m_pShortcutManager = manager;
    return kErrNone;
}

int CPV3ShortcutHandler::ProcessShortcut(unsigned key, int shift, int control, int alt)
{
    if (!m_pShortcutManager)
        return kErrNone;
    CShortcutKeyData probe;
    probe.m_nKeyCode = int32_t(key);
    // Modifiers are reduced to 0 or 1, the form ParseLine stores.
    probe.m_fShift = shift ? 1 : 0;
    probe.m_fCtrl = control ? 1 : 0;
    probe.m_fAlt = alt ? 1 : 0;
    probe.m_fIgnoreShift = CShortcutKeyData::DoesCodeIgnoreShift(key);
    // A dialog that is capturing a shortcut comes before all other uses of the key, and gets the
    // key itself instead of a command.
    if (CPV3AssignShortcutDialog* dialog = CPV3AssignShortcutDialog::Capturing(); dialog && m_fActiveUnderModal)
        return dialog->HandleIncomingShortcut(key, shift, control, alt);
    if (CanvasBusy() || BackboneInt(kDataTextEditing))
        return kErrNone;
    // The command number travels in the size argument, with no data. Keys without a shortcut stop
    // here too, so nothing else runs under the overlay.
    if (int32_t overlay = 0; gCCmdTarget::GetUIData(kDataOverlayActive, &overlay, sizeof overlay) == kErrNone && overlay) {
        if (const int32_t command = m_pShortcutManager->GetCommandIDForShortcut(probe); command != -1)
            (void)gCCmdTarget::SetBackboneData(kDataOverlayCommand, nullptr, command);
        return kErrNone;
    }
    CBackboneTool* current = nullptr;
    (void)gCCmdTarget::GetBackboneData(kDataCurrentTool, &current, sizeof current);
    if (auto* tool = dynamic_cast<CToolBase*>(current); tool && tool->Type() == kWarpTool) {
        // No match is -1, which becomes 4294967295 here and equals neither command. Keys other
        // than undo and redo go on down the chain.
        const uint32_t command = uint32_t(m_pShortcutManager->GetCommandIDForShortcut(probe));
        if (command == kCmdUndo || command == kCmdRedo)
            return tool->ProcessLocalData(kDataWarpCommand, this, command, 1);
    }
    if (ModalPaneOpen())
        return kErrNone;
    // Comes before the shortcuts, so an arrow bound to a command nudges while the selection tool
    // has a selection, and runs the command otherwise.
    if (const int nudged = NudgeSelection(int32_t(key), shift))
        return nudged;
    return m_pShortcutManager->ProcessKeyCommand(probe);
}

// An arrow moves the selection tool's selection one unit (ten with Shift).
int CPV3ShortcutHandler::NudgeSelection(int32_t key, int shift)
{
    static constexpr std::array<std::array<float, 2>, 4> kSteps{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    // The difference indexes kSteps, so the table must follow the order of the key codes from
    // kKeyLeft on. Index 1 with Shift gives a step of 10, 0.
    const int32_t arrow = key - int32_t(kKeyLeft);
    if (arrow < 0 || arrow >= int32_t(kSteps.size()) || BackboneInt(kDataToolType) != kSelectionTool ||
        !BackboneInt(kDataHasSelection))
        return kErrNone;
    const float scale = shift ? kShiftNudge : 1.0f;
    const float step[2] = {kSteps[size_t(arrow)][0] * scale, kSteps[size_t(arrow)][1] * scale};
    (void)gCCmdTarget::SetBackboneData(kDataNudgeSelection, step, sizeof step);
    return kErrHandled;
}
