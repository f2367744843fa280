// Around the canvas: panes that step aside while a stroke passes under
// them, the tooltip pane, docking into a tray, the quick flip, the help
// file and the light interface colour.
#include "PaneTestKit.h"
#include "app/AppStrings.h"
#include "framework/CTabletPoint.h"
#include "ui/CPV3PanelState.h"
#include "ui/CPV3ToolTip.h"
#include "ui/ZER3AVAzoride.h"
#include <memory>

namespace {

class CanvasAreaTest : public PaneFixture {
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        m_pUI->SetBackdrop(m_pMainBackdrop);
    }
    // A point of a stroke in the main backdrop's pixels.
    void StrokeAt(int x, int y)
    {
        CTabletPoint point;
        point.x = float(x);
        point.y = float(y);
        m_pUI->ProcessData(ZER3AVAzoride::kDataStrokePoint, &point, sizeof point, 1);
    }
    void StrokeStart() { m_pUI->ProcessData(ZER3AVAzoride::kDataStrokeStart, nullptr, 0, 1); }
    void StrokeEnd() { m_pUI->ProcessData(ZER3AVAzoride::kDataStrokeEnd, nullptr, -1, 1); }
    // The pane's rectangle in the main backdrop's pixels.
    gCRect InBackdrop(ProbePane& pane)
    {
        const gCRect area = pane.PaletteWindow()->ClientArea();
        gCPoint corner{area.left, area.top};
        m_pMainBackdrop->DesktopToLocal(corner);
        return gCRect{corner.x, corner.y, corner.x + (area.right - area.left), corner.y + (area.bottom - area.top)};
    }
};

} // namespace

// A floating pane over the canvas hides when a stroke reaches its edge and
// comes back when the stroke ends; a pane that docks inside the window and
// a modal pane stay. Afterwards nothing stays armed.
TEST_F(CanvasAreaTest, APaneStepsAsideWhileAStrokePassesUnderIt)
{
    ProbePane& floating = Make(0);
    floating.Show(0, 0, 0, nullptr);
    const gCRect main = MainWindow()->ClientArea();
    floating.PaletteWindow()->SetPosition(main.left + 100, main.top + 100, 0);
    ProbePane& docked = Make(0, m_pMainBackdrop);
    docked.Show(0, 0, 0, nullptr);
    StrokeStart();
    ASSERT_EQ(m_pUI->DragCheckPanels().size(), 1u);
    const gCRect rect = InBackdrop(floating);
    StrokeAt(rect.left - 1, rect.top);
    EXPECT_TRUE(floating.Visible());
    StrokeAt(rect.left, rect.bottom);
    EXPECT_FALSE(floating.Visible());
    EXPECT_TRUE(m_pUI->DragCheckPanels().empty());
    EXPECT_EQ(m_pUI->DragHiddenPanes().size(), 1u);
    StrokeEnd();
    EXPECT_TRUE(floating.Visible());
    EXPECT_TRUE(m_pUI->DragCheckPanels().empty());
    EXPECT_TRUE(m_pUI->DragHiddenPanes().empty());
}

// An area is clipped to the canvas; one left without width or height is not kept.
TEST_F(CanvasAreaTest, AnAreaClippedToNothingIsNotArmed)
{
    ProbePane& pane = Make(0);
    const int w = m_pMainBackdrop->Width();
    const std::pair<gCRect, size_t> table[] = {
        {{10, 10, 50, 50}, 1}, {{w, 10, w + 40, 50}, 0}, {{10, -40, 50, 0}, 0}, {{-20, -20, 5, 5}, 1}, {{}, 0}};
    for (const auto& [rect, kept] : table) {
        m_pUI->ClearDragCheckHideList();
        m_pUI->AddPanelToDragCheck(CPV3PanelHideData{&pane, rect});
        EXPECT_EQ(m_pUI->DragCheckPanels().size(), kept) << rect.left << "," << rect.top;
    }
    m_pUI->AddPanelToDragCheck(CPV3PanelHideData{nullptr, gCRect{10, 10, 50, 50}});
    EXPECT_EQ(m_pUI->DragCheckPanels().size(), 0u);
}

// The tip opens above the pointer with its text, lets the pointer through,
// takes a new text where it is, and goes once the pointer has moved 5
// points in either direction (4 keeps it). A missing string shows nothing.
TEST_F(CanvasAreaTest, TheTooltipFollowsThePointerAndGoesWhenItMoves)
{
    m_pDesktop->Input().SetPointer(400, 300);
    m_pUI->DoTooltip(S(u"%%Missing"));
    EXPECT_EQ(m_pUI->ToolTipPane(), nullptr);
    for (const auto& [dx, dy, stays] : {std::tuple{4, 4, true}, std::tuple{5, 0, false}, std::tuple{0, -5, false}}) {
        m_pDesktop->Input().SetPointer(400, 300);
        m_pUI->DoTooltip(S(u"Brush size"));
        CPV3ToolTip* tip = m_pUI->ToolTipPane();
        ASSERT_NE(tip, nullptr);
        ASSERT_TRUE(tip->Visible());
        EXPECT_TRUE(tip->PaletteWindow()->PassThroughMouse());
        const gCRect area = tip->PaletteWindow()->ClientArea();
        EXPECT_EQ(area.left, 400 - 25);
        EXPECT_EQ(area.bottom, 300 - 5);
        EXPECT_EQ(m_pUI->TooltipText().Utf8(), "Brush size");
        m_pDesktop->Input().SetPointer(400 + dx, 300 + dy);
        Beat(20);
        EXPECT_EQ(tip->Visible() != 0, stays) << dx << "," << dy;
        EXPECT_EQ(m_pUI->TooltipText().IsEmpty(), !stays) << dx << "," << dy;
        m_pUI->EndToolTip(1, 0);
        EXPECT_FALSE(tip->Visible());
    }
    // A second tip while one is up changes the text and moves to the pointer;
    // near the screen's right edge the tip is pulled left.
    m_pDesktop->Input().SetPointer(400, 300);
    m_pUI->DoTooltip(S(u"Brush size"));
    m_pDesktop->Input().SetPointer(1915, 500);
    m_pUI->DoTooltip(S(u"A much longer tip about the brush"));
    CPV3ToolTip* tip = m_pUI->ToolTipPane();
    const gCRect area = tip->PaletteWindow()->ClientArea();
    EXPECT_EQ(tip->Anchor().x, 1915);
    EXPECT_LT(area.left, 1915);
    EXPECT_LE(area.right, 1920);
    EXPECT_EQ(m_pUI->TooltipText().Utf8(), "A much longer tip about the brush");
    m_pUI->EndToolTip(1, 0);
}

namespace {

// A tray that records what the pane tells it and may refuse the pane.
class FakeTray : public gCCmdTarget {
public:
    int ProcessData(int id, const void*, int64_t value, int) override
    {
        m_aHeard.push_back(unsigned(id));
        if (id == CPV5Pane::kDataPaneDocked)
            return m_nAnswer;
        // The pane asks with itself as the data and the answer's address as the value.
        if (id == CPV5Pane::kDataTrayPlace) {
            auto* place = reinterpret_cast<int32_t*>(static_cast<intptr_t>(value));
            place[0] = 3;
            place[1] = 1;
        }
        return kErrNone;
    }
    int m_nAnswer = kErrNone;
    std::vector<unsigned> m_aHeard;
};

} // namespace

// The tray is asked before anything changes: one that refuses leaves the
// pane floating as it was. A tray that takes it gets the root; the state
// remembers the tray's place, and the pane floats again when undocked.
TEST_F(CanvasAreaTest, DockingAsksTheTrayFirst)
{
    auto tray = std::make_unique<CWidget>();
    CWidget* trayWidget = tray.get();
    ASSERT_EQ(m_pMainBackdrop->AddChild(tray.release(), 0), kErrNone);
    ProbePane& pane = Make(0, nullptr, [](ProbePane& p) { p.m_nPersistencyID = int32_t(0xFF003E9A); });
    pane.Show(0, 0, 0, nullptr);
    FakeTray refusing;
    refusing.m_nAnswer = kErrHandled;
    pane.DockPane(&refusing, trayWidget, 0);
    ASSERT_NE(pane.PaletteWindow(), nullptr);
    EXPECT_NE(pane.Root()->Parent(), trayWidget);
    EXPECT_EQ(States()->GetStateForPanel(int32_t(0xFF003E9A), 0)->m_fDocked, 0);

    ProbePane& modal = Make(1);
    FakeTray tray2;
    modal.DockPane(&tray2, trayWidget, 0);
    EXPECT_NE(modal.PaletteWindow(), nullptr);
    EXPECT_TRUE(tray2.m_aHeard.empty());

    FakeTray accepting;
    pane.DockPane(&accepting, trayWidget, 0);
    EXPECT_EQ(pane.PaletteWindow(), nullptr);
    EXPECT_EQ(pane.Root()->Parent(), trayWidget);
    const CPV3PanelState* state = States()->GetStateForPanel(int32_t(0xFF003E9A), 0);
    EXPECT_EQ(state->m_fDocked, 1);
    EXPECT_EQ(state->m_nDockTray, 3);
    EXPECT_EQ(state->m_nDockSlot, 1);
    EXPECT_EQ(state->m_fInWindow, 1);

    pane.UndockPane(1, 1);
    ASSERT_NE(pane.PaletteWindow(), nullptr);
    EXPECT_TRUE(pane.Visible());
    EXPECT_EQ(state->m_fDocked, 0);
    EXPECT_EQ(state->m_fInWindow, 0);
    EXPECT_EQ(std::count(accepting.m_aHeard.begin(), accepting.m_aHeard.end(), unsigned(CPV5Pane::kDataPaneUndocked)), 1);
}

namespace {

// A shortcut manager that knows one command's key.
class FakeShortcuts : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t, int) override
    {
        auto* query = static_cast<ZER3AVAzoride::SShortcutQuery*>(const_cast<void*>(data));
        if (id == ZER3AVAzoride::kDataShortcutForCommand && query->nCommand == ZER3AVAzoride::kCmdQuickFlipH)
            query->nKey = 'h';
        return kErrNone;
    }
    static std::unique_ptr<gCCmdTarget> Make(ZER3AVAzoride&) { return std::make_unique<FakeShortcuts>(); }
};

int Count(const std::vector<unsigned>& log, int id)
{
    return int(std::count(log.begin(), log.end(), unsigned(id)));
}

} // namespace

// The view flips only for a command with a shortcut, and flips back once
// its key is up.
TEST_F(CanvasAreaTest, TheQuickFlipNeedsAShortcut)
{
    m_pUI->DoQuickCanvasFlip(ZER3AVAzoride::kCmdQuickFlipH);
    EXPECT_EQ(Count(m_Backbone.m_aLog, ZER3AVAzoride::kDataViewFlipH), 0);
    ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kShortcutManager, &FakeShortcuts::Make);
    ASSERT_NE(m_pUI->SubManager(ZER3AVAzoride::kShortcutManager, 1), nullptr);
    m_pUI->DoQuickCanvasFlip(ZER3AVAzoride::kCmdQuickFlipV);
    EXPECT_EQ(Count(m_Backbone.m_aLog, ZER3AVAzoride::kDataViewFlipV), 0);
    m_pUI->DoQuickCanvasFlip(ZER3AVAzoride::kCmdQuickFlipH);
    EXPECT_EQ(Count(m_Backbone.m_aLog, ZER3AVAzoride::kDataViewFlipH), 2);
    EXPECT_EQ(m_pUI->QuickFlipState(), 0);
    ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kShortcutManager, nullptr);
}

// A help file found nowhere is reported as a missing file with the path looked at.
TEST_F(CanvasAreaTest, AMissingHelpFileIsReportedAsMissing)
{
    m_pApp->StringTable().AddEntry(230, S(u"Content"), S(u"ContentFolder"));
    m_pUI->ShowHelp();
    ASSERT_EQ(m_pApp->m_aErrors.size(), 1u);
    EXPECT_EQ(m_pApp->m_aErrors[0].first, kErrFileNotFound);
    const std::string expected = "/Content/" + AppString(ZER3AVAzoride::kStrHelpFile).Utf8() + "\n\n";
    EXPECT_NE(m_pApp->m_aErrors[0].second.find(expected), std::string::npos) << m_pApp->m_aErrors[0].second;
}

TEST_F(CanvasAreaTest, TheLightColourLiftsEachComponent)
{
    const std::pair<uint32_t, uint32_t> table[] = {
        {0xFF0080FFu, 0xFFCCE6FFu}, {0xFF000000u, 0xFFCCCCCCu}, {0xFFFFFFFFu, 0xFFFFFFFFu}};
    for (const auto& [colour, light] : table) {
        uint32_t value = colour;
        m_pUI->ProcessData(ZER3AVAzoride::kDataStyleColour, &value, sizeof value, 1);
        EXPECT_EQ(m_pUI->GlobalColourLight().m_nValue, light) << std::hex << colour;
    }
}

// Resting on a pane's close button brings up its tooltip.
TEST_F(CanvasAreaTest, TheCloseButtonHasATooltip)
{
    m_pApp->StringTable().AddEntry(CPV5Pane::kStrCloseTip, S(u"Close"), S(u"CloseTip"));
    ProbePane& pane = Make(0, m_pMainBackdrop);
    pane.Show(0, 0, 0, nullptr);
    CWidget* close = pane.Titlebar()->FindByID(CPV5Pane::kCloseButtonID);
    ASSERT_NE(close, nullptr);
    gCPoint centre{close->Width() / 2, close->Height() / 2};
    close->LocalToDesktop(centre);
    m_pDesktop->Input().SetPointer(centre.x, centre.y);
    Beat(20);
    Beat(600);
    Beat(20);
    EXPECT_EQ(m_pUI->TooltipText().Utf8(), "Close");
    m_pUI->EndToolTip(1, 0);
}
