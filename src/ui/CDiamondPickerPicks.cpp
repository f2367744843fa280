// The tint and tone picker's presses: following the pointer over the ring
// or the diamond, and the clicks on the complementary pips.
#include "app/CColourHi.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "ui/CDiamondPicker.h"
#include "ui/CModalScope.h"
#include "ui/UIUnits.h"
#include "ui/cidPV3Commands.h"
#include "ui/ColourPickerDrawing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CImWidget.h"
#include <bit>
#include <cmath>
#include <optional>

namespace {

constexpr float kPi = 3.14159265358979f;

} // namespace

// The whole drag runs inside this callback: TrackPress returns only once the button is up or the
// widget has gone. A null picker or widget leaves taker as it was.
int CDiamondPicker::PickerButtonProc(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    auto* picker = static_cast<CDiamondPicker*>(user);
    if (!picker || !widget)
        return kErrNone;
    taker = widget;
    return picker->TrackPress(widget);
}

int CDiamondPicker::TrackPress(CWidget* pressed)
{
    // Working copies for the whole press: the ring changes only hue and the diamond only the other
    // two, so each pick sends the untouched parts as they stood at the start.
    float hue = m_rHue, lightness = m_rLightness, saturation = m_rSaturation;
    const bool tracePress = m_fAutoTrace && pressed == m_pDiamond;
    std::optional<gCPoint> previous;
    const auto step = [&] {
        CAppBase* app = CAppBase::m_pApp;
        if (!app)
            return;
        gCPoint at = app->CursorLoc();
        pressed->DesktopToLocal(at);
        if (previous && SamePoint(*previous, at))
            return;
        previous = at;
        if (!m_fAutoTrace)
            PickAt(pressed, at, hue, lightness, saturation);
    };
    // Run once before tracking, so that a short click picks too; TrackLeftButton calls step only
    // after a turn that finds the button still down.
    step();
    TrackLeftButton(pressed, ETrackPump::kHeartbeat, step);
    if (tracePress)
        if (ZER3AVAzoride* ui = ZER3AVAzoride::Current()) {
            // Static, because the command gets the address and not the value; it stays valid
            // however late it is read.
            static const int32_t off = 0;
            ui->ExecuteCommand(cidPV3Commands::kCmdSetAutoTrace, int64_t(intptr_t(&off)));
        }
    return kErrNone;
}

void CDiamondPicker::PickAt(CWidget* pressed, gCPoint at, float& hue, float& lightness, float& saturation)
{
    const float w = float(pressed->Width()), h = float(pressed->Height());
    if (pressed == m_pDiamond) {
        // Half the diagonal less 2 pixels: a container of 300 by 260 gives 260 * 17/26 / 2 - 2 =
        // 83.
        const float c = float(std::min(m_pContainer->Width(), m_pContainer->Height())) * kDiamond * 0.5f - 2;
        const ColourPickerDrawing::SDiamondPick pick =
            ColourPickerDrawing::PickDiamond(float(at.x) - (w - 1) / 2, float(at.y) - (h - 1) / 2, c);
        lightness = pick.rLightness;
        saturation = pick.rSaturation;
    } else {
        // x goes first, so the angle starts at the bottom and only direction counts: below the
        // centre gives 0.5, right 0.75, left 0.25, and the top is the seam between 0 and 1.
        hue = std::atan2(float(at.x) - w * 0.5f, float(at.y) - h * 0.5f) / (2 * kPi) + 0.5f;
    }
    SendPick(hue, lightness, saturation);
}

int CDiamondPicker::SendPick(float hue, float lightness, float saturation)
{
    CColourHi::CColourPoint colour;
    colour.SetHLS(hue, lightness, saturation);
    // The address is that of a local, so the receiver may use it only during this call.
    if (m_pTarget)
        return m_pTarget->ProcessData(kDataPick, this, int64_t(intptr_t(&colour)), 1);
    return SetBackboneData(kDataMainColour, &colour, sizeof colour);
}

int CDiamondPicker::ComplementPipButtonProc(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    auto* picker = static_cast<CDiamondPicker*>(user);
    if (!picker || !widget)
        return kErrNone;
    taker = widget;
    // Slot 1 holds the bit pattern of a float, not a converted number: hue 0.5 is stored as
    // 0x3F000000.
    const float hue = std::bit_cast<float>(uint32_t(widget->GetUserData(1)));
    m_fLockComplements = 1;
    picker->SendPick(hue, picker->m_rLightness, picker->m_rSaturation);
    m_fLockComplements = 0;
    return kErrNone;
}
