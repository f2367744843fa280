#pragma once
#include <cstdint>
#include <memory>

#include "base/gCFRef.h"
#include "ui/CPV5Pane.h"

class CImWidget;
class CImage;
class CPV3PopupListControl;
class CPV3ResourceCollection;
class CPV4ToggleControl;
class CTxEdWidget;

// The modal dialog that saves the current tool's settings as a new preset:
// its name, its category among the tool's preset categories, its icon (the
// tool's own picture, an image from a file, or a square cut from the
// window) and whether it applies its size and colour and also goes into
// the toolbox. The name is checked before the dialog closes, and replacing
// a preset is asked first.
class CPV3AddPresetDialog : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 128200;
    enum EWidget : uint32_t {
        kCategoryPopup = 128210,
        kNameLabel = 128222,
        kNameField = 128221,
        kApplySize = 128225,
        kApplyColour = 128226,
        kAddToToolbox = 128227,
        kPreviewButton = 150203,
        kPreviewImage = 150204,
        kPreviewLabel = 150205,
    };
    static constexpr int32_t kCategoryList = 128211, kPreviewMenu = 128216, kTitlebarMenu = 100034;
    static constexpr uint32_t kItemDefaultIcon = 3000000467u, kItemIconFromFile = 3000000468u,
                              kItemIconFromCanvas = 3000000469u;
    static constexpr int32_t kQuestionListed = 3000000492, kQuestionReplace = 3000000472;
    static constexpr uint32_t kStrListedText = 3000000493u, kStrReplaceText = 3000000470u,
                              kStrReplace = 3000000471u, kStrYes = 3000000017u, kStrCancel = 3000000015u,
                              kStrNoTarget = 3000000248u, kStrEmptyName = 3000000224u,
                              kStrPreviewHint = 3000000863u, kStrNotRead = 3000000243u, kStrNotImage = 3000000239u;
    static constexpr uint32_t kCmdShowYesNoDialog = 3001000423u, kCmdIconFromCanvas = 3001000460u;
    static constexpr uint32_t kImageLocation = 0xFF00410E;
    // The icon creator hands its image over as this data (value: the image).
    static constexpr int kDataIconImage = int(0xFF00112C);
    static constexpr int kPreviewSide = 72;

    CPV3AddPresetDialog();
    ~CPV3AddPresetDialog() override;

    // The image stretched into a new image of the widget's pixel size,
    // which the widget then shows (and owns).
    static int ShowInWidget(CImWidget& widget, CImage& image);

    // The name as typed, cut of blanks and forbidden characters at its
    // ends: 0 lets the dialog close, kErrHandled keeps it up.
    int CheckDataBeforeApply();
    int ApplyDefaultPreviewImage(int redraw);
    // The image shown as the preview (null: one chosen from a file).
    int LoadPresetPreviewImage(CImage* image, int redraw);
    // The file a preset of the name gets in the chosen category.
    int GetProposedFileReference(const gCString& name, gCFRef& file);

    CTxEdWidget* NameEdit() const;
    CPV3PopupListControl* CategoryPopup() const;
    CPV4ToggleControl* Toggle(uint32_t id) const;
    CImWidget* Preview() const;
    int CustomPreview() const { return m_fCustomPreview; }
    uint32_t ToolCommand() const { return m_nToolCommand; }

protected:
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostShowOperations() override;
    int LocalCloseModalPane(int result) override;
    int DoPostHideOperations(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

private:
    int BuildContent();
    int BuildPreview();
    int BuildToggle(uint32_t id, float y);
    CPV3ResourceCollection* ToolCollection() const;
    void UpdateCategoryList(int32_t uid);
    int32_t SelectedCategoryUID() const;
    int Ask(int32_t questionID, const gCString& message, uint32_t firstButton);
    int SavePreset();

    uint32_t m_nToolCommand = 0;
    int32_t m_fCustomPreview = 0;
    // A replace question answered yes: OK closes without asking again.
    int32_t m_fConfirmed = 0;
};
