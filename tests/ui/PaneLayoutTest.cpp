// A pane's frame and layout: the OK/Cancel buttons and the title bar's
// buttons, the content stacked by its markers, the resize grip's limit,
// the content's size and custom data, and frames whose resources lack a part.
#include "PaneTestKit.h"
#include "support/HeadlessClicks.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"

namespace {

// A content stacked by markers: a (20 high); a row of b (30) and c (10); d
// (15); then a row of e (40) that no end marker closes.
constexpr const char* kStackedContent = R"(
record wdgt 4243 "Stacked content"
  vsbl int 1
  xsiz real 200
  ysiz real 10
  child "Stack a" wdgt
  child "Stack row start" wdgt
  child "Stack b" wdgt
  child "Stack c" wdgt
  child "Stack row end" wdgt
  child "Stack d" wdgt
  child "Stack row start" wdgt
  child "Stack e" wdgt
end
record wdgt 4301 "Stack a"
  ysiz real 20
end
record wdgt 155004 "Stack row start"
  vsbl int 0
end
record wdgt 4302 "Stack b"
  ysiz real 30
end
record wdgt 4303 "Stack c"
  ysiz real 10
end
record wdgt 155005 "Stack row end"
  vsbl int 0
end
record wdgt 4304 "Stack d"
  ysiz real 15
end
record wdgt 4306 "Stack e"
  ysiz real 40
end
)";

class PaneLayoutTest : public PaneFixture {
protected:
    std::string ExtraRecords() const override { return kStackedContent; }
};

} // namespace

// 10 units from the chosen edge, 10 units apart, in the order added.
TEST_F(PaneLayoutTest, OKAndCancelButtonsLineUpFromTheChosenEdge)
{
    for (const auto& [align, okLeft, cancelLeft] : {std::tuple{8, 0, 0}, std::tuple{4, 10, 116}}) {
        ProbePane& pane = Make(1, nullptr, [a = align](ProbePane& p) {
            p.m_fOKCancel = 1;
            p.m_nOKCancelAlign = a;
        });
        const int width = pane.OKCancelArea()->UIWidth();
        CWidget* ok = pane.GetControl(CPV5Pane::kOKButtonID)->Widget();
        CWidget* cancel = pane.GetControl(CPV5Pane::kCancelButtonID)->Widget();
        if (align == 8) {
            EXPECT_EQ(ok->Rect().right, width - 10);
            EXPECT_EQ(cancel->Rect().right, width - 10 - ok->Width() - 10);
        } else {
            EXPECT_EQ(ok->Rect().left, okLeft);
            EXPECT_EQ(cancel->Rect().left, cancelLeft);
        }
        EXPECT_EQ(pane.OKCancelArea()->Rect().bottom, pane.Root()->Height());
    }
}

// Right to left in list order, a one-unit separator between visible buttons;
// a hidden one takes no room; the title keeps 10 units clear of them.
TEST_F(PaneLayoutTest, TitleBarButtonsStandRightToLeftAndTheTitleKeepsClear)
{
    ProbePane& pane = Make(0, nullptr, [](ProbePane& p) { p.m_fTitlebarMenu = 1; });
    const gCArray<CWidget*>& items = pane.TitlebarItems();
    ASSERT_EQ(items.GetSize(), 2);
    CWidget* close = items[0];
    CWidget* menu = items[1];
    const int width = pane.Titlebar()->Width();
    EXPECT_EQ(close->Rect().right, width);
    EXPECT_EQ(menu->Rect().right, width - close->Width() - 1);
    EXPECT_NE(pane.Titlebar()->FindByID(CPV5Pane::kSeparatorID), nullptr);
    CTxWidget* title = pane.TitleLabel();
    EXPECT_EQ(title->Rect().right, menu->Rect().left - 10);

    close->SetVisibility(0, 0);
    pane.LayoutRootControlArea(CPV5Pane::kAreaTitlebar, 0);
    EXPECT_EQ(menu->Rect().right, width);
    EXPECT_EQ(pane.Titlebar()->FindByID(CPV5Pane::kSeparatorID), nullptr);
    menu->SetVisibility(0, 0);
    pane.LayoutRootControlArea(CPV5Pane::kAreaTitlebar, 0);
    // Without buttons the title stands as far from the right as from the left.
    EXPECT_EQ(width - title->Rect().right, title->Rect().left);
}

TEST_F(PaneLayoutTest, APaneWithoutTitleBarHasNoRoomForTitleBarButtons)
{
    ProbePane& pane = Make(0, nullptr, [](ProbePane& p) { p.m_fHasTitlebar = 0; });
    EXPECT_EQ(pane.Titlebar(), nullptr);
    EXPECT_EQ(pane.AddButtonToRootControlArea(CPV5Pane::kAreaTitlebar, CPV5Pane::kMenuButtonID, 0, 1, 0, -1), nullptr);
    EXPECT_EQ(pane.Content()->Rect().top, 0);
}

TEST_F(PaneLayoutTest, MarkersStackTheContentAndAnOpenRowDoesNotCount)
{

    ProbePane& pane = Make(0, nullptr, [](ProbePane& p) {
        p.m_nPanelID = 4243;
        p.m_fAutoLayout = 1;
    });
    CWidget* content = pane.Content();
    ASSERT_NE(content, nullptr);
    for (const auto& [id, top] : {std::pair{4301u, 0}, {4302u, 20}, {4303u, 20}, {4304u, 50}, {4306u, 65}})
        EXPECT_EQ(content->FindByID(id)->Rect().top, top) << id;
    EXPECT_EQ(content->UIHeight(), 65);
}

// Dragging the grip up shortens the content, never below its smallest height.
TEST_F(PaneLayoutTest, TheResizeGripKeepsTheSmallestHeight)
{
    ProbePane& pane = Make(0, nullptr, [](ProbePane& p) {
        p.m_fResizable = 1;
        p.m_nMinContentHeight = 80;
    });
    ASSERT_EQ(pane.Show(0, 1, 0, nullptr), kErrNone);
    ASSERT_NE(pane.Resizer(), nullptr);
    ASSERT_EQ(pane.SetContentSize(-1, 150, 0, 0), kErrNone);
    const gCPoint at = MiddleOfWidget(pane.Resizer(), pane.PaletteWindow());
    auto* window = Shown(pane.PaletteWindow());
    const platform::MotionEvent up40 = MotionAt(gCPoint{at.x, at.y - 40}, 1);
    const platform::MotionEvent up200 = MotionAt(gCPoint{at.x, at.y - 200}, 1);
    const platform::ButtonEvent release = ButtonAt(platform::kButtonLeft, false, gCPoint{at.x, at.y - 200});
    m_pDesktop->QueueMotion(window, 0, up40);
    m_pDesktop->QueueMotion(window, 0, up200);
    m_pDesktop->QueueButton(window, 0, release);
    window->InjectButton(ButtonAt(platform::kButtonLeft, true, at));
    EXPECT_EQ(pane.Content()->UIHeight(), 80);
    EXPECT_EQ(CBackdrop::TopModal(), nullptr);
}

TEST_F(PaneLayoutTest, TheContentsSizeMovesTheWindowByItsAnchor)
{
    for (const auto& [anchor, moved] : {std::pair{0, 0}, {2, -40}, {32, -20}, {1, 0}}) {
        ProbePane& pane = Make(0);
        ASSERT_EQ(pane.Show(0, 1, 0, nullptr), kErrNone);
        const gCRect before = pane.PaletteWindow()->ClientArea();
        const int height = pane.Content()->UIHeight();
        ASSERT_EQ(pane.SetContentSize(-1, height + 40, 0, anchor), kErrNone);
        const gCRect after = pane.PaletteWindow()->ClientArea();
        EXPECT_EQ(after.top - before.top, moved) << anchor;
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 40) << anchor;
    }
}

TEST_F(PaneLayoutTest, CustomDataIsFoundByKeyAndGoesByKeyOrAll)
{
    ProbePane& pane = Make(0);
    for (const auto& [key, value] : {std::pair{1, 10}, {1, 11}, {2, 20}})
        ASSERT_EQ(pane.AddCustomData(key, value), kErrNone);
    EXPECT_EQ(pane.GetCustomData(1)->m_nValue, 10);
    ASSERT_EQ(pane.DeleteCustomData(1), kErrNone);
    EXPECT_EQ(pane.GetCustomData(1), nullptr);
    EXPECT_EQ(pane.GetCustomData(2)->m_nValue, 20);
    ASSERT_EQ(pane.DeleteCustomData(-1), kErrNone);
    EXPECT_EQ(pane.GetCustomData(2), nullptr);
}

namespace {

// Interface resources whose frame has neither the OK/Cancel area nor the grip.
class BareFrameTest : public PaneFixture {
protected:
    std::vector<int> LeftOut() const override { return {155025, 155030}; }
};

} // namespace

TEST_F(BareFrameTest, AFrameWithoutOKCancelAreaOrGripStillBuilds)
{
    ProbePane& pane = Make(1, nullptr, [](ProbePane& p) {
        p.m_fOKCancel = 1;
        p.m_fResizable = 1;
    });
    EXPECT_EQ(pane.OKCancelArea(), nullptr);
    EXPECT_EQ(pane.Resizer(), nullptr);
    EXPECT_EQ(pane.Root()->Height(), pane.Content()->Rect().bottom);
}
