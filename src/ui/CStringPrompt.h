#pragma once
#include "ui/CPV3StringPromptSetup.h"
#include "ui/CPV5Pane.h"
#include <cstdint>

class CPV3TextEdit;
class CTxWidget;

// The modal one-line prompt: a prompt text over a text field, shown with a
// CPV3StringPromptSetup as show value. OK (the button, Return or Enter)
// first asks the setup's validation function, if any: a refusal shows its
// message in a yes/no dialog and keeps the prompt open. When the hide has
// finished the target hears the text (kDataText) or, when asked for, the
// cancel (kDataCancelled), with the text's address as value. While it is up
// it belongs to the hub 'YsNo', so a target that goes away is never answered.
class CStringPrompt : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 101000;
    enum EWidget : int32_t { kPromptLabel = 101005, kField = 101006 };
    static constexpr int kDataText = int(0xFF001065), kDataCancelled = int(0xFF001066);
    // The message of a refusal without its own ("@" a line break).
    static constexpr uint32_t kStrRefused = 3000000250u;
    static constexpr uint32_t kCmdShowYesNoDialog = 3001000423u;
    static constexpr int kPreferredWidth = 250, kFixedHeight = 64, kMargin = 10;

    CStringPrompt();
    ~CStringPrompt() override;

    CPV3TextEdit* Field() const { return m_pEdit; }
    CTxWidget* PromptLabel() const;
    // The text the prompt closed with, and its result code (-1 while open).
    const gCString& Result() const { return m_sResult; }
    int32_t CloseCode() const { return m_nCloseCode; }
    // OK asked for (any code but 1001): through the validation function,
    // then hidden with the code; a refusal keeps the prompt up.
    int CheckBeforeHide(int code);
    // The field's keys (user data: the prompt).
    static int FieldKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key);

    int ProcessData(uint32_t id, const void* data, int64_t size, int64_t extra, int set) override;
    using CPV5Pane::ProcessData;

protected:
    int LocalSetup(int64_t value) override;
    int LocalRootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostHideOperations(int64_t value) override;
    int HideAnimationComplete() override;
    int DoPostShowOperations() override;
    int LocalCloseModalPane(int result) override;

private:
    int ShowPrompt(const CPV3StringPromptSetup& setup);
    int SizeToPrompt(CTxWidget* label);
    int Refuse(int32_t messageID, int32_t dialogID);
    void FocusField();

    int32_t m_nPreferredWidth = kPreferredWidth;
    CPV3TextEdit* m_pEdit = nullptr; // owned by the pane's controls
    int32_t m_fReportCancel = 0;
    CPV3StringPromptSetup::Validate m_pValidate = nullptr;
    int32_t m_nCloseCode = -1;
    gCString m_sResult;
};
