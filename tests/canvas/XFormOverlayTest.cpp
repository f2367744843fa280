// The transform overlay's life with its object: the order of the calls an
// object hears, the end of an edit applied or cancelled from outside, and a
// cancel that gives a layer back exactly as it was.
#include "LayerTransformFixture.h"
#include "canvas/CXFormOverlayModule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using CXFormParams = CXFormOverlayManager::CXFormParams;

// An object that writes down every call with the record it was given; it
// may end the edit from inside its own call, as a layer does.
struct SHeard {
    static int Hear(void* object, int64_t, CXFormParams& params, int state)
    {
        auto* self = static_cast<SHeard*>(object);
        self->states.push_back(state);
        self->records.push_back(params);
        if (self->overlay && state == CXFormOverlayManager::kStateApply)
            self->overlay->EndEdit(true);
        return 0;
    }
    std::vector<int> states;
    std::vector<CXFormParams> records;
    CXFormOverlay* overlay = nullptr;
};

CXFormParams Start()
{
    CXFormParams p;
    p.m_nFlags = 0x2F;
    p.m_rcBounds = {10, 10, 30, 20};
    return p;
}

void ExpectCornersOf(const CXFormOverlay& overlay)
{
    const CXFormParams& p = overlay.Params();
    EXPECT_FLOAT_EQ(p.m_aCorners[0].x, 10);
    EXPECT_FLOAT_EQ(p.m_aCorners[2].x, 30);
    EXPECT_FLOAT_EQ(p.m_aCorners[2].y, 20);
}

TEST(XFormOverlay, AttachingAnotherObjectDetachesTheFirstBeforeTheSecondHearsOfIt)
{
    CXFormOverlay overlay;
    SHeard first, second;
    ASSERT_EQ(overlay.AttachToObject(Start(), &SHeard::Hear, &first, 0), kErrNone);
    EXPECT_EQ(first.states, (std::vector<int>{0, 3})) << "attached, then the record applied";
    ExpectCornersOf(overlay);
    ASSERT_EQ(overlay.AttachToObject(Start(), &SHeard::Hear, &second, 0), kErrNone);
    EXPECT_EQ(first.states, (std::vector<int>{0, 3, 1}));
    EXPECT_EQ(second.states, (std::vector<int>{0, 3}));
    overlay.DetachFrom(&first, 0);
    EXPECT_TRUE(overlay.IsAttachedTo(&second)) << "detaching another object leaves the attached one";
    EXPECT_EQ(second.states.size(), 2u);
}

TEST(XFormOverlay, TheEndOfAnEditAppliesOrCancelsOnceAndDetaches)
{
    CXFormOverlayModule module;
    CXFormOverlay& overlay = module.Overlay();
    for (const int apply : {1, 0}) {
        SHeard heard;
        heard.overlay = &overlay;
        ASSERT_EQ(overlay.AttachToObject(Start(), &SHeard::Hear, &heard, 0), kErrNone);
        CXFormParams moved = overlay.Params();
        moved.m_ptOffset = {7, 0};
        ASSERT_EQ(overlay.Change(moved, CXFormOverlayManager::kStateDragging), kErrNone);
        (void)module.ProcessData(CXFormOverlayModule::kDataEndTransform, nullptr, apply, 1);
        EXPECT_EQ(heard.states, (std::vector<int>{0, 3, 2, apply ? 11 : 10, 1}))
            << "the object's own end inside its call is not a second end";
        EXPECT_FLOAT_EQ(heard.records[3].m_ptOffset.x, 7) << "the end from outside carries the current record";
        EXPECT_FALSE(overlay.IsAttached());
        (void)module.ProcessData(CXFormOverlayModule::kDataEndTransform, nullptr, apply, 1);
        EXPECT_EQ(heard.states.size(), 5u) << "an edit ends once";
    }
}

TEST(XFormOverlay, CancelHandsBackTheRecordAsAttached)
{
    CXFormOverlay overlay;
    SHeard heard;
    ASSERT_EQ(overlay.AttachToObject(Start(), &SHeard::Hear, &heard, 0), kErrNone);
    CXFormParams changed = overlay.Params();
    changed.m_ptOffset = {4, 9};
    changed.m_rScaleX = 3;
    changed.m_rRotation = 0.3f;
    ASSERT_EQ(overlay.Change(changed, CXFormOverlayManager::kStateDragging), kErrNone);
    overlay.Cancel();
    ASSERT_GE(heard.states.size(), 2u);
    EXPECT_EQ(heard.states[heard.states.size() - 2], CXFormOverlayManager::kStateCancel);
    const CXFormParams& given = heard.records[heard.records.size() - 2];
    EXPECT_FLOAT_EQ(given.m_ptOffset.x, 0);
    EXPECT_FLOAT_EQ(given.m_rScaleX, 1);
    EXPECT_FLOAT_EQ(given.m_rRotation, 0);
    EXPECT_EQ(heard.states.back(), CXFormOverlayManager::kStateEnd);
    EXPECT_FLOAT_EQ(overlay.Params().m_ptOffset.y, 0);
    EXPECT_FALSE(overlay.IsAttached());
}

TEST(XFormOverlay, PixelSnappingRoundsTheOffsetAndAddsTheFraction)
{
    CXFormOverlayModule module;
    CXFormOverlay& overlay = module.Overlay();
    SHeard heard;
    CXFormParams start = Start();
    start.m_ptOffset = {2.5f, -2.5f};
    start.m_ptSubPixel = {0.25f, 0};
    ASSERT_EQ(overlay.AttachToObject(start, &SHeard::Hear, &heard, 0), kErrNone);
    EXPECT_FLOAT_EQ(overlay.Params().m_ptOffset.x, 3.25f);
    EXPECT_FLOAT_EQ(overlay.Params().m_ptOffset.y, -3);
    int32_t snap = 0;
    ASSERT_EQ(module.ProcessData(CXFormOverlayModule::kDataPixelSnap, &snap, sizeof snap, 1), kErrNone);
    int32_t read = 1;
    ASSERT_EQ(module.ProcessData(CXFormOverlayModule::kDataPixelSnap, &read, sizeof read, 0), kErrNone);
    EXPECT_EQ(read, 0);
    ASSERT_EQ(overlay.UpdateHostWithChangedParams(0), kErrNone);
    EXPECT_FLOAT_EQ(overlay.Params().m_ptOffset.x, 3.25f) << "without snapping the offset stays";
    overlay.DetachFrom(&heard, 0);
}

} // namespace

class XFormOverlayLayerTest : public LayerTransformFixture {
protected:
    void SetUp() override
    {
        LayerTransformFixture::SetUp();
        layertest::CellAt(PaintLayer(0), 10, 10) = layertest::Cell(0xFFFF0000u, 40);
    }
};

TEST_F(XFormOverlayLayerTest, CancelLeavesTheLayerAsItWas)
{
    const std::vector<uint32_t> before = Colours(PaintLayer(0));
    ASSERT_EQ(PaintLayer(0).SetXFormOverlay(), kErrNone);
    ASSERT_EQ(Drag(2, 6, 4, 2, 2), kErrNone);
    EXPECT_FLOAT_EQ(Dynamic().m_Transform.m_rScaleX, 2);
    m_Overlay.Cancel();
    EXPECT_FALSE(m_Overlay.IsAttached());
    EXPECT_EQ(m_Bus.Count(kEndTransform, 0), 1) << "the layer is told to drop its transform";
    EXPECT_EQ(m_Bus.Count(kEndTransform, 1), 0) << "and is never told to apply it";
    EXPECT_FLOAT_EQ(Dynamic().m_Transform.m_rScaleX, 1) << "the preview shows the layer as attached";
    EXPECT_FLOAT_EQ(Dynamic().m_Transform.m_rOffsetX, 0);
    EXPECT_EQ(Colours(PaintLayer(0)), before);
}
