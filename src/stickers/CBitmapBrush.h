#pragma once
#include "base/gCPersistencyUtils.h"
#include "cells/CPaintCell.h"
#include "raster/CGaussianPyramid.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "tools/CToolBase.h"
#include <cstdint>
#include <memory>

class CImNav;
class CMaskTileCopy;
class gCFRef;

// The custom bitmap brush: each dab is a greyscale picture of the user's
// choice (the head), thinned by a tiled grain and laying paint height from a
// load map. It paints into the stroke's transit coverage, straight into the
// cells with a colour the head picks up from the canvas, or erases. A stroke
// with smoothing or a taper is repainted from its recorded points at pen-up.
class CBitmapBrush : public CToolBase, public gCPersistencyUtils {
public:
    static constexpr int32_t kType = 4925;
    // Side of the head, grain and load map, and of the loaded colour image.
    static constexpr int32_t kMapSide = 400;
    enum EBitmap : int32_t { kHead = 0, kGrain = 1, kLoadMap = 2, kBitmapCount = 3 };

    enum : uint32_t {
        kPropModeSelector = 0xb2d05e6bu,
        kPropTaperLength = 0xb2d05e3au,
        kPropTaperPosition = 0x24a8fu,
        kPropSizeTaper = 0xb2d06080u,
        kPropStrengthTaper = 0xb2d06081u,
        kPropPickupResistance = 0xb2d06083u,
        kPropLoadedAlpha = 0xb2d06084u,
        kPropNoPickup = 0xb2d06082u,
        kPropOpacity = 0xb2d05e65u,
        kPropSizeIndependence = 0xb2d06085u,
        kPropStrengthIndependence = 0xb2d06087u,
        kPropPaintLoad = 0xb2d06089u,
        kPropPaperDepth = 0xb2d0608au,
        kPropSpacing = 0xb2d0608bu,
        kPropStrength = 0xb2d0608cu,
        kPropScatter = 0xb2d0608du,
        kPropFollowDirection = 0xb2d0608eu,
        kPropRandomRotation = 0xb2d0608fu,
        kPropRotationJitter = 0xb2d06090u,
        kPropGrainDrag = 0xb2d06093u,
        kPropGrainZoom = 0xb2d06094u,
        kPropGrainFollowsSize = 0xb2d06095u,
        kPropGrainRotation = 0xb2d06096u,
        kPropHeight = 0xb2d05e36u,
        kPropHeightFade = 0xb2d05e5au,
        kPropLoadDrag = 0xb2d05e5eu,
        kPropLoadZoom = 0xb2d05e5bu,
        kPropLoadFollowsSize = 0xb2d05e5cu,
        kPropLoadRotation = 0xb2d05e49u,
        kPropWetness = 0xb2d05e38u,
        kPropErase = 0xb2d0609du,
        kPropUseLoadMap = 0xb2d0609eu,
        kPropLightnessVariation = 0x24aa6u,
        kPropHueVariation = 0xb2d06160u,
        kPropColourPull = 0x24aa4u,
        kPropBlendMode = 0xb2d05e47u,
        kPropPaperChoice = 0xb2d06097u,
        kPropLoadHead = 0xb2d06091u,
        kPropLoadGrain = 0xb2d06092u,
        kPropLoadLoadMap = 0xb2d0609cu,
    };
    // The records of the brush's local data.
    enum : uint32_t {
        kRecSettingsA = 0xff004b00u,
        kRecSettingsB = 0xff004b01u,
        kRecErase = 0xff004b70u,
        kRecHead = 0xff004b80u,
        kRecGrain = 0xff004b90u,
        kRecLoadMap = 0xff004ba0u,
    };
    // The UI data that tells the settings pane to rebuild its list.
    static constexpr int kIdSettingsListChanged = int(0xFF00107C);
    // Where the file chooser starts for a head, grain or load map.
    static constexpr uint32_t kHeadFileLocation = 0xff00410cu;

    // The brush's own settings (the tool base keeps size, smoothing, blend
    // mode and opacity).
    struct SSettings {
        int32_t nModeSelector = 0;
        float rTaperLength = 0;
        float rTaperPosition = 0.5f;
        float rSizeTaper = 1.0f;
        float rStrengthTaper = 0;
        float rPickupResistance = 0;   // stored as 1 - the property value
        float rLoadedAlpha = 1.0f;
        int32_t fNoPickup = 1;         // stored as 1 when the property value is 0
        float rOpacity = 1.0f;
        float rSizeIndependence = 0;
        float rReservedA = 1.0f;
        float rStrengthIndependence = 0;
        float rReservedB = 1.0f;
        float rPaintLoad = 1.0f;
        float rPaperDepth = 0;
        float rSpacing = 0.22f;
        float rStrength = 0.25f;
        float rScatter = 0;
        float rFollowDirection = 0;
        int32_t fRandomRotation = 0;
        float rRotationJitter = 0;
        float rGrainDrag = 0;
        float rGrainZoom = 0.5f;
        float rGrainFollowsSize = 0;
        float rGrainRotation = 0;
        float rHeight = 0.5f;
        float rHeightFade = 0;
        float rLoadDrag = 0;
        float rLoadZoom = 0.5f;
        float rLoadFollowsSize = 0;
        float rLoadRotation = 0;
        float rWetness = 0;
        int32_t fErase = 0;
        int32_t fUseLoadMap = 0;
        float rLightnessVariation = 0;
        float rHueVariation = 0;
        float rColourPull = 0;
    };

    // One recorded sample of a stroke; the first eight fields are a tablet point's.
    struct SSmoothPoint {
        float x = 0, y = 0, pressure = 1.0f, tilt = 1.0f, direction = 0;
        int32_t flag = 0;
        float rotation = 0, wheel = 1.0f;
        float weight = 1.0f;
        float grainX = 0, grainY = 0;
        float dirX = 0, dirY = 0;
    };

    // The per-dab colour variation.
    struct SColourVariation {
        CPixel base;
        float a = 0, b = 0, c = 0, d = 0;
    };

    // What one dab's bands share: the head's scale and the turns of the
    // head, grain and load map as (sine, cosine).
    struct SDabParams {
        float rScale = 1, rSin = 0, rCos = 1, rGrainSin = 0, rGrainCos = 1, rLoadSin = 0, rLoadCos = 1;
        int32_t fMeasureOnly = 0;
        SColourVariation variation;
        // The current colour's hue and saturation after the hue push.
        float rCurrentHue = 0, rCurrentSat = 0;
    };

    // One band of a dab's rows.
    struct SThreadData {
        CLayerNavs* pNavs = nullptr;
        gCRect rect;
        int32_t nFirstRow = 0;
        int32_t nEndRow = 0;      // exclusive
        SDabParams params;
        int nResult = 0;
        gCArray<uint8_t> aHead;   // the row's head samples
        gCArray<uint8_t> aGrain;  // the row's grain samples
        gCArray<uint8_t> aLoad;   // the row's load map samples
        gCArray<uint32_t> aCover; // the row's coverage, 0..65535
        gCArray<uint32_t> aPaper; // the row's paper values
        gCArray<CPixel> aPaint;   // the row's pick-up paint (alpha 0: none)
        gCArray<CPixel> aMixed;   // the row's cell colours, then mixed with the paint
        gCArray<CPaintCell*> aCells; // the row's cells the paint goes into
        gCArray<int32_t> aSampleX, aSampleY; // pick-up: the row's 16.16 points to read from
        gCArray<CPixel> aSampled; // pick-up: the colours there

        // The job for rows first..end - 1 of the rectangle.
        void Place(CLayerNavs* p, const gCRect& r, const SDabParams& dab, int32_t first, int32_t end)
        {
            pNavs = p;
            rect = r;
            params = dab;
            nFirstRow = first;
            nEndRow = end;
        }
    };

    // The three modes of painting.
    enum EMode : int32_t { kTransit = 0, kPickup = 1, kErase = 2 };

    CBitmapBrush();
    ~CBitmapBrush() override;

    // --- Settings and bitmaps ---
    void SetDefaultHead();
    void ResetTool() override;
    void ResetHeadMap();
    void RemoveGrainMap();
    void RemoveLoadMap();
    // The picture of the file (null: the user is asked for one) into the bitmap.
    int LoadBitmapBrushHead(int32_t which, gCFRef* pFile);
    // A decoded picture fitted into the bitmap: 17 for a side below 4, 5 for no pixels.
    int FitBitmap(int32_t which, CImage8& picture);
    int InvertBitmapBrushHead(int32_t which);
    CImage8& Bitmap(int32_t which) { return *m_apMaps[which]; }
    const CImage8& Bitmap(int32_t which) const { return *m_apMaps[which]; }
    CGaussianPyramid& Pyramid(int32_t which) { return *m_apPyramids[which]; }
    // The default round picture: 255 exp(-(3.5 d / 199.5)^2 / 2).
    static void DefaultRound(CImage8& image);
    EMode Mode() const;

    // --- Properties ---
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;

    // --- Saved data ---
    int SaveLocalToolData(gCStream& stream) override;
    int LoadLocalToolData(gCStream& stream, int64_t nLength) override;
    int ParseLoadBlock(gCStream& stream, int nTag, long long nLength) override;
    static int PersistMap(gCStream& stream, CImage8& map, uint32_t tag);

    // --- Small overrides ---
    void LoadToolHead() override {}
    void SetupDerivedTool() override {}
    float SingleDabAspect() override { return 1.0f; }
    float SizeLowLimit() override { return 1.0f; }
    float SizeHighLimit() override { return 150.0f; }
    int ContinuousFlow() override { return 1; }
    int ContinuousFlowRegulation() override { return 1; }
    void PutToSurface(CPaintCell&, int, const gCRPoint&, float, uint32_t) override {}

    // --- Strokes ---
    void CalcInputEffectsBeforeStrokeSegment() override;
    float ToolPixelSize(const CTabletPoint& pt) override;
    float ToolAdvance(float pixelSize) override;
    float CursorRotation(const CTabletPoint& pt) const override;
    int StrokeStart(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeMain(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeEnd(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeMain(CLayerNavs* pNavs, gCRect& rect, int fMeasureOnly, int fFinal) override;
    int ToolUpStrokeCompleted(CCanvas* pCanvas, CLayerNavs* pNavs) override;
    using CToolBase::ToolUpStrokeCompleted;
    // Rows [first, end) of the dab rectangle.
    int StrokeMainChunk(SThreadData& job);
    // Smooths and resamples the recorded points in place (none below 3 points).
    void SmoothArray();
    // The multi-scale smoothing of n points: u, the level Lv, the first step
    // D0, the step D the passes start from (0: no smoothing) and its weight A.
    struct SSmoothPlan {
        float u = 0, Lv = 0;
        int32_t D0 = 0, D = 0;
        float A = 0;
    };
    static SSmoothPlan PlanSmoothing(float smoothing, float spacing, int32_t n);
    // The image to sample at a scale: the bitmap itself above 0.5, else the
    // pyramid level that suits the scale.
    static CImage8* LevelFor(CImage8& map, CGaussianPyramid& pyramid, float scale);

    // The pick-up colour P (its alpha kept) with the dab's colour variation:
    // hue variation H pushes hue and saturation by the variation's a, b and
    // c and pulls them toward the current colour's (hc, sc, after the same
    // push); lightness variation L moves the lightness by L |d| toward
    // white (d > 0) or black.
    static uint32_t VariedColour(uint32_t P, const SColourVariation& v, float H, float L, float hc, float sc);
    // The push of hue variation on a colour in hue, lightness, saturation.
    static void PushHue(float& h, float l, float& s, const SColourVariation& v);

    // The paint of the last pick-up dab's colour area scaled into this dab's
    // (m_ColourArea) when the two differ; the shared area becomes this one.
    int RescaleLoadedColour();
    // The stroke's random values, reproducible from the stroke number.
    static uint32_t Hash(uint32_t k, uint32_t seed);
    static uint32_t AngleHash(uint32_t k, uint32_t seed);
    float NextColourValue();
    // The coverage factor of the dab's strength: round(strength x 257 x m),
    // m the opacity, or in transit mode what the paint load leaves.
    uint32_t StrengthFactor() const;
    // The taper weight of a taper value: (3 - 2a) a^2.
    static float TaperWeight(float a) { return (3 - 2 * a) * a * a; }
    // The taper value at position t (0..1) along a finished stroke.
    float TaperValue(float t) const;

    // --- Fields ---
    SSettings m_Settings;
    std::unique_ptr<CImage8> m_apMaps[kBitmapCount];
    std::unique_ptr<CGaussianPyramid> m_apPyramids[kBitmapCount];
    float m_rLastPixelSize = 0;
    gCArray<SSmoothPoint> m_aPoints;
    gCArray<SThreadData> m_aJobs;
    float m_rDabAngle = 0;
    float m_rDabStrength = 0;
    float m_rPrevDabAngle = 0;
    gCRPoint m_ptDabCentre;
    gCRPoint m_ptPrevDabCentre;
    gCRPoint m_ptGrainOffset;
    gCRPoint m_ptLoadOffset;
    float m_rPrevDirection = 0, m_rDirectionTurn = 0;
    float m_aGrainTracker[2] = {0, 0};
    float m_aLoadTracker[2] = {0, 0};
    uint32_t m_aSeeds[10] = {};
    uint32_t m_aColourState[2] = {0, 0};
    int32_t m_fRefill = 1;
    CImage m_LoadedColour;
    int32_t m_fStopRecording = 0;
    // The dab's sampling values, set before its bands run.
    gCRect m_ColourArea;

    // Values all bitmap brushes share: the initial stroke direction, the
    // finger wheel last seen and whether the first copy's stroke had transit.
    static float& InitialDirection();
    // The loaded colour's area of the last pick-up dab, shared as the
    // initial direction is.
    static gCRect& PreviousColourArea();
    static float& LastWheel();
    static int32_t& HadTransit();

private:
    int LoadBlockA(gCStream& stream, long long nLength);
    int LoadBlockB(gCStream& stream, long long nLength);
    int LoadMapRecord(int32_t which, gCStream& stream, long long nLength);
    int RebuildPyramid(int32_t which);
    float TrackAngle(float h, float amount, float advance, float tracker[2]);
    int PaintDab(CLayerNavs* pNavs, const gCRect& rect, SDabParams params, int fFinal);
    int RunBands(CLayerNavs* pNavs, const gCRect& rect, const SDabParams& params);
    struct SDabView;
    void PaperView(SThreadData& job, SDabView& view) const;
    void VariationView(const SDabParams& p, SDabView& view) const;
    void SampleRow(SThreadData& job, const SDabView& view, int32_t y);
    int PaintCells(SThreadData& job, const SDabView& view, int32_t y, CMaskTileCopy& maskCopy, int32_t& first,
                   int32_t& last);
    uint32_t PickedUpPaint(const SDabParams& p, const SDabView& view, CImNav& loaded, int32_t u, int32_t v,
                           uint32_t c) const;
    void LayPaint(const SDabView& view, CPaintCell& cell, CPixel mixed, CPixel paint, uint8_t load, uint32_t c) const;
    int PickUp(CLayerNavs* pNavs, CImage8& level, const SDabParams& params);
    int RunColourBands(CLayerNavs* pNavs, const SDabParams& params, CImage8* pLevel);
    int EraseCells(CPaintCellMap* pMap, int32_t left, int32_t y, const uint32_t* pCover, int32_t n, int32_t& first,
                   int32_t& last);
    void SampleChunk(SThreadData& job, CImage8& level);
    static bool SizePickUpRows(SThreadData& job, int32_t width);
    void UnloadChunk(SThreadData& job);
    void FillLoadedColour();
    int Repaint(CCanvas* pCanvas, CLayerNavs* pNavs);
    void PlacePoint(const gCArray<SSmoothPoint>& a, int i);
    // What a repaint pass carries from dab to dab.
    struct SPassState {
        float rPrevDabAngle, rPrevDirection, rDirectionTurn;
        float aGrain[2], aLoad[2];
        gCRPoint ptGrain, ptLoad;
        float rStrokeLength;
        gCRPoint ptPrevDabCentre;
    };
    SPassState SavePass() const;
    void RestorePass(const SPassState& s);
    void Resample();
    int m_nLoadFailure = 0;
    std::unique_ptr<CImage8> m_apStaged[kBitmapCount];
};
