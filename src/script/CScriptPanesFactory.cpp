/*
 * Makes the script folder's panes by panel id and sends other ids down a chain of factories.
 * NewPanel, NewPanelWithValue and HasPanel ask IsOwn first: an own id is served by the
 * CPV5PanelFactory base or answered at once, another goes to m_pNext, or gives null or 0 when
 * there is none. NewPane maps each own id to its class. A loaded script reaches the script player
 * through one static slot, so HandOverPlayerScript has to run before that player is made.
 */
#include "script/CScriptPanesFactory.h"
#include "script/CPV3BubbleAnnotationEditor.h"
#include "script/CPV3BubbleAnnotationPane.h"
#include "script/CPV3PlaybackControls.h"
#include "script/CPV3ScriptInputPane.h"
#include "script/CPV3ScriptPlayer.h"
#include "script/CPV3ScriptRecordControls.h"
#include "script/CPV3ScriptRecorder.h"
#include "script/CPV3ScriptSaver.h"
#include "script/CPV6ActionRecordControls.h"
#include "script/CPV6ActionRecorderPane.h"
#include "script/CPV6ActionsPane.h"
#include "script/CScriptManager.h"
#include <new>

namespace {

// Being local to the function, the slot is built on first use and does not depend on the start-up
// order of other files' statics.
std::unique_ptr<CScriptManager>& PlayerScript()
{
    static std::unique_ptr<CScriptManager> script;
    return script;
}

} // namespace

void CScriptPanesFactory::HandOverPlayerScript(std::unique_ptr<CScriptManager> manager)
{
    // The assignment destroys a manager still waiting here, so the latest one handed over wins.
    PlayerScript() = std::move(manager);
}

bool CScriptPanesFactory::IsOwn(int32_t panelID)
{
    // This list and the cases of NewPane must name the same ids. One missing here is passed to
    // m_pNext; one missing there gets null from NewPane.
    return panelID == CPV3ScriptInputPane::kPanelID || panelID == CPV3BubbleAnnotationPane::kPanelID ||
           panelID == CPV3BubbleAnnotationEditor::kPanelID ||
           panelID == CPV3ScriptPlayer::kPanelID || panelID == CPV3PlaybackControls::kPanelID ||
           panelID == CPV3ScriptRecordControls::kPanelID || panelID == CPV3ScriptRecorder::kPanelID ||
           panelID == CPV3ScriptSaver::kPanelID || panelID == CPV6ActionsPane::kPanelID ||
           panelID == CPV6ActionRecorderPane::kPanelID || panelID == CPV6ActionRecordControls::kPanelID;
}

CPV5Pane* CScriptPanesFactory::NewPane(int32_t panelID)
{
    switch (panelID) {
    case CPV3ScriptInputPane::kPanelID: return new (std::nothrow) CPV3ScriptInputPane;
    case CPV3BubbleAnnotationPane::kPanelID: return new (std::nothrow) CPV3BubbleAnnotationPane;
    case CPV3BubbleAnnotationEditor::kPanelID: return new (std::nothrow) CPV3BubbleAnnotationEditor;
    case CPV3PlaybackControls::kPanelID: return new (std::nothrow) CPV3PlaybackControls;
    case CPV3ScriptRecordControls::kPanelID: return new (std::nothrow) CPV3ScriptRecordControls;
    case CPV3ScriptRecorder::kPanelID: return new (std::nothrow) CPV3ScriptRecorder;
    case CPV3ScriptSaver::kPanelID: return new (std::nothrow) CPV3ScriptSaver;
    case CPV6ActionsPane::kPanelID: return new (std::nothrow) CPV6ActionsPane;
    case CPV6ActionRecorderPane::kPanelID: return new (std::nothrow) CPV6ActionRecorderPane;
    case CPV6ActionRecordControls::kPanelID: return new (std::nothrow) CPV6ActionRecordControls;
    case CPV3ScriptPlayer::kPanelID: {
        auto* player = new (std::nothrow) CPV3ScriptPlayer;
        // When the allocation fails the script stays in the slot for a later player.
        if (player)
            player->SetTmpLoadScriptManager(std::move(PlayerScript()));
        return player;
    }
    default: return nullptr;
    }
}

CUIPanel* CScriptPanesFactory::NewPanel(int32_t panelID, gCCmdTarget* target, CWidget* parent)
{
    if (IsOwn(panelID))
        return CPV5PanelFactory::NewPanel(panelID, target, parent);
    return m_pNext ? m_pNext->NewPanel(panelID, target, parent) : nullptr;
}

CUIPanel* CScriptPanesFactory::NewPanelWithValue(int32_t panelID, gCCmdTarget* target, int64_t value)
{
    if (IsOwn(panelID))
        return CPV5PanelFactory::NewPanelWithValue(panelID, target, value);
    return m_pNext ? m_pNext->NewPanelWithValue(panelID, target, value) : nullptr;
}

int CScriptPanesFactory::HasPanel(int32_t panelID)
{
    if (IsOwn(panelID))
        return 1;
    return m_pNext ? m_pNext->HasPanel(panelID) : 0;
}
