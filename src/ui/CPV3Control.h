#pragma once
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
};
