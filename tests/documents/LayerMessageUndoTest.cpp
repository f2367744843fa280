// Layer messages recorded by the painting's undo history: each records one
// step of its kind, which takes the change back whole.
#include <gtest/gtest.h>

#include "canvas/CCanvas.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/NewPainting.h"
#include "documents/CHFMUndoManager.h"
#include "documents/CUndoRecordLayout.h"

namespace {

// Sends layer messages to a fresh one-layer painting and checks which kind of undo record they
// leave. SetUp attaches the history after the painting is made, so the making is not a step to
// undo. The tests then undo once and compare the layers with their starting state.
class LayerMessageUndo : public ::testing::Test {
protected:
    static constexpr int32_t kSide = 16;

    void SetUp() override
    {
        ASSERT_EQ(NewPainting(m_Canvas, kSide, kSide), kErrNone);
        ASSERT_EQ(m_Undo.Initialise(kSide, kSide, &m_Canvas), kErrNone);
        m_Canvas.SetUndo(&m_Undo);
    }

    CLayerManager& Layers() { return m_Canvas.LayerManager(); }

    CCanvas m_Canvas;
    CHFMUndoManager m_Undo;
};

TEST_F(LayerMessageUndo, AddingAGroupIsOneStepOfKind202)
{
    ASSERT_EQ(Layers().LayerCount(), 1);
    // With no data passed, the third argument carries the layer type instead of a byte count.
    // Asking for the opening marker adds the closing one too, so the count goes from 1 to 3.
    ASSERT_EQ(Layers().ProcessData(int(kLayerMsgAdd), nullptr, CLayerBase::kGroupOpen, 1), kErrNone);
    ASSERT_EQ(Layers().LayerCount(), 3);
    // The end marker takes the lower index, 1, and the opening marker sits at 2.
    EXPECT_EQ(Layers().Layer(1)->LayerType(), CLayerBase::kGroupEnd);
    EXPECT_EQ(Layers().Layer(2)->LayerType(), CLayerBase::kGroupOpen);
    EXPECT_EQ(m_Undo.LastRecordKind(), kUndoGroupAdded);
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Layers().LayerCount(), 1) << "both markers go in one step";
    EXPECT_FALSE(m_Undo.CanUndo());
}

TEST_F(LayerMessageUndo, APropertyChangeIsOneStepOfKind110)
{
    SLayerProp prop;
    prop.m_rValue = 0.25f;
    ASSERT_EQ(Layers().ProcessData(int(kLayerMsgOpacity), &prop, sizeof prop, 1), kErrNone);
    // 0.25 and 1.0 are exact in binary, so plain equality is enough.
    EXPECT_EQ(Layers().Layer(0)->m_rOpacity, 0.25f);
    EXPECT_EQ(m_Undo.LastRecordKind(), kUndoLayerProperties);
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Layers().Layer(0)->m_rOpacity, 1.0f);
}

} // namespace
