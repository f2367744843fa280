#pragma once
#include "ui/CModalScope.h"
#include "ui/CPV2Control.h"

class CImage;
class CImageBase;

// The control base of every control in use: CPV2Control with the typed
// value edit, the interface colour message and the drawing helpers that
// several controls share.
class CPV3Control : public CPV2Control {
public:
    using CPV2Control::CPV2Control;

    // ProcessLocalData first: an answer other than 0 or 2 is returned;
    // otherwise kDataStyleColour (value: the address of a CPixel) gives the
    // control the colour when the local answer was 0. 0.
    int ProcessData(int id, const void* data, int64_t value, int set) override;
    using CPV2Control::ProcessData;
    virtual int DoValueEdit(int) { return 0; }

    // The curved cut-out frame (widget resource 130048) as the widget's
    // front child, and its image rebuilt from a skin (null: image 130049)
    // at the opacity. 0; nothing happens where a part is missing.
    static int CreateCurvedCutoutOverlay(CWidget* widget, int32_t opacity);
    static int UpdateCurvedCutoutOverlay(CWidget* widget, int32_t opacity, CImage* skin);
    // The image's alpha made a ring whose radii are fractions of its size
    // (d = the larger side less 1; radius = fraction x d / 2 - 1).
    static int CreateAlphaCircle(CImageBase* image, float outer, float inner);

    static constexpr uint32_t kCutoutOverlayID = 130048, kCutoutSkinID = 130049;

protected:
    // How a control's SetActive treats its widget: dimmed to half opacity
    // while inactive, and its lock (released when active, held plain when not).
    enum EActiveLook : int { kLookPlain = 0, kLookDimmed = 1, kLookLocked = 2 };

    // The start of a press: the tooltip goes and the owner hears of it (the
    // id, the point). False when the owner took the press or the control went.
    bool AnnouncePress(int id, gCPoint point);
    // The press followed until the left button comes up; true when the
    // control is still there and the pointer is over its widget then.
    bool ReleasedOver(ETrackPump pump);
    // A press with the right button: announced, followed, and a right click
    // when it comes up over the widget.
    int RightPressed(gCPoint point, ETrackPump pump);
    // A click: the control's command runs, or else the owner hears of it.
    int ClickOrCommand();
    // The widget's activity with the look: nothing without a widget or when
    // it is already so.
    int ApplyActive(int active, int apply, int redraw, int look);
    int WidgetActive() const;
};
