/*
 * Carries the screen requests of script statements to the panes of the user interface, through the
 * one CScriptUI that Current answers. That is s_Panes until Install puts another in its place.
 * Each request looks up the running interface or the active canvas anew and does nothing when
 * there is none, except that the input box answers kErrCreateObject. A script waiting on a box
 * goes on only through ReturnFromInput, so where showing fails it is called here instead.
 */
#include "script/CScriptUI.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "framework/ErrorReport.h"
#include "script/CPV3BubbleAnnotationPane.h"
#include "script/CPV3ScriptInputPane.h"
#include "script/CScriptManager.h"
#include "ui/ZER3AVAzoride.h"

namespace {

// The messages when the input box or a note box cannot be shown.
constexpr uint32_t kStrNoInputBox = 0xB2D060A3u, kStrNoNoteBox = 0xB2D05ED8u;

// The input pane of the user interface's manager.
class CScriptPanes : public CScriptUI {
public:
    int InputBox(CScriptManager& manager, const gCString& prompt,
                 const std::vector<CScriptVarDef::CVariable*>& variables) override
    {
        ZER3AVAzoride* ui = ZER3AVAzoride::Current();
        CUIPanel* pane = ui ? ui->GetPanel(CPV3ScriptInputPane::kPanelID, nullptr, 1, nullptr) : nullptr;
        if (!pane)
            return kErrCreateObject;
        // Lives in this frame and travels as an integer holding its address, so the pane may use
        // it only until InputBox returns.
        CPV3ScriptInputPaneData data(prompt, &variables, &manager);
        if (pane->Show(0, 1, int64_t(intptr_t(&data)), ui) != kErrNone) {
            // The script goes on as if OK had been chosen.
            ReportError(kErrCreateObject, AppString(kStrNoInputBox));
            manager.ReturnFromInput(1);
        }
        return kErrNone;
    }

    void NoteBox(CScriptManager& manager, const CPV3BubbleAnnotationData& record) override
    {
        ZER3AVAzoride* ui = ZER3AVAzoride::Current();
        if (!ui)
            return;
        CPV3BubbleAnnotationData shown = record;
        shown.m_pManager = &manager;
        // The wait starts before the box is asked for, so that ReturnFromInput below has a wait to
        // end when showing fails. Without an interface the method has already returned and no wait
        // starts.
        if (record.m_fWait)
            manager.EnterWait(CScriptManager::eScriptWaitInput);
        if (ui->ShowAdditionalPanel(CPV3BubbleAnnotationPane::kPanelID, int64_t(intptr_t(&shown))) != kErrNone) {
            ReportError(kErrCreateObject, AppString(kStrNoNoteBox));
            if (record.m_fWait)
                manager.ReturnFromInput(1);
        }
    }

    void DismissNoteBox(int32_t id) override
    {
        const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
        if (!ui)
            return;
        // Closing a box takes it off the list: the list is copied first.
        const std::vector<CUIPanel*> panes = ui->Panels();
        // The cast passes over panels of other kinds; each visible note box gets the id.
        for (CUIPanel* pane : panes)
            if (auto* box = dynamic_cast<CPV3BubbleAnnotationPane*>(pane); box && box->Visible())
                box->Dismiss(id);
    }

    void Tooltip(const gCString& text) override
    {
        if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
            (void)ui->DoTooltip(text);
    }

    void CanvasHighlight(gCRPoint centre, float radius, CPixel colour) override
    {
        if (CCanvas* canvas = ActiveCanvas())
            canvas->Highlight().DoCanvasHighlight(centre, radius, colour, 1);
    }

    void DismissCanvasHighlight() override
    {
        if (CCanvas* canvas = ActiveCanvas())
            canvas->Highlight().DismissCanvasHighlight();
    }

private:
    static CCanvas* ActiveCanvas()
    {
        // Stays null when the backbone fills nothing in, which is what the callers test.
        CCanvas* canvas = nullptr;
        gCCmdTarget::GetBackboneData(int(kCanvasItself), &canvas, sizeof canvas);
        return canvas;
    }
};

CScriptPanes s_Panes;
// Not owned: whoever installs an object keeps it alive until another, or null, replaces it.
CScriptUI* s_pInstalled = nullptr;

} // namespace

CScriptUI& CScriptUI::Current() { return s_pInstalled ? *s_pInstalled : s_Panes; }

void CScriptUI::Install(CScriptUI* ui) { s_pInstalled = ui; }
