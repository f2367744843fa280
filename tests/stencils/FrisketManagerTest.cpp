// The stencil manager: stencils added to and taken from the list, their
// coverage in the canvas mask's stencil byte, the stencils of another
// painting hidden and kept out of the mask, and stencils following their
// painting when it is resized or turned.
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "framework/SDocResize.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"
#include "widgets/CWidget.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using M = CPV3FrisketManager;

// Hands back the result of CreateProject, where 0 means success, so that SetUp can assert on it.
int NewPainting(CCanvas& canvas, int32_t width, int32_t height)
{
    CProjectInfo project;
    project.m_nWidth = width;
    project.m_nHeight = height;
    return canvas.CreateProject(&project);
}

// Returns the whole 16-bit mask value. The low byte is the stencil coverage and the high byte the
// selection, so callers interested only in stencils apply & 0xFF.
uint16_t MaskAt(CCanvas& canvas, int32_t x, int32_t y)
{
    CImNav16 nav(canvas.MaskImage());
    return nav.Row(y)[x];
}

class FrisketManagerTest : public ::testing::Test {
protected:
    // Both paintings have the same size, so the same test points can be used on either. The
    // manager gets its root widget first and then m_First as the active painting.
    void SetUp() override
    {
        ASSERT_EQ(NewPainting(m_First, 300, 200), 0);
        ASSERT_EQ(NewPainting(m_Second, 300, 200), 0);
        m_Container.SetSize(400, 300, 0);
        m_Manager.SetupRoot(&m_Container);
        m_Manager.SetCanvas(&m_First);
    }

    // A masking ruler over the centre of the active painting.
    CFrisketWidget* Ruler()
    {
        auto* ruler = new CFrisketWidget;
        // Takes whichever painting is active now, so a call made after ChangeMDIState produces a
        // stencil of the other painting.
        ruler->SetCanvas(m_Manager.Canvas());
        EXPECT_EQ(ruler->SetType(CFrisketWidget::kKindRuler), 0);
        EXPECT_EQ(ruler->SetRulerLength(100, 0), 0);
        EXPECT_EQ(m_Manager.AddFrisketToUI(ruler, 1, 0, gCRPoint{0, 0}), 0);
        return ruler;
    }

    // Members are destroyed in reverse order, so the manager goes first, then the container, and
    // the paintings last. Keep this order, as the manager is given pointers to the others.
    CCanvas m_First;
    CCanvas m_Second;
    CWidget m_Container;
    CPV3FrisketManager m_Manager;
};

} // namespace

TEST_F(FrisketManagerTest, AMaskingStencilFillsTheStencilByteAndLeavingClearsIt)
{
    CFrisketWidget* ruler = Ruler();
    ASSERT_EQ(m_Manager.Friskets().size(), 1u);
    // The count, the canvas flag and the mask byte must agree: one active stencil, the flag set,
    // and coverage at the centre (150, 100) but none at (20, 20).
    EXPECT_EQ(m_Manager.ActiveCount(), 1);
    EXPECT_EQ(m_First.m_fStencilMask, 1);
    EXPECT_EQ(MaskAt(m_First, 150, 100) & 0xFF, 255);
    EXPECT_EQ(MaskAt(m_First, 20, 20) & 0xFF, 0);

    // A guide-only stencil leaves the stencil byte alone.
    ASSERT_EQ(ruler->SetMode(CFrisketWidget::kModeGuide, 0), 0);
    ASSERT_EQ(m_Manager.RemaskFrisket(ruler), 0);
    // The ruler does not move in the rest of this test, so this one area serves for both later
    // MaskArea calls.
    const gCRect area = ruler->ClientAreaInCanvas();
    ASSERT_EQ(m_Manager.MaskArea(area, area), 0);
    EXPECT_EQ(MaskAt(m_First, 150, 100) & 0xFF, 0);
    // The flag drops although the stencil is still in the list; it tells whether something masks,
    // not whether stencils exist.
    EXPECT_EQ(m_First.m_fStencilMask, 0);

    ASSERT_EQ(ruler->SetMode(CFrisketWidget::kModeMask, 0), 0);
    ASSERT_EQ(m_Manager.MaskArea(area, area), 0);
    EXPECT_EQ(MaskAt(m_First, 150, 100) & 0xFF, 255);
    // The stencil removes itself from the manager's list and its coverage from the mask without a
    // MaskArea call here. The pointer is not used afterwards.
    ASSERT_EQ(ruler->DeleteMe(0), 0);
    EXPECT_TRUE(m_Manager.Friskets().empty());
    EXPECT_EQ(MaskAt(m_First, 150, 100) & 0xFF, 0);
    EXPECT_EQ(m_First.m_fStencilMask, 0);
}

TEST_F(FrisketManagerTest, OverlappingStencilsKeepTheLargerCoverageAndTheSelectionByte)
{
    {
        // Sets the selection byte to 0x33 and the stencil byte to 0 before any stencil is added,
        // so a change to the high byte can be seen.
        CImNav16 nav(m_First.MaskImage());
        nav.Fill(0x3300);
    }
    CFrisketWidget* a = Ruler();
    CFrisketWidget* b = Ruler();
    // Rotation is counted in turns, so 0.25 stands b upright across a. They share the centre; 40
    // above it lies only b, and 40 to the left only a.
    ASSERT_EQ(b->SetRotation(0.25f, 0, 0), 0);
    ASSERT_EQ(m_Manager.RemaskFrisket(b), 0);
    // Both stencils cover this point with 255, and the larger of the two is kept. Adding them
    // would give 510, which carries into the high byte and turns 0x3300 into 0x34FE.
    EXPECT_EQ(MaskAt(m_First, 150, 100), 0x33FF);
    EXPECT_EQ(MaskAt(m_First, 150, 60), 0x33FF);  // under b only
    EXPECT_EQ(MaskAt(m_First, 110, 100), 0x33FF); // under a only
    EXPECT_EQ(MaskAt(m_First, 20, 20), 0x3300);
    (void)a;
}

TEST_F(FrisketManagerTest, SwitchingPaintingsHidesTheOtherPaintingsStencils)
{
    CFrisketWidget* first = Ruler();
    // Changing the painting hides the first ruler and leaves no active stencil, so the second
    // painting's mask must be empty until it gets a ruler of its own.
    ASSERT_EQ(m_Manager.ChangeMDIState(&m_Second), 0);
    EXPECT_FALSE(first->Visible());
    EXPECT_EQ(m_Manager.ActiveCount(), 0);
    EXPECT_EQ(MaskAt(m_Second, 150, 100) & 0xFF, 0);
    CFrisketWidget* second = Ruler();
    EXPECT_EQ(second->Canvas(), &m_Second);
    EXPECT_EQ(MaskAt(m_Second, 150, 100) & 0xFF, 255);

    ASSERT_EQ(m_Manager.ChangeMDIState(&m_First), 0);
    EXPECT_TRUE(first->Visible());
    EXPECT_FALSE(second->Visible());
    EXPECT_EQ(m_Manager.ActiveCount(), 1);
    // Closing a painting takes its stencils out of the list, even though it is not the active one.
    // The second pointer must not be used after this.
    m_Manager.DocumentClosed(&m_Second);
    EXPECT_EQ(m_Manager.Friskets().size(), 1u);
}

TEST_F(FrisketManagerTest, StencilsKeepTheirPlaceOnThePaintWhenItIsResizedOrTurned)
{
    struct Case {
        const char* what;
        int id;
        SDocResize resize;
        int64_t direction;
        gCRPoint position, pin;
        float scale, rotation;
    };
    // Positions count from the centre, so the offset and the new centre both matter. Extending to
    // the right and down puts the stencil at (160, 120) on the canvas, and from the new centre
    // (200, 150) that is (-40, -30). In the scaled case the ratios are 2 and 0.5: the position
    // follows each axis, while the pin and the scale both take 2.
    const auto resized = [](int32_t w, int32_t h, int32_t scaled, int32_t dx, int32_t dy) {
        SDocResize r;
        r.m_nWidth = w, r.m_nHeight = h, r.m_fScale = scaled, r.m_nOffsetX = dx, r.m_nOffsetY = dy;
        return r;
    };
    // A stencil 10 right of and 20 below the centre of the 300 × 200 painting, its pin at (4, 6).
    const Case cases[] = {
        {"extended about the old centre", M::kDataDocResizing, resized(400, 300, 0, 50, 50), 0, {10, 20}, {4, 6}, 1, 0.1f},
        {"extended to the right and down", M::kDataDocResizing, resized(400, 300, 0, 0, 0), 0, {-40, -30}, {4, 6}, 1, 0.1f},
        {"cropped from the left", M::kDataDocResizing, resized(200, 200, 0, -100, 0), 0, {-40, 20}, {4, 6}, 1, 0.1f},
        {"scaled", M::kDataDocResizing, resized(600, 100, 1, 0, 0), 0, {20, 10}, {8, 12}, 2, 0.1f},
        {"turned clockwise", M::kDataDocTurningQuarter, {}, 0, {-20, 10}, {-6, 4}, 1, 0.35f},
        {"turned anticlockwise", M::kDataDocTurningQuarter, {}, 1, {20, -10}, {6, -4}, 1, 0.85f},
        {"turned a half", M::kDataDocTurningHalf, {}, 0, {-10, -20}, {-4, -6}, 1, 0.6f},
    };
    CFrisketWidget* stencil = Ruler();
    // Gives the second painting a stencil too, then returns to the first, so the messages below
    // are sent with both present.
    ASSERT_EQ(m_Manager.ChangeMDIState(&m_Second), 0);
    CFrisketWidget* other = Ruler();
    ASSERT_EQ(m_Manager.ChangeMDIState(&m_First), 0);
    for (const Case& c : cases) {
        // The cases share one stencil, so each must first undo what the previous one did. The
        // canvas itself stays 300 × 200 throughout; ProcessData only moves the stencils.
        ASSERT_EQ(stencil->SetScale(1, 0, 0), 0);
        ASSERT_EQ(stencil->SetRotation(0.1f, 0, 0), 0);
        ASSERT_EQ(stencil->SetPin({4, 6}, 0), 0);
        ASSERT_EQ(stencil->SetOrigin({10, 20}, 0), 0);
        // The same argument carries a pointer to the resize data or, for a turn, the direction: 0
        // clockwise, 1 anticlockwise. The pointer refers into cases, which outlives the call.
        const int64_t value = c.id == M::kDataDocResizing ? int64_t(reinterpret_cast<intptr_t>(&c.resize)) : c.direction;
        ASSERT_EQ(m_Manager.ProcessData(c.id, &m_First, value, 1), 0) << c.what;
        // A clockwise quarter takes (x, y) to (-y, x), so (10, 20) becomes (-20, 10), and the pin
        // turns the same way. Rotation gains 0.25 clockwise; anticlockwise, 0.1 - 0.25 = -0.15
        // wraps to 0.85.
        EXPECT_FLOAT_EQ(stencil->Position().x, c.position.x) << c.what;
        EXPECT_FLOAT_EQ(stencil->Position().y, c.position.y) << c.what;
        EXPECT_FLOAT_EQ(stencil->Pin().x, c.pin.x) << c.what;
        EXPECT_FLOAT_EQ(stencil->Pin().y, c.pin.y) << c.what;
        EXPECT_FLOAT_EQ(stencil->Scale(), c.scale) << c.what;
        EXPECT_NEAR(stencil->Rotation(), c.rotation, 1e-6) << c.what;
    }
    // Another painting's stencils stay where they are on theirs.
    EXPECT_FLOAT_EQ(other->Position().x, 0);
    EXPECT_FLOAT_EQ(other->Position().y, 0);
    EXPECT_FLOAT_EQ(other->Rotation(), 0);
}

TEST_F(FrisketManagerTest, TheOverlayMovesTurnsAndScalesAStencilAndACancelPutsItBackExactly)
{
    using P = CXFormOverlayManager::CXFormParams;
    using S = CXFormOverlayManager::EState;
    CFrisketWidget* ruler = Ruler();
    ASSERT_EQ(ruler->SetPin({5, 0}, 0), 0);
    ASSERT_EQ(ruler->SetRotation(0.1f, 0, 0), 0);
    P start;
    // The overlay works in canvas coordinates, the stencil from the centre of the painting, so
    // (150, 100) here is the ruler's position (0, 0).
    start.m_ptOffset = {150, 100};
    start.m_ptPivot = {5, 0};
    start.m_rRotation = 0.1f;
    ASSERT_EQ(m_Manager.XFormChange(0, start, S::kStateDragStart), 0);
    P moved = start;
    moved.m_ptOffset = {180, 90};
    moved.m_rRotation = 0.25f;
    moved.m_rScaleX = 2;
    moved.m_rScaleY = 0.5f;
    moved.m_ptPivot = {0, 0};
    ASSERT_EQ(m_Manager.XFormChange(0, moved, S::kStateChanged), 0);
    // The offset moved from (150, 100) to (180, 90), which gives (30, -10).
    EXPECT_FLOAT_EQ(ruler->Position().x, 30);
    EXPECT_FLOAT_EQ(ruler->Position().y, -10);
    EXPECT_FLOAT_EQ(ruler->Rotation(), 0.25f);
    // Separate x and y scales become an aspect and one scale: 2 / 0.5 = 4, and the overall scale
    // stays 1 because the stretch and the squeeze cancel out.
    EXPECT_FLOAT_EQ(ruler->Aspect(), 4);
    EXPECT_FLOAT_EQ(ruler->Scale(), 1);
    EXPECT_FLOAT_EQ(ruler->Pin().x, 0);

    // Tab with one stencil keeps the overlay on it; a stencil that went answers 6.
    EXPECT_EQ(m_Manager.XFormChange(0, moved, S::kStateNext), 0);
    // Only stencil 0 exists, so index 1 must be refused.
    EXPECT_EQ(m_Manager.XFormChange(1, moved, S::kStateChanged), kErrBadParam);
    // The cancel is passed the moved values, yet the stencil returns to its start, so the state
    // kept from the drag start decides and not the argument.
    ASSERT_EQ(m_Manager.XFormChange(0, moved, S::kStateCancel), 0);
    EXPECT_FLOAT_EQ(ruler->Position().x, 0);
    EXPECT_FLOAT_EQ(ruler->Position().y, 0);
    EXPECT_FLOAT_EQ(ruler->Rotation(), 0.1f);
    EXPECT_FLOAT_EQ(ruler->Aspect(), 1);
    EXPECT_FLOAT_EQ(ruler->Pin().x, 5);
    ASSERT_EQ(m_Manager.XFormChange(0, moved, S::kStateEnd), 0);
    EXPECT_EQ(MaskAt(m_First, 150, 100) & 0xFF, 255) << "the ruler put back no longer masks";
}
