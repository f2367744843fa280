#pragma once
#include "app/CColourHi.h"
#include "ui/CPV3Control.h"
#include <cstdint>
#include <memory>

class CCanvas;
class CPV3PushButton;
class CPV5BorderlessButton;
class CRoRectWidget;
class CTxWidget;

// A colour setting of a tool: a caption and a swatch. A click on the swatch
// opens the precise colour picker for it; holding the button on it for half
// a second opens the pop-up colour picker instead. The colour chosen comes
// back, shows in the swatch and goes to the owner (kDataSampleColour, the
// address of the CPixel); the owner shows a colour with the same id.
// A row with a sampler button (an eyedropper) has a second way: once the
// sampler is on, a press on the painting picks colours from it while the
// button stays down, each reported to the owner; the press's release, or a
// press of another button, ends sampling.
class CPV5SampleControl : public CPV3Control {
public:
    enum EWidget : uint32_t { kSwatchID = 156501, kSamplerID = 156502, kCaptionID = 156503 };
    static constexpr int kDataSampleColour = int(0xFF001046);
    static constexpr int kDataPreciseResult = int(0xFF001170), kDataFloatingResult = int(0xFF001126);
    static constexpr uint32_t kCmdPrecisePicker = 3001000426u, kCmdFloatingPicker = 3001000443u;
    // A press held this long opens the pop-up picker.
    static constexpr int64_t kHoldMicros = 501000;
    // The sampler button's look.
    static constexpr uint32_t kStrSampler = 120161u;
    static constexpr int kDataCanvas = int(0xFF00114C);
    static constexpr uint32_t kMsgPressLeft = 0xF0000005u, kMsgPressMiddle = 0xF0000006u,
                              kMsgPressRight = 0xF0000007u;

    CPV5SampleControl();
    ~CPV5SampleControl() override;

    // Whether the left button, pressed on the widget, stays down for the
    // time while the program goes on (the widget modal meanwhile); false
    // once it comes up or the owner of the life token goes.
    static bool HeldDown(CWidget* widget, const std::weak_ptr<int>& life, int64_t micros);
    // The caption and the swatch laid out in the row (and, for the fill
    // border, the sampler button at its right): 0, or 24 when a part cannot be made.
    static int BuildWidgets(CWidget* row, int sampler);

    // The caption: the string of the data (0: of the widget's id).
    int LocalSetup(int64_t data) override;
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    int UpdateCustomColourItems(CPixel colour, int redraw) override;
    int LocalUpdateControlForLightingStyle(int style) override;

    CRoRectWidget* Swatch() const;
    CTxWidget* Caption() const;
    CPV5BorderlessButton* SwatchButton() const { return m_pSwatchButton.get(); }

    // Sampling on (the sampler button locked, its widget modal) or off.
    int Sampling() const;
    CPV3PushButton* SamplerButton() const { return m_pSampler.get(); }
    // The messages the backdrop sends the sampler while it is modal (user data: the control).
    static int SamplerMessage(void* user, CWidget* widget, uint32_t id, void* data, uint64_t value);

protected:
    explicit CPV5SampleControl(int32_t type);
    // The caption's text fitted from 14 down to 9 points.
    void SetupCaption(int64_t data);
    // The swatch shows the colour opaque.
    void ShowColour(CPixel colour);
    // The swatch's colour as a colour value.
    CColourHi::CColourPoint SwatchColour() const;
    int BindSwatch();
    // The sampler button, where the row has one.
    int BindSampler();
    void EndSampling();
    // The colour the sampler takes at a point of the main window's
    // backdrop: false where it takes none. The painting's layers, made
    // opaque; nothing where the painting is clear.
    virtual bool SampleAt(CCanvas& canvas, gCPoint point, CPixel& colour);

private:
    // A press on the swatch: held 501 ms or more it opens the pop-up picker (3).
    int LongPress();
    int TakeChosen(const CColourHi::CColourPoint* colour);
    int ToggleSampling();
    int SampleWhileDown();

    std::unique_ptr<CPV5BorderlessButton> m_pSwatchButton;
    std::unique_ptr<CPV3PushButton> m_pSampler;
    // Set by a long press: the click of its release is no click of its own.
    int32_t m_fHeld = 0;
};
