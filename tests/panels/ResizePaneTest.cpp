// The canvas crop and expand pane: the offsets of the anchors, the previews'
// sizes, the anchor menu, and what OK asks of the painting.
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "panels/CPV2ResizePane.h"
#include "support/HeadlessClicks.h"
#include "support/TestStrings.h"
#include "text/CTxWidget.h"
#include "ui/DocumentBus.h"
#include "ui/UiAppTest.h"
#include "widgets/CImWidget.h"
#include "widgets/CPaletteWindow.h"

namespace {

// Checks how the canvas size pane turns a new size and an anchor into offsets, previews and a
// changed painting. The arithmetic tests call the pane's static functions on tables of values,
// with no pane open. The others start from a 1000 x 500 painting, enter a size, send the pane the
// messages its controls would send, and read the request it has built. Closing with OK then
// applies that request to the active painting.
class ResizePaneTest : public UiAppTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the lines after it need the active document.
        UiAppTest::SetUp();
        Info().m_nWidth = 1000;
        Info().m_nHeight = 500;
        // The project record and the canvas hold their sizes separately, so both are set to keep
        // them in step.
        ASSERT_EQ(m_pManager->ActiveDocument()->Canvas().ResizeBase(1000, 500), kErrNone);
    }
    CProjectInfo& Info() { return m_pManager->ActiveDocument()->Info(); }
    void Show(CPV2ResizePane& pane, int mode = CPV2ResizePane::kCropMode)
    {
        ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
        ASSERT_EQ(pane.Show(0, 0, mode, nullptr), kErrNone);
    }
    static void Enter(CPV2ResizePane& pane, int32_t width, int32_t height)
    {
        // Sets the size and refreshes the fields without telling the pane. A test that needs the
        // previews or the anchor to follow sends kDataSizeChanged itself.
        pane.SizeEntry()->SetPixelSize(width, height);
        (void)pane.SizeEntry()->UpdateSizeEdits(0);
    }
};

} // namespace

// The offset is the change of the side times the anchor, rounded to a whole pixel. From 1000 to
// 800 with anchor 0.5 it is -200 x 0.5 = -100; from 1000 to 999 it is -0.5, which rounds to -1. A
// negative offset means that the painting starts outside the new canvas.
TEST(ResizePaneArithmetic, OffsetsFollowTheAnchor)
{
    const struct {
        int32_t newSide, oldSide;
        float anchor;
        int32_t offset;
    } cases[] = {
        {1200, 1000, 0.5f, 100},  // the default splits a change evenly
        {1001, 1000, 0.5f, 1},    // half away from zero
        {999, 1000, 0.5f, -1},
        {1200, 1000, 0.0f, 0},    // the top left keeps the corner
        {1200, 1000, 1.0f, 200},
        {800, 1000, 0.0f, 0},
        {800, 1000, 1.0f, -200},  // cropping moves the painting out to the left
        {800, 1000, 0.5f, -100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPV2ResizePane::Offset(c.newSide, c.oldSide, c.anchor), c.offset)
            << c.newSide << " " << c.oldSide << " " << c.anchor;
}

// The items run row by row from the top left to the bottom right. A place is the free space times
// the anchor: 101 - 41 = 60 across and 60 - 20 = 40 down, so the centre is at 30, 20.
TEST(ResizePaneArithmetic, NineAnchorsTheirItemsAndPlaces)
{
    const gCPoint canvas{101, 60}, painting{41, 20};
    const struct {
        uint32_t item;
        float x, y;
        gCPoint place;
    } cases[] = {
        {3000000332u, 0, 0, {0, 0}},      {3000000333u, 0.5f, 0, {30, 0}},      {3000000334u, 1, 0, {60, 0}},
        {3000000335u, 0, 0.5f, {0, 20}},  {3000000336u, 0.5f, 0.5f, {30, 20}}, {3000000337u, 1, 0.5f, {60, 20}},
        {3000000338u, 0, 1, {0, 40}},     {3000000339u, 0.5f, 1, {30, 40}},    {3000000340u, 1, 1, {60, 40}},
    };
    for (const auto& c : cases) {
        gCRPoint anchor;
        // Each item is turned into its anchor and back again, so the two tables cannot drift
        // apart.
        ASSERT_TRUE(CPV2ResizePane::AnchorOfItem(c.item, anchor)) << c.item;
        EXPECT_EQ(anchor.x, c.x);
        EXPECT_EQ(anchor.y, c.y);
        EXPECT_EQ(CPV2ResizePane::ItemOfAnchor(anchor), c.item);
        const gCPoint place = CPV2ResizePane::PlaceOfAnchor(anchor, canvas, painting);
        EXPECT_EQ(place.x, c.place.x) << c.item;
        EXPECT_EQ(place.y, c.place.y) << c.item;
    }
    gCRPoint anchor{0.25f, 0.5f};
    // One past the last of the nine items, which must be refused.
    EXPECT_FALSE(CPV2ResizePane::AnchorOfItem(3000000341u, anchor));
    EXPECT_EQ(CPV2ResizePane::ItemOfAnchor(gCRPoint{0.25f, 0.5f}), 0u) << "a dragged place ticks no item";
}

// A new height over 134 is scaled down to 134, and the painting follows at the same scale. For
// 1200 x 600 that is 134 / 600, so 1000 x 500 becomes 223 x 112 after rounding. Lower heights keep
// their pixels. The width stops at 420 - 100 = 320, and then the painting is not shown.
TEST(ResizePaneArithmetic, PreviewsStayWithinTheirBox)
{
    const struct {
        gCPoint oldSize, newSize;
        gCPoint canvas, painting;
        bool shown;
    } cases[] = {
        // Expanding 1000 x 500 to 1200 x 600: 134 high, the painting in proportion.
        {{1000, 500}, {1200, 600}, {268, 134}, {223, 112}, true},
        {{1000, 500}, {600, 600}, {134, 134}, {223, 112}, true},
        // Small sizes keep their pixels.
        {{100, 60}, {120, 100}, {120, 100}, {100, 60}, true},
        // Wider than the content less 100: the note shows instead.
        {{1000, 500}, {32000, 50}, {320, 50}, {1000, 500}, false},
        // A tall crop of a huge painting: the painting preview would be far too big.
        {{32000, 32000}, {50, 100}, {50, 100}, {32000, 32000}, false},
    };
    for (const auto& c : cases) {
        const CPV2ResizePane::SPreviewSizes sizes = CPV2ResizePane::PreviewSizes(c.oldSize, c.newSize, 420);
        EXPECT_EQ(sizes.canvas.x, c.canvas.x) << c.newSize.x << "x" << c.newSize.y;
        EXPECT_EQ(sizes.canvas.y, c.canvas.y);
        EXPECT_EQ(sizes.painting.x, c.painting.x);
        EXPECT_EQ(sizes.painting.y, c.painting.y);
        EXPECT_EQ(sizes.fPaintingShown, c.shown) << c.newSize.x << "x" << c.newSize.y;
    }
    // The painting's picture fits a 400 square, whatever the painting's shape.
    for (const auto& [size, picture] : {std::pair{gCPoint{50, 32000}, gCPoint{1, 400}},
                                        std::pair{gCPoint{8000, 6000}, gCPoint{400, 300}},
                                        std::pair{gCPoint{200, 100}, gCPoint{200, 100}}}) {
        // The longer side is brought down to 400: 50 x 32000 shrinks by 80, and the 0.6 of a pixel
        // left across becomes 1. A painting that already fits is not enlarged.
        EXPECT_EQ(CPV2ResizePane::PictureSize(size).x, picture.x);
        EXPECT_EQ(CPV2ResizePane::PictureSize(size).y, picture.y);
    }
}

TEST_F(ResizePaneTest, ShowsTheCropAreaWithTheTitleOfItsCommand)
{
    CPV2ResizePane pane;
    Show(pane);
    EXPECT_EQ(pane.TitleLabel()->String().Utf8(), "Canvas Size");
    ASSERT_NE(pane.Picture(), nullptr);
    // 1000 x 500 brought down to 400 across gives 200 rows.
    EXPECT_EQ(pane.Picture()->Width(), 400);
    EXPECT_EQ(pane.Picture()->Height(), 200);
    ASSERT_NE(pane.PaintingPreview(), nullptr);
    EXPECT_TRUE(pane.PaintingPreview()->Visible());
    EXPECT_EQ(pane.CanvasPreview()->UIHeight(), 134);
    EXPECT_EQ(pane.SizeEntry()->PixelPage(), 1);
}

TEST_F(ResizePaneTest, OKWithoutAChangeChangesNothingAndAResolutionAloneOnlyThat)
{
    CPV2ResizePane pane;
    Show(pane);
    const float resolution = Info().m_rResolution;
    // The size was not touched, so OK must succeed and leave size and resolution alone.
    ASSERT_EQ(pane.CloseModalPane(CPV2ResizePane::kResultOK), kErrNone);
    EXPECT_EQ(Info().m_nWidth, 1000);
    EXPECT_EQ(Info().m_rResolution, resolution);

    CPV2ResizePane again;
    Show(again);
    // A new resolution keeps the pixel count: the painting stays 1000 x 500.
    ASSERT_EQ(again.SizeEntry()->SetResolution(300.0f, 1), kErrNone);
    ASSERT_EQ(again.SizeEntry()->UpdateSizeEdits(0), kErrNone);
    ASSERT_EQ(again.CloseModalPane(CPV2ResizePane::kResultOK), kErrNone);
    EXPECT_EQ(Info().m_rResolution, 300.0f);
    EXPECT_EQ(Info().m_nWidth, 1000);
    EXPECT_EQ(Info().m_nHeight, 500);
}

TEST_F(ResizePaneTest, AnAnchorPlacesThePaintingAndOKCropsTheCanvas)
{
    CPV2ResizePane pane;
    Show(pane);
    Enter(pane, 800, 300);
    // This stands in for the message the size fields send. Width and height both shrink by 200, so
    // the default anchor of 0.5 gives -100 each way.
    pane.ProcessData(CPV4XYMeasure::kDataSizeChanged, nullptr, 0, 1);
    EXPECT_EQ(pane.Request().m_nOffsetX, -100) << "the centre splits the change";
    EXPECT_EQ(pane.Request().m_nOffsetY, -100);
    // A menu choice arrives with the menu's ID in the pointer argument and the item in the
    // integer. The pointer is a number here and must not be followed. This item is the bottom
    // right anchor, which puts the whole -200 on the left and top.
    pane.ProcessData(CPV5Pane::kDataMenuChoice, reinterpret_cast<const void*>(intptr_t(CPV2ResizePane::kAnchorMenu)),
                     3000000340, 1);
    EXPECT_EQ(pane.Anchor().x, 1.0f);
    EXPECT_EQ(pane.Request().m_nOffsetX, -200);
    EXPECT_EQ(pane.Request().m_nOffsetY, -200);
    EXPECT_EQ(pane.Request().m_fScale, 0);
    ASSERT_EQ(pane.CloseModalPane(CPV2ResizePane::kResultOK), kErrNone);
    EXPECT_EQ(Info().m_nWidth, 800);
    EXPECT_EQ(Info().m_nHeight, 300);
    // Looks at the canvas as well, because the record alone could change without the painting
    // being cropped.
    EXPECT_EQ(DocumentBus::ActiveCanvas()->Width(), 800);
}

TEST_F(ResizePaneTest, ATooWidePreviewShowsTheNoteAndCentresTheAnchor)
{
    CPV2ResizePane pane;
    Show(pane);
    // Moves the anchor to the top left first. Otherwise the 0.5 expected at the end would merely
    // be the default.
    pane.ProcessData(CPV5Pane::kDataMenuChoice, reinterpret_cast<const void*>(intptr_t(CPV2ResizePane::kAnchorMenu)),
                     3000000332, 1);
    ASSERT_EQ(pane.Anchor().x, 0.0f);
    // 60 rows are low enough to be shown unscaled, which leaves the preview 30000 wide, far more
    // than the pane can hold.
    Enter(pane, 30000, 60);
    pane.ProcessData(CPV4XYMeasure::kDataSizeChanged, nullptr, 0, 1);
    EXPECT_FALSE(pane.PaintingPreview()->Visible());
    CWidget* note = pane.CanvasPreview()->FindByID(CPV2ResizePane::kTooWideNote);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->Visible());
    EXPECT_EQ(pane.Anchor().x, 0.5f);
    // The height would have fitted, yet both directions go back to the centre.
    EXPECT_EQ(pane.Anchor().y, 0.5f);
}

TEST_F(ResizePaneTest, ScaleModeHidesTheCropAreaAndScales)
{
    CPV2ResizePane pane;
    Show(pane, CPV2ResizePane::kScaleMode);
    EXPECT_EQ(pane.TitleLabel()->String().Utf8(), "Painting Size");
    EXPECT_FALSE(pane.Content()->FindByID(CPV2ResizePane::kCropArea)->Visible());
    Enter(pane, 500, 250);
    // The request answers for the entered size without a size message. Scaling uses the whole
    // painting, so there is no offset.
    EXPECT_EQ(pane.Request().m_fScale, 1);
    EXPECT_EQ(pane.Request().m_nOffsetX, 0);
}

// Dragged far past the canvas preview's corner, an enlarged painting stops
// at the corner, which becomes its anchor; a cropped one leaves no gap.
TEST_F(ResizePaneTest, ADraggedPaintingStaysInsideOrLeavesNoGap)
{
    CPV2ResizePane pane;
    Show(pane);
    CMacWindow* window = pane.PaletteWindow();
    ASSERT_NE(window, nullptr);
    // Pointer events can be injected only into a headless window, and the cast relies on the tests
    // running on that platform.
    auto* shown = static_cast<platform::HeadlessWindow*>(window->PlatformWindow());
    // The anchor goes opposite ways in the two sizes. At 1200 x 600 the painting preview is
    // smaller, with 268 - 223 = 45 to spare, so a drag to the right ends at 1. At 600 x 300 it is
    // 447 wide over a canvas of 268. Dragged right, it stops when the left edges meet, which is
    // anchor 0; dragged left, it stops at -179, which is anchor 1.
    const struct {
        int32_t width, height;
        int dx, dy;
        float anchorX, anchorY;
    } cases[] = {{1200, 600, 900, 900, 1.0f, 1.0f}, {1200, 600, -900, -900, 0.0f, 0.0f},
                 {600, 300, 900, 900, 0.0f, 0.0f},   {600, 300, -900, -900, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        Enter(pane, c.width, c.height);
        pane.ProcessData(CPV4XYMeasure::kDataSizeChanged, nullptr, 0, 1);
        // Measured again for each case, because the new size changes the painting preview's size
        // and place.
        const gCPoint at = MiddleOfWidget(pane.PaintingPreview(), window);
        const gCPoint to{at.x + c.dx, at.y + c.dy};
        // Motion and release are queued before the press is injected, so they are already waiting
        // if the press follows the drag until the button comes up.
        Desktop().QueueMotion(shown, 0, MotionAt(to, 1));
        Desktop().QueueButton(shown, 0, ButtonAt(platform::kButtonLeft, false, to));
        shown->InjectButton(ButtonAt(platform::kButtonLeft, true, at));
        // Handles whatever the press left in the queue, so that the anchor is final and no event
        // reaches the next case.
        while (Desktop().QueuedPointerCount() > 0)
            Desktop().PumpOneMouseEvent();
        EXPECT_EQ(pane.Anchor().x, c.anchorX) << c.width << " " << c.dx;
        EXPECT_EQ(pane.Anchor().y, c.anchorY) << c.height << " " << c.dy;
    }
}
