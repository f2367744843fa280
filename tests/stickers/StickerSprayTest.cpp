// The sticker spray: how each sticker's variation is drawn, its local data,
// and whole strokes onto a sticker layer and into a paint layer, with undo.
#include "StickerPainting.h"
#include "base/gCMemFile.h"
#include "base/gRound.h"
#include "canvas/CCanvasTracing.h"
#include "canvas/CPressNavs.h"
#include "documents/CPaintSymmetryManager.h"
#include "raster/CImNav8.h"
#include "stickers/CPSBrushImport.h"
#include "stickers/CStickerGun.h"
#include "stickers/StickerBands.h"
#include "stickers/StickerSprayDraws.h"

#include <cmath>
#include <vector>

namespace {

using namespace stickerspray;

// The amounts of one parameter: all 0 but the given ones.
std::array<float, kTests> Only(std::initializer_list<std::pair<int, float>> set)
{
    // The braces set every amount to 0 first, so a draw under test depends on the named sources
    // alone. A source given twice keeps its later value.
    std::array<float, kTests> a{};
    for (const auto& [s, v] : set)
        a[size_t(s)] = v;
    return a;
}

TEST(StickerSprayDraws, TheSequenceWalksTheRowsAndEveryDrawTakesOneRandomNumber)
{
    // The first argument of IntParam is the highest offset, so 3 means four rows. An amount of 0.5
    // steps one row forward and wraps after row 3. An amount of 1 steps three rows, which modulo
    // four is one row back, so it walks 0, 3, 2, 1 just as -0.5 does.
    struct SCase { float sequence; std::vector<int32_t> rows; };
    for (const SCase& c : {SCase{0.5f, {0, 1, 2, 3, 0, 1}}, SCase{1.0f, {0, 3, 2, 1, 0, 3}},
                           SCase{-0.5f, {0, 3, 2, 1, 0, 3}}}) {
        const auto a = Only({{kSequence, c.sequence}});
        std::vector<int32_t> rows;
        for (int32_t n = 0; n < int32_t(c.rows.size()); ++n) {
            TestValues values;
            values.nSequence = n;
            // Both pairs start alike. One goes through IntParam and the other through a single
            // Draw, so equal pairs afterwards prove that the parameter used up one random number
            // even though its random amount is 0. Changing an amount therefore does not shift the
            // numbers that later parameters draw.
            uint32_t seeds[2] = {7, 9}, one[2] = {7, 9};
            rows.push_back(IntParam(3, a.data(), values, 1, seeds));
            (void)Draw(one);
            EXPECT_TRUE(seeds[0] == one[0] && seeds[1] == one[1]) << "one random number per draw";
        }
        EXPECT_EQ(rows, c.rows) << "sequence amount " << c.sequence;
    }
    // A fixed amount of 1 over three stickers gives the offset 2.
    uint32_t seeds[2] = {1, 2};
    EXPECT_EQ(IntParam(2, Only({{kFixed, 1}}).data(), TestValues{}, 1, seeds), 2);
}

TEST(StickerSprayDraws, RealDrawsWrapLiftAndLimitAsAsked)
{
    // With these values 0.7 + 0.8 = 1.5 is limited to 1 or wrapped to 0.5, and a lifted -0.5 * 0.8
    // = -0.4 becomes 0.6. In the symmetric kind a pressure of 0.8 lies 2 * 0.8 - 1 = 0.6 above the
    // middle, and half of that is 0.3. The saturation of 0.25 gives -0.5 * 0.75 = -0.375.
    TestValues values;
    values.v[kPressure] = 0.8f;
    values.v[kTestHue] = 0.6f;
    values.v[kTestSaturation] = 0.25f;
    struct SCase { const char* what; std::array<float, kTests> a; int kind; float expected; };
    // kind: 0 limited, 1 wrapped, 2 lifted, 3 symmetric.
    const SCase cases[] = {
        {"half the pressure", Only({{kPressure, 0.5f}}), 0, 0.4f},
        {"a sum past 1 is limited", Only({{kFixed, 0.7f}, {kPressure, 1}}), 0, 1.0f},
        {"a sum past 1 wraps", Only({{kFixed, 0.7f}, {kPressure, 1}}), 1, 0.5f},
        {"a negative term is lifted", Only({{kPressure, -0.5f}}), 2, 0.6f},
        {"a negative sum is 0", Only({{kPressure, -0.5f}}), 0, 0.0f},
        {"a hue of 0.6 pulls a half amount to -0.8", Only({{kTestHue, 0.5f}}), 3, -0.8f},
        {"a hue of 0.6 at full amount passes -1", Only({{kTestHue, 1}}), 3, -1.0f},
        {"saturation above half an amount", Only({{kTestSaturation, 0.75f}}), 3, -0.375f},
        {"pressure about the middle", Only({{kPressure, 0.5f}}), 3, 0.3f},
    };
    for (const SCase& c : cases) {
        uint32_t seeds[2] = {3, 4};
        // SymmetricParam has a range of -1 to 1 and takes no wrap or lift flag, so kind 3 needs a
        // call of its own. The other three kinds are one function with at most one of its two
        // flags set.
        const float got = c.kind == 3 ? SymmetricParam(c.a.data(), values, seeds)
                                      : RealParam(c.a.data(), values, c.kind == 1, c.kind == 2, seeds);
        EXPECT_NEAR(got, c.expected, 1e-5f) << c.what;
    }
}

TEST(StickerSprayBands, BandsOfThePaintLayerRendering)
{
    // The heights must add up to the rows: fourteen bands of 14 and one of 4 make 200. The last
    // band takes what is left over. Fifteen rows stay whole even on 8 processors, while 16 rows
    // are split on 2, and a single processor or threads switched off gives one band.
    struct SCase { int32_t rows, processors; bool threads; std::vector<int32_t> heights; };
    const SCase cases[] = {
        {200, 8, true, {14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 4}},
        {15, 8, true, {15}},
        {200, 1, true, {200}},
        {200, 8, false, {200}},
        {16, 2, true, {5, 5, 5, 1}},
    };
    for (const SCase& c : cases) {
        std::vector<int32_t> heights;
        for (const auto& band : StickerSprayBands(c.rows, c.processors, c.threads))
            heights.push_back(band.m_nLast - band.m_nFirst + 1);
        EXPECT_EQ(heights, c.heights) << c.rows << " rows on " << c.processors;
    }
}

class StickerSpray : public StickerPainting {
protected:
    // Gives the spray a sheet that the document knows and a sticker layer that is active, so that
    // a test need only change the settings it is about. The gun keeps its default amounts, on
    // which the sizes, scales and scatter limits expected below rest.
    void SetUp() override
    {
        StickerPainting::SetUp();
        CToolBase::CreateGaussLut();
        // A fatal assertion inside a helper leaves just that helper. The wrapper ends the set-up
        // as well, so no later line works with a layer that was not added.
        ASSERT_NO_FATAL_FAILURE(AddLayer());
        // The ID is set before the sheet enters the pool and is then copied to the gun, because a
        // stroke finds its sheet by ID; the pointer alone is not enough, as the test with an
        // unknown ID shows.
        m_pSheet->SetID(CStickerSheet::SheetID{9, 8, 7});
        ASSERT_EQ(Document().AddStickerSheetToDocumentPool(m_pSheet), kErrNone);
        m_Gun.m_SheetID = m_pSheet->ID();
        m_Gun.m_pCurrentSheet = m_pSheet;
        // With timed flow off, the number of stickers follows from the points of the stroke and
        // not from how long the test takes to run.
        m_Gun.m_fTimedFlowOff = 1;
        CLayerManager& layers = Document().Canvas().LayerManager();
        layers.SetActiveLayer(layers.IndexOfEntry(m_pLayer));
    }

    // A stroke through the painting's canvas, as the canvas runs one: its
    // undo record opened first and closed last.
    void Spray(CLayer& layer, const std::vector<gCRPoint>& points, float pressure = 1.0f)
    {
        CCanvas& canvas = Document().Canvas();
        CPressNavs navs;
        ASSERT_EQ(navs.Build(canvas, layer), kErrNone);
        ASSERT_EQ(canvas.StartProtect(m_Gun.PlacesStickers() ? 700 : 0), kErrNone);
        CTabletPoint pt;
        pt.pressure = pressure;
        pt.x = points.front().x;
        pt.y = points.front().y;
        ASSERT_EQ(m_Gun.ToolDown(&canvas, navs.Navs(), pt), kErrNone);
        for (const gCRPoint& p : points) {
            pt.x = p.x;
            pt.y = p.y;
            ASSERT_EQ(m_Gun.ToolMove(&canvas, navs.Navs(), pt, 0), kErrNone);
        }
        // The pen is lifted where the last move left it, and the undo record is closed after that,
        // so whatever the lift adds still belongs to the same undo step.
        ASSERT_EQ(m_Gun.ToolUp(&canvas, navs.Navs(), pt), kErrNone);
        ASSERT_EQ(canvas.EndProtect(), kErrNone);
    }
    // A straight line of points a pixel apart.
    static std::vector<gCRPoint> Line(float x0, float x1, float y)
    {
        std::vector<gCRPoint> points;
        for (float x = x0; x <= x1; x += 1)
            points.push_back(gCRPoint{x, y});
        return points;
    }
    // Copies the settings out, so a list stays usable after the stickers are undone or cleared.
    // The order is that of the layer, and the tests rely on new stickers coming after the older
    // ones.
    std::vector<CStickerLayer::Param> Placed() const
    {
        std::vector<CStickerLayer::Param> placed;
        for (int32_t i = 0; i < m_pLayer->StickerCount(); ++i)
            placed.push_back(m_pLayer->Sticker(i)->Settings());
        return placed;
    }

    CStickerGun m_Gun;
};

TEST_F(StickerSpray, AStrokeScattersStickersAlongItAndOneUndoTakesThemAllBack)
{
    // The line is 130 pixels long, so one sticker every 10 pixels makes about 14, within the
    // bounds of 11 and 15. The bounds for 0.9 are wide because smoothing decides how many points
    // there are to place at.
    struct SCase { float spacing; float size; int32_t least, most; };
    // Stickers of 20 pixels (4 + 32 / 2 at tool size 1): the scale follows
    // the pressure of 1 by half, so a spacing of 0 places one every 10
    // pixels; at 0.9 every pixel, but at most one per smoothed point.
    for (const SCase& c : {SCase{0.0f, 1.0f, 11, 15}, SCase{0.9f, 1.0f, 40, 200}}) {
        m_Gun.m_rSpacing = c.spacing;
        m_Gun.SetToolSize(c.size);
        // In the second round this is not 0: the redo at the end of the first round put its
        // stickers back. Counting from here keeps the two strokes apart.
        const int32_t before = m_pLayer->StickerCount();
        ASSERT_NO_FATAL_FAILURE(Spray(*m_pLayer, Line(20, 150, 70)));
        const std::vector<CStickerLayer::Param> placed = Placed();
        const int32_t added = int32_t(placed.size()) - before;
        EXPECT_GE(added, c.least) << "spacing " << c.spacing;
        EXPECT_LE(added, c.most) << "spacing " << c.spacing;
        const CStickerLayer::Param& first = placed[size_t(before)];
        EXPECT_NEAR(first.m_ptOrigin.x, 20, 1.5f) << "the first sticker sits on the stroke's start, unscattered";
        EXPECT_NEAR(first.m_ptOrigin.y, 70, 1.5f);
        for (size_t i = size_t(before); i < placed.size(); ++i) {
            const CStickerLayer::Param& p = placed[i];
            EXPECT_EQ(p.m_rSize, 20.0f);
            EXPECT_NEAR(p.m_rScale, 0.5f, 1e-6f);
            // The stroke is level, so a distance from 70 in y can come from scatter alone. Half of
            // 20 pixels is 10, with a little room for rounding.
            EXPECT_LE(std::fabs(p.m_ptOrigin.y - 70), 0.5f * 20 + 0.01f) << "scatter reaches half a sticker";
            // 0.625 * 255 = 159.4, which is stored as 159, or 0x9F, in the top byte.
            EXPECT_EQ(p.m_nShadowColour, 0x9F000000u) << "shadow opacity 0.625 over black";
            EXPECT_TRUE(p.m_nStickerIndex == 0 || p.m_nStickerIndex == 1);
        }
        EXPECT_NE(Cell(m_pLayer, int32_t(first.m_ptOrigin.x), 70), 0u) << "the stickers are drawn";
        // An argument of 1 undoes a step and 0 does it again.
        ASSERT_EQ(Document().DoUndoRedo(1), kErrNone);
        EXPECT_EQ(m_pLayer->StickerCount(), before) << "one undo step takes the whole stroke back";
        ASSERT_EQ(Document().DoUndoRedo(0), kErrNone);
        EXPECT_EQ(m_pLayer->StickerCount(), int32_t(placed.size())) << "redo puts it back";
    }
    // Two strokes, two steps.
    ASSERT_EQ(Document().DoUndoRedo(1), kErrNone);
    EXPECT_GT(m_pLayer->StickerCount(), 0);
    ASSERT_EQ(Document().DoUndoRedo(1), kErrNone);
    EXPECT_EQ(m_pLayer->StickerCount(), 0);
}

TEST_F(StickerSpray, TheSameSeedsGiveTheSameStickers)
{
    const auto sprayed = [&](uint32_t strokeCount) {
        (void)m_pLayer->Clear();
        // The loop goes by the count, so the layer is bare when it ends, whatever Clear has left
        // on it. Deleting number 0 each time needs no index that moves along.
        while (m_pLayer->StickerCount() > 0) {
            gCRect changed;
            (void)m_pLayer->DeleteStickerInstance(0, changed, 0);
        }
        // Both seeds are set anew before each stroke, so nothing an earlier stroke did to them
        // carries over.
        m_Gun.m_aRandom[0] = 0;
        m_Gun.m_aRandom[1] = strokeCount;
        // This call has no fatal-failure wrapper because that macro returns without a value, which
        // a lambda returning a list cannot do. The size checks after the three strokes catch a
        // stroke that placed nothing.
        Spray(*m_pLayer, Line(30, 170, 40));
        return Placed();
    };
    const auto a = sprayed(5), b = sprayed(5), c = sprayed(6);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 2u);
    for (size_t i = 0; i < a.size(); ++i) {
        // Exact comparison is right here: the same seeds and points must go through the same
        // arithmetic, so even the last bit has to agree.
        EXPECT_EQ(a[i].m_ptOrigin.x, b[i].m_ptOrigin.x);
        EXPECT_EQ(a[i].m_ptOrigin.y, b[i].m_ptOrigin.y);
        EXPECT_EQ(a[i].m_rAngle, b[i].m_rAngle);
        EXPECT_EQ(a[i].m_nStickerIndex, b[i].m_nStickerIndex);
    }
    bool differs = false;
    // Starts after the first sticker and stops at the shorter list, since other seeds may give
    // another number of stickers. One differing angle is enough.
    for (size_t i = 1; i < std::min(a.size(), c.size()); ++i)
        differs = differs || a[i].m_rAngle != c[i].m_rAngle;
    EXPECT_TRUE(differs) << "other seeds turn the stickers otherwise";
}

TEST_F(StickerSpray, KeptOutOfThePaintingItPaintsIntoAPaintLayerKeepingTheTransparencyLock)
{
    m_Gun.m_fKeepOutOfDocument = 1;
    // With all other amounts at 0, nothing scatters, turns or recolours the sticker. Fixed scale
    // and opacity of 1 then give a full-size opaque square, whose edges and colour can be checked
    // cell by cell.
    m_Gun.m_aAmounts = {};
    m_Gun.m_aAmounts[kScale][kFixed] = 1;
    m_Gun.m_aAmounts[kOpacity][kFixed] = 1;
    m_Gun.m_fShadow = 0;
    m_Gun.SetToolSize(1);
    CLayerManager& layers = Document().Canvas().LayerManager();
    CLayer* paint = dynamic_cast<CLayer*>(layers.Layer(0));
    ASSERT_NE(paint, nullptr);
    ASSERT_EQ(paint->LayerType(), CLayerBase::kPaint);
    // A painted square on the left half; the lock keeps the right half bare.
    for (int32_t y = 40; y < 100; ++y)
        for (int32_t x = 40; x < 100; ++x) {
            // A tile is 128 cells wide, so the low seven bits of each coordinate give the place
            // within it: (64, 70) is cell 70 * 128 + 64 = 9024. The cells are written directly,
            // outside any undo step.
            auto* tile = paint->m_Cells.GetTile(paint->m_Cells.SlotOf(x, y), 0);
            tile->Cells()[(y & 127) * 128 + (x & 127)].m_nColour = x < 70 ? 0xFF00FF00u : 0;
        }
    paint->m_fPreserveTransparency = 1;
    ASSERT_NO_FATAL_FAILURE(Spray(*paint, {{70, 70}}));
    // A 20-pixel red sticker over (60, 60)..(80, 80).
    EXPECT_EQ(Cell(paint, 64, 70), 0xFFE01010u) << "a painted cell takes the sticker";
    EXPECT_EQ(Cell(paint, 76, 70), 0u) << "a bare cell stays bare under the lock";
    paint->m_fPreserveTransparency = 0;
    ASSERT_NO_FATAL_FAILURE(Spray(*paint, {{70, 70}}));
    EXPECT_EQ(Cell(paint, 76, 70), 0xFFE01010u) << "without the lock the sticker paints the bare cell";
    EXPECT_EQ(Cell(paint, 85, 70), 0u);
    EXPECT_EQ(m_pLayer->StickerCount(), 0) << "no sticker object is made";
}

TEST_F(StickerSpray, WithoutAFoundSheetAStrokePlacesNothing)
{
    // The gun still holds a pointer to the real sheet and just the ID is unknown. StrokeMain must
    // refuse all the same, which shows that it goes by the ID.
    m_Gun.m_SheetID = CStickerSheet::SheetID{1, 1, 1};
    CCanvas& canvas = Document().Canvas();
    CPressNavs navs;
    ASSERT_EQ(navs.Build(canvas, *m_pLayer), kErrNone);
    gCRect rect;
    m_Gun.m_nSegmentIndex = 0;
    EXPECT_EQ(m_Gun.StrokeMain(navs.Navs(), rect), kErrBadParam);
    EXPECT_EQ(m_pLayer->StickerCount(), 0);
}

// Symmetry about the painting's middle (100, 75): each sticker of a stroke
// comes with its copy in every other segment, turned and mirrored as that
// segment's strokes are; without following symmetry a stroke places its own.
TEST_F(StickerSpray, WithSymmetryEverySegmentGetsItsCopyOfEachSticker)
{
    CPaintSymmetryManager& symmetry = Document().Symmetry();
    // A random angle gives each sticker a turn of its own, so that the checks on mirrored and
    // rotated angles have something to compare.
    m_Gun.m_aAmounts[kAngle][kRandom] = 1;
    struct SCase { int32_t type, segments; bool mirrored; };
    for (const SCase& c :
         {SCase{CPaintSymmetryManager::kMirrorH, 2, true}, SCase{CPaintSymmetryManager::kRotate, 4, false}}) {
        symmetry.SetSymmetryType(c.type);
        symmetry.SetSegmentCount(c.segments);
        symmetry.SetUseSymmetry(1);
        ASSERT_EQ(symmetry.CopyCount(), c.segments - 1) << "no tool copies to mirror with";
        (void)m_pLayer->Clear();
        ASSERT_NO_FATAL_FAILURE(Spray(*m_pLayer, Line(30, 80, 40)));
        const std::vector<CStickerLayer::Param> placed = Placed();
        ASSERT_GT(placed.size(), size_t(c.segments));
        ASSERT_EQ(placed.size() % size_t(c.segments), 0u);
        // The stickers lie in groups, one for each segment, with the stroke's own first. With four
        // segments the own ones are 0, 4, 8 and so on, and each is compared with the copy right
        // after it.
        for (size_t i = 0; i < placed.size(); i += size_t(c.segments)) {
            const CStickerLayer::Param& own = placed[i];
            const CStickerLayer::Param& copy = placed[i + 1];
            EXPECT_EQ(copy.m_nStickerIndex, own.m_nStickerIndex) << "the copies are the same sticker";
            EXPECT_EQ(copy.m_rScale, own.m_rScale);
            if (c.mirrored) {
                // Mirroring about x = 100 takes x to 200 - x, so a sticker at 30 has its copy at
                // 170 and the height does not change.
                EXPECT_NEAR(copy.m_ptOrigin.x, 200 - own.m_ptOrigin.x, 1e-3f);
                EXPECT_NEAR(copy.m_ptOrigin.y, own.m_ptOrigin.y, 1e-3f);
                EXPECT_EQ(copy.m_fMirrorHoriz, 1);
                // Angles are counted in turns, and mirroring negates them, so the sum is a whole
                // number of turns. The added half moves the expected result from 0 to 0.5, away
                // from the wrap, where a rounding error could turn 0 into almost 1. For example
                // 0.3 + 0.7 + 0.5 leaves 0.5.
                EXPECT_NEAR(std::fmod(copy.m_rAngle + own.m_rAngle + 0.5f, 1.0f), 0.5f, 1e-4f)
                    << "turned the other way";
            } else {
                // The next segment lies a quarter turn on, clockwise on the screen.
                EXPECT_NEAR(copy.m_ptOrigin.x, 100 - (own.m_ptOrigin.y - 75), 1e-3f);
                // A sticker at (30, 40) lies 70 left of and 35 above the middle; the quarter turn
                // takes it to (135, 5).
                EXPECT_NEAR(copy.m_ptOrigin.y, 75 + (own.m_ptOrigin.x - 100), 1e-3f);
                EXPECT_EQ(copy.m_fMirrorHoriz, 0);
                // The copy's angle is a quarter turn less than the own one. The added 1 keeps the
                // argument of fmod positive, as fmod keeps the sign: 0.1 - 0.85 + 1 = 0.25.
                EXPECT_NEAR(std::fmod(own.m_rAngle - copy.m_rAngle + 1.0f, 1.0f), 0.25f, 1e-4f);
            }
        }
        // Number 1 is the first copy, not the stroke's own sticker, so this looks for pixels that
        // symmetry alone can have put there.
        const CStickerLayer::Param& first = placed[1];
        EXPECT_NE(Cell(m_pLayer, RoundHalfAway(first.m_ptOrigin.x), RoundHalfAway(first.m_ptOrigin.y)), 0u)
            << "the copies are drawn";
    }
    // The four-way rotation of the last case is still switched on, so the spray's own setting is
    // what must hold the copies back. The stroke ends at 80 and scatter reaches at most 10 pixels,
    // so its own stickers stay left of 100.
    m_Gun.m_fFollowSymmetry = 0;
    (void)m_pLayer->Clear();
    ASSERT_NO_FATAL_FAILURE(Spray(*m_pLayer, Line(30, 80, 40)));
    for (const CStickerLayer::Param& p : Placed())
        EXPECT_LT(p.m_ptOrigin.x, 100) << "not following symmetry, the stroke places its own stickers only";
    symmetry.SetUseSymmetry(0);
}

// Clipped to segments, a stroke across the mirror's axis keeps each copy on
// the side where the stroke began: on a sticker layer by the sticker's
// origin, in a paint layer pixel by pixel.
TEST_F(StickerSpray, ClippedToSegmentsEachCopyKeepsToItsSide)
{
    CPaintSymmetryManager& symmetry = Document().Symmetry();
    symmetry.SetSymmetryType(CPaintSymmetryManager::kMirrorH);
    symmetry.SetUseSymmetry(1);
    symmetry.SetClipToSegment(1);
    ASSERT_NO_FATAL_FAILURE(Spray(*m_pLayer, Line(60, 140, 40)));
    ASSERT_FALSE(Placed().empty());
    // The mirror flag tells a copy from the stroke's own sticker. The stroke began at 60, so its
    // own stickers must stay left of the axis even though the pen went on to 140.
    for (const CStickerLayer::Param& p : Placed())
        EXPECT_TRUE(p.m_fMirrorHoriz ? p.m_ptOrigin.x >= 100 : p.m_ptOrigin.x <= 100) << p.m_ptOrigin.x;

    CLayerManager& layers = Document().Canvas().LayerManager();
    ASSERT_EQ(layers.AddLayerNoUndo(layers.LayerCount(), CLayerBase::kPaint), kErrNone);
    auto& paint = static_cast<CLayer&>(*layers.Layer(layers.LayerCount() - 1));
    layers.SetActiveLayer(layers.LayerCount() - 1);
    // One half-opaque sticker of 10 pixels at (97, 100), reaching over the
    // axis, and its mirror at (103, 100).
    m_Gun.m_aAmounts[kOpacity] = Only({{kFixed, 0.5f}});
    ASSERT_NO_FATAL_FAILURE(Spray(paint, Line(97, 97, 100)));
    // The sticker at 97 covers x = 92 to 102 and its mirror 98 to 108, so both reach pixel 98 when
    // nothing is clipped. One half-opaque coat leaves an alpha near 128, while two would give
    // about 191, which the limit of 160 rules out. Pixel 102 is the mirror of 98, as 200 - 98 =
    // 102.
    const int own = int(Cell(&paint, 98, 100) >> 24), mirror = int(Cell(&paint, 102, 100) >> 24);
    EXPECT_GT(own, 100);
    EXPECT_LT(own, 160) << "near the axis each pixel is painted by one copy only";
    EXPECT_NEAR(own, mirror, 8);
    symmetry.SetUseSymmetry(0);
}

TEST_F(StickerSpray, AToolCopyOfTheSymmetryPlacesNothing)
{
    // A gun marked as a copy still runs its whole stroke without an error, as Spray checks, but
    // adds nothing. Otherwise the copies would come twice.
    m_Gun.m_nSymmetryCopy = 1;
    ASSERT_NO_FATAL_FAILURE(Spray(*m_pLayer, Line(30, 80, 40)));
    EXPECT_EQ(m_pLayer->StickerCount(), 0) << "the spray itself places its copies";
}

// Lends one colour everywhere, as a tracing image under the whole painting would.
class SOneColourTracing : public CCanvasTracing {
public:
    explicit SOneColourTracing(uint32_t colour) : m_nColour(colour) {}
    int RenderNoRotation(const SCanvasView&, const gCRect&, CImNav&) const override { return kErrNone; }
    int RenderWithRotation(const SCanvasView&, const gCRect&, CImNav&) const override { return kErrNone; }
    // The point is ignored, so wherever a sticker lands it reads the same colour and the expected
    // hue is one number.
    CPixel GetCloneColourAtPoint(const gCPoint&, int) const override { return CPixel(m_nColour); }
    uint32_t m_nColour;
};

TEST_F(StickerSpray, ATracingImageLendsTheColourThatTheHueVariationReads)
{
    m_Gun.m_aAmounts[kHue] = Only({{kTestHue, 1}});
    // A traced colour of 0 leaves the canvas as it is. A tracing image stays in place for the
    // later calls, so the spray's own hues have to be measured first.
    const auto hues = [&](uint32_t traced) {
        if (traced)
            Document().Canvas().SetTracingManager(std::make_unique<SOneColourTracing>(traced));
        (void)m_pLayer->Clear();
        Spray(*m_pLayer, Line(30, 80, 40));
        std::vector<float> shifts;
        for (const CStickerLayer::Param& p : Placed())
            shifts.push_back(p.m_rHueShift);
        return shifts;
    };
    const std::vector<float> own = hues(0);
    ASSERT_FALSE(own.empty());
    for (float h : hues(0xFF00FF00u))
        EXPECT_NEAR(h, 1.0f / 3, 1e-4f) << "the hue of the tracing image's green";
    // This is the same green with an alpha of 0, so the alpha alone decides whether the image
    // lends its colour. The hue variation has no random part here, so the shifts can be compared
    // exactly.
    EXPECT_EQ(hues(0x0000FF00u), own) << "where the image lends no colour the spray's own counts";
}

TEST(StickerSprayTiming, PlacementSpacingAndTimedFlow)
{
    // The interval shrinks as the spacing value grows, and 1 gives no interval at all. The middle
    // value guards the curve: a straight line would give 100 at 0.5, not 40.
    for (const auto& [spacing, ms] : {std::pair{0.0f, 200u}, {0.5f, 40u}, {1.0f, 0u}})
        EXPECT_EQ(CStickerGun::TimedFlowInterval(spacing), ms) << spacing;
}

class StickerSprayData : public StickerPainting {
protected:
    CStickerGun m_Gun;

    // A local data block of the given records, read by the spray.
    int Load(const std::vector<std::pair<uint32_t, std::vector<uint32_t>>>& records)
    {
        gCMemFile block;
        for (const auto& [tag, words] : records) {
            block.WriteUint32(tag);
            block.WriteInt64(int64_t(words.size()) * 4);
            for (uint32_t w : words)
                block.WriteUint32(w);
        }
        block.SetFilePos(0);
        return m_Gun.LoadLocalToolData(block, block.Length());
    }
    // Copies the bit pattern of the float into a word of the same size, as the records store it. A
    // cast would convert the value instead, turning 0.25 into 0.
    static uint32_t Bits(float f)
    {
        uint32_t n;
        std::memcpy(&n, &f, 4);
        return n;
    }
};

TEST_F(StickerSprayData, ReadValuesAreLimitedToTheirRanges)
{
    // Values outside a range move to its nearest end: -0.3 to 0, 45 to 30 and -500 to -100, while
    // the 7 is kept. Not-a-number becomes 0, a flag of 5 becomes 1, and the colour is made opaque.
    // The amounts are passed over by their length, so the shadow record after them is still found.
    ASSERT_EQ(Load({{CStickerGun::kTagSpacing, {Bits(-0.3f)}},
                    {CStickerGun::kTagShadowBlur, {Bits(45)}},
                    {CStickerGun::kTagShadowOpacity, {Bits(std::nanf(""))}},
                    {CStickerGun::kTagShadowOffset, {uint32_t(-500), 7}},
                    {CStickerGun::kTagShadowColour, {0x00123456u}},
                    {CStickerGun::kTagTimedFlowOff, {5}},
                    {CStickerGun::kTagParamCount, {10}},
                    {CStickerGun::kTagTestCount, {2000}},
                    {CStickerGun::kTagAmounts, {CStickerGun::kTagFirstParam, CStickerGun::kTagFirstTest, Bits(0.9f)}},
                    {CStickerGun::kTagShadow, {0}}}),
              kErrNone);
    EXPECT_EQ(m_Gun.m_rSpacing, 0.0f);
    EXPECT_EQ(m_Gun.m_rShadowBlur, 30.0f);
    EXPECT_EQ(m_Gun.m_rShadowOpacity, 0.0f);
    EXPECT_TRUE(m_Gun.m_ptShadowOffset == gCPoint(-100, 7));
    EXPECT_EQ(m_Gun.m_nShadowColour, 0xFF123456u);
    EXPECT_EQ(m_Gun.m_fTimedFlowOff, 1);
    EXPECT_EQ(m_Gun.m_fShadow, 0) << "the records after a skipped block are read";
    EXPECT_EQ(m_Gun.GetVariantTestAmount(0, 0), 0.0f) << "a test count above 1000 reads no amounts";
    EXPECT_EQ(m_Gun.GetVariantTestAmount(0, 1), 1.0f);

    gCMemFile shortBlock;
    // The stream holds a bare tag of 4 bytes while the caller claims 100, so the load must end
    // with an error and not read past the end.
    shortBlock.WriteUint32(CStickerGun::kTagSpacing);
    shortBlock.SetFilePos(0);
    EXPECT_EQ(m_Gun.LoadLocalToolData(shortBlock, 100), kErrFileReadWrite) << "a run longer than the stream";
    // A record of an unexpected length does not fail the load, and the spacing read before it is
    // kept.
    EXPECT_EQ(Load({{CStickerGun::kTagSpacing, {Bits(0.25f)}}, {CStickerGun::kTagShadowBlur, {1, 2, 3}}}), kErrNone);
    EXPECT_EQ(m_Gun.m_rSpacing, 0.25f);
}

TEST_F(StickerSprayData, SavedSettingsAndTheBitmapSheetComeBack)
{
    // Index 12 is limited to 9, -4 to 0 and the amount 3 to 1, so reading back by either pair of
    // indices finds the same entry.
    m_Gun.SetVariantTestAmount(3.0f, 12, -4);
    EXPECT_EQ(m_Gun.GetVariantTestAmount(9, 0), 1.0f) << "indices and amounts are limited";
    EXPECT_EQ(m_Gun.GetVariantTestAmount(12, -4), 1.0f);
    m_Gun.SetVariantTestAmount(-0.4f, 3, 9);
    m_Gun.m_rSpacing = 0.3f;
    m_Gun.m_ptShadowOffset = gCPoint{5, -6};
    // An 8-bit ramp becomes a red sticker with the ramp as alpha.
    CImage8* ramp = new CImage8(16, 4);
    {
        // The inner block ends the navigator's life before the image is handed to the spray.
        CImNav8 nav(ramp);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 16; ++x)
                nav.Row(y)[x] = uint8_t(x * 16);
    }
    ASSERT_EQ(m_Gun.SetBitmapHead(ramp, gCString()), kErrNone);
    ASSERT_NE(m_Gun.BitmapSheet(), nullptr);
    EXPECT_EQ(m_Gun.CurrentSheet(), m_Gun.BitmapSheet());
    CImage* map = dynamic_cast<CImage*>(m_Gun.BitmapSheet()->Sticker(0)->Image(CSticker::kBaseColour));
    ASSERT_NE(map, nullptr);
    // Column 5 of the ramp holds 5 * 16 = 80, or 0x50, which returns as the alpha over pure red.
    EXPECT_EQ(stickerkit::At(*map, 5, 2), 0x50FF0000u);
    // The bitmap sheet has no place in the list of sheets, so the property reports -1 for its
    // index.
    EXPECT_EQ(m_Gun.GetLocalToolProperty(CStickerGun::kPropSheet), -1.0f);

    gCMemFile saved;
    ASSERT_EQ(m_Gun.SaveLocalToolData(saved), kErrNone);
    CStickerGun other;
    ASSERT_EQ(saved.SetFilePos(0), kErrNone);
    ASSERT_EQ(other.LoadLocalToolData(saved, saved.Length()), kErrNone);
    for (int p = 0; p < kParams; ++p)
        for (int s = 0; s < kTests; ++s)
            EXPECT_EQ(other.GetVariantTestAmount(p, s), m_Gun.GetVariantTestAmount(p, s)) << p << " " << s;
    EXPECT_EQ(other.m_rSpacing, 0.3f);
    EXPECT_TRUE(other.m_ptShadowOffset == gCPoint(5, -6));
    ASSERT_NE(other.BitmapSheet(), nullptr);
    EXPECT_TRUE(other.BitmapSheet()->ID() == m_Gun.BitmapSheet()->ID());
    EXPECT_EQ(other.CurrentSheet(), other.BitmapSheet());

    // A sheet chosen by index drops the bitmap sheet, which is then no longer in use.
    const CStickerSheet* bitmap = m_Gun.BitmapSheet();
    (void)m_Gun.SetLocalToolProperty(CStickerGun::kPropSheet, 0);
    EXPECT_EQ(m_Gun.BitmapSheet(), nullptr);
    // The old sheet may be gone by now, so its address is compared but never followed.
    EXPECT_NE(m_Gun.CurrentSheet(), bitmap);
}

TEST_F(StickerSprayData, ABrushOfABrushFileBecomesTheSpraysHeadWithItsSpacing)
{
    // A tip of 50 by 100 comes out doubled, while 300 by 20 keeps its size. Spacing runs the other
    // way round in the spray: 25 percent becomes 1 - 0.25 = 0.75. A spacing of 1 percent would
    // give 0.99 but ends at 0.95.
    struct Case { int w, h; unsigned spacing; int rc; int32_t headW, headH; float sprayed; };
    for (const Case& c : {Case{50, 100, 25, kErrNone, 100, 200, 0.75f}, Case{300, 20, 1, kErrNone, 300, 20, 0.95f},
                          Case{2, 50, 25, kErrInvalidFile, 0, 0, 0.3f}}) {
        // Both settings get values that an accepted brush replaces, so each case shows whether the
        // import touched them. They are set again every round because the round before may have
        // changed them.
        m_Gun.m_rSpacing = 0.3f;
        m_Gun.SetVariantTestAmount(0.7f, kScatter, kRandom);
        CPSBrushImport::CPSBrushStruct brush;
        brush.m_sName = Text("Leaf");
        brush.m_nSpacing = uint16_t(c.spacing);
        brush.m_pImage = std::make_unique<CImage8>(c.w, c.h);
        ASSERT_EQ(CPSBrushImport::SetStickerSpray(m_Gun, brush), c.rc) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(m_Gun.m_rSpacing, c.sprayed) << c.w << "x" << c.h;
        ASSERT_NE(brush.m_pImage, nullptr) << "the brush keeps its tip";
        if (c.rc) {
            EXPECT_EQ(m_Gun.GetVariantTestAmount(kScatter, kRandom), 0.7f) << "a refused brush changes nothing";
            continue;
        }
        EXPECT_EQ(m_Gun.GetVariantTestAmount(kScatter, kRandom), 0.0f) << "the settings for single bitmaps";
        ASSERT_NE(m_Gun.BitmapSheet(), nullptr);
        EXPECT_EQ(m_Gun.BitmapSheet()->Title(), Text("Leaf"));
        const CImageBase* map = m_Gun.BitmapSheet()->Sticker(0)->Image(CSticker::kBaseColour);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->Width(), c.headW);
        EXPECT_EQ(map->Height(), c.headH);
    }
}

TEST_F(StickerSprayData, ResetModesGiveTheirDefaults)
{
    // A stray amount is planted first, so the zeros after mode 2 prove a real reset. The modes
    // then run one after another on the same gun, so each must overwrite what the one before it
    // left.
    m_Gun.SetVariantTestAmount(0.7f, 6, 6);
    m_Gun.ResetTool(2);
    for (int p = 0; p < kParams; ++p)
        for (int s = 0; s < kTests; ++s)
            EXPECT_EQ(m_Gun.GetVariantTestAmount(p, s), 0.0f);
    EXPECT_EQ(m_Gun.m_rSpacing, 0.5f) << "mode 2 keeps the settings";
    m_Gun.ResetTool(1);
    EXPECT_EQ(m_Gun.m_rSpacing, 0.95f);
    EXPECT_EQ(m_Gun.GetVariantTestAmount(kAngle, kBearing), 1.0f);
    EXPECT_EQ(m_Gun.GetVariantTestAmount(kScatter, kRandom), 0.0f);
    EXPECT_EQ(m_Gun.PlacesStickers(), 0) << "the imported brushes paint";
    // Mode 0 comes after mode 1 has switched to painting, so it has to bring back sticker placing
    // too. Its half scale by pressure, half scatter and shadow opacity of 0.625 are the values
    // that the stroke tests count on.
    m_Gun.ResetTool(0);
    EXPECT_EQ(m_Gun.GetVariantTestAmount(kScale, kPressure), 0.5f);
    EXPECT_EQ(m_Gun.GetVariantTestAmount(kScatter, kRandom), 0.5f);
    EXPECT_EQ(m_Gun.m_rShadowOpacity, 0.625f);
    EXPECT_EQ(m_Gun.PlacesStickers(), 1);
}

} // namespace
