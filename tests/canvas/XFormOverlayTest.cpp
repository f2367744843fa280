// The transform overlay's life with its object: the order of the calls an
// object hears, the end of an edit applied or cancelled from outside, and a
// cancel that gives a layer back exactly as it was.
#include "LayerTransformFixture.h"
#include "canvas/CXFormOverlayModule.h"
#include "framework/CShortcutManagerBase.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using CXFormParams = CXFormOverlayManager::CXFormParams;

// An object that writes down every call with the record it was given; it
// may end the edit from inside its own call, as a layer does.
struct SHeard {
    // The overlay knows its object as a plain pointer and a function, so this static member casts
    // the pointer back to the recorder. State and record are pushed together, which keeps both
    // lists the same length: records[i] is what came with states[i].
    static int Hear(void* object, int64_t, CXFormParams& params, int state)
    {
        auto* self = static_cast<SHeard*>(object);
        self->states.push_back(state);
        // The record comes by reference and the overlay goes on changing it, so a copy is kept for
        // looking at later.
        self->records.push_back(params);
        // Ending the edit here re-enters the overlay while it is still inside its own end. The
        // call is already in the lists by then, so a second apply would show up as one more state.
        if (self->overlay && state == CXFormOverlayManager::kStateApply)
            self->overlay->EndEdit(true);
        return 0;
    }
    std::vector<int> states;
    std::vector<CXFormParams> records;
    // Left null for a listener that just records.
    CXFormOverlay* overlay = nullptr;
};

// The corners are left unset on purpose: attaching has to work them out from the bounds, which
// ExpectCornersOf checks. The bounds read left, top, right, bottom, a box 20 wide and 10 high.
CXFormParams Start()
{
    CXFormParams p;
    p.m_nFlags = 0x2F;
    p.m_rcBounds = {10, 10, 30, 20};
    return p;
}

// Holds while the record has no offset, scale or turn, when the corners are simply those of the
// bounds in Start().
void ExpectCornersOf(const CXFormOverlay& overlay)
{
    const CXFormParams& p = overlay.Params();
    EXPECT_FLOAT_EQ(p.m_aCorners[0].x, 10);
    EXPECT_FLOAT_EQ(p.m_aCorners[2].x, 30);
    EXPECT_FLOAT_EQ(p.m_aCorners[2].y, 20);
}

// The outline is the interface colour made light, light grey for a grey
// interface, and keeps its own alpha.
TEST(XFormOverlay, TheLineColourIsTheInterfaceColourMadeLight)
{
    const struct {
        // The results fit a lightness of 0.8 with the hue kept: at full saturation the channels
        // are 0.8 + 0.2 = 0xFF and 0.8 - 0.2 = 0x99, and without any hue they are all 0.8 = 0xCC.
        // How dark the interface colour is does not matter, so 0x400000 gives the same line as
        // 0xFF0000, and black the same as mid grey.
        uint32_t interface, line;
    } cases[] = {{0xFFFF0000u, 0xFFFF9999u}, {0xFF00FF00u, 0xFF99FF99u}, {0xFF0000FFu, 0xFF9999FFu},
                 {0xFF808080u, 0xFFCCCCCCu}, {0xFF000000u, 0xFFCCCCCCu}, {0xFF400000u, 0xFFFF9999u}};
    CXFormOverlay overlay;
    for (const auto& c : cases) {
        // One overlay takes the colours in turn, so the line has to follow the latest one.
        overlay.SetInterfaceColour(CPixel(c.interface));
        EXPECT_EQ(overlay.LineColour().m_nValue, c.line) << std::hex << c.interface;
    }
}

// The states are compared as plain numbers: 0 on attaching, 3 when the record is applied, 1 when
// the object is let go. Attaching needs no detach beforehand; the overlay lets the first object go
// by itself.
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
    // The first object is no longer the attached one, so this must neither end the second's edit
    // nor call it: its list stays at two states.
    overlay.DetachFrom(&first, 0);
    EXPECT_TRUE(overlay.IsAttachedTo(&second)) << "detaching another object leaves the attached one";
    EXPECT_EQ(second.states.size(), 2u);
}

TEST(XFormOverlay, TheEndOfAnEditAppliesOrCancelsOnceAndDetaches)
{
    CXFormOverlayModule module;
    CXFormOverlay& overlay = module.Overlay();
    // Both ends run on the same overlay, so the second round also shows that an ended edit leaves
    // it ready for another object. The flag travels in ProcessData's size argument, with no data
    // behind it, and picks state 11 for apply or 10 for cancel.
    for (const int apply : {1, 0}) {
        SHeard heard;
        // Makes the object end the edit from inside its apply call; in the cancel round the state
        // never matches, and it just listens.
        heard.overlay = &overlay;
        ASSERT_EQ(overlay.AttachToObject(Start(), &SHeard::Hear, &heard, 0), kErrNone);
        // Params() is copied, altered and handed back through Change, which tells the object; the
        // overlay's own record is not edited in place.
        CXFormParams moved = overlay.Params();
        moved.m_ptOffset = {7, 0};
        ASSERT_EQ(overlay.Change(moved, CXFormOverlayManager::kStateDragging), kErrNone);
        (void)module.ProcessData(CXFormOverlayModule::kDataEndTransform, nullptr, apply, 1);
        EXPECT_EQ(heard.states, (std::vector<int>{0, 3, 2, apply ? 11 : 10, 1}))
            << "the object's own end inside its call is not a second end";
        // Index 3 is the apply or cancel call, after 0, 3 and 2. The moved offset comes with a
        // cancel from outside too, unlike Cancel() in the next test, which puts the record back
        // first.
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
    // Offset, scale and rotation all leave their starting values, so a field that the cancel
    // forgot would show.
    CXFormParams changed = overlay.Params();
    changed.m_ptOffset = {4, 9};
    changed.m_rScaleX = 3;
    changed.m_rRotation = 0.3f;
    ASSERT_EQ(overlay.Change(changed, CXFormOverlayManager::kStateDragging), kErrNone);
    overlay.Cancel();
    ASSERT_GE(heard.states.size(), 2u);
    // The cancel comes last but one because letting the object go adds a closing call after it.
    // The same place in the records holds what the object was given with the cancel.
    EXPECT_EQ(heard.states[heard.states.size() - 2], CXFormOverlayManager::kStateCancel);
    const CXFormParams& given = heard.records[heard.records.size() - 2];
    EXPECT_FLOAT_EQ(given.m_ptOffset.x, 0);
    EXPECT_FLOAT_EQ(given.m_rScaleX, 1);
    EXPECT_FLOAT_EQ(given.m_rRotation, 0);
    EXPECT_EQ(heard.states.back(), CXFormOverlayManager::kStateEnd);
    // The overlay's own record goes back as well, not just the copy handed to the object; y was 9
    // before.
    EXPECT_FLOAT_EQ(overlay.Params().m_ptOffset.y, 0);
    EXPECT_FALSE(overlay.IsAttached());
}

// The menu offers the resets of what the object may change, greyed out
// while nothing is to put back; the mirrors count as two things, so that
// reset all stays with them even before anything changed.
TEST(XFormOverlay, TheMenuGreysOutWhatIsAsAttached)
{
    using O = CXFormOverlay;
    // Stands in for separators in the expected lists, so they can be compared in order together
    // with the items' ids.
    constexpr uint32_t kSep = 0;
    struct SChange {
        gCRPoint offset;
        float scale;
    };
    // Reset all appears when at least two things can be reset, so 0x01 has none, and it is enabled
    // when at least two are to put back. With 0x05, an offset of (0, 2) alone leaves it grey, and
    // a scale of 2 as well enables it. With no flags set the menu is apply and cancel, without a
    // trailing separator.
    const struct {
        int32_t flags;
        SChange change;
        std::vector<uint32_t> ids;       // kSep for a separator
        std::vector<uint32_t> greyed;
    } cases[] = {
        {0x2F, {{0, 0}, 1},
         {O::kItemApply, O::kItemCancel, kSep, O::kItemMirrorX, O::kItemMirrorY, kSep, O::kItemResetPosition,
          O::kItemResetScale, O::kItemResetRotation, kSep, O::kItemResetAll},
         {O::kItemResetPosition, O::kItemResetScale, O::kItemResetRotation}},
        {0x01, {{3, 0}, 1}, {O::kItemApply, O::kItemCancel, kSep, O::kItemResetPosition}, {}},
        {0x05, {{0, 0}, 1},
         {O::kItemApply, O::kItemCancel, kSep, O::kItemResetPosition, O::kItemResetScale, kSep, O::kItemResetAll},
         {O::kItemResetPosition, O::kItemResetScale, O::kItemResetAll}},
        {0x05, {{0, 2}, 1},
         {O::kItemApply, O::kItemCancel, kSep, O::kItemResetPosition, O::kItemResetScale, kSep, O::kItemResetAll},
         {O::kItemResetScale, O::kItemResetAll}},
        {0x05, {{0, 2}, 2},
         {O::kItemApply, O::kItemCancel, kSep, O::kItemResetPosition, O::kItemResetScale, kSep, O::kItemResetAll},
         {}},
        {0x00, {{0, 0}, 1}, {O::kItemApply, O::kItemCancel}, {}},
    };
    for (const auto& c : cases) {
        CXFormOverlay overlay;
        SHeard heard;
        CXFormParams start = Start();
        start.m_nFlags = c.flags;
        ASSERT_EQ(overlay.AttachToObject(start, &SHeard::Hear, &heard, 0), kErrNone);
        CXFormParams changed = overlay.Params();
        changed.m_ptOffset = c.change.offset;
        changed.m_rScaleX = changed.m_rScaleY = c.change.scale;
        // Set in all rows, including those whose flags offer no mirrors: there the tick has no
        // item to show on, and the change must not enable a reset.
        changed.m_fMirrorY = 1;
        ASSERT_EQ(overlay.Change(changed, CXFormOverlayManager::kStateChanged), kErrNone);
        std::vector<uint32_t> ids, greyed;
        for (const platform::PopupMenuItem& item : overlay.PopupItems()) {
            // A separator is entered as kSep here, but a disabled one would land in the greyed
            // list below by its own id, so separators have to come enabled.
            ids.push_back(item.separator ? kSep : item.id);
            if (!item.enabled)
                greyed.push_back(item.id);
            EXPECT_EQ(item.ticked, item.id == O::kItemMirrorY) << item.id;
            EXPECT_EQ(item.separator, item.label.empty()) << "every item has its text: " << item.id;
        }
        EXPECT_EQ(ids, c.ids) << "flags " << c.flags;
        EXPECT_EQ(greyed, c.greyed) << "flags " << c.flags;
        // The listener is destroyed before the overlay, being declared after it, so it is detached
        // while it still exists.
        overlay.DetachFrom(&heard, 0);
    }
}

TEST(XFormOverlay, PixelSnappingRoundsTheOffsetAndAddsTheFraction)
{
    CXFormOverlayModule module;
    CXFormOverlay& overlay = module.Overlay();
    SHeard heard;
    CXFormParams start = Start();
    // Halves round away from zero: 2.5 goes to 3 and -2.5 to -3. The fraction is added after the
    // rounding, which would otherwise swallow it, giving 3 + 0.25 = 3.25 across and -3 + 0 down.
    start.m_ptOffset = {2.5f, -2.5f};
    start.m_ptSubPixel = {0.25f, 0};
    ASSERT_EQ(overlay.AttachToObject(start, &SHeard::Hear, &heard, 0), kErrNone);
    EXPECT_FLOAT_EQ(overlay.Params().m_ptOffset.x, 3.25f);
    EXPECT_FLOAT_EQ(overlay.Params().m_ptOffset.y, -3);
    int32_t snap = 0;
    ASSERT_EQ(module.ProcessData(CXFormOverlayModule::kDataPixelSnap, &snap, sizeof snap, 1), kErrNone);
    // Starts at the opposite value, so a read that wrote nothing would be noticed. The last
    // argument of ProcessData is 1 to set and 0 to get.
    int32_t read = 1;
    ASSERT_EQ(module.ProcessData(CXFormOverlayModule::kDataPixelSnap, &read, sizeof read, 0), kErrNone);
    EXPECT_EQ(read, 0);
    ASSERT_EQ(overlay.UpdateHostWithChangedParams(0), kErrNone);
    EXPECT_FLOAT_EQ(overlay.Params().m_ptOffset.x, 3.25f) << "without snapping the offset stays";
    overlay.DetachFrom(&heard, 0);
}

} // namespace

// Gives the layer one painted cell, so that it has something to transform and a colour whose loss
// the comparison would catch.
class XFormOverlayLayerTest : public LayerTransformFixture {
protected:
    void SetUp() override
    {
        // The base builds the layers, so it has to run before the paint goes in.
        LayerTransformFixture::SetUp();
        layertest::CellAt(PaintLayer(0), 10, 10) = layertest::Cell(0xFFFF0000u, 40);
    }
};

TEST_F(XFormOverlayLayerTest, CancelLeavesTheLayerAsItWas)
{
    // Taken before the overlay is attached, so anything that attaching, dragging or cancelling did
    // to the colours would count as a difference.
    const std::vector<uint32_t> before = Colours(PaintLayer(0));
    ASSERT_EQ(PaintLayer(0).SetXFormOverlay(), kErrNone);
    ASSERT_EQ(Drag(2, 6, 4, 2, 2), kErrNone);
    EXPECT_FLOAT_EQ(Dynamic().m_Transform.m_rScaleX, 2);
    m_Overlay.Cancel();
    EXPECT_FALSE(m_Overlay.IsAttached());
    // The second argument of Count is the value sent with the message: 0 drops the transform and 1
    // applies it.
    EXPECT_EQ(m_Bus.Count(kEndTransform, 0), 1) << "the layer is told to drop its transform";
    EXPECT_EQ(m_Bus.Count(kEndTransform, 1), 0) << "and is never told to apply it";
    EXPECT_FLOAT_EQ(Dynamic().m_Transform.m_rScaleX, 1) << "the preview shows the layer as attached";
    EXPECT_FLOAT_EQ(Dynamic().m_Transform.m_rOffsetX, 0);
    EXPECT_EQ(Colours(PaintLayer(0)), before);
}

// The overlay over the canvas's view, handled as a user would: presses on
// the canvas widget reach the overlay before any tool, keys reach it while
// the canvas widget holds the keyboard, and the canvas draws it.
class XFormOverlayHostTest : public XFormOverlayLayerTest {
protected:
    void SetUp() override
    {
        // The base class has already painted cell (10, 10); the second cell at (49, 39) stretches
        // the bounds to 40 by 30 with the centre, and so the pin, at (30, 25). Both cells must be
        // there before SetXFormOverlay, because the outline is taken from the paint at that point.
        XFormOverlayLayerTest::SetUp();
        layertest::CellAt(PaintLayer(0), 49, 39) = layertest::Cell(0xFFFF0000u, 40);
        // The canvas is set before attaching, so the overlay already has a view to lie on when the
        // layer arrives.
        m_Overlay.SetCanvas(&m_Canvas);
        ASSERT_EQ(PaintLayer(0).SetXFormOverlay(), kErrNone);
        ASSERT_TRUE(m_Overlay.IsShown());
        ASSERT_EQ(m_Overlay.Host(), m_pWidget) << "the overlay lies on the canvas's widget";
    }
    // Detaches while the layer is still there, then lets the base take things down. Several tests
    // end with the overlay already detached, so the call has to do nothing in that case.
    void TearDown() override
    {
        m_Overlay.DetachFrom(&PaintLayer(0), 0);
        XFormOverlayLayerTest::TearDown();
    }
    // UnTranslate turns the canvas point into a view point in place. Rounding to whole pixels
    // shifts it a little, which is why scales reached by dragging are compared within 0.05.
    gCPoint ViewAt(float x, float y) const
    {
        CTabletPoint p;
        p.x = x;
        p.y = y;
        m_Canvas.UnTranslate(p);
        return gCPoint{int(std::lround(p.x)), int(std::lround(p.y))};
    }
    // Talks to the overlay directly, past the window's input: 0 is the press, 1 a move and 2 the
    // release. A failed ASSERT leaves this helper but not the test that called it.
    void DragOnHost(gCPoint from, gCPoint to)
    {
        CWidget* taker = nullptr;
        ASSERT_EQ(m_Overlay.Drag(from, 0, taker), kErrNone);
        ASSERT_EQ(taker, m_pWidget) << "the press is the overlay's";
        ASSERT_EQ(m_Overlay.Drag(to, 1, taker), kErrNone);
        ASSERT_EQ(m_Overlay.Drag(to, 2, taker), kErrNone);
    }
    // A press on the canvas widget at a canvas point, dragged to another
    // and released there, as the window hands them over.
    int PressAndDrag(gCRPoint from, gCRPoint to)
    {
        const gCPoint a = ViewAt(from.x, from.y), b = ViewAt(to.x, to.y);
        const double x0 = a.x + kWidgetLeft, y0 = a.y + kWidgetTop, x1 = b.x + kWidgetLeft, y1 = b.y + kWidgetTop;
        // The moves and the release are queued before the press, because the press is followed
        // through to its release before Press returns. Queued afterwards, they would come too late
        // for the drag. The halfway point makes the drag take more than one move.
        ThenDrag((x0 + x1) / 2, (y0 + y1) / 2, Pen(1));
        ThenDrag(x1, y1, Pen(1));
        ThenRelease(x1, y1, Pen(1));
        return Press(x0, y0, Pen(1));
    }
    // A key as the window hands it on along the keyboard's focus.
    int Key(uint32_t key)
    {
        // The return value is ignored: a key counts as used when the taker has become the canvas's
        // widget, and a key nobody takes leaves it null.
        CWidget* taker = nullptr;
        (void)m_pBackdrop->PassKeyDown(taker, key);
        return taker == m_pWidget;
    }
};

TEST_F(XFormOverlayHostTest, TheHandlesUnderThePointerFollowTheLayersBounds)
{
    // The paint spans cells 10..49 by 10..39: bounds 10, 10, 50, 40.
    EXPECT_EQ(m_Overlay.GetHitComponent(ViewAt(10, 10)), xformgeometry::kTopLeft);
    // The far corner is (50, 40) and not (49, 39) because a cell covers a whole unit, up to the
    // start of the next.
    EXPECT_EQ(m_Overlay.GetHitComponent(ViewAt(50, 40)), xformgeometry::kBottomRight);
    EXPECT_EQ(m_Overlay.GetHitComponent(ViewAt(50, 25)), xformgeometry::kRight);
    EXPECT_EQ(m_Overlay.GetHitComponent(ViewAt(30, 25)), xformgeometry::kInside);
    EXPECT_EQ(m_Overlay.GetCursorValue(ViewAt(30, 25)), 35);
    // 15 units above the top edge is still near, while 40 units right of the outline, in the next
    // check, is out of reach.
    EXPECT_EQ(m_Overlay.GetHitComponent(ViewAt(30, -5)), xformgeometry::kNear);
    EXPECT_EQ(m_Overlay.GetHitComponent(ViewAt(90, 25)), xformgeometry::kNone);
    CWidget* taker = nullptr;
    EXPECT_EQ(m_Overlay.Drag(ViewAt(90, 25), 0, taker), kErrNone);
    EXPECT_EQ(taker, nullptr) << "a press away from the overlay goes on to the canvas";
}

TEST_F(XFormOverlayHostTest, ACornerDragScalesArrowsNudgeAndEscapeRestores)
{
    const std::vector<uint32_t> before = Colours(PaintLayer(0));
    // From the pin at (30, 25) the corner goes from (20, 15) away to (40, 30) away, twice as far
    // on both axes. The centre does not move, so the arrow keys below start from an offset of 0
    // and reach exactly 1.
    DragOnHost(ViewAt(50, 40), ViewAt(70, 55));
    EXPECT_NEAR(m_Overlay.Params().m_rScaleX, 2, 0.05);
    EXPECT_NEAR(m_Overlay.Params().m_rScaleY, 2, 0.05) << "a corner keeps the proportions";
    EXPECT_NEAR(Dynamic().m_Transform.m_rScaleX, 2, 0.05) << "the layer previews the scale";
    EXPECT_TRUE(Key(kKeyRight));
    EXPECT_FLOAT_EQ(m_Overlay.Params().m_ptOffset.x, 1);
    EXPECT_TRUE(Key(kKeyDown));
    EXPECT_FLOAT_EQ(m_Overlay.Params().m_ptOffset.y, 1);
    EXPECT_FALSE(Key('q')) << "other keys are left to the window";
    // Escape has to undo the nudges as well as the scale, and the layer hears a dropped transform,
    // not an applied one.
    EXPECT_TRUE(Key(27));
    EXPECT_FALSE(m_Overlay.IsAttached());
    EXPECT_EQ(m_Bus.Count(kEndTransform, 0), 1);
    EXPECT_EQ(m_Bus.Count(kEndTransform, 1), 0);
    EXPECT_FLOAT_EQ(Dynamic().m_Transform.m_rScaleX, 1);
    EXPECT_EQ(Colours(PaintLayer(0)), before);
    EXPECT_FALSE(Key(kKeyRight)) << "once detached the overlay takes no key";
}

TEST_F(XFormOverlayHostTest, ReturnAndTabApplyAndDetach)
{
    for (const uint32_t key : {13u, 9u}) {
        // The first key ended the edit, so the second round needs the layer attached again.
        if (!m_Overlay.IsAttached())
            ASSERT_EQ(PaintLayer(0).SetXFormOverlay(), kErrNone);
        // The bus keeps counting over both rounds and the record may start with an offset, so both
        // are noted first and the checks look at the difference.
        const int applied = m_Bus.Count(kEndTransform, 1);
        const float start = m_Overlay.Params().m_ptOffset.x;
        DragOnHost(ViewAt(30, 25), ViewAt(33, 25));
        EXPECT_FLOAT_EQ(m_Overlay.Params().m_ptOffset.x, start + 3);
        EXPECT_TRUE(Key(key));
        EXPECT_EQ(m_Bus.Count(kEndTransform, 1), applied + 1) << key;
        EXPECT_FALSE(m_Overlay.IsAttached()) << key;
    }
}

TEST_F(XFormOverlayHostTest, PressesOnTheCanvasReachTheOverlayBeforeTheTool)
{
    // Unlike DragOnHost this goes in through the window, so the overlay has to be asked before the
    // brush for the drag to land on the handle.
    ASSERT_EQ(PressAndDrag({50, 40}, {70, 55}), kErrNone);
    EXPECT_EQ(m_pCapture, m_pWidget);
    EXPECT_NEAR(m_Overlay.Params().m_rScaleX, 2, 0.05) << "the corner under the press was dragged";
    EXPECT_NEAR(Dynamic().m_Transform.m_rScaleX, 2, 0.05);
    EXPECT_TRUE(m_aLog.empty()) << "the brush never heard the press";
    ExpectPressOver();
}

// While a pane holds the window's input it hands a press outside itself on
// at its desktop point: the overlay drags the handle there, and leaves
// alone a press from another window or away from the outline.
TEST_F(XFormOverlayHostTest, APressHandedOnFromTheWindowDragsTheHandleUnderIt)
{
    const gCPoint corner = ViewAt(50, 40), to = ViewAt(70, 55), away = ViewAt(90, 25);
    // The point is taken by value because LocalToDesktop changes it in place; the caller's view
    // point stays usable for the Button calls.
    const auto desktop = [this](gCPoint view) {
        m_pWidget->LocalToDesktop(view);
        return view;
    };
    // The press reaches the pane, not the canvas's widget.
    m_pWidget->SetButtonDownL(nullptr, nullptr);
    CWidget* taker = nullptr;
    // Each round gets one thing wrong: the right point with no window, then the right window with
    // a point away from the outline. Both return kErrNone with no taker, leaving the press to
    // others.
    for (const CBackdrop* window : {static_cast<const CBackdrop*>(nullptr), static_cast<const CBackdrop*>(m_pBackdrop)}) {
        const gCPoint at = window ? away : corner;
        Button(true, at.x + kWidgetLeft, at.y + kWidgetTop, Pen(1));
        EXPECT_EQ(m_Overlay.PassedPress(window, desktop(at), taker), kErrNone);
        Button(false, at.x + kWidgetLeft, at.y + kWidgetTop, Pen(1));
        EXPECT_EQ(taker, nullptr) << (window ? "away from the outline" : "another window");
    }
    // Queued ahead of the press, as in PressAndDrag, since PassedPress follows the drag to its
    // release before it returns.
    ThenDrag(to.x + kWidgetLeft, to.y + kWidgetTop, Pen(1));
    ThenRelease(to.x + kWidgetLeft, to.y + kWidgetTop, Pen(1));
    Button(true, corner.x + kWidgetLeft, corner.y + kWidgetTop, Pen(1));
    ASSERT_EQ(m_Overlay.PassedPress(m_pBackdrop, desktop(corner), taker), kErrNone);
    EXPECT_EQ(taker, m_pWidget);
    EXPECT_NEAR(m_Overlay.Params().m_rScaleX, 2, 0.05) << "the corner under the press was dragged";
    EXPECT_NEAR(Dynamic().m_Transform.m_rScaleX, 2, 0.05);
    EXPECT_TRUE(m_aLog.empty()) << "the brush never heard the press";
}

TEST_F(XFormOverlayHostTest, WithTheSpaceBarHeldAPressOnTheOverlayIsLeftToTheCanvas)
{
    // Held until PressAndDrag has returned, so it is down for the queued moves too; then let go so
    // that no later input finds it pressed.
    m_pDesktop->Input().SetKey(65, 143, true);
    ASSERT_EQ(PressAndDrag({50, 40}, {70, 55}), kErrNone);
    m_pDesktop->Input().SetKey(65, 143, false);
    EXPECT_FLOAT_EQ(m_Overlay.Params().m_rScaleX, 1) << "the object did not change";
    EXPECT_TRUE(m_aLog.empty()) << "the space bar drags the view, it does not paint";
}

TEST_F(XFormOverlayHostTest, TheWheelOverTheOutlineScalesWithinTheDragsLimits)
{
    // A static setting shared by all canvases, so the old value is kept and put back at the end.
    // At 0 the wheel acts without the control key.
    const int32_t keep = CCanvas::m_fMouseWheelZoomWithControlKey;
    CCanvas::m_fMouseWheelZoomWithControlKey = 0;
    gCPoint inside = ViewAt(30, 25);
    CWidget* taker = nullptr;
    ASSERT_EQ(CCanvas::MouseWheelProc(&m_Canvas, m_pWidget, taker, inside, gCPoint{0, -500}), kErrNone);
    EXPECT_EQ(taker, m_pWidget);
    // A negative wheel enlarges: 1 + 500 / 1000 = 1.5.
    EXPECT_NEAR(m_Overlay.Params().m_rScaleX, 1.5, 1e-4) << "the wheel scales by a thousandth a unit";
    for (int i = 0; i < 40; ++i)
        (void)CCanvas::MouseWheelProc(&m_Canvas, m_pWidget, taker, inside, gCPoint{0, -30000});
    EXPECT_FLOAT_EQ(m_Overlay.Params().m_rScaleX, 50) << "no larger than a drag can make it";
    // The steps multiply and do not add: forty times 0.99 taken from 50 would still leave more
    // than 10, nowhere near the lower limit.
    for (int i = 0; i < 40; ++i)
        (void)CCanvas::MouseWheelProc(&m_Canvas, m_pWidget, taker, inside, gCPoint{0, 990});
    EXPECT_FLOAT_EQ(m_Overlay.Params().m_rScaleY, 0.02f) << "nor smaller";
    CCanvas::m_fMouseWheelZoomWithControlKey = keep;
}

TEST_F(XFormOverlayHostTest, TheCanvasDrawsTheOutlineOverItsView)
{
    // The window as the canvas widget paints it, in the backdrop's pixels.
    const auto paint = [this](CImage& window) {
        // The image includes the space left of and above the widget, so view points need the
        // widget's offset added when they are read back.
        ASSERT_EQ(window.SetSize(kWidgetLeft + m_pWidget->Width(), kWidgetTop + m_pWidget->Height()), kErrNone);
        gCRect cover;
        ASSERT_EQ(m_pWidget->PassRenderAreaOpaque(gCRect{0, 0, window.Width(), window.Height()}, &window, 255, cover),
                  kErrNone);
    };
    const auto at = [](CImage& image, gCPoint p) {
        return CImNav(&image).Row(p.y + kWidgetTop)[p.x + kWidgetLeft].m_nValue;
    };
    CImage shown, gone;
    paint(shown);
    // The two pictures differ just by the overlay, so comparing them needs no knowledge of the
    // colours it draws with. The middle is the pin's place too, and nothing is drawn there either.
    m_Overlay.DetachFrom(&PaintLayer(0), 0);
    paint(gone);
    const gCPoint corner = ViewAt(50, 40), side = ViewAt(30, 10), middle = ViewAt(30, 25);
    EXPECT_NE(at(shown, corner), at(gone, corner)) << "a handle is drawn at the corner";
    EXPECT_NE(at(shown, side), at(gone, side)) << "the outline runs along the top";
    EXPECT_EQ(at(shown, middle), at(gone, middle)) << "the inside is left as the canvas drew it";
}

// A pinch over the canvas transforms the object, not the view: it scales
// about the pin and turns against the fingers, and the view stays as it was.
TEST_F(XFormOverlayHostTest, APinchScalesAndTurnsTheObjectAndLeavesTheView)
{
    // The view's zoom and turn are noted before the gesture, since the same pinch would change
    // them if it got through to the canvas.
    const float zoom = m_Canvas.Scale(), turn = m_Canvas.Rotation();
    const gCRPoint pin = xformgeometry::Pin(m_Overlay.Params());
    const auto pinch = [this](platform::GestureEvent::Phase phase, double magnification, double rotation) {
        platform::GestureEvent e;
        e.phase = phase;
        e.x = kWidgetLeft + 30;
        e.y = kWidgetTop + 30;
        e.magnification = magnification;
        e.rotation = rotation;
        m_pDesktop->InjectGesture(m_pWindow, e);
    };
    pinch(platform::GestureEvent::kBegin, 0, 0);
    // A magnification of 0.5 gives a scale of 1.25, not 1.5, and a rotation of 0.25 gives 1 - 0.25
    // = 0.75. The point of the gesture stays the same in all three phases, so there is no pan to
    // carry the pin along.
    pinch(platform::GestureEvent::kUpdate, 0.5, 0.25);
    EXPECT_FLOAT_EQ(m_Overlay.Params().m_rScaleX, 1.25f) << "as a pinch zooms the view";
    EXPECT_FLOAT_EQ(m_Overlay.Params().m_rRotation, 0.75f) << "the object turns against the fingers";
    EXPECT_NEAR(Dynamic().m_Transform.m_rScaleX, 1.25, 1e-4) << "the layer previews the pinch";
    pinch(platform::GestureEvent::kEnd, 0.5, 0.25);
    const gCRPoint after = xformgeometry::Pin(m_Overlay.Params());
    EXPECT_NEAR(after.x, pin.x, 1e-3);
    EXPECT_NEAR(after.y, pin.y, 1e-3) << "the pin stays put";
    EXPECT_FLOAT_EQ(m_Canvas.Scale(), zoom) << "the view did not zoom";
    EXPECT_FLOAT_EQ(m_Canvas.Rotation(), turn) << "nor turn";
    // The end of the gesture does not end the edit; the object stays attached for further changes.
    EXPECT_TRUE(m_Overlay.IsAttached());
}

// The menu's choices: each reset puts back one thing the drags changed,
// the mirrors toggle, reset all gives the record as attached, and apply
// ends the transform as Return does.
TEST_F(XFormOverlayHostTest, TheMenusChoicesResetMirrorAndApply)
{
    using O = CXFormOverlay;
    DragOnHost(ViewAt(50, 40), ViewAt(70, 55));
    DragOnHost(ViewAt(30, 25), ViewAt(36, 25));
    // A copy and not a reference, as the choices below change the record it is compared with.
    const CXFormParams dragged = m_Overlay.Params();
    ASSERT_NEAR(dragged.m_rScaleX, 2, 0.05);
    EXPECT_EQ(m_Overlay.HandlePopupSelection(O::kPopupMenu, O::kItemResetScale), kErrHandled);
    EXPECT_FLOAT_EQ(m_Overlay.Params().m_rScaleX, 1);
    EXPECT_FLOAT_EQ(m_Overlay.Params().m_ptOffset.x, dragged.m_ptOffset.x) << "the move stays";
    EXPECT_FLOAT_EQ(Dynamic().m_Transform.m_rScaleX, 1) << "the layer previews the reset";
    EXPECT_EQ(m_Overlay.HandlePopupSelection(O::kPopupMenu, O::kItemMirrorX), kErrHandled);
    EXPECT_EQ(m_Overlay.Params().m_fMirrorX, 1);
    // The other menu's choice must not act: a second toggle would have brought the mirror back to
    // 0.
    EXPECT_EQ(m_Overlay.HandlePopupSelection(O::kPopupMenu + 1, O::kItemMirrorX), kErrNone) << "another menu's";
    EXPECT_EQ(m_Overlay.Params().m_fMirrorX, 1);
    EXPECT_EQ(m_Overlay.HandlePopupSelection(O::kPopupMenu, O::kItemResetAll), kErrHandled);
    // Comparing the bytes covers all the fields at once, the kept corners and the mirror included.
    EXPECT_EQ(std::memcmp(&m_Overlay.Params(), &m_Overlay.StartParams(), sizeof(CXFormParams)), 0);
    DragOnHost(ViewAt(30, 25), ViewAt(33, 25));
    EXPECT_EQ(m_Overlay.HandlePopupSelection(O::kPopupMenu, O::kItemApply), kErrHandled);
    EXPECT_EQ(m_Bus.Count(kEndTransform, 1), 1) << "the layer applies the move";
    EXPECT_FALSE(m_Overlay.IsAttached());
}
