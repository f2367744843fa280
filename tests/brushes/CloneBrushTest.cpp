#include "BrushStroke.h"
#include "app/CHFMBackbone.h"
#include "base/gMaths.h"
#include "brushes/CBrushParts.h"
#include "brushes/CCloneBrush.h"
#include "brushes/CCloneReference.h"
#include "canvas/CanvasDataIDs.h"
#include "platform/PlatformBackend.h"
#include "raster/CImage.h"
#include "tools/CStrokeRecorder.h"
#include <cmath>

using namespace brushstroke;

namespace {

constexpr int32_t U = CCloneBrush::kUnset;

// A source cell that differs at every position.
CPaintCell Pattern(int32_t x, int32_t y)
{
    return CPaintCell{0xFF000000u | uint32_t(x * 1543 + y * 73) % 0xFFFFFFu, uint16_t(x + y), 0x21, uint8_t(y)};
}

// A clone brush that copies cells with a hard tip.
struct SCloner : CCloneBrush {
    SCloner()
    {
        InitSinCosLut();
        m_rSize = 0.1f;
        m_rHardness = 1;
        m_fClonePaintCells = 1;
        // Held-still points come by the clock: regulated flow keeps strokes to the points given.
        m_fRegulation = 1;
    }
};

struct SReference : CCloneReference {
    CCanvas* pCanvas = nullptr;
    CImage* pImage = nullptr;
    CCanvas* ReferenceCanvas() override { return pCanvas; }
    CImage* ReferenceImage() override { return pImage; }
    bool MarkerPoint(gCRPoint, gCPoint&) override { return false; }
};

// Holds the key that picks a source while it lives.
struct SSourceKey {
    SSourceKey() { platform::PlatformBackend::Get().Input().SetModifiers(platform::kInputAlt); }
    ~SSourceKey() { platform::PlatformBackend::Get().Input().SetModifiers(0); }
};

class CloneBrushTest : public BrushStrokeTest {
protected:
    void SetUp() override
    {
        BrushStrokeTest::SetUp();
        auto* layer = dynamic_cast<CLayer*>(m_Canvas.LayerManager().ActiveLayer());
        ASSERT_NE(layer, nullptr);
        CPaintCellNav nav(&layer->m_Cells, nullptr);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                const CPaintCell cell = Pattern(x, y);
                nav.SetRandomCell(x, y, &cell);
            }
    }

    // A stroke at full pressure along a row, from x0 to x1 at y.
    std::vector<CPaintCell> Drag(CCloneBrush& brush, float x0, float x1, float y)
    {
        std::vector<CTabletPoint> points;
        for (float x = x0; x <= x1; x += 2)
            points.push_back(Pt(x, y, 1.0f));
        return Stroke(brush, points, ELift::kWhereLeft);
    }
    std::vector<CPaintCell> Click(CCloneBrush& brush, float x, float y)
    {
        return Stroke(brush, std::vector<CTabletPoint>{Pt(x, y, 1.0f)}, ELift::kWhereLeft);
    }
};

TEST(CloneBrush, TheSettingsListFollowsTheCellCopyToggle)
{
    CCloneBrush brush;
    const auto ids = [&] {
        gCArray<CToolProperty*> list;
        brush.GetPropertyList(&list);
        std::vector<std::pair<int32_t, int32_t>> rows;
        for (int i = 0; i < list.GetSize(); ++i)
            rows.emplace_back(list[i]->m_nId, list[i]->m_nType);
        CToolProperty::FreeList(list);
        return rows;
    };
    const int32_t sep = CToolProperty::kSeparatorId, kSep = CToolProperty::kCtlSeparator;
    const int32_t kOn = CToolProperty::kCtlToggle, kSlider = CToolProperty::kCtlSlider2;
    const std::vector<std::pair<int32_t, int32_t>> full = {
        {int32_t(3000000071u), CToolProperty::kCtlChoiceGrid}, {int32_t(3000000101u), kSlider}, {sep, kSep},
        {int32_t(3000000052u), kSlider}, {sep, kSep}, {int32_t(3000000111u), kSlider}, {sep, kSep},
        {int32_t(3000000059u), kOn}, {sep, kSep}, {150162, kOn}, {int32_t(3000000068u), kOn}, {sep, kSep},
        {150163, kOn}, {150164, kOn}, {int32_t(3000000100u), CToolProperty::kCtlHidden}};
    EXPECT_EQ(ids(), full);
    brush.SetLocalToolProperty(CCloneBrush::kPropClonePaintCells, 0.3f);
    std::vector<std::pair<int32_t, int32_t>> cells = full;
    cells.erase(cells.begin() + 11, cells.begin() + 14);
    EXPECT_EQ(ids(), cells);
}

TEST(CloneBrush, SettingsStoreFlagsAndTheAlignedToggleClearsTheAnchor)
{
    CCloneBrush brush;
    brush.m_ptAnchor = gCPoint{5, 6};
    brush.SetLocalToolProperty(CCloneBrush::kPropAligned, 0.25f);
    EXPECT_EQ(brush.m_fAligned, 1);
    EXPECT_EQ(brush.m_ptAnchor.x, U);
    EXPECT_EQ(brush.GetLocalToolProperty(CCloneBrush::kPropAligned), 1.0f);
    brush.SetLocalToolProperty(CCloneBrush::kPropAllLayers, 0);
    EXPECT_EQ(brush.GetLocalToolProperty(CCloneBrush::kPropAllLayers), 0.0f);
    brush.SetLocalToolProperty(CAirBrushNew::kPropOpacity, 0.4f);
    brush.SetLocalToolProperty(CAirBrushNew::kPropHardness, 0.7f);
    EXPECT_FLOAT_EQ(brush.GetLocalToolProperty(CAirBrushNew::kPropOpacity), 0.4f);
    EXPECT_FLOAT_EQ(brush.GetLocalToolProperty(CAirBrushNew::kPropHardness), 0.7f);
    // No taper, tilt limit or spatter: those ids are ignored.
    brush.SetLocalToolProperty(CAirBrushNew::kPropSpatter, 0.8f);
    brush.SetLocalToolProperty(CAirBrushNew::kPropTaper, 0.8f);
    EXPECT_EQ(brush.m_rSpatter, 0.0f);
    EXPECT_EQ(brush.m_rTaper, 0.0f);
    EXPECT_EQ(brush.GetLocalToolProperty(CAirBrushNew::kPropSpatter), 0.0f);
    brush.m_ptSegEnd.pressure = 1;
    brush.CalcInputEffectsBeforeStrokeSegment();
    EXPECT_EQ(brush.m_rSegSpatter, 0.0f);
}

TEST(CloneBrush, PaperIsLeftOutWhenNewAndIncludedAfterAReset)
{
    CCloneBrush brush;
    EXPECT_EQ(brush.m_fIncludePaper, 0);
    EXPECT_EQ(brush.m_fAligned, 1);
    EXPECT_EQ(brush.m_fAllLayers, 1);
    EXPECT_EQ(brush.m_fClonePaintCells, 0);
    EXPECT_FALSE(brush.HasSourcePoint());
    brush.m_ptSource = gCPoint{3, 4};
    brush.ResetTool();
    EXPECT_EQ(brush.m_fIncludePaper, 1);
    EXPECT_FALSE(brush.HasSourcePoint());
    EXPECT_EQ(brush.m_pSource, nullptr);
}

TEST(CloneBrush, LocalDataRoundTripsAndMalformedBlocksAreTamed)
{
    CCloneBrush a;
    a.m_fRegulation = 1;
    a.m_nStrokeBlendMode = 5;
    a.m_aStrokeBlendParams[0] = 0.25f;
    a.m_rHardness = 0.75f;
    a.m_fAligned = 0;
    a.m_fClonePaintCells = 1;
    a.m_fAllLayers = 0;
    a.m_fIncludePaper = 1;
    const std::vector<uint8_t> bytes = LocalBytes(a);
    EXPECT_EQ(bytes.size(), 32u);
    CCloneBrush b;
    gCMemFile block;
    block.WriteBlock(bytes.data(), int64_t(bytes.size()));
    block.SetFilePos(0);
    ASSERT_EQ(b.LoadLocalToolData(block, int64_t(bytes.size())), kErrNone);
    EXPECT_EQ(LocalBytes(b), bytes);

    // Out-of-range values are clamped or zeroed.
    struct SCase {
        uint32_t mode;
        float opacity, hardness;
        uint32_t flag;
        int32_t modeOut;
        float opacityOut, hardnessOut;
    };
    const SCase cases[] = {{28, 2.0f, -1.0f, 7, 0, 1.0f, 0.0f},
                           {0xFFFFFFFFu, -0.5f, 3.0f, 0x80000000u, 0, 0.0f, 1.0f},
                           {27, 0.5f, 0.5f, 1, 27, 0.5f, 0.5f}};
    for (const SCase& c : cases) {
        CCloneBrush brush;
        gCMemFile odd;
        Fill(odd, {9, c.mode, Bits(c.opacity), Bits(c.hardness), c.flag, c.flag, c.flag, c.flag});
        ASSERT_EQ(brush.LoadLocalToolData(odd, 32), kErrNone);
        EXPECT_EQ(brush.m_fRegulation, 1);
        EXPECT_EQ(brush.m_nStrokeBlendMode, c.modeOut);
        EXPECT_EQ(brush.m_aStrokeBlendParams[0], c.opacityOut);
        EXPECT_EQ(brush.m_rHardness, c.hardnessOut);
        EXPECT_EQ(brush.m_fAligned + brush.m_fClonePaintCells + brush.m_fAllLayers + brush.m_fIncludePaper, 4);
    }
    // A short block keeps what it held and reports the failed read.
    CCloneBrush brush;
    gCMemFile shortBlock;
    Fill(shortBlock, {1, 3, Bits(0.5f), Bits(0.25f), 0});
    EXPECT_NE(brush.LoadLocalToolData(shortBlock, 20), kErrNone);
    EXPECT_EQ(brush.m_fRegulation, 1);
    EXPECT_EQ(brush.m_rHardness, 0.25f);
    EXPECT_EQ(brush.m_fAligned, 0);
    EXPECT_EQ(brush.m_fClonePaintCells, 0);
    EXPECT_EQ(brush.m_fAllLayers, 1);
}

// The reference close forgets the source only when it names it, or when it
// names none and the source is a reference.
TEST(CloneBrush, ClosingTheSourceReferenceForgetsIt)
{
    CCanvas scrap;
    SReference image, other, holder;
    holder.pCanvas = &scrap;
    const int id = CCloneBrush::kIdReferenceClosed;
    CCloneBrush brush;
    ASSERT_EQ(brush.SetCloneSourceReference(&image, gCPoint{4, 5}), kErrNone);
    EXPECT_EQ(brush.m_fSourceIsReference, 1);
    brush.ProcessLocalData(id, &other, 0, 1);
    EXPECT_EQ(brush.SourceReference(), &image);
    brush.ProcessLocalData(id, &image, 0, 0);
    EXPECT_EQ(brush.SourceReference(), &image);
    brush.ProcessLocalData(id, &image, 0, 1);
    EXPECT_EQ(brush.m_pSource, nullptr);
    EXPECT_FALSE(brush.HasSourcePoint());
    // Any reference closing forgets a reference source, never a canvas one.
    ASSERT_EQ(brush.SetCloneSourceReference(&other, gCPoint{1, 1}), kErrNone);
    brush.ProcessLocalData(id, nullptr, 0, 1);
    EXPECT_EQ(brush.m_pSource, nullptr);
    brush.m_pSource = &scrap;
    brush.m_ptSource = gCPoint{2, 2};
    brush.ProcessLocalData(id, nullptr, 0, 1);
    EXPECT_EQ(brush.SourceCanvas(), &scrap);
    // A scrap reference closing names the canvas it held.
    brush.ProcessLocalData(id, &holder, 0, 1);
    EXPECT_EQ(brush.m_pSource, nullptr);
}

TEST(CloneBrush, ABrushFromTheFactoryIsTheCloneBrush)
{
    const std::unique_ptr<CBackboneTool> tool = CBrushParts().NewTool(CCloneBrush::kType);
    ASSERT_NE(dynamic_cast<CCloneBrush*>(tool.get()), nullptr);
    EXPECT_EQ(tool->Type(), 4923);
    // The backbone resets the source when a document closes or its canvas goes.
    auto* brush = static_cast<CCloneBrush*>(tool.get());
    brush->m_ptSource = gCPoint{1, 2};
    brush->m_ptAnchor = gCPoint{3, 4};
    tool->ResetCloneSource();
    EXPECT_FALSE(brush->HasSourcePoint());
    EXPECT_FALSE(brush->Anchored());
    // Without a main window there is no marker to place, and painting goes on.
    EXPECT_EQ(tool->Heartbeat(), kErrNone);
    EXPECT_EQ(brush->m_pSourceMarker, nullptr);
    EXPECT_EQ(tool->ToolUnselected(), kErrNone);
}

// The backbone forgets every clone source when a document closes or its
// canvas is made anew: either would leave the source dangling.
TEST(CloneBrush, TheBackboneResetsTheSourceWhenADocumentClosesOrItsCanvasGoes)
{
    CHFMBackbone backbone(std::make_unique<CBrushParts>());
    gCCmdTarget::SetBackboneModule(&backbone);
    ASSERT_EQ(backbone.InitBackbone(), kErrNone);
    auto* brush = dynamic_cast<CCloneBrush*>(backbone.GetTool(CCloneBrush::kType, 0));
    ASSERT_NE(brush, nullptr);
    CCanvas canvas;
    for (const uint32_t id : {0xFF00121Bu, 0xFF001007u}) {
        brush->m_pSource = &canvas;
        brush->m_ptSource = gCPoint{1, 2};
        brush->m_ptAnchor = gCPoint{3, 4};
        gCCmdTarget::SetBackboneData(int(id), nullptr, 0);
        EXPECT_EQ(brush->m_pSource, nullptr) << std::hex << id;
        EXPECT_FALSE(brush->HasSourcePoint());
        EXPECT_FALSE(brush->Anchored());
    }
    gCCmdTarget::SetBackboneModule(nullptr);
}

TEST_F(CloneBrushTest, TheFirstStrokeOnlyPicksTheSourceAndTheNextCopiesFromIt)
{
    SCloner brush;
    EXPECT_EQ(Painted(Click(brush, 100, 100)), 0);
    EXPECT_EQ(brush.m_ptSource.x, 100);
    EXPECT_EQ(brush.m_ptSource.y, 100);
    EXPECT_EQ(brush.SourceCanvas(), &m_Canvas);
    EXPECT_FALSE(brush.Anchored());
    const std::vector<CPaintCell> cells = Drag(brush, 30, 60, 40);
    EXPECT_EQ(brush.m_ptAnchor.x, 30);
    EXPECT_EQ(brush.m_ptAnchor.y, 40);
    EXPECT_GT(Painted(cells), 100);
    // Under the core of the stroke the source's cells arrive whole.
    for (int32_t x = 34; x <= 56; x += 2)
        EXPECT_EQ(At(cells, x, 40).m_nColour, Pattern(x + 70, 100).m_nColour) << x;
}

TEST_F(CloneBrushTest, AlignedStrokesKeepTheOffsetAndUnalignedOnesStartAgain)
{
    for (const int32_t aligned : {1, 0}) {
        SCloner brush;
        brush.m_fAligned = aligned;
        Click(brush, 100, 100);
        Drag(brush, 30, 40, 40);
        const std::vector<CPaintCell> cells = Drag(brush, 30, 40, 80);
        // Aligned: the offset of the first stroke (-70, -60); else the new
        // stroke's start copies the source point again.
        EXPECT_EQ(brush.m_ptAnchor.y, aligned ? 40 : 80);
        for (int32_t x = 32; x <= 38; x += 3)
            EXPECT_EQ(At(cells, x, 80).m_nColour, Pattern(x + 70, aligned ? 140 : 100).m_nColour)
                << aligned << " " << x;
    }
}

TEST_F(CloneBrushTest, TheSourceKeyPicksANewSourceAndPaintsNothing)
{
    SCloner brush;
    Click(brush, 100, 100);
    Drag(brush, 30, 40, 40);
    ASSERT_TRUE(brush.Anchored());
    {
        SSourceKey held;
        EXPECT_EQ(Painted(Drag(brush, 60, 70, 20)), 0);
    }
    // The stroke's smoothed end: the samples trail the pen by a little.
    EXPECT_EQ(brush.m_ptSource.y, 20);
    EXPECT_NEAR(brush.m_ptSource.x, 70, 4);
    EXPECT_FALSE(brush.Anchored());
}

TEST_F(CloneBrushTest, ReplayEqualsTheFirstStroke)
{
    SCloner brush;
    brush.m_rHardness = 0.3f;
    Click(brush, 100, 100);
    Drag(brush, 30, 34, 40);
    ExpectReplayEqual(brush, 1.0f);
}

TEST_F(CloneBrushTest, BandedEqualsSingleThreaded)
{
    const std::vector<CPaintCell> cells = ExpectBandsMatch([&](bool) {
        SCloner brush;
        brush.m_rHardness = 0.2f;
        brush.m_rSize = 0.3f;
        brush.m_fClonePaintCells = 0;
        brush.m_fIncludePaper = 1;
        Click(brush, 110, 90);
        return Drag(brush, 20, 70, 60);
    });
    EXPECT_GT(Painted(cells), 500);
}

// A script replays a source change onto the active canvas; without one the
// source is reset. An image reference is copied from its pixels.
TEST_F(CloneBrushTest, ScriptedAndReferenceSources)
{
    SCloner brush;
    brush.m_ptSource = gCPoint{9, 9};
    brush.m_pSource = &m_Canvas;
    ASSERT_EQ(brush.SetCloneSourceFromScript(nullptr, gCRPoint{1.5f, 2.4f}, gCPoint{7, 8}), kErrNone);
    EXPECT_FALSE(brush.HasSourcePoint()); // no active canvas on the bus here
    CImage image;
    ASSERT_EQ(image.Create(64, 64), kErrNone);
    void* bits = nullptr;
    ASSERT_EQ(image.Lock(bits), kErrNone);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            static_cast<uint32_t*>(bits)[size_t(y * image.RowBytes() / 4 + x)] = 0xFF000000u | uint32_t(x << 8 | y);
    image.Unlock();
    SReference reference;
    reference.pImage = &image;
    ASSERT_EQ(brush.SetCloneSourceFromScript(&reference, gCRPoint{10.4f, 20.6f}, gCPoint{50, 60}), kErrNone);
    EXPECT_EQ(brush.m_ptSource.x, 10);
    EXPECT_EQ(brush.m_ptSource.y, 21);
    // The anchor given is kept by an aligned brush.
    const std::vector<CPaintCell> cells = Drag(brush, 52, 60, 60);
    EXPECT_EQ(brush.m_ptAnchor.x, 50);
    EXPECT_EQ(At(cells, 56, 60).m_nColour, 0xFF000000u | uint32_t(16 << 8 | 21));
    // Coordinates that are no numbers are not taken.
    ASSERT_EQ(brush.SetCloneSourceFromScript(&reference, gCRPoint{NAN, 1e30f}, gCPoint{0, 0}), kErrNone);
    EXPECT_EQ(brush.m_ptSource.x, U);
    EXPECT_EQ(brush.m_ptSource.y, 1 << 24);
}

} // namespace
