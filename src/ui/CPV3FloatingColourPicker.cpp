/*
 * Runs a colour picker that lasts for one mouse press. LocalSetup cuts and paints the ring and
 * builds the diamond's shape; each showing then takes over the given colour, moves the window
 * under the pointer and blocks in DoSampleLoop until the left button is up. The loop hands pointer
 * positions to ProcessPoint, which changes m_Colour and refreshes the swatch and markers from it.
 * Hiding with value 0 sends m_Colour to the receiver. Drawing, picking and marker placement repeat
 * the same ring and diamond geometry, so they have to change together.
 */
#include "ui/CPV3FloatingColourPicker.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "framework/CAppBase.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "ui/CModalScope.h"
#include "ui/CPV3Control.h"
#include "ui/ColourPickerDrawing.h"
#include "ui/UIUnits.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CPaletteWindow.h"
#include "widgets/CRoRectWidget.h"
#include <cmath>
#include <optional>

namespace {

namespace Drawing = ColourPickerDrawing;
constexpr float kPi = 3.14159265358979f;

// A fraction taken modulo 1 into 0..1.
float Turn(float v)
{
    // fmod keeps the sign of its input, so a negative angle needs one turn added: -0.25 becomes
    // 0.75.
    v = std::fmod(v, 1.0f);
    return v < 0 ? v + 1 : v;
}

// The part of the turn around the ring's centre (0 straight below it).
float TurnOf(float dx, float dy) { return Turn(std::atan2(dx, dy) / (2 * kPi)); }

float HueOfTurn(float t)
{
    return Turn((t - CPV3FloatingColourPicker::kRingStart) / CPV3FloatingColourPicker::kRingSpan);
}

// RenderHueRing colours with this function and RingHue picks with it, so the hue seen and the hue
// picked agree.
float RingPixelHue(float dx, float dy) { return HueOfTurn(TurnOf(dx, dy)); }

// The ring's C: a ring whose gap lies below its centre, outside the turns 0.1 to 0.9.
void ShapeRing(CImage* image)
{
    Drawing::RingAlpha(image, 1.0f, 0.72f);
    // The pixels are edited in place, so a compressed image is unpacked first; if that fails, the
    // ring keeps no gap.
    if (image->IsCompressed() && image->Decompress() != kErrNone)
        return;
    CImNav nav(image);
    if (!nav.m_fLocked)
        return;
    // One centre serves both axes, which takes the image to be square.
    const float c = float(nav.m_nWidth - 1) / 2;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            const float t = TurnOf(float(x) - c, float(y) - c);
            if (t < CPV3FloatingColourPicker::kRingStart || t > 1 - CPV3FloatingColourPicker::kRingStart)
                nav.Row(y)[x].m_nValue &= 0x00FFFFFFu;
        }
}

} // namespace

CPV3FloatingColourPicker::CPV3FloatingColourPicker()
{
    m_nPanelID = kPanelID;
    m_fFramed = 0;
    m_fDefaultPosition = 1;
}

CPV3FloatingColourPicker::~CPV3FloatingColourPicker() = default;

float CPV3FloatingColourPicker::RingHue(float x, float y) { return RingPixelHue(x - kRingCentre, y - kRingCentre); }

int CPV3FloatingColourPicker::LocalSetup(int64_t)
{
    m_pDiamond = dynamic_cast<CImWidget*>(m_pContent->FindByID(kDiamond));
    m_pHueRing = dynamic_cast<CImWidget*>(m_pContent->FindByID(kHueRing));
    m_pStartSwatch = m_pContent->FindByID(kStartSwatch);
    m_pNewSwatch = m_pContent->FindByID(kNewSwatch);
    if (m_pHueRing && m_pHueRing->Image()) {
        // The gap is cut and the hues painted while the image is unpacked; compressing comes after
        // both.
        ShapeRing(m_pHueRing->Image());
        Drawing::RenderHueRing(m_pHueRing->Image(), &RingPixelHue, 0);
        m_pHueRing->CompressImage();
        m_pHueRing->SetOpaqueThreshold(1);
    }
    if (m_pDiamond && m_pDiamond->Image()) {
        const float w = float(m_pDiamond->Image()->Width());
        // Half the side of a square whose half diagonal is w / 2 - 2: a width of 200 gives 98 /
        // 1.414, about 69.3. Rendering, picking and the marker use the same half diagonal.
        Drawing::ShapeDiamond(m_pDiamond->Image(), (w * 0.5f - 2) / std::sqrt(2.0f));
        m_pDiamond->AlphaChanged(0);
    }
    int rc = kErrNone;
    // Existing markers are kept, so a repeated setup makes no second pair.
    for (CImWidget** marker : {&m_pDiamondMarker, &m_pRingMarker})
        if (!*marker && !(*marker = Drawing::MakeMarker(m_pContent, m_rUIScale, rc)))
            return rc;
    return kErrNone;
}

// The diamond's image depends on the hue alone, so a new lightness or saturation needs only the
// marker moved.
int CPV3FloatingColourPicker::RenderDiamondColourPicker(int redraw)
{
    if (!m_pDiamond || !m_pDiamond->Image())
        return kErrNone;
    Drawing::RenderDiamond(m_pDiamond->Image(), m_Colour.h, float(m_pDiamond->Image()->Width()) * 0.5f - 2, 0);
    m_pDiamond->InvalidateClient(redraw);
    return kErrNone;
}

int CPV3FloatingColourPicker::PositionIndicators(int redraw)
{
    if (m_pDiamondMarker && m_pDiamond) {
        const float dw = float(UIUnits::Width(m_pDiamond)), dh = float(UIUnits::Height(m_pDiamond));
        // Lightness runs left to right and saturation bottom to top, within the height left at
        // that lightness. With a width of 200, c is 98: lightness 0.5 and saturation 1 put the
        // marker's centre at (99.5, 1.5) before rounding. At lightness 0 or 1 that height is zero
        // and saturation no longer moves it.
        const float c = dw * 0.5f - 2, a = (m_Colour.l - 0.5f) * c;
        const gCPoint at = UIUnits::Position(m_pDiamond);
        m_pDiamondMarker->SetPosition(
            RoundToInt((dw - 1) * 0.5f + 2 * a) + at.x - UIUnits::Width(m_pDiamondMarker) / 2,
            RoundToInt((0.5f - m_Colour.s) * (c - std::fabs(2 * a)) * 2 + (dh - 1) * 0.5f) + at.y -
                UIUnits::Height(m_pDiamondMarker) / 2,
            0);
    }
    if (m_pRingMarker && m_pHueRing) {
        const float wr = float(UIUnits::Width(m_pHueRing)), mw = float(UIUnits::Width(m_pRingMarker));
        // Inverse of HueOfTurn; sine goes with x and cosine with y because turn 0 points straight
        // down. Hue 0.5 gives theta = pi, the top of the ring.
        const float theta = (m_Colour.h * kRingSpan + kRingStart) * 2 * kPi, rho = wr / 2 - (mw * 0.5f + 12);
        m_pRingMarker->SetPosition(RoundToInt(wr / 2 + rho * std::sin(theta) - mw / 2 + 20),
                                   RoundToInt(wr / 2 + rho * std::cos(theta) - float(UIUnits::Height(m_pRingMarker)) / 2 + 20),
                                   0);
    }
    // Both markers move without drawing, so one redraw here covers them.
    if (redraw && m_pContent)
        m_pContent->PassRedraw();
    return kErrNone;
}

void CPV3FloatingColourPicker::SetSwatch(CWidget* swatch, uint32_t pixel)
{
    if (auto* rounded = dynamic_cast<CRoRectWidget*>(swatch))
        rounded->SetClientColour(CPixel(pixel), 1, 0);
    else if (auto* coloured = dynamic_cast<CCoWidget*>(swatch))
        coloured->SetClientColour(CPixel(pixel), 0);
}

int CPV3FloatingColourPicker::PrepareForShow(int, int, int64_t value)
{
    // The value is a pointer to a colour; with 0 the initial colour of the last showing is used
    // again.
    if (const auto* colour = reinterpret_cast<const CColourHi::CColourPoint*>(intptr_t(value)))
        m_InitialColour = *colour;
    m_InitialColour.a = 1;
    m_Colour = m_InitialColour;
    if (CWidget* background = m_pContent ? m_pContent->FindByID(kBackground) : nullptr) {
        const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
        SetSwatch(background, ui && ui->LightingMode() ? 0xFE505050u : 0xFEFFFFFFu);
    }
    SetSwatch(m_pStartSwatch, m_Colour.Pixel());
    SetSwatch(m_pNewSwatch, m_Colour.Pixel());
    return RenderDiamondColourPicker(0);
}

int CPV3FloatingColourPicker::PrepareForHide(int, int, int64_t value)
{
    // Any value but 0 closes the pane without reporting a colour.
    if (value != 0)
        return kErrNone;
    gCCmdTarget* receiver = m_pTarget ? m_pTarget : ZER3AVAzoride::Current();
    // The receiver gets the address of this pane's own member, which is good only as long as the
    // pane lives.
    if (receiver)
        receiver->ProcessData(ZER3AVAzoride::kDataColourChosen, receiver, int64_t(intptr_t(&m_Colour)), 1);
    return kErrNone;
}

int CPV3FloatingColourPicker::DoPostShowOperations()
{
    // The window has to be in place before sampling, because the first sample is taken at once and
    // should find the start swatch under the pointer.
    PlaceAtPointer();
    return DoSampleLoop();
}

void CPV3FloatingColourPicker::PlaceAtPointer()
{
    CWidget* centreOf = m_pStartSwatch ? m_pStartSwatch : m_pContent;
    if (!m_pPaletteWindow || !centreOf || !CAppBase::m_pApp)
        return;
    // The swatch's centre is carried up through the content into window coordinates. If it ends at
    // (150, 260) and the pointer is at (500, 400), the window goes to (350, 140).
    gCPoint centre{UIUnits::Width(centreOf) / 2, UIUnits::Height(centreOf) / 2};
    centreOf->UILocalToParent(centre);
    if (centreOf != m_pContent)
        m_pContent->UILocalToParent(centre);
    const gCPoint pointer = CAppBase::m_pApp->CursorLoc();
    m_pPaletteWindow->SetPosition(pointer.x - centre.x, pointer.y - centre.y, 0);
}

int CPV3FloatingColourPicker::DoSampleLoop()
{
    // ProcessPoint uses these widgets without null checks, so the loop does not start unless they
    // all exist.
    if (!m_pDiamond || !m_pHueRing || !m_pStartSwatch || !m_pNewSwatch || !m_pRoot)
        return kErrNone;
    RenderDiamondColourPicker(0);
    PositionIndicators(1);
    CAppBase* app = CAppBase::m_pApp;
    std::optional<gCPoint> previous;
    bool shiftHeld = false;
    const auto step = [&] {
        if (!app)
            return;
        // Shift skips the pick but is remembered, so the first step after its release picks even
        // if the pointer has not moved since the last pick.
        if (app->IsShiftKeyDown()) {
            shiftHeld = true;
            return;
        }
        gCPoint at = app->CursorLoc();
        m_pContent->DesktopToUILocal(at);
        if (previous && SamePoint(*previous, at) && !shiftHeld)
            return;
        shiftHeld = false;
        previous = at;
        ProcessPoint(at);
    };
    // Samples once before tracking, so even a very short press makes a pick.
    step();
    // Messages handled during tracking may destroy the window, so its life token is checked before
    // Hide touches this object again.
    const std::weak_ptr<int> life = m_pRoot->LifeToken();
    TrackLeftButton(m_pRoot, ETrackPump::kHeartbeat, step);
    if (!life.expired())
        Hide(0, 1, 0);
    return kErrNone;
}

void CPV3FloatingColourPicker::ProcessPoint(gCPoint at)
{
    // Gives the point relative to the widget and tests the pixel there, so the ring's transparent
    // parts do not count as hits.
    const auto inside = [&](CWidget* widget, gCPoint& local) {
        const gCPoint origin = UIUnits::Position(widget);
        local = gCPoint{at.x - origin.x, at.y - origin.y};
        const bool within = local.x >= 0 && local.y >= 0 && local.x < UIUnits::Width(widget) &&
                            local.y < UIUnits::Height(widget);
        return within && widget->UIOpaquePixel(local) != 0;
    };
    gCPoint local;
    if (inside(m_pHueRing, local)) {
        // RingHue measures from a fixed centre 120 units in, so it fits a ring 240 units wide.
        m_Colour.SetHLS(RingHue(float(local.x), float(local.y)), m_Colour.l, m_Colour.s);
        RenderDiamondColourPicker(1);
    } else if (inside(m_pStartSwatch, local)) {
        m_Colour = m_InitialColour;
        RenderDiamondColourPicker(0);
    } else {
        const gCPoint origin = UIUnits::Position(m_pDiamond);
        const int32_t w = UIUnits::Width(m_pDiamond), h = UIUnits::Height(m_pDiamond);
        local = gCPoint{at.x - origin.x, at.y - origin.y};
        if (local.x < 0 || local.y < 0 || local.x >= w || local.y >= h)
            return;
        // Centre and half diagonal match those in PositionIndicators, so the marker lands where
        // the pointer picked.
        const Drawing::SDiamondPick pick = Drawing::PickDiamond(float(local.x) - float(w - 1) / 2,
                                                                float(local.y) - float(h - 1) / 2, float(w) * 0.5f - 2);
        // Farther out the colour stays as it was, though the swatch and markers are still
        // refreshed.
        if (pick.rDistance < kEdgeTolerance)
            m_Colour.SetHLS(m_Colour.h, pick.rLightness, pick.rSaturation);
    }
    SetSwatch(m_pNewSwatch, m_Colour.Pixel() | 0xFF000000u);
    PositionIndicators(1);
}
