#pragma once
#include "app/CCursorHost.h"
#include "framework/CTabletPoint.h"
#include "platform/PlatformCursor.h"
#include "ui/CCursorSettings.h"
#include "ui/CPV3UIBaseObject.h"
#include "ui/ZER3AVAzoride.h"
#include <cstdint>
#include <memory>

class CBackdrop;
class CCanvas;
class CPV3PersistencyManager;
class CToolBase;
class gCMemFile;

// The one manager of the mouse cursor. For the widget under the pointer it
// asks the user interface which cursor the widget wants, answers that itself
// for the canvas by the tool, the cursor style and the keys held, and shows
// the platform's arrow, a shape of the desktop's, a cursor picture of the
// main backdrop's, no cursor, or the outline of the tool's head that it draws
// over the canvas at its real size, shape, turn and tilt. It draws the line,
// polygon and ellipse proxies of straight lines and selections while they
// are drawn, loads the cursor pictures and keeps four cursor settings in the
// preferences.
//
// The user interface's manager makes it in its set-up and owns it; while it
// lives it is the program's cursor host (CCursorHost), through which the
// lower layers reach it, and the interface reads its settings through
// CCursorSettings. Main thread only.
class CPV2CursorManager : public CPV3UIBaseObject, public CCursorHost, public CCursorSettings {
public:
    // --- Tool types whose cursor is chosen apart ---
    enum EToolType : int32_t {
        kToolOil = 4900, kToolPencil = 4901, kToolCrayon = 4902, kToolChalk = 4903, kToolPen = 4904,
        kToolKnife = 4905, kToolEraser = 4906, kToolSmudge = 4907, kToolTube = 4908, kToolSampler = 4909,
        kToolPan = 4910, kToolRotate = 4911, kToolZoom = 4912, kToolGlitter = 4913, kToolAirbrush = 4914,
        kToolRoller = 4915, kToolWatercolour = 4916, kToolInkPen = 4917, kToolGloop = 4918, kToolText = 4919,
        kToolStickerSpray = 4920, kToolFill = 4921, kToolSelection = 4922, kToolClone = 4923, kToolWarp = 4926,
    };
    // The location's kinds of the two proxies ('lpxy', 'elps').
    static constexpr int32_t kKindLineProxy = 0x6C707879, kKindEllipseProxy = 0x656C7073;
    // --- Cursor pictures of the main backdrop ---
    static constexpr int32_t kCursorPrecise = 34, kCursorPreciseLarge = 41, kCursorPan = 35, kCursorPanLarge = 36,
                             kCursorRotate = 40, kCursorRotateLarge = 37, kCursorZoom = 42, kCursorZoomLarge = 38;
    // The pictures loaded at set-up: 30 to 43 and the tool icons.
    static constexpr int32_t kFirstCursor = 30, kLastCursor = 43;
    static constexpr int32_t kFirstToolIcon = 125010, kLastToolIcon = 125028;
    // The cursor styles.
    enum ECursorStyle : int32_t { kStylePrecise = 0, kStyleOutline = 1, kStyleToolIcons = 2 };
    // --- Preferences records (a 32-bit value each, written in this order) ---
    static constexpr uint32_t kPrefCursorStyle = 0xFF003F82, kPrefFadeToolCursor = 0xFF003F83,
                              kPrefMagnifyPrecise = 0xFF003202, kPrefPreciseOpacity = 0xFF003F99;
    // --- Commands with an argument that set the four settings ---
    static constexpr uint32_t kCmdSetCursorStyle = 3001000454u, kCmdSetFadeToolCursor = 3001000455u,
                              kCmdSetMagnifyPreciseCursor = 3001000456u, kCmdSetPreciseCursorOpacity = 3001000457u;
    // --- User-interface data it hears ---
    static constexpr int kDataCanvasMade = int(0xFF001007), kDataActiveDocument = int(0xFF001215);
    // Backbone data it asks: the active canvas, and the desktop shape for cursor 2.
    static constexpr int kDataActiveCanvas = int(0xFF00114C), kDataPlatformCursor = int(0xFF0010F0);
    // The document's grid: shown, and snapping to it.
    static constexpr int kDataGridVisible = int(0xFF0011CD), kDataGridSnap = int(0xFF0011D1);
    // Tool settings the outline reads: the square head of the oil brush and
    // the ink pen, and the palette knife's type.
    static constexpr int kPropSquareHead = int(3000000074u), kPropKnifeType = int(3000000096u);

    // The state of the outline and the proxies: a plain record, copied and
    // compared as a whole.
    struct CLocationData {
        CTabletPoint m_Point = StartPoint(); // the sample, in view coordinates
        int32_t m_nKind = -1;       // the tool type shown, a proxy kind, or -1 for none
        int32_t m_nShape = -1;      // -1 round head, 1 square head
        int32_t m_fEraseRequest = 0;
        int32_t m_fButtonDown = 0;
        float m_rRotation = 0;
        float m_rZoom = 0;
        float m_rRadius = 0;        // half the head's length, view pixels
        float m_rRadius2 = 0;       // half its width

        bool operator==(const CLocationData& other) const;
        static CTabletPoint StartPoint();
    };

    CPV2CursorManager();
    ~CPV2CursorManager() override;

    // Makes the user interface's manager make this one in its set-up.
    static void InstallLayer();
    // The manager made, attached to the active canvas and set up; null on failure.
    static std::unique_ptr<gCCmdTarget> Make(ZER3AVAzoride& manager);

    // Reads the four settings, registers the cursor pictures with the main
    // backdrop and applies the precise cursor's opacity: 0.
    int SetUpCursors();
    // The four settings from the preferences (a missing record keeps its value).
    void ReadSettings(CPV3PersistencyManager& prefs);
    void AttachToCanvas(CCanvas* canvas) { m_pCanvas = canvas; }
    CCanvas* Canvas() const { return m_pCanvas; }
    // Stores the opacity held to 0..255 and gives it to the precise cursors
    // (34 and 41) of the main backdrop; nothing without one. 0.
    int SetPreciseCursorOpacity(int opacity);
    void SetMagnifyPreciseCursor(int magnify) { m_fMagnifyPreciseCursor = magnify; }
    void SetCursorStyle(int32_t style) { m_nCursorStyle = style; }
    void SetFadeToolCursor(float fade) { m_rFadeToolCursor = fade; }
    // The four commands: the setting from the argument, shown at the next
    // rollover; 2 for any other command.
    int ExecuteCursorCommand(uint32_t command, int64_t argument);

    int32_t CursorStyle() const override { return m_nCursorStyle; }
    int32_t MagnifyPreciseCursor() const override { return m_fMagnifyPreciseCursor; }
    float FadeToolCursor() const override { return m_rFadeToolCursor; }
    int32_t PreciseCursorOpacity() const { return m_nPreciseCursorOpacity; }
    int32_t CurrentCursor() const { return m_nCurrentCursor; }
    const CLocationData& Location() const { return m_Location; }
    int32_t OutlineDrawn() const { return m_fOutlineDrawn; }
    const gCRPoint* Corners() const { return m_aCorners; }

    // UI data: the cursor question, a canvas made, the active document
    // changed, the preferences being written. Always 0 (the bus goes on).
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CPV3UIBaseObject::ProcessData;
    // The four records in order, stopping at the first failure: its code, else 0.
    int WritePersistencyData(gCMemFile* stream) const;

    // --- The cursor (CCursorHost) ---
    void Rollover(CWidget* widget, const CTabletPoint* point, int redraw) override;
    void DoCustomCursor() override;
    int RenderArea(const gCRect& area, CImage* image) override;
    // The cursor question answered for a widget of the canvas: the id that
    // stands (the asker's, -1 or 'nope', when there is no answer).
    int32_t ChooseCursor(CWidget* widget, int32_t asked) const;
    // The picture of a custom cursor id, -1 for the arrow.
    static int32_t CustomCursorImage(int32_t customID);

    // --- The outline ---
    // Works the outline out for the tool and the sample (the tool's last one
    // when null), invalidates the old and the new outline and with redraw
    // shows them: 0 with an outline, 2 without one.
    int InvalidateOutlineCursorLocation(const CTabletPoint* point, int redraw);

    // --- The proxies (CCursorHost) ---
    int PrepareForLineProxy(const gCRPoint& point) override;
    void AddLineProxyPoint(const gCRPoint& point, int redraw) override;
    void RenderLineProxy(const gCRPoint& point, int redraw) override;
    void ChangeLineProxyPoint(int index, const gCRPoint& point, int redraw) override;
    void RemoveLineProxy(int redraw) override;
    void RenderCircleProxy(const gCRPoint& corner1, const gCRPoint& corner2, int redraw) override;
    void RemoveCircleProxy(const gCRPoint& corner1, const gCRPoint& corner2, int redraw) override;
    // The ellipse of the box of two corners: centre, radii (each half side at
    // least 2, divided by 0.9) and turn (pi/2 when taller than wide).
    static void EllipseFromCorners(const gCRPoint& corner1, const gCRPoint& corner2, CLocationData& location);

private:
    // --- Where things are ---
    CWidget* CanvasWidget() const;
    CBackdrop* MainBackdrop() const;
    // The tool the outline is for: the canvas's current one, or its eraser
    // while the pen's eraser end is used (not under the warp tool).
    CToolBase* OutlineTool() const;
    static int ButtonState();

    // --- The choice (CPV2CursorManagerChoice.cpp) ---
    int32_t PreciseCursor() const { return m_fMagnifyPreciseCursor ? kCursorPreciseLarge : kCursorPrecise; }
    int32_t OutlineColumn(int32_t type, int pressed) const;
    int32_t ToolIconColumn(int32_t type, int pressed) const;
    int32_t PanCursor() const;

    // --- Rollover steps (CPV2CursorManagerRollover.cpp) ---
    // The outline removed: the erase request set and the location updated
    // (InvalidateOutlineCursorLocation's answer). A proxy that is shown
    // stays until its own removal: 2.
    int RemoveOutline(const CTabletPoint* point, int redraw);
    bool ProxyShown() const;
    void RolloverNoWidget(CBackdrop& backdrop, const CTabletPoint* point);
    // The steps of the rollover by the cursor wanted; false when the
    // rollover ends there. A failed outline turns wanted into the precise cursor.
    bool ShowOutline(int32_t& wanted, const CTabletPoint* point, int redraw);
    void ShowPlatformCursor(const CTabletPoint* point);
    bool ShowPicture(CBackdrop& backdrop, int32_t wanted);
    void MakeCurrent(CBackdrop& backdrop, int32_t wanted);

    // --- The outline (CPV2CursorManagerOutline.cpp) ---
    // The record of one pass for the tool and sample; false when the head is
    // too small to show.
    bool WorkOutLocation(CToolBase& tool, CTabletPoint sample, int button, CLocationData& record) const;
    CTabletPoint PointerSample() const;
    void InvalidateByKind(int button, bool firstPass);

    // --- Invalidation shapes (CPV2CursorManagerInvalidate.cpp) ---
    void InvalidateCircleArea(const CLocationData& location);
    void InvalidateLineArea(const CLocationData& location, float factor);
    void InvalidateRectangleArea(const CLocationData& location);
    void InvalidateTiltedArea(const CLocationData& location);
    void InvalidateOvalArea(const CLocationData& location, int minimumWidth);
    void InvalidateOneLine(const gCRPoint& a, const gCRPoint& b);
    void InvalidateBox(const gCRect& box);

    // --- Drawing (CPV2CursorManagerRender.cpp) ---
    void RenderByKind(const gCRect& area, CImage* image);
    void RenderCircleArea(const gCRect& area, CImage* image);
    void RenderOneLine(const gCRect& area, CImage* image, const gCRPoint& p, const gCRPoint& q);
    void RenderRectangleArea(const gCRect& area, CImage* image);
    void RenderTiltedArea(const gCRect& area, CImage* image);
    void RenderOvalArea(const gCRect& area, CImage* image, int minimumWidth);
    void RenderPolygonProxy(const gCRect& area, CImage* image);
    float RingHalfWidth() const;
    float CanvasUIScale() const;

    // --- Proxies (CPV2CursorManagerProxies.cpp) ---
    // Starts and ends one proxy change: the pen's button into the location,
    // then into m_fLastButtonDown, with the canvas widget's redraw when asked.
    int BeginProxy();
    void EndProxy(int button, int redraw);

    CCanvas* m_pCanvas = nullptr; // not owned
    int32_t m_nCurrentCursor = kCursorNone;
    CLocationData m_Location;
    int32_t m_fLastButtonDown = 0;
    int32_t m_fOutlineDrawn = 0;
    int32_t m_nCustomCursorID = 0;
    int32_t m_nCursorStyle = kStyleOutline;
    int32_t m_fMagnifyPreciseCursor = 0;
    float m_rFadeToolCursor = 0;
    int32_t m_nPreciseCursorOpacity = 255;
    gCRPoint m_aCorners[4] = {};
    std::shared_ptr<const platform::CursorPicture> m_pCustomCursor;
    // The rollover runs once at a time (a pane answering the question may roll over again).
    bool m_fRolloverRunning = false;
    // The custom cursor last put into effect; at first none, so that the
    // first ask of any id (-1 among them) is put into effect.
    int32_t m_nLastCustomID = INT32_MIN;
};
