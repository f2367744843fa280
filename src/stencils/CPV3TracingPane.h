#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>

class CImage;

// The small pane of the active canvas's tracing image: its thumbnail, which
// is also the button that loads an image, a button that shows or hides it,
// one that hands it to the transform overlay, and its opacity. It reads
// through backbone data and changes through commands, as scripts record.
class CPV3TracingPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 118601;
    enum EWidget : uint32_t {
        kLoadButton = 118604,
        kPlaceholder = 118605,
        kThumbnail = 118606,
        kVisibilityButton = 118611,
        kTransformButton = 118612,
        kOpacitySlider = 118615,
    };
    enum EData : int {
        kDataImage = int(0xFF00002D),
        kDataVisible = int(0xFF00002E),
        kDataCloneColour = int(0xFF00002F),
        kDataImagePointer = int(0xFF000030),
        kDataRemoved = int(0xFF000031),
        kDataFitMode = int(0xFF000032),
        kDataOpacity = int(0xFF000033),
        kDataAttachOverlay = int(0xFF001151),
        kDataDocumentChanged = int(0xFF001215),
    };
    static constexpr uint32_t kCmdToggleVisibility = 3001000210u, kCmdLoad = 3001000211u,
                              kCmdSetOpacity = 3001000449u;
    // The title bar's menu, and its two switches.
    static constexpr uint32_t kMenuID = 100008;
    static constexpr int32_t kCmdToggleCloneColour = 3001000209;
    static constexpr uint32_t kStrVisibility = 3000000319u, kStrTransform = 3000000320u, kStrOpacity = 3000000101u,
                              kStrNotMade = 3000000216u;

    CPV3TracingPane();

    // The thumbnail of the image (null: the image the manager has).
    void UpdateTraceThumbnail(const CImage* image, int redraw);
    // The slider active with an image; value -1 asks the manager's opacity.
    void UpdateOpacitySlider(float value, int redraw);
    void UpdateTraceVisibilityIcon(int redraw);
    // The transform button active in the free and tiled modes; -1 asks the mode.
    void UpdateTransformButton(int32_t mode, int redraw);

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalSliderAdjusted(CPV3Control* control, float value, int final) override;
    int LocalUpdatePanelForUILightingModeChange(int mode) override;
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;
    // The menu's Send to: the tracing image goes to the friend chosen.
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

private:
    int BuildControls(CWidget* content);
    void Redraw(int redraw);
};
