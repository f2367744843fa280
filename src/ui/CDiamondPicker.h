#pragma once
#include "base/gCGeometry.h"
#include "framework/gCCmdTarget.h"
#include <cstdint>
#include <vector>

class CImWidget;
class CMaskWidget;
class CTxWidget;
class CWidget;

// The tint and tone picker: a grey disc, a hue ring around it and a diamond
// in the middle, built inside a widget of its owner. The ring chooses the
// hue; the diamond, drawn in the current hue, chooses lightness (black at
// its left corner, white at its right) and saturation (full at its top
// corner, grey at its bottom). Markers show the current colour, and pips on
// the ring show the complementary hues of the mode, which a click takes.
// While colours come from the tracing image the picker is greyed out.
//
// Picks go to the target as kDataPick (the picker as data, the address of
// a colour value as value), or without one set the backbone's main colour.
// The owner keeps the picker as long as the widget it was built in and
// drives it: SetVisibility, RenderDiamondColourPicker when the hue
// changes, PositionIndicators after every colour change,
// SetComplementaryColourMode and SetAutoTraceMode.
class CDiamondPicker : public gCCmdTarget {
public:
    static constexpr int kDataPick = int(0xFF00116F);
    static constexpr int kDataMainColour = int(0xFF001192);
    static constexpr int32_t kTraceTextID = 122250, kPipID = 122251;
    // Fractions of the container's size: the ring's outer and inner
    // diameters and the diamond's diagonal.
    static constexpr float kRingOuter = 12.0f / 13, kRingInner = 9.0f / 13, kDiamond = 17.0f / 26;
    static constexpr int kComplementModes = 6;

    CDiamondPicker() = default;
    ~CDiamondPicker() override = default;
    CDiamondPicker(const CDiamondPicker&) = delete;
    CDiamondPicker& operator=(const CDiamondPicker&) = delete;

    // Builds the widgets in the rectangle (the parent's interface units);
    // a target replaces the one held. Widgets that exist are kept. 0, 6
    // without a parent, or the failing widget operation's code.
    virtual int Setup(CWidget* parent, const gCRect& rect, gCCmdTarget* target);
    void SetVisibility(int visible, int redraw);
    int RenderCircleColourPicker(int redraw);
    int RenderDiamondColourPicker(float hue, int redraw);
    int PositionIndicators(float hue, float lightness, float saturation, int redraw);
    void SetAutoTraceMode(int on, int redraw);
    int SetComplementaryColourMode(int mode, int redraw);
    // Radius -1: the middle of the ring.
    int PositionComplementaryColours(int redraw, float hue, float radius);

    static int PickerButtonProc(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int ComplementPipButtonProc(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);

    CWidget* Container() const { return m_pContainer; }
    CMaskWidget* Disc() const { return m_pDisc; }
    CImWidget* HueRing() const { return m_pHueRing; }
    CImWidget* Diamond() const { return m_pDiamond; }
    CImWidget* DiamondMarker() const { return m_pDiamondMarker; }
    CImWidget* RingMarker() const { return m_pRingMarker; }
    const std::vector<CWidget*>& Pips() const { return m_aPips; }
    int AutoTrace() const { return m_fAutoTrace; }
    int ComplementMode() const { return m_nComplementMode; }

    // While set, the pips keep the hues they hold.
    static inline int32_t m_fLockComplements = 0;

private:
    int MakeContainer(const gCRect& rect, float scale);
    int MakeDisc(float scale);
    int MakeHueRing(float scale);
    int MakeDiamond(float scale);
    // A widget of the picker: the press callback, the opaque threshold, added to the container.
    int AddPickable(CWidget* widget);
    // A centred widget of the container, sized as the fraction of it.
    void PlaceCentred(CWidget* widget, float fraction);
    // Half the diamond's diagonal in pixels.
    float DiamondHalf() const;
    int TrackPress(CWidget* pressed);
    void PickAt(CWidget* pressed, gCPoint at, float& hue, float& lightness, float& saturation);
    int SendPick(float hue, float lightness, float saturation);
    float RingMiddle() const;

    gCCmdTarget* m_pTarget = nullptr; // not owned
    CWidget* m_pParent = nullptr;     // not owned
    CWidget* m_pContainer = nullptr;  // the others are its children (owned by the tree)
    CMaskWidget* m_pDisc = nullptr;
    CImWidget* m_pHueRing = nullptr;
    CImWidget* m_pDiamond = nullptr;
    CImWidget* m_pDiamondMarker = nullptr;
    CImWidget* m_pRingMarker = nullptr;
    float m_rHue = 0, m_rLightness = 0, m_rSaturation = 0;
    int32_t m_fAutoTrace = 0;
    CTxWidget* m_pTraceText = nullptr;
    int32_t m_nComplementMode = 0;
    std::vector<CWidget*> m_aPips;
};
