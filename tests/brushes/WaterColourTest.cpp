/*
 * Checks the watercolour brush at three levels: settings and saved blocks on a lone brush, single
 * dabs on a bare layer, and whole strokes through the shared stroke fixture. A dab test sets the
 * brush's fields, may fill the layer first, calls DabAt and then reads back the cells, the water
 * or the transit coverage. The well is loaded from values worked out for the segment, so the input
 * effects are calculated before the tool head is loaded. The vector form of the well's blur is
 * held against its scalar form, byte for byte.
 */
#include "BrushStroke.h"
#include "brushes/CBrushParts.h"
#include "brushes/CWaterColour.h"
#include "brushes/WaterWellRow.h"
#include "raster/CImNav16.h"
#include <cmath>
#include <limits>
#include <random>

using namespace brushstroke;

namespace {

// The same opaque red twice. Only the third field differs, so comparing the two isolates what wet
// paint does to a dab.
constexpr CPaintCell kWetRed{0xFFC02020u, 0, 1, 0};
constexpr CPaintCell kDryRed{0xFFC02020u, 0, 0, 0};

// A watercolour dabbing onto a bare layer, outside any canvas.
struct SDabBrush : CWaterColour, SBareLayer {
    // Start and end of the segment are the same point, so this is one dab with no travel of its
    // own. The input effects come first because the load and the dab use what they work out.
    int DabAt(float x, float y, float pressure = 1.0f)
    {
        m_ptSegStart = m_ptSegEnd = CStrokePoint{x, y, pressure};
        CalcInputEffectsBeforeStrokeSegment();
        // Only the first segment loads the well. A test that sets a later index has to load the
        // well itself, or it dabs with what the well already holds.
        if (m_nSegmentIndex == 0)
            LoadToolHead();
        gCRect rect{};
        const int rc = Dab(&navs, rect);
        m_rcLast = rect;
        return rc;
    }
    // Copies the square in row order, so the cell at x, y has the index y * kPenSide + x. Where
    // PeekCell gives null a default cell stands in, so such places compare equal to an empty cell.
    std::vector<CPaintCell> Cells()
    {
        std::vector<CPaintCell> cells;
        for (int32_t y = 0; y < kPenSide; ++y)
            for (int32_t x = 0; x < kPenSide; ++x) {
                const CPaintCell* p = nav.PeekCell(x, y);
                cells.push_back(p ? *p : CPaintCell{});
            }
        return cells;
    }
    // The water of the diffuse map, all cells summed.
    int64_t Water()
    {
        CImNav16 map(&m_imDiffuse);
        int64_t n = 0;
        for (int32_t v = 0; v < kWell; ++v)
            for (int32_t u = 0; u < kWell; ++u)
                n += map.Row(v)[u];
        return n;
    }
    // The rectangle reported by the last dab, stored whatever the return code was.
    gCRect m_rcLast{};
};

class WaterColourStroke : public BrushStrokeTest {};

// The size the banded strokes' brushes are set up with.
float g_rBandSize = 0;

// Counts the cells that no longer equal the given one: against a default cell this counts paint on
// a bare layer, against a prefill the cells a dab altered.
int Changed(const std::vector<CPaintCell>& a, const CPaintCell& from)
{
    int n = 0;
    for (const CPaintCell& c : a)
        n += !(c == from);
    return n;
}

} // namespace

TEST(WaterColour, DefaultsAndSettings)
{
    CWaterColour brush;
    struct SCase {
        int id;
        float value;
    };
    // The values of a brush straight after construction. The last row shows that an unknown id
    // reads as 0.
    for (const SCase& c : {SCase{CWaterColour::kPropThinning, 0.5f}, SCase{CWaterColour::kPropPaintLoad, 1.0f},
                           SCase{CWaterColour::kPropPickup, 0.5f}, SCase{CWaterColour::kPropPlainDab, 0},
                           SCase{CWaterColour::kPropTransit, 0}, SCase{CWaterColour::kPropAutoClean, 1},
                           SCase{12345, 0}})
        EXPECT_FLOAT_EQ(brush.GetLocalToolProperty(c.id), c.value) << c.id;
    EXPECT_EQ(brush.m_nStrokeBlendMode, CWaterColour::kLayerBlendWaterColour);
    // Pick-up is held inverted; flags take any non-zero value as on.
    EXPECT_EQ(brush.SetLocalToolProperty(CWaterColour::kPropPickup, 0.8f), kErrNone);
    // Setting 0.8 stores 1 - 0.8 = 0.2, and the getter turns it back into 0.8.
    EXPECT_FLOAT_EQ(brush.m_rPickupHeld, 0.2f);
    EXPECT_FLOAT_EQ(brush.GetLocalToolProperty(CWaterColour::kPropPickup), 0.8f);
    brush.SetLocalToolProperty(CWaterColour::kPropPlainDab, -3);
    EXPECT_EQ(brush.m_fPlainDab, 1);
    brush.SetLocalToolProperty(CWaterColour::kPropAutoClean, 0);
    EXPECT_EQ(brush.AutoClean(), 0);
    // An unknown id is accepted without an error, so the result doesn't tell a caller whether the
    // property exists.
    EXPECT_EQ(brush.SetLocalToolProperty(12345, 1), kErrNone);
    // A reset brings the defaults back, the watercolour blend with them.
    brush.m_nStrokeBlendMode = 0;
    brush.ResetTool();
    EXPECT_FLOAT_EQ(brush.GetLocalToolProperty(CWaterColour::kPropPickup), 0.5f);
    EXPECT_EQ(brush.m_fPlainDab, 0);
    EXPECT_EQ(brush.AutoClean(), 1);
    EXPECT_EQ(brush.m_nStrokeBlendMode, CWaterColour::kLayerBlendWaterColour);
}

TEST(WaterColour, TransitModeHidesPickupFromTheList)
{
    CWaterColour brush;
    // The ids are copied out before FreeList, because the list's pointers must not be used after
    // it.
    const auto ids = [&] {
        gCArray<CToolProperty*> list;
        brush.GetPropertyList(&list);
        std::vector<int> out;
        for (int i = 0; i < list.GetSize(); ++i)
            out.push_back(list[i]->m_nId);
        CToolProperty::FreeList(list);
        return out;
    };
    const int sep = CToolProperty::kSeparatorId;
    const std::vector<int> full{int(CToolBase::kPropWeight), sep, CWaterColour::kPropThinning,
                                CWaterColour::kPropPaintLoad, sep, CWaterColour::kPropPickup, sep,
                                CWaterColour::kPropPlainDab, CWaterColour::kPropTransit, sep,
                                CWaterColour::kPropAutoClean, int(CToolBase::kPropSize)};
    EXPECT_EQ(ids(), full);
    brush.SetLocalToolProperty(CWaterColour::kPropTransit, 1);
    std::vector<int> transit = full;
    // Entries 5 and 6 are the pick-up and the separator behind it. Both have to go, or two
    // separators would stand next to each other.
    transit.erase(transit.begin() + 5, transit.begin() + 7);
    EXPECT_EQ(ids(), transit);
    EXPECT_EQ(brush.GetPropertyList(nullptr), kErrNone);
}

TEST(WaterColour, SizeAndSpacing)
{
    CWaterColour brush;
    brush.m_rSize = 1;
    EXPECT_FLOAT_EQ(brush.ToolPixelSize(Pt(0, 0, 1)), 120.0f);
    brush.m_rSize = 0;
    EXPECT_FLOAT_EQ(brush.ToolPixelSize(Pt(0, 0, 1)), 3.0f);
    brush.m_rSize = 1;
    // Size runs from 3 pixels at 0 to 120 at 1, and pressure scales only the 117 pixels between
    // them. Half pressure therefore gives 61.5 pixels, not 60.
    EXPECT_FLOAT_EQ(brush.ToolPixelSize(Pt(0, 0, 0.5f)), 3.0f + 117.0f * 0.5f);
    // A dab of 120 pixels moves on by about a twentieth of its size, so neighbouring dabs overlap
    // heavily.
    EXPECT_FLOAT_EQ(brush.ToolAdvance(120), 6.1f);
    EXPECT_FLOAT_EQ(brush.SingleDabAspect(), 1.0f);
    EXPECT_EQ(brush.NeedsMixFromSurface(), 0);
}

TEST(WaterColour, ThinningSetsTheWellsOpacity)
{
    struct SCase {
        float thinning;
        uint32_t alpha;
    };
    // Opacity doesn't fall in a straight line: half thinning still leaves 153 of 255, where a
    // linear rule would leave about 128.
    for (const SCase& c : {SCase{0, 255}, SCase{0.5f, 153}, SCase{1, 0}}) {
        CWaterColour brush;
        brush.m_rThinning = c.thinning;
        brush.CalcInputEffectsBeforeStrokeSegment();
        brush.LoadToolHead();
        CPaintCellMap::CPaintCellTileNav well(&brush.m_Well);
        EXPECT_EQ(well.Row(79)[79].Alpha(), c.alpha) << c.thinning;
        EXPECT_EQ(well.Row(0)[0].SecondWord(), 0u);
    }
}

TEST(WaterColour, WithoutAutoCleanTheWellKeepsItsPaint)
{
    CWaterColour brush;
    const CPaintCell carried{0x80102030u, 0, 0, 7};
    CPaintCellMap::CPaintCellTileNav(&brush.m_Well).Fill(carried);
    // With the flag and auto-clean both off, nothing asks for fresh paint and the carried cell has
    // to survive the load. Switching auto-clean back on is enough to have it replaced.
    brush.m_fCleanHead = 0;
    brush.SetAutoClean(0);
    brush.LoadToolHead();
    EXPECT_TRUE(CPaintCellMap::CPaintCellTileNav(&brush.m_Well).Row(40)[40] == carried);
    brush.SetAutoClean(1);
    brush.LoadToolHead();
    EXPECT_FALSE(CPaintCellMap::CPaintCellTileNav(&brush.m_Well).Row(40)[40] == carried);
}

TEST(WaterColour, LocalDataRoundTripsAndOlderBlocksKeepPickup)
{
    CWaterColour a;
    // All five settings differ from the defaults and are exact in binary, so a field that isn't
    // restored shows up in the byte comparison.
    a.m_rThinning = 0.25f;
    a.m_rPaintLoad = 0.75f;
    a.m_fTransit = 1;
    a.m_fPlainDab = 1;
    a.m_rPickupHeld = 0.125f;
    const std::vector<uint8_t> bytes = LocalBytes(a);
    ASSERT_EQ(int64_t(bytes.size()), CWaterColour::kLocalDataBytes);
    CWaterColour b;
    gCMemFile block;
    block.WriteBlock(bytes.data(), int64_t(bytes.size()));
    block.SetFilePos(0);
    // Loading also puts the first blend parameter back to 1. The 0.3 makes sure that the 1 comes
    // from the load.
    b.m_aStrokeBlendParams[0] = 0.3f;
    ASSERT_EQ(b.LoadLocalToolData(block, int64_t(bytes.size())), kErrNone);
    EXPECT_EQ(LocalBytes(b), bytes);
    EXPECT_FLOAT_EQ(b.m_aStrokeBlendParams[0], 1.0f);
    // A 16-byte block of an older version leaves the pick-up alone.
    CWaterColour c;
    c.m_rPickupHeld = 0.9f;
    gCMemFile old;
    // The block holds thinning, paint load, transit, plain dab and pick-up in this order, four
    // bytes each. The first 16 bytes therefore end just before the pick-up.
    old.WriteBlock(bytes.data(), 16);
    old.SetFilePos(0);
    ASSERT_EQ(c.LoadLocalToolData(old, 16), kErrNone);
    EXPECT_FLOAT_EQ(c.m_rPickupHeld, 0.9f);
    EXPECT_FLOAT_EQ(c.m_rThinning, 0.25f);
}

TEST(WaterColour, MalformedLocalBlocksAreClampedOrRefused)
{
    CWaterColour brush;
    gCMemFile block;
    // One bad value per field, in stored order: NaN becomes 0, 7.5 is cut to 1, the flags 9 and
    // 0xFFFFFFFF become 1, and -2 is raised to 0. Bad values are repaired and the load still
    // succeeds.
    Fill(block, {Bits(std::numeric_limits<float>::quiet_NaN()), Bits(7.5f), 9, 0xFFFFFFFFu, Bits(-2.0f)});
    ASSERT_EQ(brush.LoadLocalToolData(block, 20), kErrNone);
    EXPECT_FLOAT_EQ(brush.m_rThinning, 0);
    EXPECT_FLOAT_EQ(brush.m_rPaintLoad, 1);
    EXPECT_EQ(brush.m_fTransit, 1);
    EXPECT_EQ(brush.m_fPlainDab, 1);
    EXPECT_FLOAT_EQ(brush.m_rPickupHeld, 0);
    // A block cut short inside a field reports the stream's error; the
    // fields before it keep what was read.
    CWaterColour cut;
    gCMemFile shortBlock;
    // Only 4 of the 20 announced bytes exist. Thinning gets its 0.75, then the read of the paint
    // load fails and that field keeps its default of 1.
    Fill(shortBlock, {Bits(0.75f)});
    EXPECT_NE(cut.LoadLocalToolData(shortBlock, 20), kErrNone);
    EXPECT_FLOAT_EQ(cut.m_rThinning, 0.75f);
    EXPECT_FLOAT_EQ(cut.m_rPaintLoad, 1.0f);
}

TEST(WaterColour, WellBlurVectorEqualsScalar)
{
    std::mt19937 rng(7);
    const waterwell::SLanes lanes[] = {
        {{2, 2, 2, 2, 0, 0, 0, 1}, {0, 0, 0, 0, 1, 1, 1, 0}},
        {{2, 2, 2, 2, 0, 0, 0, 2}, {0, 0, 0, 0, 1, 1, 2, 0}},
        {{0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 2, 1}},
    };
    // The lengths are whole groups of 8 bytes, to match the 8-entry lane tables. 8, 72 and 632
    // aren't multiples of 16, so a vector loop's leftover half block is compared as well.
    for (int32_t n : {8, 16, 72, 632, 640}) {
        const size_t len = static_cast<size_t>(n);
        std::vector<uint8_t> a(len), b(len), c(len);
        for (size_t i = 0; i < len; ++i) {
            a[i] = uint8_t(rng());
            b[i] = uint8_t(rng());
            // Each third byte gets its upper four bits set and is at least 240. Such values push a
            // + 2b + c far beyond one byte, where a sum kept too narrow would differ.
            c[i] = uint8_t(rng() | (i % 3 ? 0 : 0xF0));
        }
        for (const waterwell::SLanes& l : lanes) {
            std::vector<uint8_t> vec(len), ref(len), inPlace = b;
            waterwell::BlurBytes(vec.data(), a.data(), b.data(), c.data(), n, l);
            waterwell::BlurBytesScalar(ref.data(), a.data(), b.data(), c.data(), n, l);
            EXPECT_EQ(vec, ref) << n;
            // Here the middle row is also the destination, so its bytes have to be read before
            // they are overwritten.
            waterwell::BlurBytes(inPlace.data(), a.data(), inPlace.data(), c.data(), n, l);
            EXPECT_EQ(inPlace, ref) << n;
        }
    }
    // The rule itself: the 1-2-1 filter, keep and clear.
    const uint8_t a[8] = {10, 0, 0, 0, 9, 9, 9, 3}, b[8] = {20, 255, 0, 0, 8, 8, 8, 4},
                  c[8] = {31, 255, 1, 0, 7, 7, 7, 5};
    uint8_t out[8];
    waterwell::BlurBytesScalar(out, a, b, c, 8, lanes[1]);
    // Bytes with a 2 in the first table are filtered: (10 + 2 * 20 + 31) / 4 = 20 and (0 + 2 * 255
    // + 255) / 4 = 191, both rounded down. A 1 in the second table keeps the middle row's 8, and a
    // 2 there clears the byte.
    const uint8_t expected[8] = {20, 191, 0, 0, 8, 8, 0, 4};
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(expected, expected + 8));
}

TEST(WaterColour, DryCanvasGetsARoundDabWithADarkerRim)
{
    SDabBrush brush;
    brush.m_rSize = 0.3f;
    ASSERT_EQ(brush.DabAt(48, 48), kErrHandled);
    const std::vector<CPaintCell> cells = brush.Cells();
    // The full disc would hold about 1140 cells. 200 is a low floor that leaves room for a dab
    // that covers it unevenly.
    EXPECT_GT(Changed(cells, CPaintCell{}), 200);
    // Size 0.3 gives 3 + 117 * 0.3 = 38.1 pixels, so r is 19.05 and painted cells must lie
    // strictly within it around 48, 48.
    const float r = brush.ToolPixelSize(Pt(0, 0, 1)) / 2;
    uint32_t maxAlpha = 0;
    for (int32_t y = 0; y < kPenSide; ++y)
        for (int32_t x = 0; x < kPenSide; ++x) {
            const CPaintCell& c = cells[size_t(y * kPenSide + x)];
            if (c.IsEmpty())
                continue;
            EXPECT_LT(float((x - 48) * (x - 48) + (y - 48) * (y - 48)), r * r);
            EXPECT_EQ(c.Wet(), 1u);
            maxAlpha = std::max(maxAlpha, c.Alpha());
        }
    // The centre gets the well's own opacity (thinning 0.5: 153); the edge
    // of the wet area is darker.
    EXPECT_EQ(cells[size_t(48 * kPenSide + 48)].Alpha(), 153u);
    EXPECT_GT(maxAlpha, 153u);
}

TEST(WaterColour, WetPaintLetsTheWaterSeep)
{
    const auto water = [](const CPaintCell& prefill) {
        // A new brush for each prefill, so no water from the earlier dab is left in the diffuse
        // map.
        SDabBrush brush;
        brush.m_rSize = 0.3f;
        brush.nav.Fill(prefill);
        EXPECT_EQ(brush.DabAt(48, 48), kErrHandled);
        return brush.Water();
    };
    // Both layers have the same colour, so the extra water is due to the wet field alone.
    // Multiplying by 3 before halving keeps the integer limit of one and a half times exact.
    EXPECT_GT(water(kWetRed), water(kDryRed) * 3 / 2);
}

TEST(WaterColour, PlainDabCoversTheWholeDisc)
{
    SDabBrush brush;
    brush.m_rSize = 0.3f;
    brush.m_fPlainDab = 1;
    ASSERT_EQ(brush.DabAt(48, 48), kErrHandled);
    const float r = brush.ToolPixelSize(Pt(0, 0, 1)) / 2;
    const std::vector<CPaintCell> cells = brush.Cells();
    for (int32_t y = 0; y < kPenSide; ++y)
        for (int32_t x = 0; x < kPenSide; ++x) {
            const float d2 = float((x - 48) * (x - 48) + (y - 48) * (y - 48));
            const CPaintCell& c = cells[size_t(y * kPenSide + x)];
            // Up to half the radius each cell must be painted, and from the full radius outwards
            // none may be. Between the two limits either is accepted, so the exact shape of the
            // edge stays free.
            if (d2 <= r * r / 4) {
                EXPECT_FALSE(c.IsEmpty()) << x << "," << y;
            }
            if (d2 >= r * r) {
                EXPECT_TRUE(c.IsEmpty()) << x << "," << y;
            }
        }
}

TEST(WaterColour, NoPaintLoadFadesOutAfterSixtySixDabs)
{
    for (int32_t n : {30, 66}) {
        SDabBrush brush;
        brush.m_rSize = 0.3f;
        brush.m_rPaintLoad = 0;
        // Stands for a stroke that is already n dabs long. DabAt loads the head only at index 0,
        // so the test does the loading itself below.
        brush.m_nSegmentIndex = n;
        brush.CalcInputEffectsBeforeStrokeSegment();
        brush.LoadToolHead();
        ASSERT_EQ(brush.DabAt(48, 48), kErrHandled);
        // At 30 both sides are false, since paint still shows; at 66 both are true, since no cell
        // has changed.
        EXPECT_EQ(Changed(brush.Cells(), CPaintCell{}) == 0, n == 66) << n;
    }
}

TEST(WaterColour, TransitModeWritesCoverageOnly)
{
    SDabBrush brush;
    brush.m_rSize = 0.3f;
    brush.m_fTransit = 1;
    brush.nav.Fill(kWetRed);
    ASSERT_EQ(brush.DabAt(48, 48), kErrHandled);
    // The dab leaves the layer's cells as they were and shows only in the transit coverage. The
    // point 5, 5 is about 61 pixels from the centre, far outside the radius of 19, and stays at 0.
    EXPECT_EQ(Changed(brush.Cells(), kWetRed), 0);
    EXPECT_GT(brush.Transit(48, 48), 0);
    EXPECT_EQ(brush.Transit(5, 5), 0);
}

TEST(WaterColour, TheTransparencyLockKeepsEveryAlpha)
{
    SDabBrush brush;
    brush.m_rSize = 0.4f;
    brush.layer.m_fPreserveTransparency = 1;
    const CPaintCell half{0x80C02020u, 0, 1, 0};
    brush.nav.Fill(half);
    ASSERT_EQ(brush.DabAt(48, 48), kErrHandled);
    const std::vector<CPaintCell> cells = brush.Cells();
    // Without a visible change, the alpha check below would also pass for a dab that did nothing.
    EXPECT_GT(Changed(cells, half), 0);
    for (const CPaintCell& c : cells)
        EXPECT_EQ(c.Alpha(), 0x80u);
}

TEST(WaterColour, ADabOffTheCanvasOnlyLengthensTheStroke)
{
    SDabBrush brush;
    // A later index makes this dab continue from m_ptPrevDab. Going from y -500 to y -480 adds 20
    // to the stroke length, although the rectangle is empty and no cell changes.
    brush.m_nSegmentIndex = 1;
    brush.m_ptPrevDab = CToolBase::CStrokePoint{-500, -500};
    ASSERT_EQ(brush.DabAt(-500, -480), kErrHandled);
    EXPECT_TRUE(brush.m_rcLast.right <= brush.m_rcLast.left || brush.m_rcLast.bottom <= brush.m_rcLast.top);
    EXPECT_FLOAT_EQ(brush.m_rStrokeLength, 20.0f);
    EXPECT_EQ(Changed(brush.Cells(), CPaintCell{}), 0);
}

TEST(WaterColour, ScriptValuesOutOfRangeAreClampedAtUse)
{
    SDabBrush brush;
    brush.m_rSize = 10;
    for (int id : {CWaterColour::kPropThinning, CWaterColour::kPropPaintLoad, CWaterColour::kPropPickup})
        brush.SetLocalToolProperty(id, 7.0f);
    EXPECT_FLOAT_EQ(brush.ToolPixelSize(Pt(0, 0, 1)), 120.0f);
    ASSERT_EQ(brush.DabAt(48, 48), kErrHandled);
    // The size of 10 is held to 120 pixels, and the rectangle may reach one pixel further on each
    // side.
    EXPECT_LE(brush.m_rcLast.right - brush.m_rcLast.left, 122);
    EXPECT_FLOAT_EQ(brush.m_rSegThinning, 1.0f);
    EXPECT_FLOAT_EQ(brush.m_rSegQ, 0.0f);
    // NaN is tried on its own because comparisons with it are false and a simple clamp can let it
    // through. It has to come out as 0.
    brush.SetLocalToolProperty(CWaterColour::kPropThinning, std::numeric_limits<float>::quiet_NaN());
    brush.CalcInputEffectsBeforeStrokeSegment();
    EXPECT_FLOAT_EQ(brush.m_rSegThinning, 0.0f);
}

TEST_F(WaterColourStroke, StrokesPaintAndReplayTheSame)
{
    // Dabs of 26.4 and 120 pixels, the second being the largest size the brush gives.
    for (float size : {0.2f, 1.0f}) {
        CWaterColour brush;
        brush.m_rSize = size;
        EXPECT_GT(Painted(Stroke(brush, Line())), 100) << size;
        ExpectReplayEqual(brush);
    }
}

TEST_F(WaterColourStroke, BandsEqualOneThreadOnDryAndWetPaint)
{
    for (bool wet : {false, true}) {
        // The dry pass runs first, because nothing here takes the wet prefill away again.
        if (wet)
            Prefill(kWetRed);
        for (float size : {0.3f, 1.0f}) {
            g_rBandSize = size;
            // The plus turns the lambda into a plain function pointer. That is possible only
            // without captures, so the size travels through g_rBandSize.
            ExpectBandsEqual<CWaterColour>(+[](CWaterColour& brush) { brush.m_rSize = g_rBandSize; });
        }
    }
}

TEST_F(WaterColourStroke, TransitStrokeMergesAtPenUp)
{
    CWaterColour brush;
    brush.m_rSize = 0.3f;
    brush.m_fTransit = 1;
    // Dabs in this mode don't touch the layer's cells, so paint found after the stroke must come
    // from the merged coverage.
    EXPECT_GT(Painted(Stroke(brush, Line())), 100);
}

TEST(WaterColour, TheFactoryMakesIt)
{
    CBrushParts parts;
    const auto tool = parts.NewTool(CWaterColour::kType);
    ASSERT_NE(tool, nullptr);
    // The null check alone would pass for any brush, so the cast checks the type that was made.
    EXPECT_NE(dynamic_cast<CWaterColour*>(tool.get()), nullptr);
}
