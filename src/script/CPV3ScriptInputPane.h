#pragma once
#include "base/gCString.h"
#include "script/CScriptVarDef.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPV2Control;
class CPV3TextEdit;
class CScriptManager;
class CTxEdWidget;

// What an "InputBox" hands to its pane: the prompt with its "$$" markers,
// the script's variables the markers name (not owned) and the script that waits.
class CPV3ScriptInputPaneData {
public:
    CPV3ScriptInputPaneData() = default;
    CPV3ScriptInputPaneData(gCString prompt, const std::vector<CScriptVarDef::CVariable*>* variables,
                            CScriptManager* manager = nullptr)
        : m_sPrompt(std::move(prompt)), m_aVariables(variables ? *variables : std::vector<CScriptVarDef::CVariable*>()),
          m_pManager(manager)
    {
    }
    gCString m_sPrompt;
    std::vector<CScriptVarDef::CVariable*> m_aVariables;
    CScriptManager* m_pManager = nullptr;
};

// The modal box a script asks its user for values with: one row per line of
// the prompt, an entry for a number or text variable, a check box for a
// flag, plain text for a line without a variable. OK (or Return) writes
// the values into the variables and lets the script go on; Cancel, Escape
// or any other way of closing it stops the script.
class CPV3ScriptInputPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 140300;
    // The rows: text, entry (its edit and caption), check box.
    static constexpr uint32_t kTextRow = 140301, kEntryRow = 140305, kEntryEdit = 140306, kEntryCaption = 140307,
                              kCheckRow = 140310;

    CPV3ScriptInputPane();
    ~CPV3ScriptInputPane() override;

    // The rows' texts and variable names (empty for a text row).
    const std::vector<gCString>& Labels() const { return m_aLabels; }
    const std::vector<std::u16string>& VarNames() const { return m_aVarNames; }
    const std::vector<CTxEdWidget*>& InputEdits() const { return m_aInputEdits; }
    // The first variable of the list (the pane's own copy when data is null)
    // whose name equals name without regard to case; null when none.
    CScriptVarDef::CVariable* GetVariableForName(std::u16string_view name,
                                                 const CPV3ScriptInputPaneData* data = nullptr) const;
    // The rows of the prompt: 6 for no prompt or a prompt without lines.
    int ParseScriptInputData(const CPV3ScriptInputPaneData* data);

protected:
    int LocalSetup(int64_t) override { return 0; }
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostShowOperations() override;
    int LocalCloseModalPane(int result) override;
    int DoPostHideOperations(int64_t value) override;

private:
    int SetupControlContents();
    int AddEntryRow(size_t row, CScriptVarDef::CVariable& variable, float& y);
    int AddCheckRow(size_t row, const CScriptVarDef::CVariable& variable, float& y);
    void StoreValues();
    void ClearInputControls();

    std::vector<CPV2Control*> m_aInputControls; // owned by the pane's controls
    std::vector<CTxEdWidget*> m_aInputEdits;
    CPV3ScriptInputPaneData m_Data;
    std::vector<gCString> m_aLabels;
    std::vector<std::u16string> m_aVarNames;
    int32_t m_fAnswered = 0;
};
