/*
 * Runs a CHFMBackdrop on the headless platform, with a recording command target registered as the
 * backbone. Keys go in through KeyDown; the recorder answers the key offer, holds the zoom and
 * rotation that the backdrop reads and writes back, and lists the ids in order of arrival. Other
 * tests cover sizes and edge maps, notices and the walking footprints, partly through static
 * functions that need no backdrop object. The fixture selects a new headless backend for each
 * test, so queued key presses do not carry over.
 */
#include "app/CHFMBackdrop.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Holds the view's zoom and records the ids that reach the backbone bus.
class ViewBackbone : public gCCmdTarget {
public:
    // Each new instance takes over as the backbone, and its destructor leaves none registered.
    ViewBackbone() { SetBackboneModule(this); }
    ~ViewBackbone() override { SetBackboneModule(nullptr); }
    int ProcessData(int id, const void* data, int64_t size, int set) override {
        ids.push_back(uint32_t(id));
        // For a key offer the arguments have other meanings: data is the sender and size is the
        // key code, not a number of bytes.
        if (id == int(0xFF0010EF)) {
            keySender = data;
            keyValue = size;
            return keyAnswer;
        }
        // Sets and gets share one signature with a const pointer, so a get has to cast the const
        // away to write its answer.
        if ((id == int(0xFF00106D) || id == int(0xFF00106E)) && size == sizeof(float)) {
            float& held = id == int(0xFF00106D) ? zoom : rotation;
            float* p = static_cast<float*>(const_cast<void*>(data));
            set ? void(held = *p) : void(*p = held);
        }
        return 0;
    }
    float zoom = 1.0f;
    float rotation = 0.0f;
    std::vector<uint32_t> ids;
    // The key offered to the layers, and their answer.
    const void* keySender = nullptr;
    int64_t keyValue = -1;
    int keyAnswer = 0;
};

class BackdropTest : public ::testing::Test {
protected:
    BackdropTest() { platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>()); }
    // Declared before the backdrop, so it is registered while the backdrop is built and outlives
    // it.
    ViewBackbone backbone;
    CHFMBackdrop backdrop;
    CWidget* taker = nullptr;
    // The taker is not reset between calls. KeyTable expects null for an untaken key that follows
    // a taken one, so KeyDown has to clear it itself.
    int Key(int32_t key) { return backdrop.KeyDown(taker, uint32_t(key)); }
};

} // namespace

TEST_F(BackdropTest, NeverSmallerThanThirtyAndEdgeMapsFollow) {
    ASSERT_EQ(backdrop.SetSize(10, 10, 0), kErrNone);
    EXPECT_EQ(backdrop.Width(), 30);
    EXPECT_EQ(backdrop.Height(), 30);
    ASSERT_EQ(backdrop.SetSize(100, 40, 0), kErrNone);
    ASSERT_NE(backdrop.EdgeMap(), nullptr);
    EXPECT_EQ(backdrop.EdgeMap()->Width(), 100);
    // The selection map keeps the full height but is far narrower: 4 across for a backdrop of 100.
    EXPECT_EQ(backdrop.SelectionEdgeMap()->Width(), 4);
    EXPECT_EQ(backdrop.SelectionEdgeMap()->Height(), 40);
}

// Each press adds or takes 0.04 and the result is held between 0.05 and 8. From 7.99 the sum of
// 8.03 becomes 8, and from 0.06 the 0.02 becomes 0.05.
TEST_F(BackdropTest, ZoomKeysStepFromTheCurrentZoom) {
    backdrop.SetSize(100, 100, 0);
    for (float want : {1.04f, 1.08f, 1.12f}) {
        Key(CHFMBackdrop::kKeyF16);
        EXPECT_NEAR(backbone.zoom, want, 1e-6f);
        EXPECT_EQ(taker, &backdrop);
    }
    backbone.zoom = 7.99f;
    Key(CHFMBackdrop::kKeyF16);
    EXPECT_EQ(backbone.zoom, 8.0f);
    backbone.zoom = 0.06f;
    Key(CHFMBackdrop::kKeyF15);
    EXPECT_EQ(backbone.zoom, 0.05f);
    Key(CHFMBackdrop::kKeyF13);
    EXPECT_FLOAT_EQ(backbone.rotation, 1.0f / 72);
    Key(CHFMBackdrop::kKeyF14);
    Key(CHFMBackdrop::kKeyF14);
    EXPECT_FLOAT_EQ(backbone.rotation, -1.0f / 72);
}

TEST_F(BackdropTest, KeyTable) {
    // A zero in the last column means that the final id is not checked, not that nothing was sent.
    struct { int32_t key; bool taken; uint32_t sent; } cases[] = {
        {CHFMBackdrop::kKeyF11, true, 0},
        {CHFMBackdrop::kKeyF12, true, 0},
        {CHFMBackdrop::kKeyEscape, true, 0xF000000D},
        {CHFMBackdrop::kKeyF4, false, 0},
        {CHFMBackdrop::kKeyF20, true, 0},
        {CHFMBackdrop::kKeyPageUp, false, 0},
        {'a', false, 0},
    };
    for (auto c : cases) {
        backbone.ids.clear();
        EXPECT_EQ(Key(c.key), kErrNone);
        EXPECT_EQ(taker != nullptr, c.taken) << c.key;
        // Every key is first offered to the layers.
        ASSERT_FALSE(backbone.ids.empty());
        EXPECT_EQ(backbone.ids[0], 0xFF0010EFu);
        if (c.sent) {
            EXPECT_EQ(backbone.ids.back(), c.sent) << c.key;
        }
    }
}

// An answer of 2 from the layers ends the key's handling and KeyDown returns kErrNone, so even
// Escape does not send its own id. Another non-zero answer, here 5, is returned to the caller
// unchanged.
TEST_F(BackdropTest, TheLayersAreOfferedTheKeyCodeItselfAndATakenKeyGoesNoFurther) {
    backbone.keyAnswer = 2;
    for (int32_t key : {int32_t('k'), int32_t(CHFMBackdrop::kKeyEscape)}) {
        backbone.ids.clear();
        EXPECT_EQ(Key(key), kErrNone);
        EXPECT_EQ(backbone.keyValue, key);
        EXPECT_EQ(backbone.keySender, &backdrop);
        EXPECT_EQ(backbone.ids, std::vector<uint32_t>{0xFF0010EFu}) << key;
    }
    backbone.keyAnswer = 5;
    EXPECT_EQ(Key('k'), 5);
}

// The key that stops the walk is used up by doing so: it is not even offered to the layers, so the
// recorder stays empty.
TEST_F(BackdropTest, AKeyWhileTheFootprintsWalkOnlyStopsThem) {
    backdrop.ProcessData(int(0xFF001091), nullptr, 0, 1);
    EXPECT_EQ(backdrop.FeetState(), 1);
    Key(CHFMBackdrop::kKeyEscape);
    EXPECT_EQ(backdrop.FeetState(), 0);
    EXPECT_TRUE(backbone.ids.empty());
}

TEST_F(BackdropTest, NoticeTable) {
    // The first and last rows lie just outside the ids that have a notice and give 0 for both
    // fields. Two ids, 0xFF0010D9 and 0xFF0010DE, share message 5.
    struct { uint32_t id; int message, icon; } cases[] = {
        {0xFF0010D6, 0, 0}, {0xFF0010D7, 1, 1}, {0xFF0010D9, 5, 2}, {0xFF0010DB, 2, 2}, {0xFF0010DC, 3, 3},
        {0xFF0010DD, 4, 4}, {0xFF0010DE, 5, 2}, {0xFF0010DF, 6, 5}, {0xFF0010E0, 7, 5}, {0xFF0010E1, 0, 0}};
    for (auto c : cases) {
        const CHFMBackdrop::SNotice n = CHFMBackdrop::NoticeFor(int32_t(c.id));
        EXPECT_EQ(n.nMessage, c.message) << std::hex << c.id;
        EXPECT_EQ(n.nIcon, c.icon) << std::hex << c.id;
    }
    // These two ids lie between ids that have notices but show none themselves.
    backdrop.ProcessData(int(0xFF0010D8), nullptr, 0, 1);
    backdrop.ProcessData(int(0xFF0010DA), nullptr, 0, 1);
    EXPECT_EQ(backdrop.NoticesShown(), 0);
    backdrop.ProcessData(int(0xFF0010DC), nullptr, 0, 1);
    EXPECT_EQ(backdrop.NoticesShown(), 1);
    EXPECT_EQ(backdrop.LastNotice().nMessage, 3);
}

TEST(BackdropSizeTest, LeavingTheDesktopGivesNinetyPercentAtLeast640By480) {
    // Results are rounded to the nearest whole number: 2001 gives 1800.9 and so 1801. The minimum
    // applies after scaling, so 600 by 400 becomes 540 by 360 and then 640 by 480.
    struct { gCPoint in, want; } cases[] = {{{1000, 700}, {900, 630}}, {{600, 400}, {640, 480}}, {{2001, 1001}, {1801, 901}}};
    for (auto c : cases) {
        const gCPoint got = CHFMBackdrop::SmallerWindowSize(c.in);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
    }
}

// From 255 upwards the answer is -1, not 255. Below that the value is rounded to the nearest step,
// so 0.6 is still 1 and 0.4 is 0.
TEST(BackdropNoticeTest, OpaqueUntilItsLastStepsThenFadesAndHides) {
    struct { float v; int32_t opacity; } cases[] = {
        {1750.0f, -1}, {255.0f, -1}, {254.4f, 254}, {100.0f, 100}, {0.6f, 1}, {0.4f, 0}, {0.0f, 0}};
    for (auto c : cases)
        EXPECT_EQ(CHFMBackdrop::NoticeOpacity(c.v), c.opacity) << c.v;
}

// Width and height are settled separately, each as the larger of the request and the backdrop: 50
// by 60 on a 100 by 40 backdrop gives 100 by 60.
TEST_F(BackdropTest, ScriptsGrowTheEdgeMapAndShrinkItOnlyWhenAllowed) {
    // This instance becomes the backbone as well as the UI module, so its id list covers both
    // routes.
    ViewBackbone ui;
    gCCmdTarget::SetUIModule(&ui);
    backdrop.SetSize(100, 40, 0);
    ASSERT_EQ(backdrop.ProcessScriptSetEdgeMapSize(50, 60, 0), kErrNone);
    EXPECT_EQ(backdrop.EdgeMap()->Width(), 100);
    EXPECT_EQ(backdrop.EdgeMap()->Height(), 60);
    EXPECT_EQ(ui.ids, std::vector<uint32_t>{0xFF0010B3});
    ASSERT_EQ(backdrop.ProcessScriptSetEdgeMapSize(10, 10, 0), kErrNone);
    EXPECT_EQ(backdrop.EdgeMap()->Height(), 60) << "kept without leave to shrink";
    EXPECT_EQ(ui.ids.size(), 1u) << "an unchanged map tells nobody";
    ASSERT_EQ(backdrop.ProcessScriptSetEdgeMapSize(10, 10, 1), kErrNone);
    EXPECT_EQ(backdrop.EdgeMap()->Height(), 40) << "never smaller than the backdrop";
    gCCmdTarget::SetUIModule(nullptr);
}

// The notice is recorded even though its widget cannot be built, so LastNotice does not prove that
// anything is on screen.
TEST_F(BackdropTest, WithoutItsResourcesANoticeFailsButIsStillCounted) {
    EXPECT_EQ(backdrop.ShowNoPaintIcon(int32_t(0xFF0010DD)), kErrResourceNotFound);
    EXPECT_EQ(backdrop.NoticeWidget(), nullptr);
    EXPECT_EQ(backdrop.LastNotice().nMessage, 4);
}

TEST_F(BackdropTest, ViewKeysCatchUpWithPressesWaitingInTheQueue) {
    auto& desktop = static_cast<platform::HeadlessBackend&>(platform::PlatformBackend::Get());
    // The codes count up from F1 at 0xF704, so F13 is 12 further on.
    constexpr uint32_t kF13 = 0xF704 + 12, kF16 = 0xF704 + 15, kF17 = 0xF704 + 16;
    backdrop.SetSize(100, 100, 0);
    // Two more F13 presses wait: the view turns three steps at once and
    // the other key stays queued.
    desktop.QueueKeyPress(kF13);
    desktop.QueueKeyPress(kF17);
    desktop.QueueKeyPress(kF13);
    // The press being handled and the two waiting ones make three steps of 1/72.
    Key(CHFMBackdrop::kKeyF13);
    EXPECT_FLOAT_EQ(backbone.rotation, 3.0f / 72);
    EXPECT_EQ(desktop.QueuedKeyPresses(), std::vector<uint32_t>{kF17});
    // A zoom press followed by another leaves its step to the next one.
    desktop.TakeQueuedKeyPresses(kF17);
    desktop.QueueKeyPress(kF16);
    // Nothing changes yet because another zoom press is waiting. Once that one is taken from the
    // queue and handled, both steps arrive together: 1 + 2 × 0.04 = 1.08.
    Key(CHFMBackdrop::kKeyF16);
    EXPECT_EQ(backbone.zoom, 1.0f);
    desktop.TakeQueuedKeyPresses(kF16);
    Key(CHFMBackdrop::kKeyF16);
    EXPECT_NEAR(backbone.zoom, 1.08f, 1e-6f);
}

TEST(BackdropFeetTest, LegsRunFromEdgeToAnotherEdge) {
    CRandom random;
    // Fixed seeds make the 200 legs the same on each run.
    random.w0 = 12345, random.w1 = 678;
    const float w = 200, h = 100;
    // Compares exactly, so an end point must lie on the edge itself and not merely near it. A
    // corner counts as the left or right edge, because x is tested first.
    const auto edge = [&](gCRPoint p) {
        return p.x == 0 ? 0 : p.x == w ? 1 : p.y == 0 ? 2 : p.y == h ? 3 : -1;
    };
    gCRPoint from{0, 50};
    for (int i = 0; i < 200; ++i) {
        const gCRPoint to = CHFMBackdrop::NextFeetLegEnd(random, from, w, h);
        ASSERT_NE(edge(to), -1) << i;
        ASSERT_NE(edge(to), edge(from)) << i;
        from = to;
    }
}

// The last argument is the fraction of the leg covered: 0.5 of a leg of 100 puts x at 50. Prints
// lie 20 to either side of the line, first at -20 and then at +20.
TEST(BackdropFeetTest, FootprintsAlternateSidesAndTakeTheTexture) {
    const gCRPoint left = CHFMBackdrop::FootprintPlace({0, 0}, {100, 0}, 0.0f);
    EXPECT_FLOAT_EQ(left.x, 0);
    EXPECT_FLOAT_EQ(left.y, -20);
    const gCRPoint right = CHFMBackdrop::FootprintPlace({0, 0}, {100, 0}, 0.5f);
    EXPECT_FLOAT_EQ(right.x, 50);
    EXPECT_FLOAT_EQ(right.y, 20);
    // The texture's alpha sets the mix: full alpha gives the texture, zero keeps the colour, and
    // white at 0x80 over black gives 255 × 128 / 255 = 128, or 0x80, in each channel.
    struct { uint32_t colour, texture, want; } cases[] = {
        {0xFF102030, 0xFF405060, 0xFF405060}, {0xFF102030, 0x00405060, 0xFF102030}, {0xFF000000, 0x80FFFFFF, 0xFF808080}};
    for (auto c : cases)
        EXPECT_EQ(CHFMBackdrop::TintFootprint(CPixel(c.colour), CPixel(c.texture)).m_nValue, c.want) << std::hex << c.texture;
}
