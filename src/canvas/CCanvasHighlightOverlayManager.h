#pragma once
#include "base/CPixel.h"
#include "base/CTimeStep.h"
#include "base/gCGeometry.h"
#include "framework/gCCmdTarget.h"
#include <cstdint>
#include <functional>

class CCanvas;
class CImage;
class CWidget;

// Where a placed or dismissed highlight is recorded while a script records.
// The script subsystem implements it; without one nothing is recorded.
class CCanvasHighlightRecorder {
public:
    virtual ~CCanvasHighlightRecorder() = default;
    virtual int Recording() const = 0;
    virtual int ScriptCanvasHighlight(const gCRPoint& centre, CPixel colour, float radius) = 0;
    virtual int ScriptDismissHighlight() = 0;
};

// Draws attention to a circular spot of the painting, for annotated scripts
// and tutorials: a soft dark halo of a colour around a circle, the circle
// itself left clear. The spot lives in canvas pixels and is drawn in the
// view, so it follows zoom, rotation and mirroring; the halo's falloff is a
// width in view pixels. A dismissed spot fades out over half a second.
class CCanvasHighlightOverlayManager : public gCCmdTarget {
public:
    static constexpr float kDefaultLevel = 0.2f;
    static constexpr float kDefaultFalloff = 200.0f;
    static constexpr uint32_t kDefaultColour = 0xFF000000u;
    static constexpr float kFadeOutMs = 500.0f;
    static constexpr float kFadeStepMs = 20.0f;

    CCanvasHighlightOverlayManager();

    // The document canvas whose view the spot follows, and the widget the
    // overlay draws on (both may be null).
    void SetCanvas(CCanvas* canvas) { m_pCanvas = canvas; }
    void SetHostWidget(CWidget* widget) { m_pHost = widget; }
    // The tools' Gaussian table of SHaloRow::kGaussEntries weights; without
    // it only the circle's anti-aliased edge is drawn.
    void SetGaussTable(const float* table) { m_pGauss = table; }
    void SetRecorder(CCanvasHighlightRecorder* recorder) { m_pRecorder = recorder; }
    // A bell-shaped table of SHaloRow::kGaussEntries weights, from 1 at the
    // circle to nearly 0 at the band's outer edge, for overlays without the tools' own.
    static const float* FalloffTable();

    // Places the spot; a radius of 0 shows none. It shows at full level at
    // the next heartbeat.
    void DoCanvasHighlight(gCRPoint centre, float radius, CPixel colour, int redraw);
    // Fades a shown spot out (once: a running fade out goes on).
    void DismissCanvasHighlight();
    // The fade's step: a changed strength redraws the spot.
    int Heartbeat();
    // Draws the halo into the view image over the rectangle (view pixels):
    // 0, or 5 when the image cannot be locked.
    int RenderHighlight(const gCRect& area, CImage* image);
    // Invalidates on the canvas widget the band a spot of this centre and
    // radius draws, and redraws the widget when asked.
    void InvalidateArea(gCRPoint centre, float radius, int redraw);
    // Records the shown spot, or its dismissal, while a script records.
    int ScriptHighlight();
    int ScriptDismissHighlight();
    void SetVisible(int visible, int redraw);
    void SetHighlightColour(CPixel colour, int redraw);
    void SetHighlightFalloff(float width, int redraw);
    // The overlay's own editing of the spot by a drag (state 0 press, 1 move,
    // 2 release) at a point of the host widget; shift moves the spot rather
    // than sizing it. Inactive unless mouse editing is set.
    int ButtonDownLMouseGestureProc(const gCPoint& point, int state, bool shift);

    float Opacity() const { return m_rOpacity; }
    float Radius() const { return m_rDrawnRadius; }
    const gCRPoint& Centre() const { return m_ptCentre; }
    CPixel Colour() const { return m_Colour; }
    float Falloff() const { return m_rFalloff; }
    bool FadingOut() const { return m_Fade.m_fRunning && m_Fade.m_rEnd == 0; }
    // A spot is up (or about to show): placed, neither fading out nor faded.
    bool Showing() const
    {
        return m_rDrawnRadius > 0 && m_fVisible && !FadingOut() && (m_Fade.m_fRunning || m_Fade.m_rCurrent > 0);
    }

    float m_rLevel = kDefaultLevel;
    int32_t m_fMouseEditing = 0;

private:
    // The fade holds the value still.
    void SetSteady(float value);
    // A change of what a shown spot looks like: its old and new areas are invalidated.
    void ChangeShown(const std::function<void()>& change, int redraw);
    void Redraw();
    gCRPoint ToView(gCRPoint point) const;
    gCRPoint ToCanvas(gCPoint point) const;

    CCanvas* m_pCanvas = nullptr;
    CWidget* m_pHost = nullptr;
    const float* m_pGauss = nullptr;
    CCanvasHighlightRecorder* m_pRecorder = nullptr;
    gCRPoint m_ptAnchor{0, 0};
    gCRPoint m_ptCentre{400, 400};
    float m_rRadius = 0;
    float m_rDrawnRadius = 0;
    CTimeStep m_Fade{0, 1, 40, 0.1f, 0};
    float m_rOpacity = 0;
    int32_t m_fVisible = 1;
    CPixel m_Colour{kDefaultColour};
    float m_rFalloff = kDefaultFalloff;
    // The drag: where it started, and whether it moves the spot.
    gCRPoint m_ptPress{0, 0};
    bool m_fDragMoves = false;
};
