#pragma once
#include "app/CPV3ShadowEditSetup.h"
#include "base/CTimer.h"
#include "base/gCString.h"
#include "stickers/CStickerInstance.h"
#include "stickers/CStickerSheet.h"
#include "stickers/StickerSprayDraws.h"
#include "tools/CToolBase.h"
#include <cstdint>
#include <memory>
#include <vector>

class CImageBase;
class CPaintSymmetryManager;
class gCStream;

// The sticker spray: a canvas tool that scatters stickers of one sheet along
// a stroke. Each placed sticker's variation (which sticker, scale, angle,
// colour shifts, opacity, scatter) is drawn from a table of weights over
// sixteen test values. On a sticker layer the stickers stay objects; on a
// paint layer they are rendered straight into the cells. With the painting's
// symmetry on, the spray itself places every segment's copy of a sticker
// (its tool copies place none), so that the copies mirror one another.
class CStickerGun : public CToolBase {
public:
    static constexpr int32_t kType = 4920;
    using Amounts = stickerspray::Amounts;
    using TestValues = stickerspray::TestValues;

    enum : int {
        kPropSheet = int(3000000137u),
        kPropSelectedParam = int(3000000138u),
        kPropSelectedTest = int(3000000139u),
        kPropAmount = int(3000000140u),
        kPropSpacing = int(3000000141u),
        kPropTimedFlow = int(3000000142u),
        kPropShadow = int(3000000143u),
        kPropKeepOutOfDocument = int(3000000144u),
        kPropShadowSettings = int(3000000099u),
        kPropVariantPane = int(3000000098u),
        kPropFollowSymmetry = int(3000000808u),
        kFirstParamControl = int(3000000146u),
    };
    // The records of the spray's local data.
    enum ETag : uint32_t {
        kTagSheetID = 0xff003d01,
        kTagSheetGroup = 0xff003c00,
        kTagParamCount = 0xff003d02,
        kTagTestCount = 0xff003d03,
        kTagAmounts = 0xff003d40,
        kTagFirstParam = 0xff003d41,
        kTagFirstTest = 0xff003d81,
        kTagSpacing = 0xff003dc1,
        kTagTimedFlowOff = 0xff003dc2,
        kTagShadow = 0xff003dc3,
        kTagKeepOut = 0xff003dc4,
        kTagShadowOffset = 0xff003dc5,
        kTagShadowColour = 0xff003dc6,
        kTagShadowOpacity = 0xff003dc7,
        kTagShadowBlur = 0xff003dc8,
        kTagFollowSymmetry = 0xff003dc9,
    };
    enum EData : uint32_t {
        kDataSheetsChanged = 0xff001106,
        kDataReset = 0xff00110e,
        kDataBitmapSheet = 0xff001112,
        kDataTestAmount = 0xff001115,
        kDataShadow = 0xff00116d,
    };
    // The text list of the sheet names the settings pane offers.
    static constexpr int32_t kSheetNamesList = 50170;
    // The largest parameter or test value count a local data block may give.
    static constexpr uint32_t kMaxStoredCount = 1000;

    // The record of kDataTestAmount.
    struct STestAmount {
        int32_t nParam = 0;
        int32_t nTest = 0;
        float rAmount = 0;
        int32_t fNotify = 0;
    };
    // The record of kDataShadow.
    using SShadowSettings = ::SShadowSettings;

    CStickerGun();
    ~CStickerGun() override;

    // --- Settings ---
    void ResetTool() override { ResetTool(0); }
    // Mode 0 the spray's defaults, 1 the brush-import defaults, any other
    // mode only clears the amounts.
    void ResetTool(int mode);
    void SetupDerivedTool() override { (void)RebuildStickerSheetList(); }
    int ToolSelected() override { return RebuildStickerSheetList(); }
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int32_t PlacesStickers() const override { return m_fKeepOutOfDocument == 0; }

    float GetVariantTestAmount(int param, int test) const;
    void SetVariantTestAmount(float amount, int param, int test);
    int UpdateToolControls(int id);

    // --- Sheets ---
    int RebuildStickerSheetList();
    // The picture becomes the spray's own one-sticker sheet (an 8-bit one as
    // red with it as alpha). The spray takes the image on every path.
    int SetBitmapHead(CImageBase* pImage, const gCString& name);
    void DeleteBitmapSheet();
    CStickerSheet* CurrentSheet() const { return m_pCurrentSheet; }
    CStickerSheet* BitmapSheet() const { return m_pBitmapSheet.get(); }
    const CStickerSheet::SheetID& SheetID() const { return m_SheetID; }

    // --- Local data ---
    int SaveLocalToolData(gCStream& stream) override;
    int LoadLocalToolData(gCStream& stream, int64_t length) override;
    virtual int ParseLoadBlock(gCStream& stream, uint32_t tag, int64_t length);

    // --- Geometry ---
    float ToolPixelSize(const CTabletPoint& pt) override;
    float SizeLowLimit() override { return 4.0f; }
    float SizeHighLimit() override { return 200.0f; }
    float DirectionSmoothing() override { return 3.0f; }
    int ContinuousFlow() override { return 1; }
    int ContinuousFlowRegulation() override { return m_fTimedFlowOff; }
    float ToolAdvance(float x) override { return m_fTimedFlowOff ? 0.5f : (1 - m_rSpacing) * x + 1; }
    void LoadToolHead() override {}
    void PutToSurface(CPaintCell&, int, const gCRPoint&, float, uint32_t) override {}

    // --- Placing ---
    int StrokeStart(CLayerNavs* pNavs, gCRect& rect) override { return StrokeMain(pNavs, rect); }
    int StrokeMain(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeEnd(CLayerNavs* pNavs, gCRect& rect) override { return StrokeMain(pNavs, rect); }
    using CToolBase::StrokeEnd;
    using CToolBase::StrokeMain;
    using CToolBase::StrokeStart;
    int AddSingleStickerInstance(CLayerNavs* pNavs, gCRect& changed, CStickerInstance::Param& param);
    // The sticker and, while the spray follows the painting's symmetry, its
    // copy in every other segment (moved, turned and mirrored as the
    // segment's strokes are); the changed rectangle covers them all.
    // Where the symmetry clips to segments each copy keeps to the segment
    // its first sticker of the stroke fell in.
    int PlaceWithSymmetry(CLayerNavs* pNavs, gCRect& changed, const CStickerInstance::Param& param, bool fFirst);
    // The sticker's copy for tool copy `copy` of the painting's symmetry.
    static CStickerInstance::Param SymmetryCopy(const CStickerInstance::Param& param,
                                                const CPaintSymmetryManager& symmetry, int32_t copy);
    // The rows first..end - 1 (relative to the rectangle) of a sticker
    // rendered into a paint layer.
    int PlaceStickerChunk(CStickerInstance& sticker, CLayerNavs* pNavs, const gCRect& rect, gCRect& changed,
                          int32_t first, int32_t end);
    // The milliseconds a resting pen waits between stickers with timed flow.
    static uint32_t TimedFlowInterval(float spacing);

    // --- Fields ---
    CStickerSheet::SheetID m_SheetID{};
    CStickerSheet* m_pCurrentSheet = nullptr;
    Amounts m_aAmounts{};
    float m_rSpacing = 0.5f;
    int32_t m_fTimedFlowOff = 0;
    int32_t m_fKeepOutOfDocument = 0;
    int32_t m_fFollowSymmetry = 1;
    int32_t m_fShadow = 1;
    gCPoint m_ptShadowOffset{2, 2};
    uint32_t m_nShadowColour = 0xFF000000u;
    float m_rShadowOpacity = 0.625f;
    float m_rShadowBlur = 4.0f;
    int32_t m_nSelectedParam = 0;
    int32_t m_nSelectedTest = 0;
    float m_rDistanceSincePlacement = 0;
    CTimer m_timPlacement;
    float m_rNextSpacing = 0;
    int32_t m_nStoredParamCount = 0;
    int32_t m_nStoredTestCount = 0;

private:
    int SettleSheet(CLayerNavs* pNavs);
    TestValues MeasureTestValues(CLayerNavs* pNavs, bool fFirst) const;
    // The colour the variation reads: the tracing image's under the pen
    // when it lends one there, else the current colour.
    CPixel SprayColour() const;
    // The symmetry the spray follows, or null.
    const CPaintSymmetryManager* FollowedSymmetry() const;
    void DrawVariation(const TestValues& values, float pixelSize, bool fFirst, CStickerInstance::Param& param);
    int PlaceOnPaintLayer(CLayerNavs* pNavs, gCRect& changed, const CStickerInstance::Param& param);
    // The library sheet at the index, or the sheet of the identifier when
    // the index is -1; null when there is none.
    static CStickerSheet* LookUpSheet(int32_t index, const CStickerSheet::SheetID& id);
    int ReadAmounts(gCStream& stream, int64_t length);
    void ResolveLoadedSheet();

    std::unique_ptr<CStickerSheet> m_pBitmapSheet;
    // While a copy is placed in a painting clipped to segments: the
    // symmetry, and the segment the copy keeps to.
    const CPaintSymmetryManager* m_pClip = nullptr;
    int32_t m_nClipSegment = 0;
    // The segment the spray's own sticker and each copy started the stroke in.
    std::vector<int32_t> m_aCopySegments;
};
