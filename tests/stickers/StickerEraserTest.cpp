// The eraser over placed stickers: a dab takes the topmost sticker under its
// centre and, with pressure, more beneath it; undo brings them back.
#include "StickerPainting.h"

namespace {

class StickerEraser : public StickerPainting {
protected:
    // Eight stickers stacked at (50, 60) and one beside them at (120, 60).
    void Stack()
    {
        ASSERT_NO_FATAL_FAILURE(AddLayer());
        CLayerManager& layers = Document().Canvas().LayerManager();
        layers.SetActiveLayer(layers.IndexOfEntry(m_pLayer));
        gCRect changed;
        for (int32_t i = 0; i < 9; ++i) {
            CStickerLayer::Param p = m_Param;
            p.m_nStickerIndex = i % 2;
            p.m_ptOrigin = i < 8 ? gCRPoint{50, 60} : gCRPoint{120, 60};
            ASSERT_EQ(m_pLayer->AddStickerInstance(p, changed, 0), kErrNone);
        }
    }
};

TEST_F(StickerEraser, ADabTakesTheTopStickerAndMoreWithPressure)
{
    struct SCase { gCRPoint centre; float radius, pressure; int32_t left; };
    // The dab's area reaches the sticker beside the stack; only its centre counts.
    for (const SCase& c : {SCase{{50, 60}, 80, 0, 8}, SCase{{50, 60}, 4, 0.1f, 3}, SCase{{50, 60}, 4, 1, 1},
                           SCase{{90, 20}, 4, 1, 9}}) {
        ASSERT_NO_FATAL_FAILURE(Stack());
        gCRect changed;
        ASSERT_EQ(m_pLayer->DoEraserDab(c.centre, c.radius, c.pressure, changed), kErrNone);
        EXPECT_EQ(m_pLayer->StickerCount(), c.left) << "pressure " << c.pressure;
        if (c.left < 9) {
            EXPECT_FALSE(changed.IsEmpty());
            EXPECT_EQ(Cell(m_pLayer, 120, 60) >> 24, 0xFFu) << "the sticker beside stays drawn";
        } else {
            EXPECT_TRUE(changed.IsEmpty());
        }
    }
}

TEST_F(StickerEraser, AnEraserStrokeIsOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(Stack());
    CCanvas& canvas = Document().Canvas();
    ASSERT_EQ(canvas.StartProtect(701), kErrNone);
    gCRect changed;
    ASSERT_EQ(m_pLayer->DoEraserDab({50, 60}, 4, 0.04f, changed), kErrNone);
    ASSERT_EQ(m_pLayer->DoEraserDab({120, 60}, 4, 0, changed), kErrNone);
    ASSERT_EQ(canvas.EndProtect(), kErrNone);
    EXPECT_EQ(m_pLayer->StickerCount(), 5);
    EXPECT_EQ(Cell(m_pLayer, 120, 60), 0u);
    ASSERT_EQ(Document().DoUndoRedo(1), kErrNone);
    EXPECT_EQ(m_pLayer->StickerCount(), 9);
    EXPECT_NE(Cell(m_pLayer, 120, 60), 0u);
}

} // namespace
