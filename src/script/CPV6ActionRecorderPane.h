#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>

class CPV3PopupListControl;
class CTxEdWidget;

// The modal pane that starts recording a new action: the user names it,
// picks its category of the actions collection and two options, a new
// layer first and an action that plays at once into any painting. OK
// starts the recording with the recording strip in action mode; a name
// that an action of the category already has is replaced only after a
// question, and a name that would leave the category's folder is refused.
class CPV6ActionRecorderPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 160450;
    enum EWidget : uint32_t {
        kAddLayer = 160451,
        kPlainFlags = 160452,
        kNameField = 160455,
        kNameLabel = 160460,
        kGroupLabel = 160461,
        kGroupPopup = 160465,
    };
    // The group list's resource id is the panel's.
    static constexpr int32_t kGroupList = kPanelID;
    static constexpr uint32_t kStrTitle = 160450, kStrUntitled = 3000000534u, kStrRecord = 3000000609u,
                              kStrReplaceText = 3000000470u, kStrReplaceTitle = 3000000472u,
                              kStrNameRefused = 160462u;
    static constexpr uint32_t kCmdAddNewLayer = 3001000021u;

    CPV6ActionRecorderPane();
    ~CPV6ActionRecorderPane() override;

    // Fills the group list with the collection's categories, making one
    // named "Untitled" when it has none: 0, or 6 without the list.
    int PopulateGroupPopupList();
    CTxEdWidget* NameEdit() const;
    CPV3PopupListControl* GroupPopup() const;

protected:
    int LocalSetup(int64_t value) override;
    int LocalCloseModalPane(int result) override;

private:
    int BuildToggle(uint32_t id, float y);
    // OK's check: 0 starts the recording and closes, 2 keeps the pane
    // open, 6 records nothing (the category is gone).
    int CheckDataBeforeApply();
    int StartRecording(const gCString& name, const gCString& group);
    int32_t ToggleState(uint32_t id) const;
};
