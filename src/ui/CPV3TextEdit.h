#pragma once
#include "ui/CPV3Control.h"

class CTxEdWidget;

// A one-line text field: the control's widget is a rounded rectangle that
// holds the edit widget (descendant 130502). Tab gives the keyboard focus
// to the next field (Shift-Tab to the previous one) with all its text
// selected; without one the Tab is swallowed. With m_fSendKeys each key is
// first offered to the owner (kDataKey, the key as value; 2 takes it).
// Return and Escape go to the owner, which closes a modal pane with them.
class CPV3TextEdit : public CPV3Control {
public:
    static constexpr uint32_t kEditID = 130502;
    static constexpr uint32_t kKeyTab = 9;

    CPV3TextEdit();

    int LocalSetup(int64_t data) override;
    int RebuildContents(int redraw) override;
    int SetActive(int active, int apply, int redraw) override;
    int Active() override;
    int LocalUpdateControlForLightingStyle(int style) override;

    CTxEdWidget* TextEdit() const;
    gCString String() const;
    // Only numbers: whole ones, or real ones too when integersOnly is 0.
    void SetNumeric(int numeric, int integersOnly);
    void SetBorderColour(CPixel colour, int redraw);
    // The field's keys (user data: the field).
    static int Key(void* user, CWidget* widget, CWidget*& taker, uint32_t key);

    // The owner links the fields; they must outlive each other's use.
    CPV3TextEdit* m_pNextEdit = nullptr;
    CPV3TextEdit* m_pPrevEdit = nullptr;
    int32_t m_fSendKeys = 0;

private:
    int HandleKey(CWidget*& taker, uint32_t key);
    void ClearEditImage();
};
