// The precise colour picker's input: drags in the field and the strip, the
// sliders, the initial colour's swatch and sampling the program's window.
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/CBackdropBase.h"
#include "ui/CModalScope.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3PreciseColourPane.h"
#include "ui/DialogSupport.h"
#include "ui/UIUnits.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include "widgets/CWidget.h"

// The two press coordinates replace the two channels that span the field, and the third is passed
// back from the colour itself. With type 2, a press at u = 0.25, v = 1 sets lightness 0.25 and
// saturation 1 and leaves the hue. IndicatorValues is the reverse mapping, so the two switches
// must change together.
void CPV3PreciseColourPane::PickField(CColourHi::CColourPoint& c, int32_t type, float u, float v)
{
    switch (type) {
    case 0: c.SetHLS(u, v, c.s); break;
    case 1: c.SetHLS(u, c.l, v); break;
    case 2: c.SetHLS(c.h, u, v); break;
    case 3: c.SetRGB(u, v, c.b); break;
    case 4: c.SetRGB(u, c.g, v); break;
    case 5: c.SetRGB(c.r, v, u); break;
    // The diamond type lands here and leaves the colour as it was.
    default: break;
    }
}

// Drives the one channel that PickField leaves alone for the same type: saturation, lightness,
// hue, blue, green, red for 0 to 5.
void CPV3PreciseColourPane::PickStrip(CColourHi::CColourPoint& c, int32_t type, float t)
{
    switch (type) {
    case 0: c.SetHLS(c.h, c.l, t); break;
    case 1: c.SetHLS(c.h, t, c.s); break;
    case 2: c.SetHLS(t, c.l, c.s); break;
    case 3: c.SetRGB(c.r, c.g, t); break;
    case 4: c.SetRGB(c.r, t, c.b); break;
    case 5: c.SetRGB(t, c.g, c.b); break;
    default: break;
    }
}

bool CPV3PreciseColourPane::ApplySample(CColourHi::CColourPoint& colour, uint32_t pixel)
{
    // ProgramPixelAt answers 0 for a point it cannot read, so such a point ends here too.
    if ((pixel >> 24) == 0)
        return false;
    CColourHi::CColourPoint sample;
    sample.SetPixel(pixel | 0xFF000000u);
    // Compared as pixels without the alpha byte, so resting on one spot does not set the colour
    // again and again.
    if ((sample.Pixel() & 0x00FFFFFFu) == (colour.Pixel() & 0x00FFFFFFu))
        return false;
    // Sampling 0xFF808080 while the hue is 0.6 gives saturation 0 and keeps hue 0.6, so the hue is
    // still there when saturation is raised again. For white, lightness is 1 and the old
    // saturation stays as well.
    const bool extreme = sample.l == 0 || sample.l == 1;
    const float hue = sample.s != 0 && !extreme ? sample.h : colour.h;
    const float saturation = extreme ? colour.s : sample.s;
    colour.SetHLS(hue, sample.l, saturation);
    return true;
}

void CPV3PreciseColourPane::ColourEdited()
{
    SetColour(m_Colour, 1);
    DoAppColourUpdate(m_Colour);
}

int CPV3PreciseColourPane::DragStep(int32_t pickerID, gCPoint at)
{
    CImWidget* picker = pickerID == kMainPicker ? m_pMainPicker : pickerID == kVertPicker ? m_pVertPicker : nullptr;
    if (!picker)
        return kErrNone;
    const float W = float(UIUnits::Width(picker)), H = float(UIUnits::Height(picker));
    // Dividing by W - 1 lets the last unit reach 1: in a picker 201 wide, x = 100 gives 0.5 and x
    // = 200 gives 1. The clamp holds a drag that leaves the picker at its edge, and the W > 1 test
    // avoids a division by zero.
    const float u = ClampUnit(W > 1 ? float(at.x) / (W - 1) : 0.0f);
    // Turned over, because y grows downwards while the channel grows upwards.
    const float v = ClampUnit(H > 1 ? 1 - float(at.y) / (H - 1) : 1.0f);
    if (pickerID == kMainPicker)
        PickField(m_Colour, m_nPickerType, u, v);
    else
        PickStrip(m_Colour, m_nPickerType, StripHorizontal() ? u : v);
    ColourEdited();
    return kErrNone;
}

int CPV3PreciseColourPane::DoPickerDrag(CPV3Control* control)
{
    CWidget* widget = control->Widget();
    CAppBase* app = CAppBase::m_pApp;
    if (!widget || !app)
        return kErrHandled;
    const int32_t id = control->ControlID();
    // A place no cursor reaches, so the first step counts even when the press falls where the
    // previous drag ended.
    m_ptLastDrag = gCPoint{-100000, -100000};
    const auto follow = [&] {
        gCPoint at = app->CursorLoc();
        widget->DesktopToUILocal(at);
        // Only a point that moved changes the colour.
        if (SamePoint(at, m_ptLastDrag))
            return;
        m_ptLastDrag = at;
        DragStep(id, at);
    };
    // Applies the press itself, so a click without movement also picks a colour.
    follow();
    TrackLeftButton(widget, ETrackPump::kHeartbeat, follow);
    return kErrHandled;
}

int CPV3PreciseColourPane::LocalButtonMouseLDown(CPV3Control* control, gCPoint*)
{
    switch (control->ControlID()) {
    case kMainPicker:
    case kVertPicker:
        return DoPickerDrag(control);
    case kInitialSwatch:
        SetColour(m_InitialColour, 1);
        return kErrNone;
    default:
        return kErrNone;
    }
}

int CPV3PreciseColourPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (control->ControlID() == kInitialSwatch) {
        SetColour(m_InitialColour, 1);
        return kErrNone;
    }
    return HandleDerivedButtonClick(control, 0);
}

int CPV3PreciseColourPane::LocalSliderAdjusted(CPV3Control* control, float value, int final)
{
    const float v = ClampUnit(value);
    CColourHi::CColourPoint& c = m_Colour;
    switch (control->ControlID()) {
    case kHueSlider: c.SetHLS(v, c.l, c.s); break;
    case kLightnessSlider: c.SetHLS(c.h, v, c.s); break;
    case kSaturationSlider: c.SetHLS(c.h, c.l, v); break;
    case kRedSlider: c.SetRGB(v, c.g, c.b); break;
    case kGreenSlider: c.SetRGB(c.r, v, c.b); break;
    case kBlueSlider: c.SetRGB(c.r, c.g, v); break;
    // A slider not listed above belongs to the derived pane, which gets the clamped value and does
    // its own updating; ColourEdited is not called for it.
    default: return HandleDerivedSliderChange(control->ControlID(), v, final == 1 ? 1 : 0);
    }
    ColourEdited();
    return kErrNone;
}

uint32_t CPV3PreciseColourPane::ProgramPixelAt(gCPoint desktop)
{
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    CBackdrop* backdrop = ui ? ui->Backdrop() : nullptr;
    const uint32_t* pixels = backdrop ? backdrop->BackBuffer() : nullptr;
    if (!pixels)
        return 0;
    backdrop->DesktopToLocal(desktop);
    const int w = backdrop->BufferWidth(), h = backdrop->BufferHeight();
    // Must come before the index is formed: a negative coordinate cast to size_t would become a
    // huge offset.
    if (desktop.x < 0 || desktop.y < 0 || desktop.x >= w || desktop.y >= h)
        return 0;
    // Rows lie end to end: with w = 800, the point (5, 2) is element 1605.
    return pixels[size_t(desktop.y) * size_t(w) + size_t(desktop.x)];
}

int CPV3PreciseColourPane::SampleStep(gCPoint desktop)
{
    if (ApplySample(m_Colour, ProgramPixelAt(desktop)))
        SetColour(m_Colour, 1);
    return kErrNone;
}

int CPV3PreciseColourPane::DoSampleLoop()
{
    dialogs::FollowPress(m_pRoot, [this](gCPoint desktop) { SampleStep(desktop); });
    return kErrNone;
}

// A press outside the modal pane samples what the program shows there
// while the button stays down; the floating pane is never modal and so
// never samples.
int CPV3PreciseColourPane::LocalRootMessage(void*, CWidget*, uint32_t id, void*, uint64_t)
{
    if (id != kMsgPressOutsideLeft || !m_fModal || m_fPopupDisplay)
        return kErrNone;
    DoSampleLoop();
    return kErrNone;
}
