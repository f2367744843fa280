#pragma once
#include "app/CColourHi.h"
#include "ui/CPV5Pane.h"
#include "ui/CQuarterField.h"
#include <cstdint>
#include <functional>
#include <memory>

class CDiamondPicker;
class CImage;
class CImage8;
class CImWidget;
class CMaskWidget;
class gCStream;

// The colour picker the user has on screen while painting: quarter rings
// around the bottom-right corner of its widgets. The main curve sets two
// channels (the angle one, the distance from the corner another), the
// outer arc a third, the metallic slider the paint's metallic value; the
// colour sample shows the current colour. Six picker types choose the
// channels (HLS and RGB orders); a seventh puts the tint and tone diamond
// in their place; a custom picker image can take the main curve's place.
// Every pick sets the backbone's main colour, and the pane redraws what
// depends on the colour when the backbone announces the change.
class CPV3PodColourPicker : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 122300;
    static constexpr int32_t kPersistencyID = int32_t(0xFF003E85);
    enum EWidget : int32_t {
        kBackground = 122301,
        kTitle = 122304,
        kColourSample = 122310,
        kMetalSlider = 122315,
        kMainCurve = 122320,
        kCustomMask = 122321,
        kTraceNotice = 122322,
        kOuterArc = 122325,
        kTraceNoticeBack = 122327,
        kMainIndicator = 122330,
        kArcIndicator = 122334,
    };
    enum EData : int {
        kDataColourChanged = int(0xFF001190),
        kDataColourRecord = int(0xFF001191),
        kDataMainColour = int(0xFF001192),
        kDataMainRGB = int(0xFF001193),
        kDataMainHLS = int(0xFF001194),
        kDataMainPixel = int(0xFF001196),
        kDataMetallic = int(0xFF001081),
        kDataPickerType = int(0xFF001124),
        kDataComplementMode = int(0xFF001127),
        kDataCustomFromStream = int(0xFF001122),
        kDataCustomFromImage = int(0xFF001123),
        kDataTraceLoaded = int(0xFF00002C),
        kDataTraceChanged = int(0xFF00002D),
        kDataAutoTrace = int(0xFF00002F),
        kDataTraceImage = int(0xFF000030),
        kDataTraceRemoved = int(0xFF000031),
    };
    static constexpr uint32_t kStrTitleTip = 3000000280u, kStrSampleTip = 3000000285u, kStrMetallic = 3000000283u,
                              kStrTraceNotice = 3000000284u, kStrNoDiamond = 3000000216u,
                              kStrNotAnImage = 3000000239u, kStrCannotActivate = 3000000243u,
                              kStrCannotResize = 3000000248u, kStrDock = 3000000404u, kStrUndock = 3000000403u;
    static constexpr int32_t kSampleMenu = 100009, kDockMenu = 200015, kDockList = 200016;
    static constexpr int kTypes = 7, kDiamondType = 6;
    // A press held longer than this is a hold (microseconds).
    static constexpr int64_t kHoldMicros = 250000;
    // The main curve's inner radius (× the scale) and the outer arc's (pixels).
    static constexpr float kCurveInner = 96.0f, kArcInner = 214.0f;
    // The inner radius of the metallic slider's band (× the scale).
    static constexpr float kSliderInner = 31.0f;

    CPV3PodColourPicker();
    ~CPV3PodColourPicker() override;

    int SetPickerType(int type, int redraw);
    int CreateDiamondPicker();
    int RenderMain(int redraw);
    int RenderOuterArc(int redraw);
    int PositionIndicators(int redraw);
    int RenderMetallicPercent(float metallic, int redraw);
    int UpdateColourSamples(uint32_t pixel, int redraw);
    int LoadCustomPicker(gCStream* stream);
    int ActivateCustomPicker(CImage* image, int redraw);
    int UpdateControlsForTraceMode(int on, int redraw);
    int DoMetalSliderDrag();
    int DoMetalSliderDrag(int state);
    int DoCustomColourDrag();
    int DoCustomColourDrag(gCPoint point, int state);
    int DoLargeCurveDrag();
    int DoLargeCurveDrag(gCPoint point, int state);
    int DoSmallCurveDrag();
    int DoSmallCurveDrag(gCPoint point, int state);

    int PickerType() const { return m_nPickerType; }
    int CustomPicker() const { return m_fCustomPicker; }
    CDiamondPicker* DiamondPicker() const { return m_pDiamondPicker.get(); }
    CImWidget* MainCurve() const { return m_pMainCurve; }
    CImWidget* OuterArc() const { return m_pOuterArc; }
    CWidget* MainIndicator() const { return m_pMainIndicator; }
    CWidget* ArcIndicator() const { return m_pArcIndicator; }
    CWidget* ColourSample() const { return m_pColourSample; }
    CWidget* MetalSlider() const { return m_pMetalSlider; }
    // The colours of the main curve by type (angle a, radius u, the current
    // hue), and of the outer arc by mode (from the current hue, lightness
    // and saturation).
    static CQuarterField::SRecipe MainRecipe(int type, float hue);
    static CQuarterField::SRecipe ArcRecipe(int mode, const float (&hls)[3]);
    // The metallic label: string 3000000283, a space, the rounded percentage and "%".
    static gCString MetallicLabel(float metallic);

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalUpdatePanelStyle(CPixel colour) override;
    int LocalUpdatePanelForUILightingModeChange(int mode) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int PrepareForHide(int, int, int64_t) override { return 0; }
    int LocalPrepareForClearCanvasEnd() override { return PrepareForShow(0, 0, 0); }
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalButtonRightClicked(CPV3Control* control, gCPoint* point) override;

private:
    // The picking mode: the lightness arc while a custom picker is up, else the type.
    int Mode() const { return m_fCustomPicker ? 1 : m_nPickerType; }
    void ShapeWidgets();
    void ShowCurves(int show);
    int BindControls();
    CColourHi ReadRecord() const;
    // The colour a main curve or outer arc point picks, on the local copy.
    void PickOnCurve(CColourHi::CColourPoint& colour, gCPoint at, int large) const;
    // One drag step on a curve at a point in its pixels: 0, or the set's failure.
    int CurveStep(CWidget* curve, gCPoint at, int large, CColourHi::CColourPoint& colour, gCPoint& last);
    int MetalStep(gCPoint at, gCPoint& last);
    int CustomStep(gCPoint at, gCPoint& last);
    int TrackDrag(CWidget* widget, const std::function<int(gCPoint)>& step);
    int HoldOnSample(CPV3Control* control);
    float Scale() const;

    CMaskWidget* m_pBackground = nullptr;
    CWidget* m_pColourSample = nullptr;
    CWidget* m_pMetalSlider = nullptr;
    CImWidget* m_pMainCurve = nullptr;
    CImWidget* m_pOuterArc = nullptr;
    CImage8* m_pMetalTexture = nullptr; // owned by the slider's texture effect
    CWidget* m_pMainIndicator = nullptr;
    CWidget* m_pArcIndicator = nullptr;
    int32_t m_nPickerType = 2;
    int32_t m_fCustomPicker = 0;
    std::unique_ptr<CDiamondPicker> m_pDiamondPicker;
    CQuarterField m_MainField;
    CQuarterField m_ArcField;
    // The copy of the colour record a gesture works on.
    CColourHi m_GestureColour;
};
