#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <vector>

// The modal question whether a modified painting is saved before it is
// closed, before the program quits or before another file action replaces
// it: Save, Don't Save or Cancel, asked of every painting that needs an
// answer in turn. When all are dealt with (or the question is cancelled)
// the manager hears the outcome with the follow-up code it was shown with,
// and carries out the action that caused the question.
//
// Closing the prompt's window, and any cancel of the pane base, cancels the
// whole question: it never counts as Don't Save.
class CPV5SavePrompt : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 1000;
    enum EControl : int32_t { kMessage = 1001, kDocumentName = 1003, kSave = 1010, kDontSave = 1011, kCancel = 1012 };
    // The prompt's own results: all dealt with (the last saved, the last
    // discarded), or cancelled.
    enum EResult : int32_t { kResultSaved = 1000, kResultDiscarded = 1001, kResultCancelled = 1002 };
    static constexpr uint32_t kStrMessage = 3000000893u, kStrCancel = 3000000015u;
    static constexpr int kMessageWidth = 300;

    CPV5SavePrompt();

    // The document to ask about next becomes the active one and is named:
    // 0, or 6 without an active document.
    int ProcessNextDocument(int redraw);
    // Save, Don't Save or Cancel (control ids): 3.
    int HandleOperation(int32_t control);

    const std::vector<int64_t>& Pending() const { return m_aPending; }
    int64_t CurrentDocument() const { return m_nCurrent; }
    int32_t FollowUp() const { return m_nFollowUp; }
    int32_t Result() const { return m_nResult; }
    CTxWidget* DocumentLabel() const { return m_pDocumentLabel; }

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostShowOperations() override;
    int DoPostHideOperations(int64_t value) override;
    int HideAnimationComplete() override;
    int LocalCloseModalPane(int result) override;
    int LocalRootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;

private:
    int Save();
    int DontSave();
    // The current document has been answered: the next one, or the end with the result.
    int Answered(int32_t result);

    std::vector<int64_t> m_aPending;
    int64_t m_nCurrent = 0;
    int32_t m_nFollowUp = -1;
    int32_t m_nResult = 0;
    CTxWidget* m_pDocumentLabel = nullptr; // owned by the content
};
