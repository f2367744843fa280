#pragma once
#include "base/gCString.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3PushButton.h"
#include <cstdint>

class CPV3ResourceCollection;
class CTxWidget;

// The sticker spray's sheet setting: a rounded box showing the chosen
// sheet's name that, when clicked, pops up the sticker library's categories
// as submenus of their sheets. The chosen sheet's library index goes to the
// owner as the setting's new value; -1 stands for the spray's own sheet
// made from a picture.
class CPV3StickerSheetListControl : public CPV3PushButton, public CPopupMenuTarget {
public:
    static constexpr int32_t kType = 13;
    static constexpr uint32_t kWidgetID = 130570, kLabelID = 130571;
    static constexpr int32_t kMenuList = 130572;
    // The label's lead ("Sheet"), and the report of a sheet not in the library.
    static constexpr uint32_t kStrSheet = 3000000137u, kStrNotInLibrary = 3000000237u;
    static constexpr int32_t kBitmapSheet = -1;
    static constexpr float kLabelSize = 14.0f, kLeastLabelSize = 10.0f;

    CPV3StickerSheetListControl();
    ~CPV3StickerSheetListControl() override;

    int LocalSetup(int64_t data) override;
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    int LocalUpdateControlForLightingStyle(int style) override;

    // The label reads "Sheet: " and the name given, else the name of the
    // sheet of the index (the spray's own sheet for -1). 0.
    int UpdateValue(int32_t index, int redraw, const gCString& name);
    // A choice of the popup: the sheet of the category's item shown and its
    // library index sent to the owner; 0.
    int HandlePopupSelection(int64_t menuID, int64_t itemID);
    int PopupMenuItemSelected(uint32_t menuID, uint32_t itemID) override;
    // Pops the library up at the pointer: 0.
    int PopUpLibrary();
    CTxWidget* Label() const;

    static int LocalButtonClick(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);

private:
    int HandleClick(gCPoint point);
    CPV3ResourceCollection* Collection();
};
