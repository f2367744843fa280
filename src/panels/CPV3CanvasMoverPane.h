#pragma once
#include "base/CPixel.h"
#include "base/CTimeStep.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "raster/CImage8.h"
#include "ui/CPV5Pane.h"
#include <array>
#include <cstdint>
#include <memory>

class CCanvas;
class CImage;
class CImageBase;
class CImNav;
class CTxWidget;

// The canvas navigator: a small pane that shows and changes the view of the
// active painting. A ring with ticks and angle labels shows the rotation and
// turns the view when dragged (Shift: in 15° steps); four buttons turn it to
// 90, 180, 270 and 0 degrees; the rotation and zoom texts can be clicked to
// type a value; a zoom knob zooms as it is dragged sideways (Alt-click: the
// scale that fits), zoom buttons step, and a move knob pans the canvas (a
// click puts it back). It changes the view only through the backbone and
// the commands, and follows the view from the interface's data bus.
class CPV3CanvasMoverPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 128000;
    static constexpr int32_t kPanelStateID = int32_t(0xFF003E9A);
    enum EWidget : uint32_t {
        kDragStrip = 128001,
        kBackground = 128004,
        kDockFrame = 128007,
        kDockButton = 128008,
        kCloseButton = 128012,
        kZoomKnob = 128021,
        kZoomIn = 128022,
        kMoveKnob = 128023,
        kZoomOut = 128024,
        kRing = 128037,
        kZoomBox = 128040,
        kZoomText = 128041,
        kRotationText = 128045,
        kTurn90 = 128050,
        kTurn180 = 128051,
        kTurn270 = 128052,
        kTurn0 = 128053,
    };
    enum EData : int {
        kDataNewPainting = int(0xFF000002),
        kDataZoom = int(0xFF00106D),
        kDataRotation = int(0xFF00106E),
        kDataMoveView = int(0xFF00106F),
        kDataFitted = int(0xFF001075),
        kDataViewChange = int(0xFF0010A2),
        kDataOverlayShown = int(0xFF00114E),
        kDataDocumentChanged = int(0xFF001215),
        kDataPromptText = int(0xFF001065),
    };
    enum ECommand : uint32_t {
        kCmdZoomIn = 3001000089u,
        kCmdZoomOut = 3001000090u,
        kCmdResetScale = 3001000092u,
        kCmdResetPosition = 3001000094u,
        kCmdStringPrompt = 3001000419u,
    };
    // The key of the prompt's custom data that names the field asked for.
    static constexpr int32_t kKeyField = 3001000521;
    static constexpr uint32_t kStrTurnTip = 3000000431u, kStrDegrees = 3000000274u, kStrPercent = 3000000273u,
                              kStrRotationPrompt = 3000000430u, kStrZoomPrompt = 128040u;
    // The ring's hole, as a fraction of its radius; the zoom's limits.
    static constexpr float kInnerFraction = 0.735f, kMinZoom = 0.01f, kMaxZoom = 8.0f;
    // The ring's side in interface units; its image is this times the interface scale.
    static constexpr float kRingSide = 160;
    // A knob drag begins once the pointer is this far sideways from the press.
    static constexpr int32_t kKnobSlop = 3;
    // The pane fades to this while it drags the view.
    static constexpr float kDragOpacity = 0.35f;
    static constexpr CPixel kLightGrey{0xFFEBEBEB}, kDarkGrey{0xFF404040};

    // --- The arithmetic, shared with the tests ---
    // How far the highlight h (0..255) moves the ring's colour, out of 256.
    static constexpr unsigned HighlightWeight(unsigned h) { return (h * 8454401u) >> 23; }
    // The rotation in whole degrees 0..359 (reduced into one turn, rounded; 360 shows as 0).
    static int32_t RotationDegrees(float turns);
    // The zoom in per cent (within the limits, rounded).
    static int32_t ZoomPercent(float zoom);
    // A typed text as a number: blanks skipped, the longest number at the
    // front read, 0 when there is none.
    static double ReadNumber(const gCString& text);
    // Typed degrees as turns (0..1) and a typed per cent as a zoom (0.01..8).
    static float TypedRotation(const gCString& text);
    static float TypedZoom(const gCString& text);
    // The rotation a ring drag gives: the start rotation turned by the angle
    // swept since the press (radians), in 1/24 turns with Shift.
    static float RingRotation(float start, float startAngle, float angle, bool steps);
    // The zoom a knob drag gives dx pixels right of its press: 1 % a pixel.
    static float KnobZoom(float start, int32_t dx);
    // Whether a knob drag has begun: more than kKnobSlop pixels sideways.
    static bool KnobDragBegun(gCPoint start, gCPoint at);

    CPV3CanvasMoverPane();
    ~CPV3CanvasMoverPane() override;

    // Draws the ring into the image: the grey (darkened in the dark mode),
    // 72 ticks, the zero spot and the turned labels: 0, 5, or a label's error.
    int DoGradeLines(CImage* ring, float inner, float rotation, CPixel& colour);
    int UpdateZoomIndicator(float zoom, int redraw);
    int UpdateRotateIndicator(float rotation, int redraw);
    // The ring in the grey moved towards the tint by the weight (out of 256).
    CPixel RingColour(CPixel tint, unsigned weight) const;
    CTxWidget* ZoomText() const { return m_pZoomText; }
    CTxWidget* RotationText() const { return m_pRotationText; }
    CImage* RingImage() const;
    CPixel Tint() const { return m_pxTint; }

    // The widget callbacks (user data: the pane).
    static int RingProc(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int RingHeartbeatProc(void* user, CWidget* widget);

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalRootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key) override;
    int LocalUpdateRootForDockStateChange(int docked) override;
    int LocalUpdatePanelStyle(CPixel colour) override;
    int LocalUpdatePanelForUILightingModeChange(int mode) override;

private:
    // --- Building ---
    int BuildContent();
    CWidget* AddKnob(uint32_t id, float x, float y, float w, float h, const char16_t* caption);
    int SetupRing();
    // The labels at 12 points times the interface scale.
    int BuildAngleTextBitmaps(float scale);
    static void DrawSpot(CImNav& nav, float x, float y, float radius, CPixel colour);
    int RenderImage(CImNav& nav, CImageBase* image, gCRPoint centre, gCRPoint direction) const;
    int RedrawRing(float rotation, CPixel colour, int redraw);
    int LightingMode() const;

    // --- Acting on the view ---
    int RotateByRing(CWidget* ring, gCPoint press);
    int HandleCanvasMoveDrag(CPV3Control* control, int& moved);
    int HandleCanvasZoomDrag(CPV3Control* control, int& moved);
    int FollowForPaneDrag(CPV3Control* control, gCPoint* point);
    int SetViewValue(int id, float value);
    int AskForValue(uint32_t field);
    int TakeTypedValue(const gCString& text, gCCmdTarget* prompt);
    int RunCommand(uint32_t command);

    CTxWidget* m_pZoomText = nullptr;     // the content owns the widgets
    CTxWidget* m_pRotationText = nullptr;
    std::array<std::unique_ptr<CImage8>, 4> m_apLabels; // "0", "270", "180", "90"
    std::unique_ptr<CTimeStep> m_pHighlight;
    CPixel m_pxTint{0xFF000000};
    CPixel m_pxBaseGrey{kLightGrey};
};
