#pragma once
#include "ui/CPV3Control.h"
#include "ui/CPV3MenuManager.h"
#include <cstdint>
#include <memory>

class CPV3PushButton;
class CPV3TextEdit;
class CTxEdWidget;

// A point size: a field of whole points and a button that pops up a menu
// of common sizes. Every committed size reaches the owner as
// kDataValueChanged with the address of the size in points (a float).
// A size typed in the field is taken on Return or a press outside it and
// is held between 1 and 1000 points; Escape puts back the size shown when
// typing began and reports nothing.
class CPV3FontSize : public CPV3Control, public CPopupMenuTarget {
public:
    // The widgets under the control's widget: an optional caption, the
    // field, the menu button and an optional widget after the field.
    static constexpr uint32_t kCaptionID = 130561, kFieldID = 130562, kButtonID = 130563, kAfterFieldID = 130564;
    // The shared size list, its placeholder entry and the button's caption.
    static constexpr int32_t kSizeListID = 130565;
    static constexpr int32_t kPlaceholderItem = int32_t(3000000276u);
    static constexpr int64_t kButtonSetup = 130050;
    static constexpr int kGap = 5;
    static constexpr float kSmallest = 1.0f, kLargest = 1000.0f;

    CPV3FontSize();
    ~CPV3FontSize() override;

    // 0, 22 without the field or the button widget, 24 when either cannot be bound.
    int LocalSetup(int64_t data) override;
    int ResetAnimations() override;
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    int UpdateCustomColourItems(CPixel colour, int redraw) override;
    int LocalUpdateControlForLightingStyle(int style) override;
    int PopupMenuItemSelected(uint32_t menuID, uint32_t itemID) override;

    // The field shows the size rounded half away from zero.
    int UpdatePointValue(float size, int redraw);
    int HandlePopupSelection(int64_t menuID, int64_t itemID);
    // The field's text as whole points, held between 1 and 1000.
    float FieldSize() const;
    bool Editing() const;

    CPV3TextEdit* Field() const { return m_pEdit.get(); }
    CPV3PushButton* SizeButton() const { return m_pSizeButton.get(); }
    float ValueBeforeEdit() const { return m_rValueBeforeEdit; }

    // The edit widget's handlers (user data: the control).
    static int FontTextEditClick(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int FontSizeEditMessage(void* user, CWidget* widget, uint32_t message, void* data, uint64_t value);
    static int FontSizeEditKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key);

private:
    CTxEdWidget* Edit() const;
    void PlaceAfter(const CWidget* before, uint32_t id) const;
    int OpenSizeMenu();
    int BeginEdit();
    // Ends typing: the modal state, the focus and the selection go.
    void EndEdit();
    int Commit();
    int Restore();
    int ReportSize(float size);

    std::unique_ptr<CPV3TextEdit> m_pEdit;
    std::unique_ptr<CPV3PushButton> m_pSizeButton;
    float m_rValueBeforeEdit = 0.0f;
};
