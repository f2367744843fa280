// A stencil under two fingers on a touchpad, and the key that turns it in
// a drag: what each gesture step makes of the stencil, and the turn key as
// the preferences set and keep it.
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "app/CPV3PersistencyManager.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"
#include "stencils/StencilManagerFixture.h"
#include "ui/ZER3AVAzoride.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

using M = CPV3FrisketManager;

CGestureData Fingers(float scale, float turns, gCRPoint pan)
{
    CGestureData data;
    data.m_rScale = scale;
    data.m_rRotation = turns;
    data.m_ptOffset = pan;
    return data;
}

} // namespace

// Every step is measured from the gesture's start: a pinch to 2 twice
// stays at twice the start's scale, not four times.
TEST_F(StencilManagerTest, AGestureScalesTurnsAndMovesAStencilFromWhereItBegan)
{
    CFrisketWidget* ruler = Ruler();
    ASSERT_EQ(ruler->SetScale(0.5f, 0, 0), kErrNone);
    ASSERT_EQ(ruler->SetRotation(0.1f, 0, 0), kErrNone);
    ASSERT_EQ(StencilByte(150, 100), 255);
    ASSERT_EQ(m_Manager.Gesture(*ruler, Fingers(1, 0, {0, 0}), CWidget::kGestureBegan), kErrNone);
    struct SStep {
        CGestureData fingers;
        float scale, rotation;
        gCRPoint position;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const SStep steps[] = {
        {Fingers(2, 0, {0, 0}), 1.0f, 0.1f, {0, 0}},
        {Fingers(2, 0, {0, 0}), 1.0f, 0.1f, {0, 0}},
        // A turn of the fingers against the clock turns the stencil back, wrapped into one turn.
        {Fingers(2, 0.25f, {0, 0}), 1.0f, 0.85f, {0, 0}},
        {Fingers(1, 0.25f, {0, 80}), 0.5f, 0.85f, {0, 80}},
        // Wild values change nothing, and the scale keeps within its bounds.
        {Fingers(nan, nan, {nan, 5}), 0.5f, 0.85f, {0, 80}},
        {Fingers(1e9f, 0.25f, {0, 80}), CFrisketWidget::kMaxScale, 0.85f, {0, 80}},
        {Fingers(1, 0.25f, {0, 80}), 0.5f, 0.85f, {0, 80}},
    };
    for (const SStep& step : steps) {
        ASSERT_EQ(m_Manager.Gesture(*ruler, step.fingers, CWidget::kGestureChanged), kErrNone);
        EXPECT_FLOAT_EQ(ruler->Scale(), step.scale) << step.fingers.m_rScale;
        EXPECT_NEAR(ruler->Rotation(), step.rotation, 1e-6f) << step.fingers.m_rRotation;
        EXPECT_FLOAT_EQ(ruler->Position().x, step.position.x);
        EXPECT_FLOAT_EQ(ruler->Position().y, step.position.y);
    }
    // At its end the mask follows the stencil: off its old place, on its new one.
    ASSERT_EQ(m_Manager.Gesture(*ruler, Fingers(1, 0.25f, {0, 80}), CWidget::kGestureEnded), kErrNone);
    EXPECT_EQ(StencilByte(150, 100), 0);
    EXPECT_EQ(StencilByte(150, 180), 255);
    // A gesture another stencil began does not move this one.
    CFrisketWidget* other = Ruler();
    ASSERT_EQ(m_Manager.Gesture(*other, Fingers(1, 0, {0, 0}), CWidget::kGestureBegan), kErrNone);
    ASSERT_EQ(m_Manager.Gesture(*ruler, Fingers(3, 0, {0, 0}), CWidget::kGestureChanged), kErrNone);
    EXPECT_FLOAT_EQ(ruler->Scale(), 0.5f);
}

TEST_F(StencilManagerTest, TheTurnKeyIsAltOrALetterAndTheRecordKeepsIt)
{
    EXPECT_EQ(m_Manager.TurnKey(), M::kTurnKeyAlt);
    m_Manager.ReadPreferences(nullptr);
    EXPECT_EQ(m_Manager.TurnKey(), M::kTurnKeyAlt);
    struct SCase {
        int32_t key;
        int answer;
        uint32_t kept;
    };
    for (const SCase c : {SCase{82, kErrHandled, 82}, SCase{27, kErrBadParam, 82}, SCase{133, kErrBadParam, 82},
                          SCase{91, kErrBadParam, 82}, SCase{65, kErrHandled, 65}, SCase{131, kErrHandled, 131},
                          SCase{90, kErrHandled, 90}}) {
        EXPECT_EQ(m_Manager.ProcessData(M::kDataTurnKey, &c.key, sizeof c.key, 1), c.answer) << c.key;
        int32_t got = 0;
        EXPECT_EQ(m_Manager.ProcessData(M::kDataTurnKey, &got, sizeof got, 0), kErrHandled);
        EXPECT_EQ(uint32_t(got), c.kept) << c.key;
    }
    const int16_t tooShort = 82;
    EXPECT_EQ(m_Manager.ProcessData(M::kDataTurnKey, &tooShort, sizeof tooShort, 1), kErrBadParam);

    gCMemFile records;
    ASSERT_EQ(m_Manager.ProcessData(ZER3AVAzoride::kDataWritePreferences, &records, 0, 1), kErrNone);
    int32_t stored = 0;
    ASSERT_EQ(CPV3PersistencyManager::FindRecord(records, M::kPrefTurnKey, &stored), kErrNone);
    EXPECT_EQ(stored, 90);
}

// The fingers reach the stencil under them through the widget tree, which
// hands the rest of the gesture to it.
TEST_F(StencilManagerTest, AGestureOverAStencilIsTheStencils)
{
    CFrisketWidget* ruler = Ruler();
    m_Container.SetVisibility(1, 0);
    m_Container.EnableEvent(CWidget::kEventGesture, 0);
    const gCRect r = ruler->Rect();
    const gCPoint middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    CWidget* taker = nullptr;
    ASSERT_EQ(m_Container.PassGesture(taker, middle, Fingers(1, 0, {0, 0}), CWidget::kGestureBegan), kErrNone);
    EXPECT_EQ(taker, ruler);
    taker = nullptr;
    ASSERT_EQ(m_Container.PassGesture(taker, middle, Fingers(1.5f, 0, {0, 0}), CWidget::kGestureChanged), kErrNone);
    ASSERT_EQ(m_Container.PassGesture(taker, middle, Fingers(1.5f, 0, {0, 0}), CWidget::kGestureEnded), kErrNone);
    EXPECT_FLOAT_EQ(ruler->Scale(), 1.5f);
}
