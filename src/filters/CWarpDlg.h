#pragma once
#include "base/CTimer.h"
#include "base/gCArray.h"
#include "filters/CAdjustmentDlgBase.h"
#include "filters/CDabOutline.h"
#include "raster/CTileMap.h"
#include "tools/CWarpAdjustInfo.h"
#include <cstdint>

class CImWidget;

// The warp pane: the user paints dabs on the preview that push, swirl and
// expand (or pinch) a displacement for every layer pixel, the vector map,
// and the layer is re-sampled through it. Holding the restore button on the
// preview relaxes the map back towards no displacement. OK applies the map
// to the layer with one undo step; the record is the one the warp tool
// writes and applies under the same data id.
class CWarpDlg : public CAdjustmentDlgBase {
public:
    static constexpr int32_t kPanelID = 122123;
    static constexpr int32_t kType = CWarpAdjustInfo::kKindWarp;
    static constexpr uint32_t kApplyID = 0xFF00111Fu;
    static constexpr uint32_t kStrTitle = 122128u;
    // The controls: brush size (4 to 250 pixels), move, expand, swirl, the
    // softness of the edge and the reverse switch.
    static constexpr int32_t kBrushSizeSlider = 3000000100, kMoveSlider = 4910, kExpandSlider = 4912,
                             kSwirlSlider = 4911, kSoftnessSlider = 3000000055, kReverseToggle = 3000000763;
    static constexpr uint32_t kStrBrushSizeLabel = 3000000272u;
    static constexpr float kMinBrush = 4.0f, kBrushRange = 246.0f;
    // The restore button's id on the preview, and its image.
    static constexpr uint32_t kRestoreButton = 0x72657764u; // 'rewd'
    static constexpr int32_t kRestoreImage = 120100;
    // Held still, the stylus dabs (or the restore button relaxes) this often.
    static constexpr uint32_t kHoldMs = 31;
    // Rows of a band of dab or re-sampling work, at least.
    static constexpr int32_t kMinBandRows = 10;
    // The last dab position of a stroke that has no dab yet.
    static constexpr float kNoDab = -1e10f;

    using CVectorMap = CTileMapBase<gCRPoint>;

    // One band of a dab.
    struct SDabProcThreadData {
        gCRPoint ptCentre;
        gCRect rect;
        gCRPoint ptMotion;
        float rRadius = 0;
        int32_t fReverse = 0;
        int nResult = 0;
    };
    // One band of a re-sampling.
    struct SDrawProcThreadData {
        CLayer* pDestination = nullptr;
        CLayer* pSource = nullptr;
        gCRect rect;
        int32_t nFlag = 0;
        int nResult = 0;
    };
    // One band of a restore step, with the box of what it changed.
    struct SRestoreProcThreadData {
        gCRect rect;
        gCRect changed;
        int nResult = 0;
    };

    CWarpDlg();
    ~CWarpDlg() override;

    // The map's size for a layer of that size: the layer's own.
    static gCPoint CalcVectorMapSize(gCPoint size) { return size; }
    // Sizes the vector map (its tiles go); the map is valid only when that succeeded.
    int SetSize(gCPoint size);
    // One dab, centre and motion in canvas pixels: the changed rectangle of
    // the map (empty when nothing changed).
    gCRect AddDab(gCRPoint centre, gCRPoint motion, float radius, int reverse);
    int AddDabChunk(const SDabProcThreadData& job);
    // One restore step: every displaced element moves 5% back; the preview follows.
    int Restore();
    gCRect RestoreChunk(const gCRect& rect);
    // The changed part of the canvas re-sampled into the preview and shown.
    int UpdateChangedDabArea(gCRect rect);
    // The cells of the rectangle re-sampled from the source through the map.
    int DrawVectorChunk(CLayer* destination, CLayer* source, gCRect rect, int flag);

    const CWarpAdjustInfo& Info() const { return m_Info; }
    CVectorMap& VectorMap() { return m_tmVectorMap; }
    int MapValid() const { return m_fMapValid; }
    int Reverse() const { return m_fReverse; }
    int StrokeUnderWay() const { return m_fStroke; }
    float CurrentRadius() const { return m_Outline.Radius(); }
    gCPoint CurrentPoint() const { return m_Outline.Point(); }

    int GetControlValue(int32_t id, float& value) override;
    int HandleControlValueChange(int32_t id, float value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ProcessOK() override;
    int DoAdjustment(CLayer* destination, CLayer* source, gCRect rect, int preview) override;
    // A press on the preview at a point of its image: a stroke until the
    // button is released. False when no stroke may start.
    bool LButtonDown();
    void LButtonUp();
    // The pointer at a point of the preview's image: the outline follows it
    // and, during a stroke, dabs are laid along the way from the last point.
    int MouseMove(gCPoint point, float pressure = 1.0f);
    // The stroke held still: a dab (or a restore step) once kHoldMs have passed.
    int DabHeart(float pressure = 1.0f);
    // Press, hold and release on the restore button.
    int RestoreHeld();
    // One heartbeat of the open pane: over the preview the pointer gives
    // way to the dab outline; elsewhere the outline goes and the pointer
    // comes back.
    int PanelHeart();
    // The pen's pressure now (1 for a mouse), and whether the stroke
    // reverses: the pen's eraser end, Ctrl or the reverse switch.
    static float TabletPressure() { return CDabOutline::TabletPressure(); }
    int ReverseNow() const;

protected:
    int SetupAdjustmentControls() override;
    int ProcessDerivedPanelData(int id, const void* data, int64_t value, int set) override;
    // A stroke on the preview from a press at the point until the release.
    int StrokeOnPreview(gCPoint point) override;
    int32_t AdjustmentType() const override { return kType; }
    void AddScriptFields(CAdjustmentScriptLine& line) const override;
    int ReadScriptFields(const CAdjustmentScriptLine& line) override;

private:
    static int RestorePress(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int PreviewMove(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int PanelHeartProc(void* user, CWidget* widget);
    // The restore button on the preview, made once.
    int MakeRestoreButton();
    // The dab's centre in canvas pixels from a point of the preview's image.
    gCRPoint CanvasPoint(gCPoint point) const;
    // The dab's diameter at the stylus pressure (a mouse presses fully).
    float DabDiameter(float pressure) const;

    CWarpAdjustInfo m_Info;
    CVectorMap m_tmVectorMap;
    int32_t m_fMapValid = 0;
    int32_t m_fReverse = 0;
    int32_t m_fRestore = 0;
    int32_t m_fStroke = 0;
    int32_t m_fInHeart = 0;
    int32_t m_fInPanelHeart = 0;
    // Set while the pane applies its own record, which it records in a script.
    int32_t m_fOwnApply = 0;
    // The point the dabs were walked to last.
    gCPoint m_ptPrevious;
    CDabOutline m_Outline;
    gCRPoint m_ptLastDab{kNoDab, kNoDab};
    CTimer m_timDab;
    CImWidget* m_pRestoreButton = nullptr; // the preview owns it
    gCArray<SDrawProcThreadData> m_aDrawThreadData;
    gCArray<SDabProcThreadData> m_aDabThreadData;
    gCArray<SRestoreProcThreadData> m_aRestoreThreadData;
};
