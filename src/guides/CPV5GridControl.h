#pragma once
#include "base/gCBaseObject.h"
#include "base/gCString.h"
#include "ui/CPV3Control.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPV3PushButton;
class CTxWidget;

// What a grid control is made of: the text list of its options (each
// entry's id names the string that the caption line shows for it), the
// 8-bit image list with an icon per option, and the buttons in a row.
class CPV5GridControlData : public gCBaseObject {
public:
    int32_t m_nTextListID = 0;
    int32_t m_nImageListID = -1;
    int32_t m_nColumns = 1;
};

// A choice among a few options as a grid of push buttons, one per option
// in a fixed number of columns, under a caption line naming the current
// choice. Exactly one button is held down: the value. A click on a button
// (even the one held) reports its index to the owner as kDataValueChanged
// with a float; kDataValue sets the value silently.
class CPV5GridControl : public CPV3Control {
public:
    static constexpr uint32_t kCaptionID = 150841, kButtonAreaID = 150842, kButtonID = 130302;
    static constexpr int kGap = 5;
    static constexpr float kButtonHeight = 26.0f, kCaptionHeight = 18.0f;
    // User-data words of a button's widget.
    enum EUserData : int { kWordStringID = 0, kWordIndex = 1 };

    CPV5GridControl();
    ~CPV5GridControl() override;

    // The data is the address of a CPV5GridControlData: 0, 6 without one,
    // 24 when its text list cannot be loaded or its image list is -1.
    int LocalSetup(int64_t data) override;
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    int ResetAnimations() override;
    int UpdateForSizeChange(int redraw) override;
    int UpdateCustomColourItems(CPixel colour, int redraw) override;
    int LocalUpdateControlForLightingStyle(int style) override;

    // Makes a button per option afresh: 0, or 24 when one cannot be made.
    int CreateContents(int redraw);
    int LayoutContents(int redraw);
    int UpdateValue(int32_t index, int redraw);
    CPV3PushButton* GetControlByIndex(int32_t index) const;

    int32_t Value() const { return m_nValue; }
    int32_t ButtonCount() const { return int32_t(m_aButtons.size()); }
    const gCString& Caption() const { return m_sCaption; }
    gCString CaptionLine() const;

    // The caption made of a string: empty for one that starts with "%%",
    // else trimmed with a ":" added where it has none.
    static gCString CaptionOf(const gCString& text);
    // The widths of the buttons of a row across an area of the width: the
    // pixels that do not divide go one each to the leftmost buttons.
    static std::vector<int> ButtonWidths(int areaWidth, int columns);

private:
    void RemoveButtons();
    int AddButton(int32_t index);

    int32_t m_nValue = -1;
    int32_t m_nTextListID = 0;
    int32_t m_nImageListID = -1;
    int32_t m_nColumns = 1;
    std::vector<std::unique_ptr<CPV3PushButton>> m_aButtons;
    CWidget* m_pButtonArea = nullptr; // the widget's child
    CTxWidget* m_pCaptionLabel = nullptr;
    gCString m_sCaption;
};
