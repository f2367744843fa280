#pragma once
#include "base/gCString.h"
#include <cstdint>

class gCCmdTarget;

// What the size entry control starts from: the size in pixels, its limits,
// the resolution (pixels per inch, -1 when none), the units the size is
// shown in (-1 when none: pixels), two texts and six option fields (the
// option indices of CPV4XYMeasure). The reference size is what 100 % stands
// for and the ratio the aspect lock keeps; 0 takes the starting size.
struct CPV4XYMeasureSetup {
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nReferenceWidth = 0;
    int32_t m_nReferenceHeight = 0;
    int32_t m_nMaxWidth = 32000;
    int32_t m_nMaxHeight = 32000;
    int32_t m_nMinWidth = 1;
    int32_t m_nMinHeight = 1;
    float m_rResolution = -1.0f;
    int32_t m_nUnits = -1;
    gCString m_sText1, m_sText2;
    int32_t m_anOptions[6] = {1, 1, 1, 1, 0, 0};
};

// The size entry: a width and a height, entered in pixels, inches,
// millimetres or centimetres at a resolution and held in pixels within the
// setup's limits, and a trace button that sizes the painting to a tracing
// image its owner knows of.
class CPV4XYMeasure {
public:
    // Units as the painting keeps them.
    enum EUnits : int32_t { kPixels = 0, kInches = 1, kMillimetres = 2, kCentimetres = 3 };
    // Asked of the owner by the trace button: whether it has a tracing
    // image (int32 flag), and its width and height (two int32).
    static constexpr int kDataHasTracingImage = int(0xFF00104F);
    static constexpr int kDataTracingImageSize = int(0xFF001050);
    // The resolutions a size may be measured at, in pixels per inch.
    static constexpr float kMinResolution = 10.0f, kMaxResolution = 6000.0f;
    // The setup's options: percentages shown, the aspect lock shown and on
    // at start, size (1) or position (0) mode, the trace button asking the
    // owner, the resolution editable.
    enum EOption : int { kOptShowPercent, kOptShowAspectLock, kOptAspectLock, kOptSizeMode, kOptOwnerTraceSize,
                         kOptEditableResolution };
    // kErrBadParam for limits that hold no size (a minimum below 1, or 0 for
    // a position, or above its maximum); else kErrNone with the size clamped into them. The owner
    // (may be null) answers the trace button.
    int Setup(const CPV4XYMeasureSetup& setup, gCCmdTarget* owner);

    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }
    int32_t Units() const { return m_nUnits; }
    float Resolution() const { return m_rResolution; }
    // The size as shown in the current units.
    float WidthInUnits() const;
    float HeightInUnits() const;

    // A size entered in the current units: held in pixels, clamped into the
    // limits (a value that is no number gives the minimum).
    // With the aspect lock on, the other side follows by the reference
    // size's ratio (not the current one).
    void EnterWidth(float value);
    void EnterHeight(float value);
    // The same for a side typed in whole pixels, whatever the units shown.
    void EnterPixels(float value, int width);
    void SetPixelSize(int32_t width, int32_t height);

    // The sides as percentages of the reference size (100 without one).
    int32_t WidthPercent() const { return Percent(m_nWidth, m_nRefWidth); }
    int32_t HeightPercent() const { return Percent(m_nHeight, m_nRefHeight); }
    // A percentage typed for a side: at least 1, no more than the side's
    // maximum allows, rounded; with the lock on both sides take it. The
    // same percentage again, a value that is no number, or no reference
    // size changes nothing. Sizes stay within their limits.
    void EnterPercent(float percent, int width);
    int AspectLock() const { return m_fAspectLock; }
    // A built-in size: in pixels at the resolution of a new painting (72),
    // the lock off.
    void ApplyBuiltInSize(int32_t width, int32_t height);
    static constexpr float kBuiltInResolution = 72.0f;
    // The lock needs a reference size on both sides; without one it stays off.
    void SetAspectLock(int on);
    int Option(EOption option) const { return m_Setup.m_anOptions[option]; }
    // A typed resolution: held to 10..6000 pixels per inch, then as
    // SetResolution; the resolution taken.
    float TypeResolution(float typed);
    // Units other than pixels need a resolution: kErrBadParam for unknown
    // units or when there is none; the size in pixels stays.
    int SetUnits(int32_t units);
    // Resolutions of 10 to 6000 pixels per inch; others are kErrOutOfRange.
    // In a unit other than pixels the size on paper stays and the size in
    // pixels follows (within the limits); in pixels the pixels stay.
    int SetResolution(float resolution);

    // The trace button is usable only while the owner has a tracing image.
    void SetTraceButtonActive(int active, int redraw);
    int TraceButtonActive() const { return m_fTraceActive; }
    // The trace button's click: the owner's tracing image size, clamped;
    // kErrHandled when the button is off or the owner has no image.
    int SizeToTracingImage();
    // The first edit takes the keyboard; 1 once asked.
    void SetInitialFocus() { m_fFocused = 1; }
    int HasInitialFocus() const { return m_fFocused; }
    const CPV4XYMeasureSetup& SetupValues() const { return m_Setup; }

private:
    int32_t ClampWidth(int32_t width) const;
    int32_t ClampHeight(int32_t height) const;
    int32_t ToPixels(float value, int32_t minimum) const { return ToPixels(value, minimum, m_nUnits); }
    int32_t ToPixels(float value, int32_t minimum, int32_t units) const;
    void EnterSide(float value, int width, int32_t units);
    static int32_t Percent(int32_t side, int32_t reference);
    // The other side by the reference ratio while the lock is on.
    void FollowWidth();
    void FollowHeight();

    CPV4XYMeasureSetup m_Setup;
    gCCmdTarget* m_pOwner = nullptr;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nRefWidth = 0;
    int32_t m_nRefHeight = 0;
    int32_t m_fAspectLock = 0;
    int32_t m_nUnits = kPixels;
    float m_rResolution = -1.0f;
    int32_t m_fTraceActive = 0;
    int32_t m_fFocused = 0;
};
