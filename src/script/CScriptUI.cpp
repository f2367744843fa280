#include "script/CScriptUI.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/ErrorReport.h"
#include "script/CPV3ScriptInputPane.h"
#include "script/CScriptManager.h"
#include "ui/ZER3AVAzoride.h"

namespace {

// The message when the input box cannot be shown.
constexpr uint32_t kStrNoInputBox = 0xB2D060A3u;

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
        CPV3ScriptInputPaneData data(prompt, &variables, &manager);
        if (pane->Show(0, 1, int64_t(intptr_t(&data)), ui) != kErrNone) {
            // The script goes on as if OK had been chosen.
            ReportError(kErrCreateObject, AppString(kStrNoInputBox));
            manager.ReturnFromInput(1);
        }
        return kErrNone;
    }
};

CScriptPanes s_Panes;
CScriptUI* s_pInstalled = nullptr;

} // namespace

CScriptUI& CScriptUI::Current() { return s_pInstalled ? *s_pInstalled : s_Panes; }

void CScriptUI::Install(CScriptUI* ui) { s_pInstalled = ui; }
