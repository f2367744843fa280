// The fluid flow: its record read from outside bytes; the solver's grids,
// identity, damping, wrap, pressure factors and force, and its bands equal
// to one thread; the pane on a small painting: flat paint without strokes,
// a stroke that moves the picture as one undo step, records of another
// size, and what it refuses.
#include <gtest/gtest.h>

#include "AdjustFixture.h"
#include "app/CHFMApp.h"
#include "filters/CNavierStokesDlg.h"
#include "filters/FluidFlowRow.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/CNavierStokesAdjustInfo.h"
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// Copies the locked image's whole buffer, SW() bytes for every row, so two fields can be compared
// bit for bit. An invalid image or a failed lock gives an empty vector. Two empty vectors compare
// equal and a loop over one checks nothing, so a caller has to establish first that the grids
// exist.
std::vector<uint8_t> Bytes(CImageBase& image)
{
    void* bits = nullptr;
    if (!image.IsValid() || image.Lock(bits) != kErrNone || !bits)
        return {};
    const auto* p = static_cast<const uint8_t*>(bits);
    return std::vector<uint8_t>(p, p + int64_t(image.SW()) * image.Height());
}

// i is the column and j the row. Neither is checked here, so the caller keeps them inside the map.
gCRPoint Node(C2DVectorMap& map, int32_t i, int32_t j)
{
    C2DVectorMapNav nav(&map);
    return nav.Row(j)[i];
}

// Gives every node one value. The solver tests use it for a uniform flow, whose effect after one
// iteration can be worked out by hand.
void Fill(C2DVectorMap& map, gCRPoint value)
{
    C2DVectorMapNav nav(&map);
    nav.Fill(value);
}

// A node takes 8 bytes, two floats, so a 2 by 3 map needs exactly 48: both 47 and 56 are refused.
// The 100001 by 1 case has its matching 800008 bytes and still fails, so it is the side that is
// refused there. The node count of 65536 by 65536 is 2^32, which would wrap to 0 in 32-bit
// arithmetic.
TEST(FluidRecord, TheMapIsCheckedBeforeAnythingIsAllocated)
{
    struct SCase {
        int32_t w, h;
        int64_t bytes;
        int expected;
    } cases[] = {{2, 3, 48, kErrNone},         {1, 1, 8, kErrNone},       {0, 3, 0, kErrBadParam},
                 {-1, 3, 24, kErrBadParam},     {2, 3, 47, kErrBadParam},  {2, 3, 56, kErrBadParam},
                 {100001, 1, 800008, kErrBadParam}, {65536, 65536, 8, kErrBadParam}};
    for (const SCase& c : cases) {
        CNavierStokesAdjustInfo info;
        info.m_nMapWidth = c.w;
        info.m_nMapHeight = c.h;
        info.m_rViscosity = 0.75f;
        uint8_t params[CNavierStokesAdjustInfo::kParamBytes];
        info.PackParams(params);
        // At least one byte is allocated, so the case of 0 bytes still passes a real pointer and
        // is refused for its numbers. For the huge map the buffer has just 8 bytes, far fewer than
        // its sides claim.
        std::vector<uint8_t> map(size_t(std::max<int64_t>(c.bytes, 1)), 7);
        CNavierStokesAdjustInfo read;
        EXPECT_EQ(read.Read(params, map.data(), c.bytes), c.expected) << c.w << "x" << c.h << " " << c.bytes;
        if (c.expected == kErrNone) {
            EXPECT_EQ(read.m_nMapWidth, c.w);
            EXPECT_EQ(read.m_rViscosity, 0.75f);
            EXPECT_EQ(int64_t(read.m_aMap.size()), c.bytes);
        } else {
            // A refused record leaves the target as it was constructed, with no map and no width,
            // so a caller cannot pick up half-read sizes.
            EXPECT_TRUE(read.m_aMap.empty());
            EXPECT_EQ(read.m_nMapWidth, 0);
        }
    }
}

// The vector row must give the same bits as the plain one, not just close values, because results
// may not depend on which of the two ran. The widths include rows of a few nodes and lengths just
// below and above powers of two, where a vector loop has leftover nodes to finish. The fixed seed
// makes a failure repeatable.
TEST(FluidFlowRow, VectorRowsEqualThePlainRowsOnEveryWidth)
{
    std::mt19937 random(142);
    std::uniform_real_distribution<float> speed(-3.0f, 3.0f);
    for (const int32_t w : {1, 2, 3, 4, 5, 7, 9, 16, 17, 31, 33, 64, 101}) {
        const size_t n = static_cast<size_t>(w);
        std::vector<gCRPoint> up(n), centre(n), down(n);
        for (auto* row : {&up, &centre, &down})
            for (gCRPoint& p : *row)
                p = gCRPoint{speed(random), speed(random)};
        std::vector<gCRPoint> plain(n), vector(n);
        FluidFlowRow::FlowRowScalar({up.data(), centre.data(), down.data(), plain.data(), w, 0.86f}, 0, w);
        FluidFlowRow::FlowRow({up.data(), centre.data(), down.data(), vector.data(), w, 0.86f});
        // memcmp is stricter than comparing floats: it tells 0 from -0 and accepts a NaN only with
        // identical bits.
        EXPECT_EQ(std::memcmp(plain.data(), vector.data(), plain.size() * sizeof(gCRPoint)), 0) << w;
    }
}

// Drives the solver without a pane or a painting. The processor settings are static members that
// outlive a test, so they are saved in SetUp and put back in TearDown; otherwise the eight
// processors of the band test would leak into later tests.
class FluidSolver : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_pApp = std::make_unique<CHFMApp>();
        m_nProcessors = CAppBase::m_nProcessorCount;
        m_fMulti = CAppBase::m_fMultiThreadEnabled;
        // Tests start on one thread; the band test switches by itself.
        Processors(1);
    }
    void TearDown() override
    {
        CAppBase::m_nProcessorCount = m_nProcessors;
        CAppBase::m_fMultiThreadEnabled = m_fMulti;
    }
    // The count and the switch are set together, so a count of 1 also turns multithreading off.
    static void Processors(int32_t n)
    {
        CAppBase::m_nProcessorCount = n;
        CAppBase::m_fMultiThreadEnabled = n > 1;
    }
    // Every texture node at (i / (gw - 1), j / (gh - 1)).
    static void ExpectIdentity(CNavierStokesDlg& solver)
    {
        const gCPoint size = solver.GridSize();
        for (int32_t j = 0; j < size.y; ++j)
            for (int32_t i = 0; i < size.x; ++i) {
                const gCRPoint t = Node(*solver.Texture(), i, j);
                // The comparison is exact. On a 26-node row, node 5 must hold 5/25; a side of one
                // node has no span to divide by and holds 0. A failed ASSERT leaves this helper
                // only, not the test that called it.
                ASSERT_EQ(t.x, size.x < 2 ? 0.0f : float(i) / float(size.x - 1)) << i << "," << j;
                ASSERT_EQ(t.y, size.y < 2 ? 0.0f : float(j) / float(size.y - 1)) << i << "," << j;
            }
    }

    std::unique_ptr<CHFMApp> m_pApp;
    int32_t m_nProcessors = 1;
    int32_t m_fMulti = 0;
};

TEST_F(FluidSolver, GridsStartAtRestAndStayTheIdentityWithoutForce)
{
    // Both sizes fit one node every 4 pixels plus a closing one: 100 / 4 + 1 = 26 and 60 / 4 + 1 =
    // 16.
    EXPECT_EQ(CNavierStokesDlg::CalcVectorMapSize(100, 60).x, 26);
    EXPECT_EQ(CNavierStokesDlg::CalcVectorMapSize(100, 60).y, 16);
    // Sides of one node never divide by zero.
    for (const gCPoint size : {gCPoint{26, 16}, gCPoint{1, 1}, gCPoint{1, 7}, gCPoint{9, 1}, gCPoint{2, 2}}) {
        CNavierStokesDlg solver;
        ASSERT_EQ(solver.SetSize(size, 0), kErrNone);
        ASSERT_EQ(solver.GridsValid(), 1);
        ExpectIdentity(solver);
        for (uint8_t b : Bytes(*solver.Velocity()))
            ASSERT_EQ(b, 0);
        for (uint8_t b : Bytes(solver.Pressure()))
            ASSERT_EQ(b, 0);
        // With no velocity every node samples itself, so repeated steps must not let rounding
        // drift into the texture.
        for (int step = 0; step < 6; ++step)
            solver.ProcessIteration(0);
        ExpectIdentity(solver);
    }
}

TEST_F(FluidSolver, DampingRunsFromOneAtViscosityZeroToFourFifthsAtOne)
{
    const struct {
        float viscosity, damping;
    } cases[] = {{0.0f, 1.0f}, {0.5f, 0.9f}, {1.0f, 0.8f}};
    for (const auto& c : cases) {
        CNavierStokesDlg solver;
        ASSERT_EQ(solver.SetSize({26, 16}, 0), kErrNone);
        solver.SetViscosity(c.viscosity);
        // A uniform flow neither spreads nor presses: only the damping acts.
        Fill(*solver.Velocity(), gCRPoint{0.01f, -0.02f});
        solver.ProcessIteration(0);
        const gCRPoint v = Node(*solver.Velocity(), 7, 9);
        EXPECT_FLOAT_EQ(v.x, 0.01f * c.damping) << c.viscosity;
        EXPECT_FLOAT_EQ(v.y, -0.02f * c.damping) << c.viscosity;
    }
}

TEST_F(FluidSolver, APositionTracedPastAnEdgeSamplesTheOtherSide)
{
    // Nodes travelled in one step per unit of velocity, 51.2. Dividing by it lets the cases state
    // their shifts in nodes.
    const float k = 0.2f * 256.0f;
    const struct {
        gCRPoint velocity;
        int32_t i, j;
        gCRPoint expected;
    } cases[] = {
        // Back past the right edge: node 24 looks at 26.5, which is 1.5.
        {{-2.5f / k, 0}, 24, 5, {1.5f / 25, 5.0f / 15}},
        // Back past the lower edge, and past the left.
        {{0, -2.5f / k}, 5, 14, {5.0f / 25, 1.5f / 15}},
        {{3.5f / k, 0}, 2, 5, {23.5f / 25, 5.0f / 15}},
        // Several periods away still lands inside.
        {{-101.5f / k, 0}, 3, 5, {4.5f / 25, 5.0f / 15}},
    };
    for (const auto& c : cases) {
        CNavierStokesDlg solver;
        ASSERT_EQ(solver.SetSize({26, 16}, 0), kErrNone);
        // Viscosity 0 has a damping of 1, so the flow keeps the full speed the cases count on.
        solver.SetViscosity(0);
        Fill(*solver.Velocity(), c.velocity);
        solver.ProcessIteration(0);
        const gCRPoint t = Node(*solver.Texture(), c.i, c.j);
        EXPECT_NEAR(t.x, c.expected.x, 1e-4) << c.i << "," << c.j;
        EXPECT_NEAR(t.y, c.expected.y, 1e-4) << c.i << "," << c.j;
    }
}

// The expected values follow the Chebyshev recurrence with a squared radius of 0.64: first 1, then
// 1 / (1 - 0.64 / 2) = 1.4706, then 1 / (1 - 0.64 * previous / 4), which gives 1.3077 and settles
// towards 1.25. The order matters, since each factor is derived from the one before.
TEST_F(FluidSolver, TheHalfSweepsRelaxByChebyshevFactors)
{
    float factors[6];
    CNavierStokesDlg::PressureFactors(factors);
    const float expected[] = {1.0f, 1.4705882f, 1.3077f, 1.2646f, 1.2537f, 1.2509f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(factors[i], expected[i], 1e-4) << i;
}

TEST_F(FluidSolver, ADabPushesWithinItsRadiusOrSmearsTheTextureWhenStiff)
{
    CNavierStokesDlg solver;
    ASSERT_EQ(solver.SetSize({26, 16}, 0), kErrNone);
    // Brush 40 at full pressure: 20 pixels, 5 nodes around node (10, 10).
    solver.SetForce(0);
    // With force 0 the dab adds no velocity, so the next dab starts from rest and its values can
    // be checked on their own.
    solver.AddDab({40, 40}, {200, 0}, 20);
    EXPECT_EQ(Node(*solver.Velocity(), 10, 10).x, 0.0f);
    solver.SetForce(1);
    solver.AddDab({40, 40}, {200, 0}, 20);
    EXPECT_FLOAT_EQ(Node(*solver.Velocity(), 10, 10).x, 1.0f);
    // The push falls off as 1 - d² / r² in nodes: 4 nodes from the centre it is 1 - 16/25 = 0.36,
    // and at 5 nodes, the radius itself, it is exactly 0.
    EXPECT_FLOAT_EQ(Node(*solver.Velocity(), 14, 10).x, 1.0f - 16.0f / 25.0f);
    EXPECT_EQ(Node(*solver.Velocity(), 15, 10).x, 0.0f);
    EXPECT_EQ(Node(*solver.Velocity(), 10, 10).y, 0.0f);
    // Viscosity 1 moves the texture by -force / 10 of the motion / 200.
    CNavierStokesDlg stiff;
    ASSERT_EQ(stiff.SetSize({26, 16}, 0), kErrNone);
    stiff.SetViscosity(1.0f);
    stiff.SetForce(0.5f);
    stiff.AddDab({40, 40}, {200, 0}, 20);
    // Force 0.5 / 10 times a motion of 200 / 200 is 0.05, taken from the identity's 0.4. The
    // velocity stays at rest, so a fully stiff fluid is smeared directly instead of being set
    // flowing.
    EXPECT_FLOAT_EQ(Node(*stiff.Texture(), 10, 10).x, 10.0f / 25.0f - 0.05f);
    EXPECT_EQ(Node(*stiff.Velocity(), 10, 10).x, 0.0f);
    // A dab far outside the grid, or of no number, touches nothing.
    stiff.AddDab({-1e30f, 1e30f}, {200, 0}, 20);
    // Converting a NaN or a float beyond the integer range to an integer is undefined in C++, so
    // the dab's bounds have to be settled before node indices are made from them.
    stiff.AddDab({NAN, 40}, {200, 0}, NAN);
}

// Bands may change how the work is shared out but not one bit of velocity, texture or pressure.
// The same dabs and steps run once on one processor and once on eight, and the raw buffers are
// compared.
TEST_F(FluidSolver, BandsOnEveryProcessorGiveTheBitsOfOneThread)
{
    // An odd number of rows puts the first and last rows in one colour.
    for (const gCPoint size : {gCPoint{101, 77}, gCPoint{64, 64}}) {
        std::vector<uint8_t> results[2][3];
        for (int mode = 0; mode < 2; ++mode) {
            Processors(mode == 0 ? 1 : 8);
            CNavierStokesDlg solver;
            ASSERT_EQ(solver.SetSize(size, 0), kErrNone);
            solver.SetViscosity(0.2f);
            for (int step = 0; step < 5; ++step) {
                // The dabs wander and reach 60 pixels, about 15 nodes, so the stirred area spans
                // many rows and flow has to pass between bands.
                solver.AddDab({float(40 + 30 * step), float(100 + 7 * step)}, {25, -9}, 60);
                solver.ProcessIteration(step == 3);
            }
            results[mode][0] = Bytes(*solver.Velocity());
            results[mode][1] = Bytes(*solver.Texture());
            results[mode][2] = Bytes(solver.Pressure());
        }
        for (int field = 0; field < 3; ++field) {
            // Guards the comparison below, which two failed locks would otherwise satisfy with two
            // empty vectors.
            ASSERT_FALSE(results[0][field].empty());
            EXPECT_EQ(results[0][field], results[1][field]) << size.x << "x" << size.y << " field " << field;
        }
    }
}

using FluidPane = AdjustFixture<CTestPane<CNavierStokesDlg>>;

// Opens the pane's grids on the layer as showing it does.
int Open(CTestPane<CNavierStokesDlg>& pane, int32_t w, int32_t h)
{
    // The first failure is handed back at once. The layer size and the grid size come from the
    // same w and h, so that dabs in pixels and nodes in the grid agree.
    if (const int rc = pane.PrepareCommonShow(0, 0))
        return rc;
    pane.SetLayerSize(w, h);
    return pane.SetSize(CNavierStokesDlg::CalcVectorMapSize(w, h), 0);
}

// Without a dab the texture stays the identity, so colours keep their places, but the layer is
// still redrawn: the other three cell values, such as 640, 0x21 and 3 here, come out as 0. The two
// rectangles meet at x = 25, which checks that the border between colours is not blended.
TEST_F(FluidPane, WithoutStrokesTheLayerBecomesFlatPaintOfItsColours)
{
    Paint(5, 5, 25, 20, CPaintCell{0xFF0000FFu, 640, 0x21, 3});
    Paint(25, 5, 31, 20, CPaintCell{0xFF20C040u, 100, 0, 0});
    ASSERT_EQ(Open(m_Pane, kW, kH), kErrNone);
    m_Pane.ProcessIteration(0);
    ASSERT_EQ(m_Pane.ProcessOK(), kErrNone);
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            const bool inside = x >= 5 && x < 31 && y >= 5 && y < 20;
            const CPaintCell expected{inside ? (x < 25 ? 0xFF0000FFu : 0xFF20C040u) : 0u, 0, 0, 0};
            ASSERT_EQ(Cell(x, y), expected) << x << "," << y;
        }
    // The applied field is given up: the next opening makes new grids.
    EXPECT_EQ(m_Pane.GridsValid(), 0);
    EXPECT_EQ(m_Pane.Texture(), nullptr);
}

// Undo must restore the whole layer, and redo must bring back exactly the flowed cells, so full
// copies are compared rather than a sample.
TEST_F(FluidPane, AStrokeMovesTheEdgeAsOneUndoStepThatRedoes)
{
    Paint(0, 0, 20, kH, CPaintCell{0xFF0000FFu, 0, 0, 0});
    const std::vector<CPaintCell> before = Cells();
    ASSERT_EQ(Open(m_Pane, kW, kH), kErrNone);
    // Eight small pushes move one pixel right each, with an iteration after each so that the flow
    // carries the paint along. The blue ends at x = 19 beforehand, so column 21 is empty until the
    // stroke.
    for (int i = 0; i < 8; ++i) {
        m_Pane.AddDab({float(14 + i), 15}, {1, 0}, 20);
        m_Pane.ProcessIteration(0);
    }
    ASSERT_EQ(m_Pane.ProcessOK(), kErrNone);
    const std::vector<CPaintCell> flowed = Cells();
    // The blue pushed right over the edge in the middle rows.
    EXPECT_EQ(Cell(21, 15).m_nColour, 0xFF0000FFu);
    ASSERT_TRUE(m_Undo.CanUndo());
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Cells(), before);
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(Cells(), flowed);
}

// The paint has zeros beside its colour because applying clears those values; with others, even an
// identity map would change the cells.
TEST_F(FluidPane, RecordsOfAnotherSizeStretchAndBadOnesChangeNothing)
{
    Paint(8, 6, 30, 22, CPaintCell{0xFFC02020u, 0, 0, 0});
    const std::vector<CPaintCell> before = Cells();
    ASSERT_EQ(m_Pane.PrepareCommonShow(0, 0), kErrNone);
    // A 2 by 2 identity stretched over 40 by 30 pixels is the identity.
    CNavierStokesAdjustInfo info;
    info.m_nLayerIndex = 0;
    info.m_nMapWidth = info.m_nMapHeight = 2;
    // Four nodes of x and y, row by row from the top left: 4 * 8 = 32 bytes, which is what a 2 by
    // 2 map requires.
    const float nodes[] = {0, 0, 1, 0, 0, 1, 1, 1};
    info.m_aMap.resize(sizeof nodes);
    std::memcpy(info.m_aMap.data(), nodes, sizeof nodes);
    CNavierStokesAdjustInfo bad = info;
    // One byte short, 31 instead of 32. Delivery answers kErrHandled for this record as it does
    // for the good one, so the unchanged cells are what shows the refusal.
    bad.m_aMap.pop_back();
    ASSERT_EQ(m_Pane.Deliver(int(CNavierStokesDlg::kApplyID), &bad, int64_t(sizeof bad), 1), kErrHandled);
    EXPECT_EQ(Cells(), before);
    // The pane is prepared afresh, so the good record does not depend on what the refused one left
    // behind.
    ASSERT_EQ(m_Pane.PrepareCommonShow(0, 0), kErrNone);
    ASSERT_EQ(m_Pane.Deliver(int(CNavierStokesDlg::kApplyID), &info, int64_t(sizeof info), 1), kErrHandled);
    EXPECT_EQ(Cells(), before);
    // Without the layer's rendered image there is nothing to draw from.
    EXPECT_EQ(m_Pane.DoAdjustment(&Layer(), &Layer(), gCRect{0, 0, kW, kH}, 0), kErrBadParam);
}

// The brush size of 127 reads back as the slider fraction 0.5, while force and viscosity read back
// as they were set. The three answers differ from each other and from the initial -1, so a call
// that left v alone would be noticed. An id that is not one of the sliders gets kErrHandled.
TEST_F(FluidPane, OnlyTheThreeSlidersAreAnswered)
{
    m_Pane.SetBrushSize(127.0f);
    m_Pane.SetForce(0.25f);
    m_Pane.SetViscosity(0.75f);
    CNavierStokesDlg& probe = m_Pane;
    float v = -1;
    EXPECT_EQ(probe.GetControlValue(CNavierStokesDlg::kBrushSizeSlider, v), kErrNone);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(probe.GetControlValue(CNavierStokesDlg::kForceSlider, v), kErrNone);
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_EQ(probe.GetControlValue(CNavierStokesDlg::kViscositySlider, v), kErrNone);
    EXPECT_FLOAT_EQ(v, 0.75f);
    EXPECT_EQ(probe.GetControlValue(3000000408, v), kErrHandled);
}

} // namespace

namespace {

using PenFluidPane = WithPen<FluidPane>;

// A press just after a push-button click stirs nothing; a light pen's
// force, and its outline, reach less far than a mouse's, which presses
// fully.
TEST_F(PenFluidPane, APressJustAfterAClickStirsNothingAndALightPenStirsLess)
{
    Paint(0, 0, kW, kH, CPaintCell{0xFF0000FFu, 0, 0, 0});
    ASSERT_EQ(Open(m_Pane, kW, kH), kErrNone);
    // Stands for the button click: the pane measures the press against this start.
    m_pApp->Timer().StartTimer();
    // The clock counts microseconds. At 99 ms the press is swallowed, and the further 1000 below
    // reach 100 ms, where it counts. Both calls return kErrNone, so the radius is what tells them
    // apart.
    m_Clock.Advance(99000);
    EXPECT_EQ(m_Pane.StrokeOnPreview({20, 15}), kErrNone);
    EXPECT_EQ(m_Pane.CurrentRadius(), 0.0f) << "a press 99 ms after a click stirred";
    m_Clock.Advance(1000);
    EXPECT_EQ(m_Pane.StrokeOnPreview({20, 15}), kErrNone);
    EXPECT_FLOAT_EQ(m_Pane.CurrentRadius(), 20.0f) << "a mouse presses fully";
    Pen(0.1f, 0);
    // The pressure is read back instead of assumed to be 0.1, so the expectation holds whatever
    // curve lies between the pen and the dab.
    const float light = CDabOutline::TabletPressure();
    ASSERT_LT(light, 1.0f);
    EXPECT_EQ(m_Pane.StrokeOnPreview({20, 15}), kErrNone);
    // The diameter grows from 4 at no pressure to 40 at full pressure, and the radius is half of
    // it. A pressure of 0.5 would give (18 + 4) / 2 = 11, against the mouse's 20.
    EXPECT_FLOAT_EQ(m_Pane.CurrentRadius(), (36 * light + 4) / 2);
}

} // namespace
