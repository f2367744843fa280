#pragma once
#include "base/gCBaseObject.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3MenuManager.h"
#include <cstdint>
#include <memory>
#include <vector>

class CTextList;

// What a tab control is made of: the text list of its tabs and the 8-bit
// image list with a frame per tab (-1: the tabs show their texts).
class CPV4TabControlData : public gCBaseObject {
public:
    int32_t m_nTextListID = 0;
    int32_t m_nImageListID = -1;
};

// A row of up to ten tabs across the control's widget, sharing its width
// with a pixel between neighbours. A click on a tab selects it and reports
// the index (kDataValueChanged, as a float) even when it was selected
// already; a right press on the control pops up a menu of the tabs.
class CPV4TabControl : public CPV3Control, public CPopupMenuTarget {
public:
    static constexpr int kMaxTabs = 10;
    static constexpr uint32_t kImageTabID = 150815, kImageChildID = 150816, kTextTabID = 150817,
                              kTextChildID = 150818;
    // User-data words of a tab widget.
    enum EUserData : int { kWordStringID = 0, kWordIndex = 1, kWordState = 2 };

    CPV4TabControl();
    ~CPV4TabControl() override;

    // The data is the address of a CPV4TabControlData: 0, 6 for none, 24
    // without its text list.
    int LocalSetup(int64_t data) override;
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    int UpdateCustomColourItems(CPixel colour, int redraw) override;
    int LocalUpdateControlForLightingStyle(int style) override;
    int PopupMenuItemSelected(uint32_t menuID, uint32_t itemID) override;

    // (Re)builds the tabs: 0, or 24 when a tab cannot be made.
    int CreateTabs(CTextList* texts);
    int SetTab(int32_t index, int redraw);
    int32_t SetTabByStringID(int32_t stringID, int redraw);
    int32_t StringIDForTabIndex(int32_t index) const;
    CPV2Control* GetControlByIndex(int32_t index) const;
    int UpdateValue(int32_t index, int redraw);
    static CPixel TabColour(int selected);
    int HandlePopupSelection(int64_t menuID, int64_t itemID);

    int32_t CurrentTab() const { return m_nCurrentTab; }
    int32_t TabCount() const { return int32_t(m_aTabs.size()); }
    CWidget* TabWidget(int32_t index) const;

    static int RightPress(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);

private:
    int HandleRightPress();
    void RemoveTabs();
    int AddTab(CTextList& texts, int32_t index, int x, int width);
    void ReportIndex(int32_t index);

    int32_t m_nCurrentTab = -1;
    int32_t m_nTextListID = 0;
    int32_t m_nImageListID = 0;
    std::vector<std::unique_ptr<CPV2Control>> m_aTabs; // borderless buttons, in tab order
    int32_t m_fImageTabs = 1;
};
