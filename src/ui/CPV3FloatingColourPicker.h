#pragma once
#include "app/CColourHi.h"
#include "ui/CPV5Pane.h"
#include <cstdint>

class CImWidget;

// The pop-up colour picker of a single press: it opens with the swatch of
// the colour it was given under the pointer, and while the left button
// stays down the pointer picks the hue on a C-shaped ring, lightness and
// saturation in a diamond, or the starting colour again on its swatch.
// Releasing the button closes it and hands the colour to the owner, or,
// without one, makes it the current painting colour. Shift held freezes
// the pick.
class CPV3FloatingColourPicker : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 122200;
    enum EWidget : int32_t { kBackground = 122201, kHueRing = 122210, kDiamond = 122212, kStartSwatch = 122230,
                             kNewSwatch = 122231 };
    // The ring's hues run from t = 0.1 to t = 0.9 of the turn around its centre (120 units in).
    static constexpr float kRingCentre = 120.0f, kRingStart = 0.1f, kRingSpan = 0.8f;
    // Presses this far beyond the diamond's top or bottom edge still pick on it.
    static constexpr float kEdgeTolerance = 3.0f;

    CPV3FloatingColourPicker();
    ~CPV3FloatingColourPicker() override;

    int RenderDiamondColourPicker(int redraw);
    int PositionIndicators(int redraw);
    int DoSampleLoop();
    // One turn of the loop with the pointer at the point of the content
    // (interface units): the pick it makes.
    void ProcessPoint(gCPoint at);
    // The hue of a point relative to the ring (interface units).
    static float RingHue(float x, float y);

    const CColourHi::CColourPoint& Colour() const { return m_Colour; }
    const CColourHi::CColourPoint& InitialColour() const { return m_InitialColour; }
    CWidget* HueRing() const { return m_pHueRing; }
    CWidget* Diamond() const { return m_pDiamond; }
    CWidget* StartSwatch() const { return m_pStartSwatch; }
    CWidget* NewSwatch() const { return m_pNewSwatch; }

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int PrepareForHide(int animate, int redraw, int64_t value) override;
    int DoPostShowOperations() override;

private:
    void SetSwatch(CWidget* swatch, uint32_t pixel);
    // Opens with the start swatch's centre under the pointer.
    void PlaceAtPointer();

    CImWidget* m_pDiamond = nullptr;
    CImWidget* m_pHueRing = nullptr;
    CWidget* m_pStartSwatch = nullptr;
    CWidget* m_pNewSwatch = nullptr;
    CImWidget* m_pDiamondMarker = nullptr;
    CImWidget* m_pRingMarker = nullptr;
    CColourHi::CColourPoint m_InitialColour;
    CColourHi::CColourPoint m_Colour;
};
