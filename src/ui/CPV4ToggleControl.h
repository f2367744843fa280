#pragma once
#include "ui/CPV3Control.h"
#include <memory>

class CMaskWidget;
class CPV3PushButton;
class CTxWidget;

// An on/off switch: a label (widget 150301, its text the string of the
// control's id) and an indicator (widget 150302), a push button of the
// toggle's own whose icon shows frame 1 when on and 0 when off. A click on
// the indicator or anywhere on the toggle's widget flips it and tells the
// owner the new value (kDataValueChanged, the address of a float).
// kDataValue sets the state from a float (non-zero: on) or, asked, gives 1 or 0.
class CPV4ToggleControl : public CPV3Control {
public:
    static constexpr uint32_t kLabelID = 150301, kIndicatorID = 150302;
    // The indicator's caption and icon, and the image list of its two frames.
    static constexpr int64_t kIndicatorData = 130070;
    static constexpr int kIndicatorFrames = 150305;

    CPV4ToggleControl();
    ~CPV4ToggleControl() override;

    // A toggle's row laid out in code, for a toggle to bind: the label with
    // the text right of a square indicator (the toggle puts its tick in it),
    // the row h high.
    // Null when a widget cannot be made.
    static CWidget* PlaceRow(CWidget* parent, uint32_t id, const gCString& text, float x, float y, float w, float h,
                             float textSize);
    // The same label and indicator placed in a row that is there already,
    // laid out for its size: false when a widget cannot be made.
    static bool FillRow(CWidget* line, const gCString& text, float textSize);
    // The indicator's tick, made in it when it has none.
    static CMaskWidget* EnsureTick(CWidget* indicator);
    static constexpr uint32_t kTickColour = 0xFF303030;

    int LocalSetup(int64_t data) override;
    int ResetAnimations() override;
    int SetActive(int active, int apply, int redraw) override;
    int Active() override;
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    int UpdateCustomColourItems(CPixel colour, int redraw) override;
    int LocalUpdateControlForLightingStyle(int style) override;

    // The indicator shows the state (any non-zero value is on, and kept as it is).
    void SetIndicatorState(int32_t state, int redraw);
    int32_t State() const { return m_nState; }
    // The label's text fitted from 14 down to 10 points, with the alignment
    // (-1 keeps it): 1 right, 0 left.
    void SetString(const gCString& text, int redraw, int32_t alignment);
    void SetTextAlignment(int32_t alignment, int redraw);
    int32_t TextAlignment() const { return m_nTextAlignment; }
    CPV3PushButton* Indicator() const { return m_pIndicator.get(); }
    // Flips the state and tells the owner.
    int Flip();

    static int Press(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);

private:
    CTxWidget* Label() const;
    int HandlePress();

    int32_t m_nState = 0;
    int32_t m_nTextAlignment = 1;
    std::unique_ptr<CPV3PushButton> m_pIndicator;
};
