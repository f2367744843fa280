// One sticker under the transform overlay, a recorded sticker transform, and
// a transform of the whole sticker layer: the stickers follow, the cells are
// drawn anew from them, and undo takes an applied edit back in one step.
#include "StickerPainting.h"
#include "canvas/CPV5TransformPaneSetup.h"
#include "canvas/CUICommandHost.h"
#include "cells/CDynamicTransformInfo.h"

#include <cmath>

namespace {

using CXFormParams = CXFormOverlayManager::CXFormParams;
using O = CXFormOverlayManager;

// Keeps what the transform command was asked, as the transform pane would.
class SRecordingHost : public CUICommandHost {
public:
    // Reads any record as a transform pane setup without looking at the command, so only commands
    // that carry one may reach this host. The setup is copied by value, so a test can examine it
    // after the call has returned.
    int ExecuteCommand(uint32_t command, void* record, void*) override
    {
        m_nCommand = command;
        m_Setup = *static_cast<const CPV5TransformPaneSetup*>(record);
        ++m_nCalls;
        return kErrNone;
    }
    uint32_t m_nCommand = 0;
    int m_nCalls = 0;
    CPV5TransformPaneSetup m_Setup;
};

class StickerTransform : public StickerPainting {
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last. The host is a member of this fixture, so
        // TearDown uninstalls it before the fixture is destroyed.
        StickerPainting::SetUp();
        CUICommandHost::Install(&m_Host);
    }
    void TearDown() override
    {
        CUICommandHost::Install(nullptr);
        StickerPainting::TearDown();
    }
    // Stickers (red, blue, ...) at x = 40, 100, 160 on a sticker layer, placed without undo.
    void Place(int32_t count)
    {
        // A fatal assertion only returns from the function it stands in, so this helper checks
        // AddLayer this way and the tests wrap Place the same way.
        ASSERT_NO_FATAL_FAILURE(AddLayer());
        CLayerManager& layers = Document().Canvas().LayerManager();
        layers.SetActiveLayer(layers.IndexOfEntry(m_pLayer));
        gCRect changed;
        for (int32_t i = 0; i < count; ++i) {
            CStickerLayer::Param p = m_Param;
            // The sheet's two stickers alternate: index 0 is red, 1 is blue, and a third one is
            // red again at x = 160. Blue() relies on blue being sticker 1.
            p.m_nStickerIndex = i % 2;
            p.m_ptOrigin = gCRPoint{40.0f + 60.0f * float(i), 60};
            ASSERT_EQ(m_pLayer->AddStickerInstance(p, changed, 0), kErrNone);
        }
    }
    int Change(int32_t index, const CXFormParams& p, int state)
    {
        // The callback gets a copy, so the caller's p stays as it was and can be sent again with
        // the next state.
        CXFormParams copy = p;
        return CStickerLayer::XFormCallbackProc(m_pLayer, index, copy, state);
    }
    // The overlay attached to the blue sticker, then its handles moved it
    // to (100, 110), scaled it by 1.5 and turned it a quarter.
    CXFormParams EditBlue()
    {
        // Starting from the sticker's own parameters leaves the flags, bounds and mirroring as the
        // layer gave them; only place, scale and turn change. The edit is left open in the
        // dragging state, and the caller ends it with apply and end, or with cancel.
        CXFormParams p = CStickerLayer::OverlayParams(*m_pLayer->Sticker(1));
        EXPECT_EQ(Change(1, p, O::kStateDragStart), kErrNone);
        p.m_ptOffset = gCRPoint{100, 110};
        p.m_rScaleX = p.m_rScaleY = 1.5f;
        // Angles are in whole turns, and the overlay counts them the other way from the sticker:
        // -0.25 here becomes an m_rAngle of 0.25.
        p.m_rRotation = -0.25f;
        EXPECT_EQ(Change(1, p, O::kStateDragging), kErrNone);
        return p;
    }
    // Refers to the sticker's live settings. A test that compares with the state before an edit
    // must copy them first.
    const CStickerLayer::Param& Blue() const { return m_pLayer->Sticker(1)->Settings(); }

    SRecordingHost m_Host;
};

TEST_F(StickerTransform, TheOverlayIsAskedForWithTheStickersOwnPlaceSizeAndTurn)
{
    ASSERT_NO_FATAL_FAILURE(Place(3));
    CStickerInstance& blue = *m_pLayer->Sticker(1);
    ASSERT_EQ(blue.SetAngle(0.125f, 0), kErrNone);
    ASSERT_EQ(blue.SetScale(2, 0), kErrNone);
    ASSERT_EQ(blue.SetOrigin(gCRPoint{100.25f, 59.5f}, 1), kErrNone);
    ASSERT_EQ(m_pLayer->SetXFormOverlay(1), kErrNone);
    ASSERT_EQ(m_Host.m_nCommand, CUICommandHost::kCmdTransformSpecificLayer);
    const CPV5TransformPaneSetup& s = m_Host.m_Setup;
    EXPECT_EQ(s.m_nLayerIndex, Document().Canvas().LayerManager().IndexOfEntry(m_pLayer));
    EXPECT_EQ(s.m_nObjectIndex, 1);
    EXPECT_EQ(s.m_fAttachHere, 1);
    EXPECT_EQ(s.m_fModesAllowed, 0) << "no corner distortion for a sticker";
    EXPECT_EQ(s.m_pData, m_pLayer);
    EXPECT_EQ(s.m_pProcedure, &CStickerLayer::XFormCallbackProc);
    const CXFormParams& p = s.m_Params;
    EXPECT_EQ(p.m_nFlags, 39);
    // A 32-pixel sticker of a sheet whose largest is 32, placed at 40.
    EXPECT_EQ(p.m_rcBounds.left, -20.0f);
    // The bounds lie about the sticker's origin and leave out its scale: 40 wide gives -20 to 20,
    // while the scale of 2 travels separately in m_rScaleX.
    EXPECT_EQ(p.m_rcBounds.bottom, 20.0f);
    EXPECT_EQ(p.m_rScaleX, 2.0f);
    EXPECT_EQ(p.m_rRotation, -0.125f);
    EXPECT_TRUE(p.m_ptOffset == gCRPoint(100.25f, 59.5f));
    // What remains after rounding to the nearest whole pixel: 100.25 - 100 = 0.25 and 59.5 - 60 =
    // -0.5, so the half goes up here.
    EXPECT_TRUE(p.m_ptSubPixel == gCRPoint(0.25f, -0.5f));

    // Three stickers have the indices 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(m_pLayer->SetXFormOverlay(3), kErrBadParam) << "no such sticker";
    m_pLayer->m_fPreservePosition = 1;
    // The refusal is judged by the host not being called again; the returned code is left open.
    const int calls = m_Host.m_nCalls;
    (void)m_pLayer->SetXFormOverlay(1);
    EXPECT_EQ(m_Host.m_nCalls, calls) << "a position-locked layer refuses";
}

TEST_F(StickerTransform, AnAppliedEditMovesScalesAndTurnsTheStickerAndIsOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(Place(3));
    const CStickerLayer::Param before = Blue();
    const CXFormParams p = EditBlue();
    // Checked while the drag is still open: the layer's cells must follow the handles before
    // anything is applied.
    EXPECT_EQ(Cell(m_pLayer, 100, 110), 0xFF1010E0u) << "the blue sticker is drawn where the handles took it";
    EXPECT_EQ(Cell(m_pLayer, 100, 60), 0u) << "and its old place is cleared";
    EXPECT_EQ(Cell(m_pLayer, 40, 60), 0xFFE01010u) << "the sticker beside stays";
    ASSERT_EQ(Change(1, p, O::kStateApply), kErrNone);
    ASSERT_EQ(Change(1, p, O::kStateEnd), kErrNone);
    EXPECT_TRUE(Blue().m_ptOrigin == gCRPoint(100, 110));
    EXPECT_EQ(Blue().m_rScale, 1.5f);
    EXPECT_EQ(Blue().m_rAngle, 0.25f);
    // The 40 wide bounds scaled by 1.5 make 60, and a quarter turn keeps a square's width. Asking
    // for more than 59 leaves room for rounding.
    EXPECT_GT(m_pLayer->Sticker(1)->Bounds().right - m_pLayer->Sticker(1)->Bounds().left, 59);

    // The step must reach back to the state before the drag started, not just to the last dragged
    // position, and the cells must be redrawn with it.
    ASSERT_EQ(Document().DoUndoRedo(1), kErrNone);
    EXPECT_TRUE(Blue().m_ptOrigin == before.m_ptOrigin) << "one undo takes the whole edit back";
    EXPECT_EQ(Blue().m_rScale, before.m_rScale);
    EXPECT_EQ(Blue().m_rAngle, before.m_rAngle);
    EXPECT_EQ(Cell(m_pLayer, 100, 60), 0xFF1010E0u);
    EXPECT_EQ(Cell(m_pLayer, 100, 110), 0u);
}

TEST_F(StickerTransform, ACancelledEditPutsTheStickerBackAndLeavesNoUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(Place(3));
    const CStickerLayer::Param before = Blue();
    // Taken before the drag, so the cancel carries the sticker's original place, scale and turn.
    CXFormParams start = CStickerLayer::OverlayParams(*m_pLayer->Sticker(1));
    (void)EditBlue();
    ASSERT_EQ(Change(1, start, O::kStateCancel), kErrNone);
    EXPECT_TRUE(Blue().m_ptOrigin == before.m_ptOrigin);
    EXPECT_EQ(Blue().m_rScale, before.m_rScale);
    EXPECT_EQ(Blue().m_rAngle, before.m_rAngle);
    EXPECT_EQ(Cell(m_pLayer, 100, 60), 0xFF1010E0u);
    EXPECT_EQ(Cell(m_pLayer, 100, 110), 0u);
    // A later edit is the only step undo finds.
    gCRect changed;
    // This deletion is recorded for undo, unlike the placing. The first undo must bring the
    // sticker back, and the second would then meet any step left by the cancelled edit. Its result
    // is ignored because there may be nothing to undo.
    ASSERT_EQ(m_pLayer->DeleteStickerInstance(0, changed, 1), kErrNone);
    ASSERT_EQ(Document().DoUndoRedo(1), kErrNone);
    EXPECT_EQ(m_pLayer->StickerCount(), 3);
    (void)Document().DoUndoRedo(1);
    // Blue is sticker 1 again only because the deleted sticker returned to index 0.
    EXPECT_TRUE(m_pLayer->Sticker(1)->Settings().m_ptOrigin == before.m_ptOrigin) << "the cancelled edit left no step";
}

TEST_F(StickerTransform, NextAndPreviousWrapRoundTheLayersStickers)
{
    ASSERT_NO_FATAL_FAILURE(Place(3));
    const CXFormParams p = CStickerLayer::OverlayParams(*m_pLayer->Sticker(2));
    struct Case { int32_t from; int state; int32_t to; };
    // With three stickers, next from 2 wraps to 0 and previous from 0 wraps to 2; next from 1 is
    // the plain case. The target follows from the index passed in, as p is the same each time.
    for (const Case& c : {Case{2, O::kStateNext, 0}, Case{0, O::kStatePrevious, 2}, Case{1, O::kStateNext, 2}}) {
        ASSERT_EQ(Change(c.from, p, c.state), kErrNone);
        EXPECT_EQ(m_Host.m_Setup.m_nObjectIndex, c.to) << c.from;
    }
    // An index outside the layer is refused and not wrapped into range.
    EXPECT_EQ(Change(5, p, O::kStateNext), kErrBadParam);
    gCRect changed;
    // The higher index goes first, since deleting sticker 1 would move sticker 2 down. Red sticker
    // 0 remains.
    ASSERT_EQ(m_pLayer->DeleteStickerInstance(2, changed, 0), kErrNone);
    ASSERT_EQ(m_pLayer->DeleteStickerInstance(1, changed, 0), kErrNone);
    const int calls = m_Host.m_nCalls;
    // Both succeed without asking the host for an overlay, as the only neighbour of a single
    // sticker is itself.
    EXPECT_EQ(Change(0, p, O::kStateNext), kErrNone);
    EXPECT_EQ(Change(0, p, O::kStatePrevious), kErrNone);
    EXPECT_EQ(m_Host.m_nCalls, calls) << "a single sticker stays under the overlay";
}

TEST_F(StickerTransform, TheStickerMenusTransformItemPutsTheStickerUnderTheOverlay)
{
    ASSERT_NO_FATAL_FAILURE(Place(3));
    const int32_t layer = Document().Canvas().LayerManager().IndexOfEntry(m_pLayer);
    // The menu handler takes the sticker's index before the layer's, and answers kErrHandled
    // rather than kErrNone.
    EXPECT_EQ(CStickerManager::Current()->HandlePopupSelection(CStickerManager::kStickerMenu,
                                                               CStickerManager::kItemTransform, 2, layer),
              kErrHandled);
    EXPECT_EQ(m_Host.m_nCalls, 1);
    EXPECT_EQ(m_Host.m_Setup.m_nObjectIndex, 2);
}

TEST_F(StickerTransform, ARecordedTransformOfEqualValuesDoesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Place(2));
    CXFormParams p = CStickerLayer::OverlayParams(*m_pLayer->Sticker(1));
    // The parameters come straight from the sticker, so nothing differs and the call succeeds
    // without a change.
    ASSERT_EQ(m_pLayer->TransformSticker(1, p), kErrNone);
    p.m_ptOffset = gCRPoint{150, 100};
    p.m_fMirrorX = 1;
    ASSERT_EQ(m_pLayer->TransformSticker(1, p), kErrNone);
    EXPECT_TRUE(Blue().m_ptOrigin == gCRPoint(150, 100));
    EXPECT_EQ(Blue().m_fMirrorHoriz, 1);
    EXPECT_EQ(Cell(m_pLayer, 150, 100), 0xFF1010E0u);
    ASSERT_EQ(Document().DoUndoRedo(1), kErrNone);
    EXPECT_TRUE(Blue().m_ptOrigin == gCRPoint(100, 60)) << "the recorded transform is its own undo step";
    (void)Document().DoUndoRedo(1);
    EXPECT_TRUE(Blue().m_ptOrigin == gCRPoint(100, 60)) << "the transform of equal values left none";
    // NaN is unequal even to itself, so a comparison for equal values cannot catch it and it has
    // to be refused separately.
    p.m_rScaleX = std::nanf("");
    EXPECT_EQ(m_pLayer->TransformSticker(1, p), kErrBadParam) << "values that are not numbers are refused";
    EXPECT_EQ(m_pLayer->TransformSticker(2, p), kErrBadParam);
}

TEST_F(StickerTransform, TheWholeLayersTransformCarriesEveryStickerAsItCarriesCells)
{
    ASSERT_NO_FATAL_FAILURE(Place(2));
    // The painting is 200 x 150: its middle is (100, 75).
    CDynamicTransformInfo quarter;
    quarter.m_rRotation = 0.25f;
    // The positions are compared with a tolerance because each turn about the middle is calculated
    // in floating point.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(m_pLayer->Transform(quarter, gCPoint{200, 150}, 0), kErrNone);
    EXPECT_NEAR(m_pLayer->Sticker(0)->Settings().m_ptOrigin.x, 40, 1e-3f) << "four quarter turns come back";
    EXPECT_NEAR(m_pLayer->Sticker(0)->Settings().m_ptOrigin.y, 60, 1e-3f);
    // A full turn may end near 0 or near 1. Adding a half and taking the remainder brings both to
    // 0.5: 0 + 0.5 = 0.5, and 1 + 0.5 = 1.5 leaves 0.5.
    EXPECT_NEAR(std::fmod(m_pLayer->Sticker(0)->Settings().m_rAngle + 0.5f, 1.0f), 0.5f, 1e-5f);

    ASSERT_EQ(m_pLayer->Transform(quarter, gCPoint{200, 150}, 0), kErrNone);
    // A quarter turn counter-clockwise on the screen: (40, 60) is 60 left and
    // 15 up of the middle, and comes 60 down and 15 left of it; the sticker
    // turns with it.
    EXPECT_NEAR(m_pLayer->Sticker(0)->Settings().m_ptOrigin.x, 85, 1e-3f);
    EXPECT_NEAR(m_pLayer->Sticker(0)->Settings().m_ptOrigin.y, 135, 1e-3f);
    // After five quarter turns in all the angle is 0.25 and not 1.25, so it is kept within one
    // turn. Quarters are exact in binary, which allows an exact comparison.
    EXPECT_EQ(m_pLayer->Sticker(0)->Settings().m_rAngle, 0.25f);
    EXPECT_EQ(Cell(m_pLayer, 85, 135), 0xFFE01010u) << "the cells are drawn anew";
    EXPECT_EQ(Cell(m_pLayer, 40, 60), 0u);

    CDynamicTransformInfo mirrored;
    mirrored.m_fMirrorH = 1;
    mirrored.m_rScaleX = mirrored.m_rScaleY = 0.5f;
    mirrored.m_rOffsetX = 10;
    ASSERT_EQ(m_pLayer->Transform(mirrored, gCPoint{200, 150}, 0), kErrNone);
    const CStickerLayer::Param& red = m_pLayer->Sticker(0)->Settings();
    // Red was 15 left of and 60 below the middle. Mirroring puts it 15 right, halving gives 7.5
    // and 30, and the offset, which is not scaled, adds 10: (117.5, 105).
    EXPECT_NEAR(red.m_ptOrigin.x, 100 + 15 * 0.5f + 10, 1e-3f);
    EXPECT_NEAR(red.m_ptOrigin.y, 75 + 60 * 0.5f, 1e-3f);
    EXPECT_EQ(red.m_fMirrorHoriz, 1);
    // Mirroring reverses the sense of the turn, so 0.25 becomes 1 - 0.25 = 0.75.
    EXPECT_EQ(red.m_rAngle, 0.75f);
    EXPECT_EQ(red.m_rScale, 0.5f);

    m_pLayer->m_fLockAll = 1;
    (void)m_pLayer->Transform(quarter, gCPoint{200, 150}, 0);
    // The reference red still shows the live settings, so a turn that got past the lock would be
    // seen here.
    EXPECT_EQ(red.m_rAngle, 0.75f) << "a locked layer refuses";
}

} // namespace
