// The warp pane: its source positions, vector and cell by cell alike; the
// dab's push, swirl and expand, its edge and its reverse; restore steps;
// re-sampling through a map of zeros or of another size, also on layers
// one pixel wide; and its record: OK as one undo step, malformed map
// streams refused with the layer unchanged, small layers read back.
#include <gtest/gtest.h>

#include "AdjustFixture.h"
#include "base/gCMemFile.h"
#include "filters/CWarpDlg.h"
#include "tools/CWarpRow.h"
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <random>
#include <vector>

namespace {

class CExposedWarp : public CWarpDlg {
public:
    using CWarpDlg::ProcessDerivedPanelData;
};

using WarpPane = AdjustFixture<CTestPane<CExposedWarp>>;

TEST(WarpSourceRow, VectorRowsEqualThePlainRowsOnEveryWidth)
{
    std::mt19937 random(140);
    std::uniform_real_distribution<float> shift(-1.5f, 1.5f);
    for (const SWarpSource layer : {SWarpSource{1, 1}, SWarpSource{1, 9}, SWarpSource{2, 2}, SWarpSource{37, 1},
                                    SWarpSource{640, 480}})
        for (const int32_t n : {1, 3, 7, 8, 15, 17, 33, 101}) {
            const size_t k = static_cast<size_t>(n);
            std::vector<float> vx(k), vy(k);
            for (int32_t i = 0; i < n; ++i)
                vx[size_t(i)] = shift(random), vy[size_t(i)] = shift(random);
            std::vector<int32_t> ax(k), ay(k), bx(k), by(k);
            WarpSourceRow(layer, 5, 3, n, vx.data(), vy.data(), ax.data(), ay.data());
            WarpSourceRowScalar(layer, 5, 3, n, vx.data(), vy.data(), bx.data(), by.data());
            EXPECT_EQ(ax, bx) << layer.width << "x" << layer.height << " n " << n;
            EXPECT_EQ(ay, by) << layer.width << "x" << layer.height << " n " << n;
            // A side under two cells never moves: no division by its width - 1.
            if (layer.width < 2) {
                EXPECT_EQ(ax[0], 3 * 65536);
            }
            if (layer.height < 2) {
                EXPECT_EQ(ay[0], 5 * 65536);
            }
        }
}

// An element of the map as a pair, (0, 0) without a tile.
std::pair<float, float> Element(CWarpDlg::CVectorMap& map, int32_t x, int32_t y)
{
    CTileMapNavBase<gCRPoint> nav(&map, nullptr);
    const gCRPoint* p = nav.MoveTo(x, y, 1);
    return p ? std::pair{p->x, p->y} : std::pair{0.0f, 0.0f};
}

std::array<int32_t, 4> Box(const gCRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

TEST_F(WarpPane, ADabPushesSwirlsAndExpandsWithinItsRadius)
{
    // Hardness 0.5 makes the falloff f = 1 - q / r² exactly; W1 = 39, H1 = 29.
    struct SCase {
        const char* name;
        float move, swirl, expand;
        gCRPoint motion;
    } cases[] = {{"move", 0.5f, 0, 0, {4, -2}}, {"swirl", 0, 1, 0, {}}, {"expand", 0, 0, -1, {}},
                 {"pinch", 0, 0, 1, {}},       {"all", 1, -0.5f, 0.5f, {3, 3}}};
    const gCRPoint centre{20, 15};
    const float r = 8;
    for (const SCase& c : cases) {
        ASSERT_EQ(m_Pane.SetSize({kW, kH}), kErrNone);
        for (const auto& [id, v] : {std::pair{CWarpDlg::kMoveSlider, c.move},
                                    std::pair{CWarpDlg::kSwirlSlider, (c.swirl + 1) / 2},
                                    std::pair{CWarpDlg::kExpandSlider, (c.expand + 1) / 2},
                                    std::pair{CWarpDlg::kSoftnessSlider, 0.5f}})
            m_Pane.HandleControlValueChange(id, v);
        const gCRect changed = m_Pane.AddDab(centre, c.motion, r, 0);
        EXPECT_EQ(Box(changed), (std::array<int32_t, 4>{12, 7, 29, 24})) << c.name;
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x) {
                const float dx = float(x) - centre.x, dy = float(y) - centre.y, q = dx * dx + dy * dy;
                const auto [vx, vy] = Element(m_Pane.VectorMap(), x, y);
                if (q >= r * r) {
                    ASSERT_EQ(vx, 0.0f) << c.name << " " << x << "," << y;
                    ASSERT_EQ(vy, 0.0f) << c.name << " " << x << "," << y;
                    continue;
                }
                const float f = 1 - q / (r * r);
                // The sample point relative to the centre, pushed, scaled and turned.
                const float e = c.expand / -20 * f;
                const float nx = (dx * e - 0.8f * c.move * c.motion.x) * f + dx;
                const float ny = (dy * e - 0.8f * c.move * c.motion.y) * f + dy;
                const float a = f * c.swirl / -20;
                const float ex = (std::cos(a) * nx - std::sin(a) * ny - dx) / 39;
                const float ey = (std::sin(a) * nx + std::cos(a) * ny - dy) / 29;
                ASSERT_NEAR(vx, ex, 2e-6f) << c.name << " " << x << "," << y;
                ASSERT_NEAR(vy, ey, 2e-6f) << c.name << " " << x << "," << y;
            }
    }
}

TEST_F(WarpPane, ReverseShrinksWhatExistsAndRestoreRelaxesTwoAxisElements)
{
    ASSERT_EQ(m_Pane.SetSize({300, 300}), kErrNone);
    // Reverse dabs make no tiles.
    EXPECT_FALSE(m_Pane.AddDab({200, 200}, {}, 20, 1).IsEmpty());
    EXPECT_TRUE(m_Pane.VectorMap().GetActiveBlocksBounds().IsEmpty());
    m_Pane.HandleControlValueChange(CWarpDlg::kMoveSlider, 1);
    (void)m_Pane.AddDab({20, 20}, {5, 0}, 10, 0);
    const auto pushed = Element(m_Pane.VectorMap(), 20, 20);
    const auto alongX = Element(m_Pane.VectorMap(), 20, 24); // dy = 4: only x moves
    ASSERT_NE(pushed.first, 0);
    ASSERT_EQ(pushed.second, 0);
    // A sideways push leaves y at 0: restore keeps such elements.
    EXPECT_TRUE(m_Pane.RestoreChunk(gCRect{0, 0, 300, 300}).IsEmpty());
    EXPECT_EQ(Element(m_Pane.VectorMap(), 20, 24), alongX);
    // Swirled elements move on both axes and relax by 5% a step.
    m_Pane.HandleControlValueChange(CWarpDlg::kMoveSlider, 0);
    m_Pane.HandleControlValueChange(CWarpDlg::kSwirlSlider, 1);
    (void)m_Pane.AddDab({60, 60}, {}, 10, 0);
    const auto [sx, sy] = Element(m_Pane.VectorMap(), 63, 62);
    ASSERT_TRUE(sx != 0 && sy != 0);
    const gCRect box = m_Pane.RestoreChunk(gCRect{0, 0, 300, 300});
    EXPECT_TRUE(box.left > 50 && box.right <= 71 && box.top > 50 && box.bottom <= 71) << box.left << " " << box.right;
    EXPECT_EQ(Element(m_Pane.VectorMap(), 63, 62), std::pair(sx * 0.95f, sy * 0.95f));
    // A reverse dab at the centre shrinks by 1 - 0.1 f, f = 1 there.
    (void)m_Pane.AddDab({63, 62}, {}, 10, 1);
    EXPECT_EQ(Element(m_Pane.VectorMap(), 63, 62), std::pair(sx * 0.95f * 0.9f, sy * 0.95f * 0.9f));
}

TEST_F(WarpPane, AMapOfZerosResamplesEveryCellOntoItselfAtAnySize)
{
    Paint(3, 4, 31, 22, CPaintCell{0xFF3060C0u, 900, 0x11, 2});
    Paint(10, 10, 12, 12, CPaintCell{0x80FF0000u, 50, 0, 0});
    const std::vector<CPaintCell> before = Cells();
    for (const gCPoint size : {gCPoint{kW, kH}, gCPoint{7, 3}, gCPoint{1, 1}}) {
        ASSERT_EQ(m_Pane.SetSize(size), kErrNone);
        CLayer copy;
        ASSERT_EQ(copy.SetSize(kW, kH), kErrNone);
        ASSERT_EQ(copy.Copy(&Layer()), kErrNone);
        ASSERT_EQ(m_Pane.DoAdjustment(&Layer(), &copy, gCRect{0, 0, kW, kH}, 0), kErrNone);
        EXPECT_EQ(Cells(), before) << size.x << "x" << size.y;
    }
}

// A one-pixel-wide layer: its width has nothing to divide by.
using NarrowWarpPane = AdjustFixture<CTestPane<CExposedWarp>, 1, 12>;

TEST_F(NarrowWarpPane, AOnePixelWideLayerWarpsDownItsColumnOnly)
{
    for (int32_t y = 0; y < kH; ++y)
        Paint(0, y, 1, y + 1, CPaintCell{0xFF000000u | uint32_t(y * 20), 0, 0, 0});
    const std::vector<CPaintCell> before = Cells();
    ASSERT_EQ(m_Pane.PrepareCommonShow(0, 0), kErrNone);
    ASSERT_EQ(m_Pane.SetSize({kW, kH}), kErrNone);
    m_Pane.HandleControlValueChange(CWarpDlg::kMoveSlider, 1);
    (void)m_Pane.AddDab({0, 6}, {3, 3}, 5, 0);
    ASSERT_EQ(m_Pane.ProcessOK(), kErrNone);
    const std::vector<CPaintCell> after = Cells();
    EXPECT_NE(after, before);
    for (const CPaintCell& cell : after)
        EXPECT_EQ(cell.m_nColour >> 24, 0xFFu);
    // The step undoes and redoes on a layer that narrow.
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Cells(), before);
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(Cells(), after);
    // A record of a one-pixel-wide map reads back: every row samples half
    // the column's height (5.5 rows) further down, the lower ones the last
    // row; across there is nothing to move.
    CWarpDlg::CVectorMap map;
    ASSERT_EQ(map.SetSize(kW, kH), kErrNone);
    for (int32_t y = 0; y < kH; ++y)
        map.GetTile(0, 0)->Elements()[y * 128] = gCRPoint{0.7f, 0.5f};
    gCMemFile block;
    ASSERT_EQ(map.WriteData(block), kErrNone);
    CWarpAdjustInfo record;
    record.m_nLayerIndex = 0;
    record.m_nMapWidth = kW;
    record.m_nMapHeight = kH;
    record.m_pData = &block;
    Paint(0, 0, 1, kH, CPaintCell{0xFF102030u, 0, 0, 0});
    Paint(0, kH - 1, 1, kH, CPaintCell{0xFF405060u, 0, 0, 0});
    ASSERT_EQ(m_Pane.PrepareCommonShow(0, 0), kErrNone);
    ASSERT_EQ(m_Pane.ProcessDerivedPanelData(int(CWarpDlg::kApplyID), &record, sizeof record, 1), kErrHandled);
    for (int32_t y = 0; y < kH; ++y) {
        if (y != 5) {
            EXPECT_EQ(Cell(0, y).m_nColour, y >= 6 ? 0xFF405060u : 0xFF102030u) << y;
        }
    }
}

TEST_F(WarpPane, OKWarpsTheLayerAsOneUndoStepThatRedoes)
{
    Paint(0, 0, 20, kH, CPaintCell{0xFF0000FFu, 0, 0, 0});
    const std::vector<CPaintCell> before = Cells();
    ASSERT_EQ(m_Pane.PrepareCommonShow(0, 0), kErrNone);
    ASSERT_EQ(m_Pane.SetSize({kW, kH}), kErrNone);
    m_Pane.HandleControlValueChange(CWarpDlg::kMoveSlider, 1);
    for (int i = 0; i < 6; ++i)
        (void)m_Pane.AddDab({float(24 - i), 15}, {-1, 0}, 12, 0);
    ASSERT_EQ(m_Pane.ProcessOK(), kErrNone);
    const std::vector<CPaintCell> warped = Cells();
    // Pushed left, the picture right of the dabs came over the edge.
    EXPECT_EQ(Cell(19, 15).m_nColour, 0u);
    EXPECT_EQ(Cell(19, 2).m_nColour, 0xFF0000FFu);
    EXPECT_EQ(m_Pane.MapValid(), 0);
    ASSERT_TRUE(m_Undo.CanUndo());
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Cells(), before);
    EXPECT_FALSE(m_Undo.CanUndo());
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(Cells(), warped);
}

// A map stream as a record carries it, made by a map of the size whose
// top-left element is displaced by `corner`.
std::vector<uint8_t> MapStream(int32_t w, int32_t h, gCRPoint corner = {0.5f, 0.5f})
{
    CWarpDlg::CVectorMap map;
    if (map.SetSize(w, h) != kErrNone)
        return {};
    if (CWarpDlg::CVectorMap::CMapTile* tile = map.GetTile(0, 0)) {
        tile->Elements()[0] = corner;
        tile->Unlock();
    }
    gCMemFile file;
    if (map.WriteData(file) != kErrNone)
        return {};
    return std::vector<uint8_t>(static_cast<const uint8_t*>(file.Data()),
                                static_cast<const uint8_t*>(file.Data()) + file.Length());
}

TEST_F(WarpPane, MalformedMapStreamsAreRefusedAndLeaveTheLayer)
{
    Paint(5, 5, 30, 25, CPaintCell{0xFF20A040u, 0, 0, 0});
    const std::vector<CPaintCell> before = Cells();
    const std::vector<uint8_t> good = MapStream(kW, kH);
    ASSERT_FALSE(good.empty());
    const auto patched = [&](size_t at, int32_t value) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + at, &value, sizeof value);
        return bytes;
    };
    struct SCase {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t recordW, recordH;
    } cases[] = {{"no bytes", {}, kW, kH},
                 {"width 0", patched(0, 0), kW, kH},
                 {"height 100001", patched(4, 100001), kW, kH},
                 {"tile 64", patched(8, 64), kW, kH},
                 {"slot count", patched(16, 2), kW, kH},
                 {"short tile", std::vector<uint8_t>(good.begin(), good.end() - 1), kW, kH},
                 {"another size than the record", good, kW + 1, kH}};
    for (const SCase& c : cases) {
        ASSERT_EQ(m_Pane.PrepareCommonShow(0, 0), kErrNone);
        gCMemFile block;
        if (!c.bytes.empty()) {
            ASSERT_EQ(block.WriteBlock(c.bytes.data(), int64_t(c.bytes.size())), kErrNone);
        }
        CWarpAdjustInfo record;
        record.m_nLayerIndex = 0;
        record.m_nMapWidth = c.recordW;
        record.m_nMapHeight = c.recordH;
        record.m_pData = &block;
        EXPECT_EQ(m_Pane.ProcessDerivedPanelData(int(CWarpDlg::kApplyID), &record, sizeof record, 1), kErrBadParam)
            << c.name;
        EXPECT_EQ(Cells(), before) << c.name;
    }
    // The good stream moves the top-left corner half the layer away.
    gCMemFile block;
    ASSERT_EQ(block.WriteBlock(good.data(), int64_t(good.size())), kErrNone);
    CWarpAdjustInfo record;
    record.m_nLayerIndex = 0;
    record.m_nMapWidth = kW;
    record.m_nMapHeight = kH;
    record.m_pData = &block;
    ASSERT_EQ(m_Pane.ProcessDerivedPanelData(int(CWarpDlg::kApplyID), &record, sizeof record, 1), kErrHandled);
    EXPECT_EQ(Cell(0, 0).m_nColour, 0xFF20A040u);
    EXPECT_EQ(Cell(1, 1), before[size_t(1 * kW + 1)]);
}

TEST_F(WarpPane, DisplacementsThatAreNoNumbersMoveNothing)
{
    Paint(0, 0, 10, 10, CPaintCell{0xFF20A040u, 0, 0, 0});
    Paint(20, 20, 30, 25, CPaintCell{0xFF4020A0u, 0, 0, 0});
    const std::vector<CPaintCell> before = Cells();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const gCRPoint corner : {gCRPoint{nan, nan}, gCRPoint{-nan, 0}, gCRPoint{inf, -inf}}) {
        const std::vector<uint8_t> bytes = MapStream(kW, kH, corner);
        ASSERT_FALSE(bytes.empty());
        ASSERT_EQ(m_Pane.PrepareCommonShow(0, 0), kErrNone);
        gCMemFile block;
        ASSERT_EQ(block.WriteBlock(bytes.data(), int64_t(bytes.size())), kErrNone);
        CWarpAdjustInfo record;
        record.m_nLayerIndex = 0;
        record.m_nMapWidth = kW;
        record.m_nMapHeight = kH;
        record.m_pData = &block;
        ASSERT_EQ(m_Pane.ProcessDerivedPanelData(int(CWarpDlg::kApplyID), &record, sizeof record, 1), kErrHandled);
        EXPECT_EQ(Cells(), before) << corner.x << ", " << corner.y;
    }
}

TEST_F(WarpPane, ControlsSpeakInTheirValuesAndOthersAreNotAnswered)
{
    const struct {
        int32_t id;
        float value;
    } controls[] = {{CWarpDlg::kBrushSizeSlider, 0.5f}, {CWarpDlg::kMoveSlider, 0.25f},
                    {CWarpDlg::kExpandSlider, 0.75f},   {CWarpDlg::kSwirlSlider, 0.0f},
                    {CWarpDlg::kSoftnessSlider, 0.2f},  {CWarpDlg::kReverseToggle, 1.0f}};
    CWarpDlg& pane = m_Pane;
    for (const auto& c : controls)
        pane.HandleControlValueChange(c.id, c.value);
    EXPECT_FLOAT_EQ(pane.Info().m_rBrushSize, 127.0f);
    EXPECT_FLOAT_EQ(pane.Info().m_rExpand, 0.5f);
    EXPECT_FLOAT_EQ(pane.Info().m_rSwirl, -1.0f);
    EXPECT_FLOAT_EQ(pane.Info().m_rHardness, 0.8f);
    EXPECT_EQ(pane.Reverse(), 1);
    // The size slider shows its ring at once: radius (246 v + 4) / 2.
    EXPECT_FLOAT_EQ(pane.CurrentRadius(), 63.5f);
    for (const auto& c : controls) {
        float v = -1;
        EXPECT_EQ(pane.GetControlValue(c.id, v), kErrNone);
        EXPECT_NEAR(v, c.value, 1e-6f) << c.id;
    }
    float v = 0;
    EXPECT_EQ(pane.GetControlValue(3000000408, v), kErrHandled);
}

} // namespace

namespace {

using PenWarpPane = WithPen<WarpPane>;

// A press just after a push-button click belongs to that click; a light
// pen dabs smaller than a mouse, which presses fully, and the pen's eraser
// end reverses the dab.
TEST_F(PenWarpPane, PressureSizesTheDabTheEraserReversesAndAClickJustBeforeGuards)
{
    Paint(0, 0, kW, kH, CPaintCell{0xFF0000FFu, 0, 0, 0});
    ASSERT_EQ(m_Pane.PrepareCommonShow(0, 0), kErrNone);
    ASSERT_EQ(m_Pane.SetSize({kW, kH}), kErrNone);
    m_pApp->Timer().StartTimer();
    m_Clock.Advance(99000);
    EXPECT_FALSE(m_Pane.LButtonDown()) << "a press 99 ms after a click";
    m_Clock.Advance(1000);
    ASSERT_TRUE(m_Pane.LButtonDown()) << "a press 100 ms after a click";

    m_Pane.LButtonUp();
    // The dab's radius of a stroke at the pressure (the fixture has no
    // preview to show the dab in).
    const auto strokeRadius = [&](float pressure) {
        EXPECT_TRUE(m_Pane.LButtonDown());
        (void)m_Pane.MouseMove({20, 15}, pressure);
        m_Pane.LButtonUp();
        return m_Pane.CurrentRadius();
    };
    // Without a pen reading the dab has the brush's size.
    EXPECT_EQ(CWarpDlg::TabletPressure(), 1.0f);
    EXPECT_FLOAT_EQ(strokeRadius(CWarpDlg::TabletPressure()), 20.0f);
    EXPECT_EQ(m_Pane.ReverseNow(), 0);
    Pen(0.1f, 0);
    const float light = CWarpDlg::TabletPressure();
    EXPECT_GT(light, 0.0f);
    EXPECT_LT(light, 1.0f);
    EXPECT_FLOAT_EQ(strokeRadius(light), (36 * light + 4) / 2);
    EXPECT_EQ(m_Pane.ReverseNow(), 0);
    Pen(0.5f, 1);
    (void)CWarpDlg::TabletPressure();
    EXPECT_EQ(m_Pane.ReverseNow(), 1) << "the eraser end";
}

} // namespace
