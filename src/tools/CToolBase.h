#pragma once
#include "base/CMutex.h"
#include "base/CPixel.h"
#include "base/CTimer.h"
#include "base/gCArray.h"
#include "base/gCGeometry.h"
#include "canvas/CStrokeTool.h"
#include "framework/CTabletPoint.h"
#include "tools/CPaperRangeScan.h"
#include "tools/CToolDataEffects.h"
#include "tools/CSegmentRaster.h"
#include "tools/CStrokeTrail.h"
#include "tools/CToolProperty.h"
#include "tools/StrokeMaths.h"
#include <cstdint>

class CCanvas;
class CPaintCell;
class CPaintCellMap;
class CStrokeRecorder;
struct CStrokeHeaderInfo;
struct STransitSettings;
struct CLayerNavs;

// The abstract base of every tool that acts on the canvas. It owns the whole
// stroke pipeline the tools share: the stylus samples of a stroke become
// evenly spaced smoothed points, consecutive points become quadrilateral
// segments, and each segment is painted cell by cell, in bands on worker
// threads, through the derived tool's PutToSurface. The tool head carries
// paint across the tool's width.
class CToolBase : public CStrokeTool {
public:
    // --- Nested types ---

    // One point of a stroke. The first eight fields follow a tablet point's.
    struct CStrokePoint {
        float x = 0;
        float y = 0;
        float pressure = 1.0f;
        float tilt = 1.0f;
        float direction = 0;      // tilt direction in turns
        int32_t flag = 0;         // the tablet point's point flag
        float rotation = 0;       // barrel rotation in turns
        float wheel = 1.0f;       // finger wheel
        int32_t corner = 0;       // the stroke turns back sharply at the point before this one

        static CStrokePoint From(const CTabletPoint& pt);
        CTabletPoint ToTablet() const;
    };

    // One position of the tool head (five 32-bit words).
    struct CHeadCell {
        CPixel colour;            // straight alpha
        uint32_t toolValue = 0;
        uint32_t height = 0;
        uint32_t materialA = 0;
        uint32_t materialB = 0;

        // Bilinear blend of a, b (one head, neighbouring positions) and c, d
        // (the other head), weights 0..255.
        void Blerp(const CHeadCell& a, const CHeadCell& b, const CHeadCell& c, const CHeadCell& d, int fx, int fy);
    };

    // A band of a segment's rows.
    struct SRenderSegThreadData {
        CLayerNavs* pNavs = nullptr;
        uint32_t nCrossMode = 0;
        gCRPoint ptCross;
        int32_t nFirstRow = 0;    // absolute
        int32_t nEndRow = 0;      // exclusive
        int nResult = 0;
    };

    static constexpr int kHeadCells = 120;
    static constexpr int kGaussLutSize = 10000;
    static constexpr int kMaxPending = 40;
    static constexpr float kNoPressureYet = -10000.0f;

    // Segment kinds, as derived tools read them while painting.
    enum ESegmentKind : int32_t {
        kSegStart = 0, kSegMain = -1, kSegEndCap = 1, kSegCornerFirst = 2, kSegCornerSecond = 3, kSegSingleDab = 4
    };

    // --- Statics ---
    static float m_rGaussLut[kGaussLutSize];
    static CPixel::CGammaTable m_gtGammaTable;
    static int32_t m_nMultiToolCount;
    static int32_t m_nMultiToolDabSeqIndex;

    // Fills the Gaussian table once; every tool's construction calls it.
    static void CreateGaussLut();

    // Where strokes are recorded as script events; null while nothing records.
    static CStrokeRecorder* m_pRecorder;
    // The tool types the stroke code treats apart, besides those of a press.
    static constexpr int32_t kTypeGlitter = 4913;
    static constexpr int32_t kTypeFill = 4921;
    // The oil brush's setting that switches its end taper off.
    static constexpr int kPropOilNoTaper = int(3000000074u);
    // Backbone data: the active paint layer was painted (for live peers).
    static constexpr int kIdLayerPainted = int(0xFF001285);
    // Below this smoothing a stroke is never painted again after pen up.
    static constexpr float kSmoothingMin = 0.006f;
    // The x of an anchor that has not been placed in the stroke.
    static constexpr float kNoAnchor = -2e9f;

    // --- Construction ---
    explicit CToolBase(int32_t type);
    ~CToolBase() override;
    CToolBase(const CToolBase&) = delete;
    CToolBase& operator=(const CToolBase&) = delete;

    // --- Settings and set-up ---
    void ResetTool() override;
    void ResetStrokeCount() override { m_nStrokeCount = 0; }
    virtual void InitializeTool();
    virtual void SetupTool();
    int ToolSelected() override { return kErrNone; }
    int ToolUnselected() override { return kErrNone; }
    virtual void SetupInputEffects();
    virtual void CalcInputEffectsBeforeStrokeSegment() {}
    virtual float CalcLockedRotation() { return 0; }
    virtual void SetToolSize(float size);
    virtual float ToolSize() const { return m_rSize; }
    virtual float ToolPixelSize(const CTabletPoint& pt);
    virtual float StandardToolPixelSize(const CTabletPoint& pt) { return ToolPixelSize(pt); }
    float ToolWeight() const override { return m_rWeight; }
    void SetToolWeight(float weight) override { m_rWeight = weight; }
    int AutoClean() const override { return m_fAutoClean; }
    void SetAutoClean(int on) override;
    virtual float SingleDabAspect() { return 1.0f; }
    virtual int CanCreatePresets() const { return m_fPresetsAllowed; }
    virtual int NeedsPreciseUVAdvance() { return 0; }
    virtual void SetStrokeNum(int32_t n) { m_nStrokeCount = n; }
    virtual int32_t StrokeNum() const { return m_nStrokeCount; }
    virtual int32_t StrokeSegmentIndex() const { return m_nSegmentIndex; }
    virtual int32_t Reversed() const { return m_fReversed; }
    void SetReversed(int on) override { m_fReversed = on; }
    int SetStylusPoll(int on) override
    {
        const int was = m_fNoStylusPoll ? 0 : 1;
        m_fNoStylusPoll = on ? 0 : 1;
        return was;
    }
    void SetSymmetrySegment(int32_t segment) override { m_nSymmetrySegment = segment; }
    void BeginSampleStroke(int32_t reversed) override;
    void EndSampleStroke() override;
    float ToolSetting(uint32_t id) override { return GetToolProperty(int(id)); }
    virtual int ProcessLocalData(int, const void*, int64_t, int) { return kErrNone; }
    virtual float CursorSize(const CTabletPoint& pt) { return ToolPixelSize(pt); }
    virtual float SingleDabSize(const CTabletPoint& pt) { return ToolPixelSize(pt); }
    // A single dab's turn in radians: with the stylus's lean, or with the
    // stroke's direction when the stylus stands nearly upright.
    virtual float SingleDabRotation(const CTabletPoint& pt);
    virtual void SetSmoothStroke(float amount) { m_rSmoothing = amount; }
    virtual float SmoothStroke() const { return m_rSmoothing; }
    virtual CPixel CurrentColour();
    virtual float CurrentMetallicity();
    virtual void SetSmoothNoiseX(uint32_t x) { m_nSmoothNoiseX = x; }
    virtual uint32_t SmoothNoiseX() const { return m_nSmoothNoiseX; }

    // --- Tool data block: the serialised settings that presets, scripts, stylus states and packages carry ---
    int SaveToolData(gCStream& s) override;
    // With fApplySize 0 the stored size is read but not applied.
    int LoadToolData(gCStream& s, int fApplySize) override;
    virtual int SaveLocalToolData(gCStream&) { return kErrNone; }
    virtual int LoadLocalToolData(gCStream&, int64_t) { return kErrNone; }
    // The input-effect pairs kind by kind in list order, and the amount of one
    // loaded pair for the first matching setting of its list (not recorded
    // by a running script: a loaded block is not the user's change).
    int InputEffectPairs(gCArray<SToolDataEffect>& pairs) const;
    void LoadInputEffectAmount(const SToolDataEffect& pair);

    // --- What a derived tool supplies ---
    virtual void SetupDerivedTool() = 0;
    virtual float SizeLowLimit() = 0;
    virtual float SizeHighLimit() = 0;
    virtual int SetLocalToolProperty(int id, float value) = 0;
    virtual float GetLocalToolProperty(int id) = 0;
    // Distance between smoothed points for a head of the given pixel size.
    virtual float ToolAdvance(float pixelSize) = 0;
    virtual void PutToSurface(CPaintCell& cell, int paper, const gCRPoint& vu, float width, uint32_t coverage) = 0;
    // PutToSurface of every cell of a run; a brush may paint the run at once,
    // cell for cell the same.
    virtual void PutToSurfaceRun(const CSegmentRaster::SCellRun& run);

    virtual int ContinuousFlow() { return 0; }
    virtual int ContinuousFlowRegulation() { return 0; }
    virtual float ExceptionSegmentAspect() { return 1.0f; }
    virtual float EndSegmentAspect() { return 1.0f; }
    virtual float StartSegmentAspect() { return 1.0f; }
    virtual float DirectionSmoothing() { return 3.0f; }

    // --- Tool head ---
    virtual void LoadToolHead();
    virtual void RebuildToolHead() {}
    virtual void PrepareToolHead(CLayerNavs* pNavs);
    virtual void BlurToolHead();
    virtual int NeedsMixFromSurface() { return 0; }
    virtual void MixFromSurface(CLayerNavs* pNavs);
    virtual void MixCellFromSurface(const CPaintCell*, CHeadCell*, int) {}
    // MixCellFromSurface of every head cell k with its surface sample
    // pSurface[k], or none where pOn[k] is 0, in the order the head crosses
    // the canvas. A brush may pick up several cells at a time, cell for
    // cell the same.
    virtual void MixHeadFromSurface(const CPaintCell* pSurface, const uint8_t* pOn);
    void GetToolHeadCell(CPaintCell& cell, float& amount, float v, float u, float width) const;
    void GetToolHeadCell(CPaintCell& cell, float v, float u, float width) const;
    void GetToolHeadCell(float& first, float& second, float u, float width) const;
    float GetToolHeadArrayVal(const float* pArray, float u, float width) const;
    // GetToolHeadCell (cell, amount, v, u, width) of n cells at once: along
    // the segment pAlong (v), across the head pAcross (u), the widths pWidth;
    // the profile's first value into pAmount when it is given. The out
    // cells' wet bits are 0. Several cells at a time where the processor
    // allows, equal to the cell-by-cell form bit for bit.
    void ReadHeadRow(const float* pAlong, const float* pAcross, const float* pWidth, int32_t n, CPaintCell* pOut,
                     float* pAmount) const;
    // The cell-by-cell form of ReadHeadRow.
    void ReadHeadRowScalar(const float* pAlong, const float* pAcross, const float* pWidth, int32_t n,
                           CPaintCell* pOut, float* pAmount) const;

    // --- Smoothing and segments ---
    // The next smoothed point into the queue: 1 when there is one.
    virtual int GenSmoothPoint(CCanvas* pCanvas);
    int SmoothArray(float amount);
    virtual int StrokeStart(CLayerNavs* pNavs, gCRect& rect);
    virtual int StrokeMain(CLayerNavs* pNavs, gCRect& rect);
    virtual int StrokeEnd(CLayerNavs* pNavs, gCRect& rect);
    virtual int StrokeStart(CLayerNavs* pNavs, gCRect& rect, int fInvalidateOnly, int fFinal);
    virtual int StrokeMain(CLayerNavs* pNavs, gCRect& rect, int fInvalidateOnly, int fFinal);
    virtual int StrokeEnd(CLayerNavs* pNavs, gCRect& rect, int fInvalidateOnly, int fFinal);

    // --- Segment rendering ---
    virtual int RenderSegment(CLayerNavs* pNavs, gCRect& rect);
    void CalcPaperExtents(CLayerNavs* pNavs, const gCRect& rect, float diameter, int32_t firstRow, int32_t rowCount,
                          int32_t fScaled);
    // The paper range of a dab or segment over the rectangle: the current
    // range becomes the previous one and is measured anew (0..0 without
    // grain); a previous range still unset (-1, the stroke's first) takes
    // the new one too.
    void MeasurePaper(CLayerNavs* pNavs, const gCRect& rect, float diameter, int32_t fScaled);
    virtual int TraverseSegment(CLayerNavs* pNavs, uint32_t mode, const gCRPoint& ptCross);
    int TraverseSegmentChunk(CLayerNavs* pNavs, uint32_t mode, const gCRPoint& ptCross, int32_t firstRow,
                             int32_t endRow);
    static void TraverseSegmentChunkThreadEntry(CToolBase* pTool, SRenderSegThreadData* pJob);

    // --- Stroke input ---
    int ToolDown(CCanvas* pCanvas, CLayerNavs* pNavs, CTabletPoint& pt) override;
    int ToolMove(CCanvas* pCanvas, CLayerNavs* pNavs, CTabletPoint& pt, int live) override;
    int ToolUp(CCanvas* pCanvas, CLayerNavs* pNavs, CTabletPoint& pt) override;
    virtual int MouseMove(CCanvas* pCanvas, CTabletPoint& pt);
    virtual int ToolUpCompleteStroke(CCanvas* pCanvas, CLayerNavs* pNavs, CTabletPoint& pt);
    virtual int ToolUpStrokeCompleted(CCanvas* pCanvas, CLayerNavs* pNavs);
    virtual int ToolUpStrokeCompleted(CCanvas* pCanvas, CLayerNavs* pNavs, int mode);
    virtual int ToolMoveScripted(CCanvas* pCanvas, CLayerNavs* pNavs, CTabletPoint& pt, int live);
    // Replay of a recorded stroke: the steps its trail gives without a new
    // sample (after the pen went down, or before it goes up). 0 or the
    // painting's error; kErrCancelled when the user stopped it.
    int FollowTrail(CCanvas* pCanvas, CLayerNavs* pNavs);
    // Replay of a recorded stroke: the next pen-down starts from the stroke
    // state the tool now holds (a recording's header put it there) rather
    // than from where the pointer hovered (0 takes that back).
    void KeepStrokeStateForDown(int keep) { m_fStateGiven = keep; }
    // Sketch snapping restarts the stroke straight along its direction: the
    // kept samples are freed, the stroke's counters and distances go to 0,
    // its last dab is forgotten and its segment index is -1.
    void ResetStrokeForSketchSnap();

    // The random generator derived tools use while painting (multiply with carry).
    uint32_t Random();

    // --- Settings by id, property lists, stylus input effects and data messages ---
    enum EInputType : int32_t {
        kInputPressure = 0, kInputWheel = 1, kInputRotation = 2, kInputTilt = 3, kInputTiltDirection = 4
    };
    static constexpr int kInputKinds = 5;
    // One setting that a stylus input drives, and by how much (-1 to 1).
    struct CStylusInputEffect {
        uint32_t nSetting = 0;
        float rAmount = 0;
    };
    // What the effect queries answer for a setting the input does not drive.
    static constexpr float kNotDriven = -2.0f;
    // The base settings every tool serves itself.
    static constexpr uint32_t kPropSize = 3000000100u;
    static constexpr uint32_t kPropSmoothing = 3000000075u;
    static constexpr uint32_t kPropWeight = 3000000052u;
    // The data of the setting and input-effect messages.
    struct CSettingRecord {
        uint32_t nId = 0;
        float rValue = 0;
    };
    struct CInputEffectRecord {
        int32_t nToolType = 0;
        uint32_t nKind = 0;
        uint32_t nSetting = 0;
        float rAmount = 0;
    };
    // The input effects a tool type starts with, in its table's order.
    static const CStylusInputEffect* DefaultInputEffects(int32_t type, EInputType kind, unsigned& count);

    int SetToolProperty(int id, float value);
    float GetToolProperty(int id);
    virtual int GetPropertyList(gCArray<CToolProperty*>*) const { return kErrNone; }
    static CToolProperty* AddPropertyToList(gCArray<CToolProperty*>* list, int id, int type, int p1 = -1,
                                            int p2 = -1, int p3 = -1);
    int HasToolProp(uint32_t id) const override;
    void SetToolSizeScripted(float size, float scale);
    int SetSettingAffectedByInput(EInputType kind, const CStylusInputEffect* table, unsigned count);
    float InputEffect(EInputType kind, unsigned id) const;
    void SetInputEffect(EInputType kind, unsigned id, float amount);
    void StylusFingerWheelChanged(float wheel) override;
    virtual float CursorRotation(const CTabletPoint& pt) const;
    float CursorTilt(const CTabletPoint& pt) const { return pt.tilt; }
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using gCCmdTarget::ProcessData;
    // The layer-blend settings as the transit view and merge use them.
    void InstallTransitSettings(STransitSettings& transit) const;
    // A symmetry copy that leaves telling the user interface to the tool itself.
    int SilentCopy() const { return m_nSymmetryCopy != 0 && m_nMultiToolCount >= 2; }
    gCArray<CStylusInputEffect> m_aInputEffects[kInputKinds];

protected:
    int WriteSetting(const CSettingRecord& record);
    int InputEffectMessage(const void* data, int64_t size, int set);
    // Sets the settings the finger wheel drives from its position, when it
    // moved since `last` (the tool kind's own record of it).
    void ApplyWheelEffects(float wheel, float& last);
    // The state that continues a stroke, as a recorded stroke's header holds it.
    void SaveStrokeState(CStrokeHeaderInfo& h) const;
    void RestoreStrokeState(const CStrokeHeaderInfo& h);
    void ScriptStateChanged(int64_t state);

    // One span of the spline through the pending samples.
    struct CSpan {
        CStrokePoint P1, P2;
        float d12 = 0;
        CCatmullRom curve;
    };

    // Smoothing steps. NextSmoothPoint: 0 none, 1 a spaced point, 2 a resting one.
    int NextSmoothPoint(float zoom);
    CSpan SpanAt(int i) const;
    float SpanAdvance(const CSpan& span, float frac);
    CStrokePoint PointOnSpan(const CSpan& span, float u) const;
    int WalkSpaced(const CSpan& span, int i, float frac, float advance, float zoom);
    int WalkContinuous(const CSpan& span, int i, float frac, float advance, float zoom);
    int StandStill(const CSpan& span);
    void Emit(const CSpan& span, int i, float u);
    void PushQueue(const CStrokePoint& point, int fStandStill);
    void DirectContinuous(const CStrokePoint& point);
    void DirectSpaced(const CStrokePoint& point);
    void SmoothEndDirection();
    void FormPerpendiculars();
    static CStrokePoint MidPoint(const CStrokePoint& a, const CStrokePoint& b);
    static CStrokePoint Between(const CStrokePoint& a, const CStrokePoint& b, float f);
    static int IsCorner(const CStrokePoint& q0, const CStrokePoint& q1, const CStrokePoint& q2, int fNeedLengths);
    template <class F> void SmoothPass(int stride, F replace);

    // Segment steps.
    float HalfWidth(const CStrokePoint& p);
    int BeginSegment(int fInvalidateOnly, int fFirst);
    int RenderPiece(CLayerNavs* pNavs, gCRect& rect);
    int EndSegment(int err, const gCRect& rect, uint32_t noiseStep);
    int MainPieces(CLayerNavs* pNavs, gCRect& rect, float h);
    int MainCorner(CLayerNavs* pNavs, gCRect& rect, float h);
    void PlaceSingleDab();
    void PlaceEndCap();
    int OilTaper();
    static int SegmentOK(int err);
    static void JoinRects(gCRect& into, const gCRect& r);

    // Stroke input steps.
    int EditRefused(CLayerNavs* pNavs);
    static CPaintCellMap* CellMapOf(CLayerNavs* pNavs);
    static int InTransit(CLayerNavs* pNavs);
    // 1 when the stroke's layer has its transparency locked: painting then
    // keeps every cell's alpha, and opacity a brush takes away shows the
    // paper colour.
    static int PreserveTransparency(CLayerNavs* pNavs);
    // The base paper colour of the canvas (white without one).
    static CPixel PaperColour(CCanvas* pCanvas);
    int Recording(const CCanvas* pCanvas) const;
    static int StopRequested();
    int UnregulatedFlow();
    int RecordHeader();
    int StartSamples(CCanvas* pCanvas, CTabletPoint& pt);
    void RampPressure(CTabletPoint& pt);
    int AppendSample(CCanvas* pCanvas, const CTabletPoint& pt, float d2, int fCornerTest);
    // Feeds the points of the way along the guiding stencils' edges toward
    // the point through ToolMove, all but the last; the point becomes the
    // last. 0 or the first error.
    int FollowStencilPath(CCanvas* pCanvas, CLayerNavs* pNavs, CTabletPoint& pt, int live);
    int AppendScripted(const CTabletPoint& pt, float d2);
    // The render loops of a replayed move as its trail gives them: the
    // loop after the move's sample, then one after each move that took none.
    int RenderFollowed(CCanvas* pCanvas, CLayerNavs* pNavs, int live, int& fStopped);
    int FollowMoves(CCanvas* pCanvas, CLayerNavs* pNavs, int& fStopped);
    // Whether the generator is to be asked for another point: always live,
    // while a followed trail has render steps left in replay.
    bool MorePoints() const { return !m_Trail.Following() || m_Trail.WantsPoints(); }
    int PassesGate(CCanvas* pCanvas, float d2);
    int RenderPending(CCanvas* pCanvas, CLayerNavs* pNavs, int live, int fScripted, int& fStopped);
    void Beat(int fLoopBeat);
    int FreshSample(CCanvas* pCanvas, CTabletPoint& pt, int fPressureCurve);
    int PollStylus(CCanvas* pCanvas, CLayerNavs* pNavs, int live, CTimer& timPoll);
    void FollowWhileBehind(CCanvas* pCanvas, CLayerNavs* pNavs);
    int ShowDirty(CCanvas* pCanvas, CLayerNavs* pNavs, gCRect& dirty);
    void ShowCursorAtSample(CCanvas* pCanvas, const gCRect& dirty);
    void HoverSpray(CCanvas* pCanvas, const CTabletPoint& pt);
    void HoverOther(CCanvas* pCanvas, const CTabletPoint& pt);

    // Pen-up steps.
    int FlushSegment(CLayerNavs* pNavs, gCRect& dirty);
    void NextFlushPoint(const CStrokePoint& next, float f);
    int FlushPending(CCanvas* pCanvas, CLayerNavs* pNavs, const CTabletPoint& pt, float& f, gCRect& dirty);
    int MergeStroke(CCanvas* pCanvas, CLayerNavs* pNavs, CPaintCellMap& map);
    // Lays the stroke's transit coverage into the layer's cells; the clone
    // brush copies its source where others lay the current colour.
    virtual int MergeTransitCells(CCanvas* pCanvas, CLayerNavs* pNavs, CPaintCellMap& map);
    int RepaintSmoothed(CCanvas* pCanvas, CLayerNavs* pNavs, int mode);
    int RepaintPoints(CCanvas* pCanvas, CLayerNavs* pNavs, int mode, const gCArray<CTabletPoint>& raw);
    int TakeOffStroke(CCanvas* pCanvas, CLayerNavs* pNavs, int mode);
    bool PlaceKeptSegment(const gCArray<CTabletPoint>& A, int i);
    int RepaintPoint(CCanvas* pCanvas, CLayerNavs* pNavs, int mode, const gCArray<CTabletPoint>& A, int i, int pass,
                     gCRect& dirty);
    int RestartAt(CCanvas* pCanvas, const CTabletPoint& first);

public:
    // --- Fields ---
    float m_rSize = 0.5f;
    int32_t m_fReversed = 0;
    float m_rWeight = 0.5f;
    int32_t m_fAutoClean = 1;
    int32_t m_fLockedRotation = 0;
    float m_aHeadProfile[kHeadCells][2] = {};
    int32_t m_nStrokeBlendMode = 0;
    // The layer-blend settings after the mode, in this order.
    enum EBlendParam : int {
        kBlendOpacity = 0, kBlendCurveOn = 1, kBlendThreshold = 2, kBlendRamp = 3, kBlendPlateau = 4, kBlendFall = 5,
        kBlendCore = 6
    };
    float m_aStrokeBlendParams[7] = {1, 0, 0, 0, 0, 0, 0};
    int32_t m_nSegmentIndex = 0;
    int32_t m_nStrokeCount = 0;
    int32_t m_fHoverTracking = 0;
    int32_t m_fCleanHead = 0;
    float m_rMaxPressure = kNoPressureYet;
    int32_t m_fStencilPath = 0;
    CCanvas* m_pCanvas = nullptr;
    int32_t m_fBusy = 0;
    int32_t m_fNoStylusPoll = 0;
    int32_t m_fWheelChanged = 0;
    CStrokePoint m_ptSegStart;
    gCRPoint m_aStartEdge[2];
    gCRPoint m_ptStartDir;
    gCRPoint m_ptStartPerp;
    CHeadCell m_aStartHead[kHeadCells];
    int32_t m_aPrevPaperRange[2] = {-1, -1};
    CStrokePoint m_ptSegEnd;
    gCRPoint m_aEndEdge[2];
    gCRPoint m_ptEndDir;
    gCRPoint m_ptEndPerp;
    CHeadCell m_aEndHead[kHeadCells];
    int32_t m_aPaperRange[2] = {0, 0};
    CStrokePoint m_ptCurrent;
    CStrokePoint m_ptPrevious;
    int32_t m_nMoveCount = 0;
    float m_rSplinePos = 0;
    float m_rSpacing = 0;
    float m_rStrokeLength = 0;
    CTimer m_timSample;
    CTimer m_timEmit;
    CTimer m_timMove;
    int32_t m_nSegmentKind = kSegStart;
    gCArray<CStrokePoint> m_aPending;
    CStrokePoint m_aQueue[3];
    int32_t m_fPointEmitted = 0;
    CTabletPoint m_ptPress;
    uint32_t m_aRandom[2] = {0, 0};
    uint32_t m_nSmoothNoiseX = 0;
    float m_rSegmentLength = 0;
    gCRPoint m_ptPrevAnchor{-2e9f, 0};
    gCRPoint m_ptCurAnchor{-2e9f, 0};
    int32_t m_fPresetsAllowed = 1;
    // A band's painted row reported to the canvas under the tool's lock,
    // widening the band's lowest and highest painted rows.
    void ReportPaintedRow(int32_t y, int32_t first, int32_t last, int32_t& low, int32_t& high);
    // The band's lowest and highest painted rows, once the band ends.
    void ReportPaintedRows(int32_t low, int32_t high);
    CMutex m_ToolMutex;
    gCArray<SRenderSegThreadData> m_aBandJobs;
    // The paper range's rows and values, kept from segment to segment.
    CPaperRangeScan m_PaperScan;
    int32_t m_nSymmetryCopy = 0;
    int32_t m_nSymmetrySegment = 0;
    float m_rSmoothing = 0;
    gCArray<CTabletPoint> m_aKept;
    int32_t m_fRepaint = 0;
    int32_t m_fInvalidateOnly = 0;
    // What a preview's sample stroke set aside, put back at its end.
    struct SSampleStrokeSaved {
        CStrokePoint ptSegEnd;
        int32_t fReversed = 0;
        uint32_t nSmoothNoiseX = 0;
    };
    SSampleStrokeSaved m_SampleSaved;
    // The clock's decisions in the stroke, noted while it records and
    // followed while it replays (CStrokeTrail).
    CStrokeTrail m_Trail;
    int32_t m_fStateGiven = 0;

    // The backbone's tool store seen as tool objects (CToolStore.h).
    class CToolStore;
};
