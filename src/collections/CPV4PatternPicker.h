#pragma once
#include "base/gCBaseObject.h"
#include "base/gCString.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3MenuManager.h"
#include <cstdint>
#include <memory>
#include <vector>

class CImage;
class CImageBase;
class CPV5BorderlessButton;
class CTxWidget;

// What an owner hands a pattern picker at set-up.
class CPV4PatternPickerData : public gCBaseObject {
public:
    CPV4PatternPickerData(int32_t menu = 0, int32_t second = 0) : m_fMenu(menu), m_nSecond(second) {}

    // Non-zero: a click opens the picker's menu; 0: it only tells the owner.
    int32_t m_fMenu;
    // 0: the menu is list 150825; non-zero: list 150826.
    int32_t m_nMenuVariant = 0;
    // 1: a square image with the title at its right; 0: a wide image, no title.
    int32_t m_fCompact = 1;
    // Kept with the record; the picker does not read it.
    int32_t m_nSecond;
    // Shown for an empty title (empty: string 3000000743).
    gCString m_sDefaultTitle;
    // Kept with the record; the picker does not read it.
    int32_t m_fSpare = 1;
    // Shown once at set-up; not owned.
    CImageBase* m_pInitialImage = nullptr;
    gCString m_sInitialTitle;
};

// A small control that shows a sample image (a paper grain, a pattern)
// with a title beside it. A click opens its own menu (load from a file,
// choose from the library, clear) and tells the owner the item chosen, or,
// without a menu, tells the owner it was clicked. The owner sets the image
// and the title; the picker loads and chooses nothing itself.
class CPV4PatternPicker : public CPV3Control, public CPopupMenuTarget {
public:
    static constexpr int32_t kType = 17;
    // The widgets of its tree: the sample image (required), the title, the
    // menu arrow at its side and the widget placed at the image's right.
    enum EWidget : uint32_t { kImageID = 150822, kTitleID = 150823, kSideID = 150824, kRightID = 150827 };
    // Its menus and their items, and the notices to the owner (value: the picker's control id).
    static constexpr uint32_t kMenu = 150825, kMenuVariant = 150826;
    static constexpr uint32_t kItemLoad = 3000000744u, kItemChoose = 3000000745u, kItemClear = 3000000746u;
    static constexpr int kDataClicked = int(0xFF001049), kDataLoad = int(0xFF00104A), kDataChoose = int(0xFF00104B),
                         kDataClear = int(0xFF00104C);
    static constexpr uint32_t kStrDefaultTitle = 3000000743u;
    // The compact image is at least this wide; the title starts this far right of it.
    static constexpr int kLeastImageWidth = 50, kTitleGap = 11;
    static constexpr float kTitlePoints = 14, kLeastTitlePoints = 10;
    // The side arrow's width in a layout made by PlaceWidgets.
    static constexpr float kSideWidth = 16;

    CPV4PatternPicker();
    ~CPV4PatternPicker() override;

    // A picker's tree laid out in code under the parent, for a picker to
    // bind: null when a widget cannot be made.
    static CWidget* PlaceWidgets(CWidget* parent, uint32_t id, float x, float y, float w, float h);
    // The source tiled over the sample from its top left (an 8-bit source as
    // grey); a null or empty source leaves the sample white. 0, or the
    // sample's failure (the sample is then white where it could be).
    static int TileSample(CImage& sample, const CImageBase* source);

    // The data is the address of a CPV4PatternPickerData, or 0.
    int LocalSetup(int64_t data) override;
    int ResetAnimations() override { return 0; }
    int SetActive(int active, int apply, int redraw) override;
    int Active() override;
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    int UpdateCustomColourItems(CPixel, int) override { return 0; }
    int LocalUpdateControlForLightingStyle(int style) override;
    int PopupMenuItemSelected(uint32_t menuID, uint32_t itemID) override;

    // A copy of the image scaled to the image widget: 0, 6 for null, 24
    // without the widget, or the copy's failure. No reference is kept.
    int SetImage(const CImageBase* image, int redraw);
    // An empty text shows the default title: 0, or 22 without the label.
    int SetTitle(const gCString& title, int redraw);
    // Items of menus 150825 and 150826 become notices to the owner; 0.
    int HandlePopupSelection(int64_t menuID, int64_t itemID);
    // The items of its menu shown disabled from the next click on.
    void SetDisabledItems(std::vector<int32_t> items) { m_aDisabled = std::move(items); }

    const CPV4PatternPickerData& Data() const { return m_Data; }
    CPV5BorderlessButton* Button() const { return m_pButton.get(); }
    CTxWidget* TitleLabel() const;
    CWidget* ImageWidget() const;

private:
    int HandleClick();

    CPV4PatternPickerData m_Data;
    std::unique_ptr<CPV5BorderlessButton> m_pButton;
    std::vector<int32_t> m_aDisabled;
};
