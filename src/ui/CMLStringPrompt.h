#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>

class CRichTextWidget;

// The modal prompt for text of several lines: the prompt in the title bar
// and a rich-text editor that fills the content, shown with a
// CPV3StringPromptSetup as show value. Closed with OK it tells its target
// the text (kDataText, the text's address as value) right after hiding; a
// cancel is never reported. While it is up it belongs to the hub 'YsNo'.
class CMLStringPrompt : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 129500;
    static constexpr int kDataText = int(0xFF001065);
    static constexpr float kFontSize = 14.0f;

    CMLStringPrompt();
    ~CMLStringPrompt() override;

    CRichTextWidget* Editor() const { return m_pEditor; }

    int ProcessData(uint32_t id, const void* data, int64_t size, int64_t extra, int set) override;
    using CPV5Pane::ProcessData;

protected:
    int LocalSetup(int64_t value) override;
    int LocalRootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key) override;
    int LocalResetAnimations() override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostHideOperations(int64_t value) override;
    int DoPostShowOperations() override;

private:
    void FocusEditor();
    static void SetEditorFont(CRichTextWidget& editor);

    int32_t m_nPreferredWidth = 250; // kept for the layouts; this pane does not use it
    CRichTextWidget* m_pEditor = nullptr; // owned by the content widget
};
