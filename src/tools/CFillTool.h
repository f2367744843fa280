#pragma once
#include "base/CPixel.h"
#include "base/CTimer.h"
#include "base/gCArray.h"
#include "base/gCGeometry.h"
#include "framework/CTabletPoint.h"
#include "tools/CToolBase.h"
#include <cstdint>

class CLayer;
class gCFRef;
class CPaintCellMap;
class CImNav16;
class gCStream;
template <class T> class CTileMapBase;

// The fill tool. A press floods the connected area of the active layer whose
// colour matches the pressed cell's (within a tolerance, or nearer than a
// border colour), closing small gaps in line work; or, in the drag modes,
// covers the selection with the current gradient or fill texture along the
// dragged line. The flood collects its coverage in the stroke's transit
// tiles and composites it at once (soft edges) or leaves it to the stroke's
// merge at pen up.
class CFillTool : public CToolBase {
public:
    static constexpr int32_t kType = kTypeFill;
    // Setting ids (mostly the string ids of their labels).
    enum : int {
        kPropFillMode = 150150,
        kPropGradientType = 150151,
        kPropGradient = 150153,
        kPropReverse = 150157,
        kPropTexture = 150166,
        kPropBorderColour = 150188,
        kPropBorderMode = 150189,
        kPropSlowFill = 150191,
        kPropGapSize = 150192,
        kPropGradientSmoothing = 155556,
        kPropActiveLayerOnly = int(3000000068u),
        kPropBlendMode = int(3000000071u),
        kPropTolerance = int(3000000087u),
        kPropSoftEdges = int(3000000088u),
        kPropOpacity = int(3000000101u),
        kPropTextureScale = int(3000000148u),
        kPropFlipX = int(3000000545u),
        kPropFlipY = int(3000000546u),
        kPropUseTextureScale = int(3000000702u),
    };
    enum EFillMode : int32_t { kModeFlood = 0, kModeGradient = 1, kModeTexture = 2 };
    // Tags of the local data's blocks.
    static constexpr uint32_t kTagGradient = 0xff004383u;
    static constexpr uint32_t kTagTexture = 0xff004480u;
    static constexpr uint32_t kTagGapSize = 0xff004490u;
    static constexpr uint32_t kTagBorderColour = 0xff004491u;
    static constexpr uint32_t kTagBorderMode = 0xff004492u;
    static constexpr int32_t kMaxGapSize = 100;
    static constexpr int32_t kGradientTypes = 5;
    // Backbone and UI data the tool answers or sends.
    static constexpr int kIdSettingValue = int(0xFF001079);
    // Data: a file reference to load as the current fill texture.
    static constexpr int kIdLoadTexture = int(0xFF001161);

    // One band of the banded operations.
    struct SThreadData {
        CLayerNavs* pNavs = nullptr;
        gCRPoint start;
        gCRPoint end;
        gCRect band;
        int nResult = 0;
    };

    CFillTool();
    ~CFillTool() override;

    // --- Settings ---
    void ResetTool() override;
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int SaveLocalToolData(gCStream& stream) override;
    int LoadLocalToolData(gCStream& stream, int64_t nLength) override;
    // The drag modes run as a straight line from press to release.
    int DrawsLineOnPress() const override { return m_nFillMode == kModeGradient || m_nFillMode == kModeTexture; }

    // --- Fixed answers: a fill has no size, no dabs and no flow ---
    float ToolPixelSize(const CTabletPoint&) override { return 1.0f; }
    void LoadToolHead() override {}
    void SetupDerivedTool() override {}
    float SizeLowLimit() override { return 1.0f; }
    float SizeHighLimit() override { return 1.0f; }
    float ToolAdvance(float) override { return 1e20f; }
    int ContinuousFlow() override { return 0; }
    int ContinuousFlowRegulation() override { return 1; }
    void PutToSurface(CPaintCell&, int, const gCRPoint&, float, uint32_t) override {}

    // --- The press ---
    int ToolDown(CCanvas* pCanvas, CLayerNavs* pNavs, CTabletPoint& pt) override;
    int ToolUpCompleteStroke(CCanvas* pCanvas, CLayerNavs* pNavs, CTabletPoint& pt) override;
    int StrokeStart(CLayerNavs* pNavs, gCRect& rect) override;
    // One fill: 0 nothing done, 2 done (or the press cell is masked), or an error.
    int StrokeMain(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeEnd(CLayerNavs* pNavs, gCRect& rect) override;
    using CToolBase::StrokeEnd;
    using CToolBase::StrokeMain;
    using CToolBase::StrokeStart;

    // The flood from the cell (x, y) over the reference map, the level map
    // (or null) sorting the cells into levels. Coverage goes to the transit
    // tiles of the navigators' layer.
    void FillSpans(const gCPoint& seed, CLayerNavs* pNavs, const CPaintCellMap& reference,
                   CTileMapBase<unsigned char>* pLevels);
    // The gap level map of the reference for a gap size of 2 or more: 0, 4
    // when the user pressed Escape, or the error of building it.
    int CreateFlagMap(CLayerNavs* pNavs, CLayer* reference, CTileMapBase<unsigned char>& levels);
    // The gradient or texture fill along the line from press to release:
    // 0 nothing to do, 2 done, or an error; rect receives the filled area.
    int GradientTextureFillCanvas(CLayerNavs* pNavs, gCRect& rect);
    // The image file as the current fill texture: 0 (also when it is no
    // image, which is reported), or the error of opening or reading it.
    int LoadTextureFile(gCFRef* pRef);
    // The colour of a cell of a map, 0 where its tile does not exist.
    static CPixel CellColour(const CPaintCellMap& map, int32_t x, int32_t y);
    // The coverage of one cell of the reference under the match of the
    // current fill: 0 where the mask closes the cell.
    uint16_t GenAlpha(int32_t x, int32_t y, const CPaintCellMap& reference, CImNav16* pMask) const;
    // The soft composite of the transit coverage of the rectangle into the
    // layer's cells, in row bands on the worker threads.
    int GammaComposite(CLayerNavs* pNavs, const gCRect& rect);
    int GammaCompositeChunk(CLayerNavs* pNavs, const gCRect& band);

    // The matching parameters for a seed colour and the tool's settings
    // (the border colour replacing the tolerance in border mode).
    CPixel::CUnBlend MatchFor(CPixel seed) const;
    // The delay of a slow fill between its steps, in milliseconds.
    static uint32_t SlowFillStepMs(float delay);

    // --- Settings (see the setting ids) ---
    int32_t m_nFillMode = kModeFlood;
    float m_rTolerance = 0.99f;
    int32_t m_fSoftEdges = 1;
    int32_t m_fActiveLayerOnly = 0;
    int32_t m_nGapSize = 1;
    CPixel m_nBorderColour{0xff000000u};
    float m_rSlowFill = 0;
    int32_t m_fFillToBorder = 0;
    int32_t m_nGradientType = 0;
    int32_t m_fReverseGradient = 0;
    int32_t m_fFlipTextureX = 0;
    int32_t m_fFlipTextureY = 0;
    int32_t m_fScaleTexture = 1;
    float m_rTextureScale = 4.0f / 19.0f;
    int32_t m_fGradientUsed = 0;
    int32_t m_fTextureUsed = 0;

    // --- The current fill ---
    gCRect m_rcFillExtent;             // inclusive
    CPixel m_nSeedColour{0u};
    gCArray<SThreadData> m_aThreadData;
    CTabletPoint m_tpPress;
    CTabletPoint m_tpRelease;
    CPixel::CUnBlend m_ubMatch{1.0f, 1, 255, 1.0f, 1.0f, 1.0f};
    CTimer m_tmSlowFill;
    // Spans the last flood filled, and whether it was stopped before its end.
    int32_t m_nSpanCount = 0;
    int32_t m_fFillStopped = 0;

private:
    class CFlood;
    void RestoreDefaults();
    int FloodFill(CLayerNavs* pNavs, const gCPoint& cell, gCRect& rect);
    int32_t* FlagOf(int id);
    int LoadTaggedBlocks(gCStream& stream, long long end);
    int LoadTaggedBlock(gCStream& stream, uint32_t tag, int64_t length);
    // The current gradient or texture as the payload of its block.
    int SaveSourceBlock(gCStream& stream, uint32_t tag) const;
    void LoadSourceBlock(gCStream& stream, uint32_t tag, int64_t length);
};
