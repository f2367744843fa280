// The spray variant panel: the dial of one cell, pixel by pixel; and the
// panel in the headless program with the sticker spray: the grid as the
// tool holds it, a pip's drag, the batch edits and their announcement, the
// typed values, the pip menu and the overlay that names the cell.
#include "panels/CPV3SprayVariantPanel.h"
#include "panels/StickerLibraryApp.h"
#include "panels/PaneDriving.h"
#include "platform/PlatformClock.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "stickers/CStickerGun.h"
#include "support/HeadlessClicks.h"
#include "text/CTxWidget.h"
#include "ui/CPV3UIBaseObject.h"
#include "widgets/CImWidget.h"
#include "widgets/CPaletteWindow.h"
#include <cmath>
#include <memory>
#include <string>

namespace {

using Panel = CPV3SprayVariantPanel;
using Pip = Panel::CPipControl;
constexpr int32_t kSpray = 4920, kOil = 4900;
constexpr int kDataUserChanged = int(0xFF00105C);

// The colour as the dial shows it under a mask value of 255.
uint32_t UnderFullMask(uint32_t colour, uint32_t alpha)
{
    uint32_t out = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((colour >> shift) & 0xFF) * 255) >> 8) << shift;
    return out;
}

struct SDial {
    CImage dial;
    CImage8 mask;
    explicit SDial(int32_t side, int32_t maskSide = -1) : dial(side, side), mask(maskSide < 0 ? side : maskSide, side)
    {
        CImNav nav(&dial);
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                nav.Row(y)[x] = CPixel(0x80123456u);
        CImNav8 shade(&mask);
        for (int32_t y = 0; y < shade.m_nHeight; ++y)
            for (int32_t x = 0; x < shade.m_nWidth; ++x)
                shade.Row(y)[x] = 255;
    }
    uint32_t At(int32_t x, int32_t y)
    {
        CImNav nav(&dial);
        return nav.Row(y)[x].m_nValue;
    }
};

TEST(SprayVariantPipTest, TheDialIsAPieSweptClockwiseFromTwelveOClock)
{
    const uint32_t posFill = UnderFullMask(Pip::kPositiveFill, 0x80), posRim = UnderFullMask(Pip::kPositiveRim, 0x80),
                   negFill = UnderFullMask(Pip::kNegativeFill, 0x80), negRim = UnderFullMask(Pip::kNegativeRim, 0x80);
    // Points of a 28-pixel dial: up right (1:30), down right (4:30), down
    // left (7:30) and up left (10:30), off the soft edges.
    const std::pair<int32_t, int32_t> upRight{20, 7}, downRight{20, 20}, downLeft{7, 20}, upLeft{7, 7};
    struct Case {
        float amount;
        uint32_t upRight, downRight, downLeft, upLeft;
    } const cases[] = {
        {0.25f, posFill, posRim, posRim, posRim},   {-0.25f, negFill, negRim, negRim, negRim},
        {0.5f, posFill, posFill, posRim, posRim},   {0.8f, posFill, posFill, posFill, posRim},
        {1.0f, posFill, posFill, posFill, posFill}, {-1.0f, negFill, negFill, negFill, negFill},
        {7.0f, posFill, posFill, posFill, posFill},
    };
    for (const Case& c : cases) {
        SDial d(28);
        ASSERT_TRUE(Pip::DrawDial(d.dial, d.mask, c.amount)) << c.amount;
        EXPECT_EQ(d.At(upRight.first, upRight.second), c.upRight) << c.amount;
        EXPECT_EQ(d.At(downRight.first, downRight.second), c.downRight) << c.amount;
        EXPECT_EQ(d.At(downLeft.first, downLeft.second), c.downLeft) << c.amount;
        EXPECT_EQ(d.At(upLeft.first, upLeft.second), c.upLeft) << c.amount << " (the alpha stays the dial's)";
    }
    // A thin wedge: just right of twelve o'clock the edge mixes the two
    // colours; further round it is all rim.
    SDial thin(28);
    ASSERT_TRUE(Pip::DrawDial(thin.dial, thin.mask, 0.005f));
    EXPECT_EQ(thin.At(20, 20), posRim);
}

TEST(SprayVariantPipTest, ADialOfAnotherSizeThanTheMaskIsNotDrawn)
{
    SDial d(28, 27);
    EXPECT_FALSE(Pip::DrawDial(d.dial, d.mask, 0.5f));
    EXPECT_EQ(d.At(20, 20), 0x80123456u);
}

// The soft edge's 0..255 weight as pixel mixing takes it, 0..256, for the
// full range: the product overflows a signed 32-bit number from k = 255.
TEST(SprayVariantPipTest, TheEdgeWeightSpansZeroTo256)
{
    EXPECT_EQ(Pip::EdgeWeight(0), 0u);
    EXPECT_EQ(Pip::EdgeWeight(128), 129u);
    EXPECT_EQ(Pip::EdgeWeight(254), 255u);
    EXPECT_EQ(Pip::EdgeWeight(255), 256u);
    for (uint32_t k = 1; k <= 255; ++k)
        EXPECT_GT(Pip::EdgeWeight(k), Pip::EdgeWeight(k - 1)) << k;
}

// Hears how often the program is told that the tool's settings changed.
class CChangeEar : public CPV3UIBaseObject {
public:
    int ProcessData(int id, const void*, int64_t, int) override
    {
        m_nChanges += id == kDataUserChanged;
        return kErrNone;
    }
    using CPV3UIBaseObject::ProcessData;
    int m_nChanges = 0;
};

class SprayVariantPanelTest : public StickerLibraryApp {
protected:
    void SetUp() override
    {
        Start();
        if (HasFatalFailure())
            return;
        SelectTool(kSpray);
        m_pSpray = dynamic_cast<CStickerGun*>(CurrentTool());
        ASSERT_NE(m_pSpray, nullptr);
        m_pSpray->m_aAmounts = {};
        (void)ShowNewPane(m_pPanel);
    }
    void TearDown() override
    {
        m_pPanel.reset();
        StickerLibraryApp::TearDown();
    }
    static CToolBase* CurrentTool()
    {
        CBackboneTool* tool = nullptr;
        gCCmdTarget::GetBackboneData(Panel::kDataCurrentTool, &tool, sizeof tool);
        return dynamic_cast<CToolBase*>(tool);
    }
    static platform::HeadlessBackend& Desktop()
    {
        return static_cast<platform::HeadlessBackend&>(platform::PlatformBackend::Get());
    }
    bool DialShown(int32_t row, int32_t column)
    {
        Pip* pip = m_pPanel->PipAt(row, column);
        CWidget* dial = pip ? pip->Widget()->FindByID(Pip::kDialID) : nullptr;
        return dial && dial->Visible();
    }
    // Presses the pip and moves the pointer by the offsets (pixels), one
    // motion each, then lets go.
    void DragPip(int32_t row, int32_t column, const std::vector<gCPoint>& path)
    {
        Pip* pip = m_pPanel->PipAt(row, column);
        ASSERT_NE(pip, nullptr);
        CMacWindow* window = m_pPanel->PaletteWindow();
        auto* shown = static_cast<platform::HeadlessWindow*>(window->PlatformWindow());
        const gCPoint start = MiddleOfWidget(pip->Widget(), window);
        gCPoint at = start;
        for (const gCPoint& by : path) {
            at = gCPoint{start.x + by.x, start.y + by.y};
            Desktop().QueueMotion(shown, 0, MotionAt(at, 1));
        }
        Desktop().QueueButton(shown, 0, ButtonAt(platform::kButtonLeft, false, at));
        shown->InjectButton(ButtonAt(platform::kButtonLeft, true, start));
        while (Desktop().QueuedPointerCount() > 0)
            Desktop().PumpOneMouseEvent();
    }
    float& Amount(int32_t row, int32_t column) { return m_pSpray->m_aAmounts[size_t(row)][size_t(column)]; }
    // A right click on the pip that takes the item of its menu.
    void ChooseFromPipMenu(int32_t row, int32_t column, uint32_t item)
    {
        Desktop().QueuePopupChoice(item, uint32_t(Panel::kPipMenu));
        gCPoint at{2, 2};
        m_pPanel->ProcessData(CPV2Control::kDataRightClick, m_pPanel->PipAt(row, column), int64_t(intptr_t(&at)), 1);
    }
    void Answer(const char* text)
    {
        gCString typed;
        typed.CopyStringUtf8(text);
        m_pPanel->ProcessData(Panel::kDataPromptText, nullptr, int64_t(intptr_t(&typed)), 1);
    }
    // The column's and the row's item ids of the cell.
    int32_t ColumnID(int32_t column) { return int32_t(m_pPanel->PipAt(0, column)->Widget()->GetUserData(1)); }
    int32_t RowID(int32_t row) { return int32_t(m_pPanel->PipAt(row, 0)->Widget()->GetUserData(0)); }

    CStickerGun* m_pSpray = nullptr;
    std::unique_ptr<Panel> m_pPanel;
};

} // namespace

// A pip per cell of the spray's grid, each showing its amount; with
// another tool only the notice shows.
TEST_F(SprayVariantPanelTest, TheGridFollowsTheToolAndShowsEveryAmount)
{
    int32_t pips = 0;
    for (int32_t i = 0; i < m_pPanel->Grid()->ChildCount(); ++i)
        pips += m_pPanel->Grid()->Child(i)->ResourceID() == Panel::kPip;
    EXPECT_EQ(pips, stickerspray::kParams * stickerspray::kTests);
    ASSERT_NE(m_pPanel->PipAt(stickerspray::kParams - 1, stickerspray::kTests - 1), nullptr);
    Amount(2, 7) = 0.5f;
    Amount(9, 15) = -0.004f;
    SelectTool(kOil);
    CWidget* notice = m_pPanel->Content()->FindByID(Panel::kNotice);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->Visible());
    EXPECT_FALSE(m_pPanel->Grid()->Visible());
    EXPECT_FALSE(m_pPanel->Content()->FindByID(Panel::kOptionsButton)->Visible());
    SelectTool(kSpray);
    EXPECT_FALSE(notice->Visible());
    EXPECT_TRUE(m_pPanel->Grid()->Visible());
    EXPECT_TRUE(m_pPanel->Content()->FindByID(Panel::kOptionsButton)->Visible());
    EXPECT_TRUE(DialShown(2, 7));
    EXPECT_FALSE(DialShown(9, 15)) << "an amount near zero shows no dial";
    EXPECT_FALSE(DialShown(0, 0));
    m_pPanel->PipAt(0, 0)->SetValue(0.005f, 0);
    EXPECT_TRUE(DialShown(0, 0));
}

// The drag arms past 3 units from the press; then every unit up adds a
// hundredth, clamped to -1..1, and the dial and the overlay follow.
TEST_F(SprayVariantPanelTest, DraggingAPipUpOrDownChangesItsAmount)
{
    Amount(3, 4) = 0.2f;
    DragPip(3, 4, {{0, -1}, {1, -2}, {2, 2}});
    EXPECT_FLOAT_EQ(Amount(3, 4), 0.2f) << "within 3 units of the press nothing changes";
    DragPip(3, 4, {{0, -20}, {0, 0}});
    EXPECT_NEAR(Amount(3, 4), 0.2f, 1e-5f) << "20 up and 20 down come back";
    DragPip(3, 4, {{0, -150}});
    EXPECT_FLOAT_EQ(Amount(3, 4), 1.0f);
    EXPECT_TRUE(DialShown(3, 4));
    EXPECT_EQ(m_pPanel->LabelText(Panel::kValueLabel).Utf8(), "100%");
    Amount(3, 4) = -0.2f;
    DragPip(3, 4, {{0, 150}});
    EXPECT_FLOAT_EQ(Amount(3, 4), -1.0f);
    EXPECT_EQ(m_pPanel->LabelText(Panel::kValueLabel).Utf8(), "-100%");
}

// A batch tells the program of its change once, after the loop, whichever
// of its cells changed; a batch that changes nothing tells nothing.
TEST_F(SprayVariantPanelTest, ABatchAnnouncesOnceWhenAnythingChanged)
{
    CChangeEar ear;
    Amount(0, 3) = 0.4f; // only the column's first row differs from 0
    ASSERT_EQ(m_pPanel->SetItemValues(0, ColumnID(3), -1, 0), kErrNone);
    EXPECT_EQ(Amount(0, 3), 0.0f);
    EXPECT_EQ(ear.m_nChanges, 1);
    ASSERT_EQ(m_pPanel->SetItemValues(0, ColumnID(3), -1, 0), kErrNone);
    ASSERT_EQ(m_pPanel->InvertItemValues(-1, -1, 0), kErrNone);
    EXPECT_EQ(ear.m_nChanges, 1) << "resetting zeros or inverting them writes nothing";
    Amount(1, 1) = 0.5f;
    Amount(8, 14) = -0.25f;
    ASSERT_EQ(m_pPanel->InvertItemValues(-1, -1, 0), kErrNone);
    EXPECT_EQ(Amount(1, 1), -0.5f);
    EXPECT_EQ(Amount(8, 14), 0.25f);
    EXPECT_EQ(ear.m_nChanges, 2);
    ASSERT_EQ(m_pPanel->SetItemValues(2.0f, -1, RowID(5), 0), kErrNone);
    for (int32_t column = 0; column < stickerspray::kTests; ++column)
        EXPECT_EQ(Amount(5, column), 1.0f) << column;
    EXPECT_EQ(ear.m_nChanges, 3);
    EXPECT_TRUE(DialShown(5, 15)) << "the grid is shown afresh after the batch";
}

TEST_F(SprayVariantPanelTest, TypedPercentagesSetTheCellAndClamp)
{
    struct Case {
        const char* typed;
        float stored;
    } const cases[] = {{"50", 0.5f}, {"250", 1.0f}, {"-300", -1.0f}, {" 7 ", 0.07f}, {"abc", 0.07f}, {"", 0.07f}};
    for (const Case& c : cases) {
        ChooseFromPipMenu(6, 2, Panel::kItemTypeCell);
        Answer(c.typed);
        EXPECT_FLOAT_EQ(Amount(6, 2), c.stored) << c.typed;
    }
    EXPECT_EQ(Amount(6, 3), 0.0f) << "only the cell";
}

TEST_F(SprayVariantPanelTest, AZeroCellOffersNoResetOrInvert)
{
    const auto disabled = [&](uint32_t item) {
        for (const platform::PopupMenuItem& entry : Desktop().PopupMenus().back().items)
            if (entry.id == item)
                return !entry.enabled;
        return false;
    };
    ChooseFromPipMenu(4, 4, 0);
    ASSERT_FALSE(Desktop().PopupMenus().empty());
    EXPECT_EQ(Desktop().PopupMenus().back().menuID, uint32_t(Panel::kPipMenu));
    EXPECT_TRUE(disabled(Panel::kItemResetCell));
    EXPECT_TRUE(disabled(Panel::kItemInvertCell));
    EXPECT_FALSE(disabled(Panel::kItemTypeCell));
    Amount(4, 4) = 0.3f;
    ChooseFromPipMenu(4, 4, Panel::kItemInvertCell);
    EXPECT_FALSE(disabled(Panel::kItemInvertCell));
    EXPECT_FLOAT_EQ(Amount(4, 4), -0.3f);
    // The options menu's setups come from the tool.
    m_pPanel->PopupMenuItemSelected(uint32_t(Panel::kOptionsMenu), Panel::kItemFirstSetup);
    EXPECT_EQ(Amount(4, 4), 0.0f);
    EXPECT_EQ(Amount(stickerspray::kOpacity, stickerspray::kAlpha), 1.0f);
    EXPECT_TRUE(DialShown(stickerspray::kOpacity, stickerspray::kAlpha)) << "the grid shows the setup";
    EXPECT_FALSE(DialShown(4, 4));
}

// The labels name the row, the column and the amount in whole per cent;
// they change sides with some lag near the grid's edges; the overlay fades
// out over 0.8 s once the pointer leaves.
TEST_F(SprayVariantPanelTest, TheOverlayNamesTheCellAndFadesOut)
{
    Amount(2, 0) = -0.35f;
    Amount(2, 9) = 0.004f;
    platform::ManualClock clock;
    Desktop().UseClock(&clock);
    ASSERT_EQ(m_pPanel->BoostOverlay(2, 0), kErrNone);
    EXPECT_EQ(m_pPanel->LabelText(Panel::kValueLabel).Utf8(), "-35%");
    EXPECT_EQ(m_pPanel->LabelText(Panel::kRowLabel).Utf8(), "Size");
    EXPECT_EQ(m_pPanel->LabelText(Panel::kColumnLabel).Utf8(), "Base");
    EXPECT_EQ(m_pPanel->LabelSide(), 0) << "near the left edge the labels stand right of the ring";
    ASSERT_EQ(m_pPanel->BoostOverlay(2, 9), kErrNone);
    EXPECT_EQ(m_pPanel->LabelText(Panel::kValueLabel).Utf8(), "0%");
    EXPECT_EQ(m_pPanel->LabelSide(), 0) << "in between they keep their side";
    ASSERT_EQ(m_pPanel->BoostOverlay(2, 14), kErrNone);
    EXPECT_EQ(m_pPanel->LabelSide(), 1);
    ASSERT_EQ(m_pPanel->BoostOverlay(2, 9), kErrNone);
    EXPECT_EQ(m_pPanel->LabelSide(), 1);
    ASSERT_EQ(m_pPanel->BoostOverlay(2, 5), kErrNone);
    EXPECT_EQ(m_pPanel->LabelSide(), 0);
    // The ring's middle stands on the cell's.
    CWidget* ring = m_pPanel->Overlay()->FindByID(Panel::kRing);
    gCPoint ringMiddle{ring->Width() / 2, ring->Height() / 2}, pipMiddle{m_pPanel->CellWidth() / 2,
                                                                         m_pPanel->CellHeight() / 2};
    ring->LocalToDesktop(ringMiddle);
    m_pPanel->PipAt(2, 5)->Widget()->LocalToDesktop(pipMiddle);
    EXPECT_NEAR(ringMiddle.x, pipMiddle.x, 2);
    EXPECT_NEAR(ringMiddle.y, pipMiddle.y, 2);
    Panel::GridHeart(m_pPanel.get(), nullptr);
    EXPECT_TRUE(m_pPanel->Overlay()->Visible());
    EXPECT_EQ(m_pPanel->Overlay()->Opacity(), 255u);
    clock.Advance(400000);
    Panel::GridHeart(m_pPanel.get(), nullptr);
    EXPECT_GT(m_pPanel->Overlay()->Opacity(), 0u);
    EXPECT_LT(m_pPanel->Overlay()->Opacity(), 255u);
    clock.Advance(400000);
    Panel::GridHeart(m_pPanel.get(), nullptr);
    EXPECT_FALSE(m_pPanel->Overlay()->Visible());
    Desktop().UseClock(nullptr);
}
