// The selection tool: its settings and local data, the addition modes, the
// shapes' coverage, the pipeline that writes a shape into the mask, the
// polygon's bands and the wand's connectivity, and what a failure leaves.
#include "tools/CSelectionTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "../canvas/NewPainting.h"
#include "MaskValues.h"
#include "base/gCMemFile.h"
#include "base/gCMemory.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasUndo.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "framework/CAppBase.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include "support/ThreadingSwitches.h"

namespace {

// Notes the undo steps a selection change opens and the areas it protects.
class CSelectionUndo : public CCanvasUndo {
public:
    // Records the kind of each step in the order opened, so tests can check both how many steps a
    // change makes and that a refused call opens none.
    int StartProtect(int kind) override
    {
        m_aKinds.push_back(kind);
        return kErrNone;
    }
    int EndProtect() override
    {
        ++m_nClosed;
        return kErrNone;
    }
    int ProtectArea(CLayerNavs*, const gCRect& area) override { return Note(area); }
    int ProtectAreaSafe(CLayerNavs*, const gCRect& area) override { return Note(area); }
    int ProtectLayer(int32_t, int) override { return kErrNone; }
    int RestoreLayerDataFromStrokeBuffer(CLayerNavs*, CRegion&) override { return kErrNone; }

    // Sums the pixels of all reported areas; an area reported twice counts twice. The first factor
    // is widened so that the product is formed in 64 bits.
    int Note(const gCRect& area)
    {
        m_nProtected += int64_t(area.right - area.left) * (area.bottom - area.top);
        return kErrNone;
    }
    std::vector<int> m_aKinds;
    int m_nClosed = 0;
    int64_t m_nProtected = 0;
};

// A recognisable low byte for the mask. Selection changes may touch only the high byte, so tests
// look for this value again afterwards.
constexpr uint16_t kStencil = 0x2A;

class SelectionToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tool gets its canvas directly here, while the script entries find theirs through the
        // backbone, which stays unset until a test sets it. The mask starts with high byte 255,
        // which means nothing is selected.
        ASSERT_EQ(NewPainting(m_Canvas, kWidth, kHeight), kErrNone);
        m_Canvas.SetUndo(&m_Undo);
        m_Tool.m_pCanvas = &m_Canvas;
        FillMask(0xFF00 | kStencil);
    }
    // The backbone pointer is static and may name this fixture's canvas, so it is cleared before
    // the canvas is destroyed.
    void TearDown() override { gCCmdTarget::SetBackboneModule(nullptr); }

    void FillMask(uint16_t value)
    {
        CImNav16 mask(m_Canvas.MaskImage());
        mask.Fill(value);
    }
    uint16_t Mask(int32_t x, int32_t y) const
    {
        CImNav16 mask(m_Canvas.MaskImage());
        return mask.Row(y)[x];
    }
    std::vector<uint16_t> MaskValues() const { return AllMaskValues(m_Canvas.MaskImage()); }
    // A rectangle through the script entry, on the canvas the backbone names.
    int ScriptRectangle(float left, float top, float right, float bottom, int mode)
    {
        // The backbone stays set after the call, so later script or button calls in the same test
        // act on this canvas too.
        gCCmdTarget::SetBackboneModule(&m_Canvas);
        // The corners go row by row, top left, top right, bottom left, bottom right, and not
        // around the outline.
        const gCRPoint corners[4] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
        return m_Tool.ScriptDoSelectionRectangle(corners, mode);
    }
    // Writes one cell straight into the active layer, which gives the wand something to match
    // without painting a stroke.
    void PaintCell(int32_t x, int32_t y, uint32_t colour)
    {
        CPaintCellNav nav(m_Canvas.LayerManager().ActiveLayer()->CellMap(), nullptr);
        const CPaintCell cell{colour, 0, 0, 0};
        nav.StartAt(x, y);
        nav.SetNext(&cell);
    }

    static constexpr int32_t kWidth = 40;
    static constexpr int32_t kHeight = 30;
    CCanvas m_Canvas;
    CSelectionUndo m_Undo;
    CSelectionTool m_Tool;
};

// A raw coverage image of the canvas's size and a navigator over it.
struct SRaw {
    // The navigator is built on the image, so the image has to stay declared first: members are
    // initialised in declaration order. Raw values are 16-bit coverage with 65535 fully inside,
    // the opposite sense of the mask, where a high byte of 0 is selected.
    explicit SRaw(int32_t w, int32_t h) : image(w, h), nav(&image) {}
    uint16_t At(int32_t x, int32_t y) const { return nav.Row(y)[x]; }
    CImage16 image;
    CImNav16 nav;
};

gCArray<gCRPoint> Outline(std::initializer_list<gCRPoint> points)
{
    gCArray<gCRPoint> outline;
    for (const gCRPoint& p : points)
        outline.Add(p);
    // The polygon code takes a closed outline, so the first point is repeated at the end. The list
    // must therefore not be empty.
    outline.Add(*points.begin());
    return outline;
}

} // namespace

// --- Addition modes ----------------------------------------------------------------

TEST(SelectionToolModes, CombineTable)
{
    // n is the new shape's coverage and e the existing one. Adding 128 to 128 gives 128 + 127 *
    // 128 / 255 = 191.75, kept as 191; intersecting them gives 128 * 128 / 255 = 64. Subtracting
    // takes n from e and stops at 0, while the difference is the distance between the two,
    // whichever is larger. A mode outside the known range yields no coverage.
    struct {
        int32_t mode;
        uint32_t n, e, expected;
    } const cases[] = {
        {CSelectionTool::kReplace, 128, 40, 128},   {CSelectionTool::kAdd, 128, 128, 191},
        {CSelectionTool::kAdd, 0, 77, 77},           {CSelectionTool::kSubtract, 100, 30, 0},
        {CSelectionTool::kSubtract, 30, 100, 70},    {CSelectionTool::kDifference, 30, 100, 70},
        {CSelectionTool::kDifference, 255, 0, 255}, {CSelectionTool::kIntersect, 128, 128, 64},
        {CSelectionTool::kIntersect, 255, 200, 200}, {7, 255, 255, 0},
        {-1, 255, 255, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSelectionTool::CombineCoverage(c.mode, c.n, c.e), c.expected) << c.mode << " " << c.n << " " << c.e;
}

// --- Settings and local data -------------------------------------------------------------

TEST(SelectionToolSettings, FlowRegulationOffOnlyForExactlyOne)
{
    CSelectionTool tool;
    // The property is the reverse of the field: exactly 1 turns regulation off, and even 1.0001
    // leaves it on. Reading gives back only 0 or 1, so a stored 0.5 reads as 0.
    for (const auto& [value, regulation] : {std::pair{1.0f, 0}, {0.5f, 1}, {0.0f, 1}, {1.0001f, 1}}) {
        tool.SetToolProperty(int(CSelectionTool::kPropFlowOff), value);
        EXPECT_EQ(tool.ContinuousFlowRegulation(), regulation) << value;
        EXPECT_EQ(tool.GetToolProperty(int(CSelectionTool::kPropFlowOff)), regulation ? 0.0f : 1.0f);
    }
}

TEST(SelectionToolSettings, ShapeAndModeRoundedOtherIdsReadZero)
{
    CSelectionTool tool;
    // Shape and mode arrive as floats and are rounded to the nearest integer, not cut off: 3.6
    // becomes 4 and 1.5 becomes 2.
    tool.SetToolProperty(int(CSelectionTool::kPropShape), 3.6f);
    tool.SetToolProperty(int(CSelectionTool::kPropMode), 1.5f);
    EXPECT_EQ(tool.m_nShape, 4);
    EXPECT_EQ(tool.m_nAdditionMode, 2);
    EXPECT_EQ(tool.GetToolProperty(12345), 0.0f);
    tool.ResetTool();
    EXPECT_EQ(tool.m_nShape, 0);
    EXPECT_FLOAT_EQ(tool.m_rWandTolerance, 0.1f);
    EXPECT_EQ(tool.m_fWandSoftEdge, 1);
}

TEST(SelectionToolSettings, PropertyListPerShape)
{
    // Uses a fresh tool for each shape and returns the ids of its property list in order,
    // separators included. The list holds allocated properties, so it is released with FreeList
    // once the ids are copied.
    const auto ids = [](int32_t shape) {
        CSelectionTool tool;
        tool.m_nShape = shape;
        gCArray<CToolProperty*> list;
        EXPECT_EQ(tool.GetPropertyList(&list), kErrNone);
        std::vector<uint32_t> result;
        for (int i = 0; i < list.GetSize(); ++i)
            result.push_back(uint32_t(list[i]->m_nId));
        CToolProperty::FreeList(list);
        return result;
    };
    // Separators carry this id. The others are above the range of a signed 32-bit integer, which
    // is why ids are compared as unsigned.
    const uint32_t sep = 0xFFFFFFFFu;
    EXPECT_EQ(ids(0), (std::vector<uint32_t>{3000000107u, 3000000108u, sep, 3000000109u, sep, 3000000110u, 3000000638u}));
    EXPECT_EQ(ids(4), (std::vector<uint32_t>{3000000107u, 3000000108u, sep, 3000000109u, sep, 3000000087u, 3000000088u,
                                             3000000068u, sep, 3000000110u, 3000000638u}));
    EXPECT_EQ(ids(5), (std::vector<uint32_t>{3000000107u, 3000000108u, sep, 3000000052u, 3000000101u, 3000000111u, sep,
                                             3000000059u, sep, 3000000110u, 3000000638u, 3000000100u}));
}

TEST(SelectionToolData, RoundTripIs36Bytes)
{
    CSelectionTool tool;
    tool.m_nShape = 4;
    tool.m_nAdditionMode = 3;
    tool.m_rFeather = 0.25f;
    tool.m_rWandTolerance = 0.75f;
    tool.m_fWandSoftEdge = 0;
    tool.m_fWandActiveLayerOnly = 1;
    tool.m_fFlowRegulation = 1;
    tool.m_aStrokeBlendParams[0] = 0.5f;
    tool.m_rSoftness = 0.125f;
    gCMemFile block;
    ASSERT_EQ(tool.SaveLocalToolData(block), kErrNone);
    // Nine fields of four bytes each make the 36 bytes.
    EXPECT_EQ(block.GetSize(), CSelectionTool::kLocalDataBytes);
    // Saving leaves the position at the end of the block, so it has to be rewound before the load.
    block.SetFilePos(0);
    CSelectionTool copy;
    ASSERT_EQ(copy.LoadLocalToolData(block, CSelectionTool::kLocalDataBytes), kErrNone);
    EXPECT_EQ(copy.m_nShape, 4);
    EXPECT_EQ(copy.m_nAdditionMode, 3);
    EXPECT_FLOAT_EQ(copy.m_rFeather, 0.25f);
    EXPECT_FLOAT_EQ(copy.m_rWandTolerance, 0.75f);
    EXPECT_EQ(copy.m_fWandSoftEdge, 0);
    EXPECT_EQ(copy.m_fWandActiveLayerOnly, 1);
    EXPECT_EQ(copy.m_fFlowRegulation, 1);
    EXPECT_FLOAT_EQ(copy.m_aStrokeBlendParams[0], 0.5f);
    EXPECT_FLOAT_EQ(copy.m_rSoftness, 0.125f);
}

TEST(SelectionToolData, LoadClampsFields)
{
    gCMemFile block;
    // The fields are written in the order in which the load reads them: shape, mode, feather,
    // tolerance, soft edge, active layer only, flow regulation, stroke blend, softness.
    block.WriteInt32(9);
    block.WriteInt32(-3);
    block.WriteReal(1.5f);
    block.WriteReal(std::nanf(""));
    block.WriteInt32(7);
    block.WriteInt32(-1);
    block.WriteInt32(0);
    block.WriteReal(-2.0f);
    block.WriteReal(0.5f);
    block.SetFilePos(0);
    CSelectionTool tool;
    ASSERT_EQ(tool.LoadLocalToolData(block, CSelectionTool::kLocalDataBytes), kErrNone);
    // Numbers go to the nearer end of their range, so shape 9 becomes 5 and mode -3 becomes 0, and
    // a NaN becomes 0. Flags turn any nonzero value into 1, so both 7 and -1 read as set.
    EXPECT_EQ(tool.m_nShape, 5);
    EXPECT_EQ(tool.m_nAdditionMode, 0);
    EXPECT_EQ(tool.m_rFeather, 1.0f);
    EXPECT_EQ(tool.m_rWandTolerance, 0.0f);
    EXPECT_EQ(tool.m_fWandSoftEdge, 1);
    EXPECT_EQ(tool.m_fWandActiveLayerOnly, 1);
    EXPECT_EQ(tool.m_fFlowRegulation, 0);
    EXPECT_EQ(tool.m_aStrokeBlendParams[0], 0.0f);
    EXPECT_EQ(tool.m_rSoftness, 0.5f);
}

TEST(SelectionToolData, ShortBlockReportsAndKeepsLaterFields)
{
    gCMemFile block;
    block.WriteInt32(2);
    block.WriteInt32(1);
    block.WriteInt32(0); // half a block: the feather is there, the rest is not
    block.SetFilePos(0);
    CSelectionTool tool;
    tool.m_rWandTolerance = 0.3f;
    // Fields are taken over one by one as they are read. The block ends after 12 bytes, so shape
    // and mode are already changed when the tolerance cannot be read, and the tolerance keeps its
    // value. A caller that gets an error is left with a partly loaded tool.
    EXPECT_NE(tool.LoadLocalToolData(block, CSelectionTool::kLocalDataBytes), kErrNone);
    EXPECT_EQ(tool.m_nShape, 2);
    EXPECT_EQ(tool.m_nAdditionMode, 1);
    EXPECT_FLOAT_EQ(tool.m_rWandTolerance, 0.3f);
}

// --- Rectangles and ellipses -----------------------------------------------------------------

TEST_F(SelectionToolTest, RectangleCoverageAtEdges)
{
    struct {
        float left, right;
        // Edges at 10.5 and 20.5 each cover half of their pixel, and 65535 / 2 = 32767.5 is
        // rounded up to 32768. With whole numbers the right edge is exclusive, so column 20 gets
        // nothing.
        uint16_t first, last;
    } const cases[] = {{10, 20, 65535, 0}, {10.5f, 20.5f, 32768, 32768}};
    for (const auto& c : cases) {
        SRaw raw(kWidth, kHeight);
        const gCRPoint corners[4] = {{c.left, 10}, {c.right, 10}, {c.left, 20}, {c.right, 20}};
        int has = 0;
        // The argument 1 asks for raw coverage in the given image instead of combining with the
        // mask.
        ASSERT_EQ(m_Tool.SetRectangleSelection(corners, raw.nav, 1, has), kErrNone);
        for (int32_t y = 10; y < 20; ++y) {
            EXPECT_EQ(raw.At(10, y), c.first) << c.left;
            EXPECT_EQ(raw.At(15, y), 65535);
            EXPECT_EQ(raw.At(19, y), 65535);
            EXPECT_EQ(raw.At(20, y), c.last) << c.left;
            EXPECT_EQ(raw.At(9, y), 0);
        }
        EXPECT_EQ(raw.At(15, 20), 0);
        EXPECT_EQ(raw.At(15, 9), 0);
        EXPECT_EQ(has, 0);
    }
}

// A box dragged in a turned view is a turned rectangle in the canvas: its
// centre is selected, a point beyond its corner is not, and its area is about
// the box's, less the ramps that soften its slanted edges.
TEST_F(SelectionToolTest, RotatedViewRectangle)
{
    for (float turns : {0.125f, 0.3f, 0.6f, 0.9f}) {
        m_Canvas.SetRotation(turns, 0);
        // Maps a view position to the nearest canvas pixel through the canvas's own transform, so
        // the expected places turn with the view.
        const auto canvasAt = [&](float x, float y) {
            CTabletPoint pt;
            pt.x = x;
            pt.y = y;
            m_Canvas.Translate(pt);
            return gCPoint{int32_t(std::lround(pt.x)), int32_t(std::lround(pt.y))};
        };
        const gCRPoint a{20.0f - 6, 15.0f - 5}, b{20.0f + 6, 15.0f + 5};
        ASSERT_EQ(m_Tool.SetSelection(a, b), kErrNone);
        const gCPoint inside = canvasAt(20, 15);
        // The box reaches 6 across and 5 down from its centre, so an offset of 9 and 8 lies clear
        // of the corner at any angle.
        const gCPoint outside = canvasAt(20 + 9, 15 + 8);
        EXPECT_EQ(Mask(inside.x, inside.y) >> 8, 0) << turns;
        EXPECT_EQ(Mask(outside.x, outside.y) >> 8, 255) << turns;
        int64_t selected = 0;
        for (uint16_t v : MaskValues())
            selected += 255 - (v >> 8);
        // Full coverage counts 255 per pixel, so the quotient is an area in pixels. The box
        // measures 12 x 10 = 120, and the allowed range of 80 to 120 leaves room for softened
        // edges.
        EXPECT_NEAR(double(selected) / 255, 100.0, 20.0) << turns;
    }
}

TEST_F(SelectionToolTest, EllipseOfRadiusOneWritesNothing)
{
    // Unusual starting values in the mask and in the flag reveal a stray write: the mask must keep
    // its value, while the flag has to be set to 0 even though nothing is drawn.
    FillMask(0x1234);
    int has = 7;
    CImNav16 mask(m_Canvas.MaskImage());
    EXPECT_EQ(m_Tool.SetEllipseSelection(gCRPoint{20, 15}, 1.0f, 1.0f, 0, mask, 0, has), kErrNone);
    mask.Unlock();
    EXPECT_EQ(has, 0);
    EXPECT_EQ(Mask(20, 15), 0x1234);
}

TEST_F(SelectionToolTest, EllipseCoversItsAxes)
{
    SRaw raw(kWidth, kHeight);
    int has = 0;
    // r1 along the angle + pi/2 direction: with angle 0 the long axis is horizontal.
    ASSERT_EQ(m_Tool.SetEllipseSelection(gCRPoint{20, 15}, 10, 5, 0, raw.nav, 1, has), kErrNone);
    // The points lie 8 of 10 along the long axis and 3 of 5 along the short one, then 7 and 12
    // outside. The rim is left out because its pixels are only partly covered.
    EXPECT_EQ(raw.At(20, 15), 65535);
    EXPECT_EQ(raw.At(28, 15), 65535);
    EXPECT_EQ(raw.At(20, 18), 65535);
    EXPECT_EQ(raw.At(20, 22), 0);
    EXPECT_EQ(raw.At(32, 15), 0);
}

// --- The pipeline ----------------------------------------------------------------------------

TEST_F(SelectionToolTest, NoSelectionMakesEveryModeReplace)
{
    for (int32_t mode : {1, 2, 3, 4}) {
        FillMask(0xFF00 | kStencil);
        // With this flag off the mask counts as no selection, so there is nothing to add to,
        // subtract from or intersect with. Each mode then has to give the plain rectangle; a real
        // intersection with the fully masked canvas would leave nothing.
        m_Canvas.SetHasSelectionMask(0);
        ASSERT_EQ(ScriptRectangle(10, 10, 20, 20, mode), kErrNone);
        EXPECT_EQ(Mask(15, 15), kStencil) << mode; // selected, stencil kept
        EXPECT_EQ(Mask(5, 5), 0xFF00 | kStencil) << mode;
        EXPECT_EQ(m_Canvas.m_fHasSelectionMask, 1);
        EXPECT_EQ(m_Tool.m_nAdditionMode, 0);
    }
    // Each call opens one undo step of kind 600 and closes it again.
    EXPECT_EQ(m_Undo.m_aKinds, (std::vector<int>{600, 600, 600, 600}));
    EXPECT_EQ(m_Undo.m_nClosed, 4);
}

TEST_F(SelectionToolTest, ToolModeRestoredAfterScriptMode)
{
    m_Tool.m_nAdditionMode = 3;
    // The script's mode counts for this one call and must not overwrite the user's own setting.
    ASSERT_EQ(ScriptRectangle(10, 10, 20, 20, 1), kErrNone);
    EXPECT_EQ(m_Tool.m_nAdditionMode, 3);
}

TEST_F(SelectionToolTest, AddAndIntersectCombineWithTheMask)
{
    ASSERT_EQ(ScriptRectangle(0, 0, 20, 30, 0), kErrNone);
    // Columns 0 to 19 intersected with 10 to 29 leave 10 to 19, so x = 15 stays in while 5 and 25
    // are out. The later addition of 30 to 39 keeps that strip, and the gap at 25 stays masked.
    ASSERT_EQ(ScriptRectangle(10, 0, 30, 30, 4), kErrNone); // intersect
    EXPECT_EQ(Mask(5, 5) >> 8, 255);
    EXPECT_EQ(Mask(15, 5) >> 8, 0);
    EXPECT_EQ(Mask(25, 5) >> 8, 255);
    ASSERT_EQ(ScriptRectangle(30, 0, 40, 30, 1), kErrNone); // add
    EXPECT_EQ(Mask(15, 5) >> 8, 0);
    EXPECT_EQ(Mask(35, 5) >> 8, 0);
    EXPECT_EQ(Mask(25, 5) >> 8, 255);
    EXPECT_EQ(Mask(25, 5) & 0xFF, kStencil);
}

TEST_F(SelectionToolTest, SubtractEverythingLeavesNothingButTheFlag)
{
    ASSERT_EQ(ScriptRectangle(10, 10, 20, 20, 0), kErrNone);
    // The rectangle reaches past the canvas on all sides and is clipped to it. The flag stays on
    // afterwards: a selection that has become empty is still in force, which is not the same as
    // having none.
    ASSERT_EQ(ScriptRectangle(-5, -5, 50, 50, 2), kErrNone);
    for (uint16_t v : MaskValues())
        ASSERT_EQ(v, 0xFF00 | kStencil);
    EXPECT_EQ(m_Canvas.m_fHasSelectionMask, 1);
}

TEST_F(SelectionToolTest, UnchangedPixelsAreNotProtected)
{
    ASSERT_EQ(ScriptRectangle(10, 10, 20, 20, 0), kErrNone);
    // Only pixels whose mask value changes are protected: 10 x 10 = 100 the first time. Repeating
    // the same rectangle in replace mode changes nothing, so nothing is protected.
    EXPECT_EQ(m_Undo.m_nProtected, 100);
    m_Undo.m_nProtected = 0;
    ASSERT_EQ(ScriptRectangle(10, 10, 20, 20, 0), kErrNone);
    EXPECT_EQ(m_Undo.m_nProtected, 0);
}

TEST_F(SelectionToolTest, FeatherSoftensTheEdge)
{
    m_Tool.m_rFeather = 0.02f;
    ASSERT_EQ(ScriptRectangle(10, 10, 30, 20, 0), kErrNone);
    // The edge column must be partly selected, while (20, 15), 10 pixels from the sides and 5 from
    // top and bottom, stays fully selected.
    const uint32_t edge = Mask(10, 15) >> 8;
    EXPECT_GT(edge, 0u);
    EXPECT_LT(edge, 255u);
    EXPECT_EQ(Mask(20, 15) >> 8, 0);
    EXPECT_EQ(Mask(20, 15) & 0xFF, kStencil);
}

TEST_F(SelectionToolTest, ViewDragMapsThroughTheView)
{
    m_Canvas.SetScale(2.0f, 0);
    ASSERT_EQ(m_Tool.SetSelection(gCRPoint{20, 20}, gCRPoint{40, 40}), kErrNone);
    CTabletPoint corner;
    corner.x = 20;
    corner.y = 20;
    m_Canvas.Translate(corner);
    // At scale 2 the 20 pixel drag covers 10 canvas pixels. Rounding the corner up gives a pixel
    // inside the box, so 2 further on is still inside and 12 further on is past its right side.
    const int32_t x = int32_t(std::ceil(corner.x)), y = int32_t(std::ceil(corner.y));
    EXPECT_EQ(Mask(x + 2, y + 2) >> 8, 0);
    EXPECT_EQ(Mask(x + 12, y + 2) >> 8, 255);
}

TEST_F(SelectionToolTest, ScriptsNeedACanvasAndSaneValues)
{
    const gCRPoint corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // The tool's own canvas pointer is set, but without a backbone the script entry still refuses.
    EXPECT_EQ(m_Tool.ScriptDoSelectionRectangle(corners, 0), kErrBadParam);
    gCCmdTarget::SetBackboneModule(&m_Canvas);
    const float nan = std::nanf("");
    gCArray<gCRPoint> outline = Outline({{0, 0}, {nan, 5}, {5, 5}});
    EXPECT_EQ(m_Tool.ScriptDoSelectionPolygon(outline, 0), kErrBadParam);
    // The position is finite but far beyond the range of a pixel coordinate, so it is refused like
    // the NaN above and below.
    EXPECT_EQ(m_Tool.ScriptDoSelectionWand(gCRPoint{1e30f, 0}, 0), kErrBadParam);
    EXPECT_EQ(m_Tool.ScriptDoSelectionEllipse(gCRPoint{5, 5}, nan, 2, 0, 0), kErrBadParam);
    // Every refusal comes before an undo step is opened, so a bad call leaves no empty step
    // behind.
    EXPECT_TRUE(m_Undo.m_aKinds.empty());
}

TEST_F(SelectionToolTest, ButtonsDeselectAndInvert)
{
    ASSERT_EQ(ScriptRectangle(10, 10, 20, 20, 0), kErrNone);
    gCCmdTarget::SetBackboneModule(&m_Canvas);
    // Drops the step that the rectangle opened, so that only the buttons' steps are counted below.
    m_Undo.m_aKinds.clear();
    // These two properties act as buttons: setting one carries out the action at once instead of
    // storing a value.
    ASSERT_EQ(m_Tool.SetToolProperty(int(CSelectionTool::kPropInvert), 0), kErrNone);
    EXPECT_EQ(Mask(15, 15), 0xFF00 | kStencil);
    EXPECT_EQ(Mask(5, 5), kStencil);
    EXPECT_EQ(m_Canvas.m_fHasSelectionMask, 1);
    ASSERT_EQ(m_Tool.SetToolProperty(int(CSelectionTool::kPropDeselect), 0), kErrNone);
    // Deselecting clears the masking to 0 everywhere, just as selecting everything would. Only the
    // flag tells the two states apart.
    EXPECT_EQ(Mask(15, 15), kStencil);
    EXPECT_EQ(m_Canvas.m_fHasSelectionMask, 0);
    // Nothing is selected any more: no undo step.
    ASSERT_EQ(m_Tool.SetToolProperty(int(CSelectionTool::kPropDeselect), 0), kErrNone);
    EXPECT_EQ(m_Undo.m_aKinds, (std::vector<int>{600, 600}));
}

// The backbone's side of the brush nudge: the weight setting and the size.
class CNudgeBackbone : public gCCmdTarget {
public:
    // Answers three messages and accepts every other one without effect. The same pointer serves
    // both directions: with set nonzero the value is taken from it, otherwise it is written
    // through it, which is why the const is cast away.
    int ProcessData(int id, const void* data, int64_t, int set) override
    {
        if (id == int(0xFF001078)) {
            auto* record = static_cast<CToolBase::CSettingRecord*>(const_cast<void*>(data));
            if (record->nId == CToolBase::kPropWeight)
                set ? void(m_rWeight = record->rValue) : void(record->rValue = m_rWeight);
        } else if (id == int(0xFF00002A)) {
            auto* value = static_cast<float*>(const_cast<void*>(data));
            set ? void(m_rSize = *value) : void(*value = m_rSize);
        } else if (id == int(0xFF00105C)) {
            ++m_nChanged;
        }
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;
    float m_rWeight = 0.5f;
    // Starts just below 1, so that a single nudge runs into the upper limit.
    float m_rSize = 0.995f;
    int m_nChanged = 0;
};

TEST_F(SelectionToolTest, BrushNudgeChangesWeightAndSizeNeverTheSelection)
{
    ASSERT_EQ(ScriptRectangle(10, 10, 20, 20, 0), kErrNone);
    const std::vector<uint16_t> before = MaskValues();
    CNudgeBackbone backbone;
    gCCmdTarget::SetBackboneModule(&backbone);
    m_Tool.m_nShape = CSelectionTool::kBrush;
    const float delta[2] = {1, -1};
    EXPECT_EQ(m_Tool.ProcessData(int(0xFF001137), delta, sizeof delta, 1), kErrNone);
    // One unit of movement changes the weight by 0.01. The size would pass 1 with a step that
    // large and has to stop there instead.
    EXPECT_FLOAT_EQ(backbone.m_rWeight, 0.51f);
    EXPECT_FLOAT_EQ(backbone.m_rSize, 1.0f);
    EXPECT_EQ(backbone.m_nChanged, 1);
    EXPECT_EQ(MaskValues(), before);
}

// --- Polygons ---------------------------------------------------------------------------------

namespace {

// The coverage of one pixel by counting its 256 samples one by one.
uint16_t SampledCoverage(const gCArray<gCRPoint>& outline, int32_t x, int32_t y)
{
    const int32_t d = outline.GetSize();
    const gCRPoint* p = outline.GetData();
    int count = 0;
    for (int k = 0; k < 16; ++k) {
        const float ys = float(y) + float(k) / 16;
        std::vector<float> c;
        for (int32_t j = 0; j + 1 < d; ++j) {
            const gCRPoint a = p[j], b = p[j + 1];
            // Horizontal edges never cross a sample row. Both ends of the other edges are
            // included, so a corner lying exactly on the row is met by two edges, which the next
            // step sorts out.
            if (a.y == b.y || ys < std::min(a.y, b.y) || ys > std::max(a.y, b.y))
                continue;
            // Looks both ways for the nearest corners off this row, stepping over level runs and
            // the repeated closing point. If they lie on opposite sides, the outline passes
            // through, and the edge arriving at the corner has already been counted, so this one
            // is dropped. At a peak both count, and the pair cancels out.
            if (a.y == ys) {
                int32_t i = j, n = j;
                do i = (i - 1 + d) % d; while (p[i].y == ys);
                do n = (n + 1) % d; while (p[n].y == ys);
                if ((p[i].y < ys) != (p[n].y < ys))
                    continue;
            }
            c.push_back(a.x + (b.x - a.x) * ((ys - a.y) / (b.y - a.y)));
        }
        if (c.size() < 2)
            continue;
        for (int i = 0; i < 16; ++i) {
            const float xs = float(x) + float(i) / 16;
            int left = 0;
            for (float v : c)
                left += v <= xs;
            // An odd number of crossings at or left of the sample means it is inside.
            count += left & 1;
        }
    }
    // All 256 samples give 65535, and 128 of them give 32767.5, rounded to 32768.
    return uint16_t(std::lround(float(count) / 256 * 65535.0f));
}

std::vector<uint16_t> RawPolygon(CSelectionTool& tool, const gCArray<gCRPoint>& outline, int32_t w, int32_t h)
{
    // Every call gets a new image, so results of different runs can be compared directly. Rows are
    // copied one at a time, and the result is indexed as y * w + x.
    SRaw raw(w, h);
    int has = 0;
    EXPECT_EQ(tool.SetPolygonSelection(outline, raw.nav, 1, has), kErrNone);
    std::vector<uint16_t> values;
    for (int32_t y = 0; y < h; ++y)
        values.insert(values.end(), raw.nav.Row(y), raw.nav.Row(y) + w);
    return values;
}

const gCArray<gCRPoint>& Star()
{
    // The five points are joined by skipping one each time, so the lines cross and enclose the
    // centre twice.
    static const gCArray<gCRPoint> star = Outline({{20, 2}, {27.5f, 26}, {7.25f, 10.5f}, {32.75f, 10.5f}, {12.5f, 26}});
    return star;
}

} // namespace

TEST_F(SelectionToolTest, PolygonMatchesSampleBySampleCount)
{
    // Besides the star these are a concave outline, a triangle reaching past the left, right and
    // bottom sides, and one with a doubled corner and a level edge. They cover crossing lines,
    // clipping and edges of no height.
    const gCArray<gCRPoint> shapes[] = {Star(), Outline({{3.3f, 4}, {30.7f, 2.2f}, {36, 25.9f}, {18, 12}, {5, 27.1f}}),
                                        Outline({{-4, 10}, {50, 10}, {20, 40}}), Outline({{2, 2}, {2, 2}, {9, 2}, {9, 9}})};
    for (const gCArray<gCRPoint>& outline : shapes) {
        const std::vector<uint16_t> values = RawPolygon(m_Tool, outline, kWidth, kHeight);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                ASSERT_EQ(values[size_t(y * kWidth + x)], SampledCoverage(outline, x, y)) << x << "," << y;
    }
}

TEST_F(SelectionToolTest, PolygonWindingMakesNoDifferenceAndStarCentreStaysOut)
{
    const gCArray<gCRPoint> clockwise = Outline({{5, 5}, {30, 7}, {25, 25}, {8, 20}});
    const gCArray<gCRPoint> anticlockwise = Outline({{5, 5}, {8, 20}, {25, 25}, {30, 7}});
    EXPECT_EQ(RawPolygon(m_Tool, clockwise, kWidth, kHeight), RawPolygon(m_Tool, anticlockwise, kWidth, kHeight));
    const std::vector<uint16_t> star = RawPolygon(m_Tool, Star(), kWidth, kHeight);
    // A row through the centre crosses two edges before reaching it, an even number, so it stays
    // out. The pixel in the upper point has one crossing on its left and is fully covered.
    EXPECT_EQ(star[size_t(15 * kWidth + 20)], 0);
    EXPECT_EQ(star[size_t(6 * kWidth + 20)], 65535);
}

TEST_F(SelectionToolTest, PolygonBandsEqualOneBand)
{
    // 203 rows do not divide evenly among eight bands. The spikes of radius 95 also run past both
    // sides of the 97 pixel width, so clipping takes part as well.
    const int32_t w = 97, h = 203;
    gCArray<gCRPoint> outline;
    for (int i = 0; i < 23; ++i) {
        const float a = float(i) * 6.2831853f / 23, r = (i & 1) ? 40.0f : 95.0f;
        outline.Add(gCRPoint{48.3f + r * std::cos(a), 101.7f + r * std::sin(a)});
    }
    outline.Add(outline[0]);
    std::vector<uint16_t> single, banded;
    {
        ThreadingSwitches threading(1, 0);
        single = RawPolygon(m_Tool, outline, w, h);
    }
    {
        ThreadingSwitches threading(8, 1);
        banded = RawPolygon(m_Tool, outline, w, h);
    }
    EXPECT_EQ(single, banded);
}

TEST_F(SelectionToolTest, PolygonWithoutStorageFailsWholeAndLeavesTheMask)
{
    ASSERT_EQ(ScriptRectangle(10, 10, 20, 20, 0), kErrNone);
    const std::vector<uint16_t> before = MaskValues();
    ThreadingSwitches threading(8, 1);
    gCCmdTarget::SetBackboneModule(&m_Canvas);
    // Crossing storage of every band together is the one large request.
    gCMemory::m_pReallocProc = [](void* p, uint64_t n) -> void* { return n >= 4096 ? nullptr : realloc(p, n); };
    gCMemory::m_pAllocProc = [](uint64_t n) -> void* { return n >= 4096 ? nullptr : malloc(n); };
    gCArray<gCRPoint> outline;
    for (int i = 0; i < 64; ++i)
        outline.Add(gCRPoint{float(i % 40), float(i % 30)});
    outline.Add(outline[0]);
    const int rc = m_Tool.ScriptDoSelectionPolygon(outline, 0);
    // The result is kept and the normal allocators are put back before anything is checked, so a
    // failed check cannot leave the failing ones installed.
    gCMemory::ResetProcs();
    EXPECT_EQ(rc, kErrOutOfMemory);
    // The shortage must show before any band writes, since a mask changed in only some bands would
    // be worse than a failed call.
    EXPECT_EQ(MaskValues(), before);
    EXPECT_EQ(m_Canvas.m_fHasSelectionMask, 1);
}

// --- The wand ---------------------------------------------------------------------------------

TEST_F(SelectionToolTest, WandOutsideTheCanvasSelectsEverything)
{
    gCCmdTarget::SetBackboneModule(&m_Canvas);
    // A point off the canvas has no colour to compare with, and in replace mode the whole canvas
    // becomes selected.
    ASSERT_EQ(m_Tool.ScriptDoSelectionWand(gCRPoint{-3, 4}, 0), kErrNone);
    for (uint16_t v : MaskValues())
        ASSERT_EQ(v, kStencil);
}

TEST_F(SelectionToolTest, WandJoinsDiagonalContactsOnly)
{
    for (int i = 0; i < 5; ++i)
        PaintCell(5 + i, 5 + i, 0xFFFF0000u);
    PaintCell(20, 20, 0xFFFF0000u);
    m_Tool.m_fWandActiveLayerOnly = 1;
    // With the soft edge off the mask holds only 0 or 255, so exact values can be checked.
    m_Tool.m_fWandSoftEdge = 0;
    gCCmdTarget::SetBackboneModule(&m_Canvas);
    ASSERT_EQ(m_Tool.ScriptDoSelectionWand(gCRPoint{5, 5}, 0), kErrNone);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Mask(5 + i, 5 + i) >> 8, 0) << i;
    // The five cells touch only at their corners and are still joined. The empty cell beside the
    // first does not match, and the cell at (20, 20) has the same colour but no contact.
    EXPECT_EQ(Mask(6, 5) >> 8, 255);
    EXPECT_EQ(Mask(20, 20) >> 8, 255);
}

TEST_F(SelectionToolTest, WandOnTransparentLayerSelectsItAll)
{
    m_Tool.m_fWandActiveLayerOnly = 1;
    gCCmdTarget::SetBackboneModule(&m_Canvas);
    // All cells of the empty layer are alike and connected, so the match spreads from the start
    // point over the whole canvas.
    ASSERT_EQ(m_Tool.ScriptDoSelectionWand(gCRPoint{3, 3}, 0), kErrNone);
    for (uint16_t v : MaskValues())
        ASSERT_EQ(v, kStencil);
}

TEST_F(SelectionToolTest, WandWithoutItsImageFailsAndLeavesTheMask)
{
    ASSERT_EQ(ScriptRectangle(10, 10, 20, 20, 0), kErrNone);
    const std::vector<uint16_t> before = MaskValues();
    gCCmdTarget::SetBackboneModule(&m_Canvas);
    // The canvas has 40 x 30 = 1200 pixels, so a working image of even one byte per pixel exceeds
    // this limit and fails.
    gCMemory::m_pAllocProc = [](uint64_t n) -> void* { return n >= 1024 ? nullptr : malloc(n); };
    const int rc = m_Tool.ScriptDoSelectionWand(gCRPoint{3, 3}, 0);
    gCMemory::ResetProcs();
    EXPECT_EQ(rc, kErrOutOfMemory);
    EXPECT_EQ(MaskValues(), before);
}

// With more than one layer the wand looks at all of them merged, unless it
// keeps to the active one.
TEST_F(SelectionToolTest, WandSamplesMergedLayersUnlessActiveOnly)
{
    for (int32_t x = 4; x < 12; ++x)
        for (int32_t y = 4; y < 12; ++y)
            PaintCell(x, y, 0xFF2040C0u);
    // The block stays on the lower layer while the new, empty layer becomes the active one.
    // Merged, the wand finds the 8 x 8 block; on the active layer alone it finds only empty cells
    // and selects everything.
    ASSERT_EQ(m_Canvas.LayerManager().AddPaintLayerAboveActive(), kErrNone);
    ASSERT_EQ(m_Canvas.LayerManager().LayerCount(), 2);
    gCCmdTarget::SetBackboneModule(&m_Canvas);
    m_Tool.m_fWandSoftEdge = 0;
    ASSERT_EQ(m_Tool.ScriptDoSelectionWand(gCRPoint{6, 6}, 0), kErrNone);
    EXPECT_EQ(Mask(6, 6) >> 8, 0);
    EXPECT_EQ(Mask(11, 11) >> 8, 0);
    EXPECT_EQ(Mask(12, 12) >> 8, 255);
    m_Tool.m_fWandActiveLayerOnly = 1;
    ASSERT_EQ(m_Tool.ScriptDoSelectionWand(gCRPoint{6, 6}, 0), kErrNone);
    for (uint16_t v : MaskValues())
        ASSERT_EQ(v >> 8, 0);
}

// Straight into the mask the bands protect and combine as one band does.
TEST_F(SelectionToolTest, PolygonBandsEqualOneBandInTheMask)
{
    gCCmdTarget::SetBackboneModule(&m_Canvas);
    ASSERT_EQ(ScriptRectangle(3, 3, 25, 28, 0), kErrNone);
    const std::vector<uint16_t> start = MaskValues();
    // Puts the starting mask back before each run, because the first run changes it, and clears
    // the protected count. Difference mode is used because its result depends on what the mask
    // already holds.
    const auto run = [&](int32_t nProcessors, int32_t fMulti) {
        CImNav16 mask(m_Canvas.MaskImage());
        for (int32_t y = 0; y < kHeight; ++y)
            std::copy(start.begin() + y * kWidth, start.begin() + (y + 1) * kWidth, mask.Row(y));
        mask.Unlock();
        ThreadingSwitches threading(nProcessors, fMulti);
        gCArray<gCRPoint> star = Star();
        m_Undo.m_nProtected = 0;
        EXPECT_EQ(m_Tool.ScriptDoSelectionPolygon(star, CSelectionTool::kDifference), kErrNone);
        return std::pair{MaskValues(), m_Undo.m_nProtected};
    };
    const auto single = run(1, 0);
    const auto banded = run(8, 1);
    EXPECT_EQ(single.first, banded.first);
    // The bands together must protect exactly as many pixels as a single pass does. The check
    // below rules out that both are simply 0.
    EXPECT_EQ(single.second, banded.second);
    EXPECT_GT(single.second, 0);
}

// A group marker has no colour to match: the wand selects nothing, and in
// replace mode the earlier selection goes.
TEST_F(SelectionToolTest, WandOnGroupMarkerSelectsNothing)
{
    ASSERT_EQ(ScriptRectangle(10, 10, 20, 20, 0), kErrNone);
    CLayerBase* pActive = m_Canvas.LayerManager().ActiveLayer();
    pActive->m_nLayerType = CLayerBase::kGroupOpen;
    m_Tool.m_fWandActiveLayerOnly = 1;
    gCCmdTarget::SetBackboneModule(&m_Canvas);
    const int rc = m_Tool.ScriptDoSelectionWand(gCRPoint{15, 15}, 0);
    // The layer gets its type back before the first check, because a failing ASSERT leaves the
    // test at once and the canvas would be torn down with a marker layer.
    pActive->m_nLayerType = CLayerBase::kPaint;
    ASSERT_EQ(rc, kErrNone);
    for (uint16_t v : MaskValues())
        ASSERT_EQ(v, 0xFF00 | kStencil);
}
