// The warp panel in the headless program: which layers it refuses and how
// the user hears why, the switch to the warp tool and back, its sliders and
// switch against the warp tool's settings, and what OK and Cancel leave of
// the layer.
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCellNav.h"
#include "panels/CAllPanesFactory.h"
#include "panels/CPV5WarpToolPanel.h"
#include "panels/PresetArea.h"
#include "panels/PaneDriving.h"
#include "app/AppStrings.h"
#include "tools/CWarpTool.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/DocumentBus.h"
#include "ui/UiAppTest.h"
#include <memory>
#include <vector>

namespace {

using Panel = CPV5WarpToolPanel;
constexpr int32_t kOilBrush = 4900, kOtherBrush = 4902;

// Hears which notices the interface was given.
class CNoticeEar : public CPV3UIBaseObject {
public:
    int ProcessData(int id, const void*, int64_t, int) override
    {
        if (id == Panel::kDataLayerHidden || id == Panel::kDataLayerLocked)
            m_aNotices.push_back(id);
        return kErrNone;
    }
    using CPV3UIBaseObject::ProcessData;
    std::vector<int> m_aNotices;
};

// The answer of a question the panel asked, as the dialog gives it.
class CAnswer : public CPV3YesNoDialog {
public:
    explicit CAnswer(int32_t question) { m_nDialogID = question; }
};

struct SSetting {
    uint32_t nId;
    float rValue;
};

class WarpToolPanelTest : public UiAppTest {
protected:
    void SetUp() override
    {
        ZER3AVAzoride::SetPanelFactory(&m_Panes);
        UiAppTest::SetUp();
        if (HasFatalFailure())
            return;
        UI().SetAnimatePanes(0);
        CPaintCellNav nav(&Layer().m_Cells, nullptr);
        const CPaintCell cell{0xFF2080C0u, 50, 0, 0};
        for (int32_t y = 20; y < 40; ++y)
            for (int32_t x = 20; x < 50; ++x)
                nav.SetRandomCell(x, y, &cell);
        Select(kOilBrush);
    }
    void TearDown() override
    {
        m_pPanel.reset();
        UiAppTest::TearDown();
        ZER3AVAzoride::SetPanelFactory(nullptr);
    }
    CCanvas& Canvas() { return *DocumentBus::ActiveCanvas(); }
    CLayer& Layer() { return dynamic_cast<CLayer&>(*Canvas().LayerManager().Layer(0)); }
    static void Select(int32_t type) { SelectTool(type); }
    static int32_t ToolType() { return CurrentToolType(); }
    static CWarpTool* Warp()
    {
        CBackboneTool* tool = nullptr;
        gCCmdTarget::GetBackboneData(Panel::kDataCurrentTool, &tool, sizeof tool);
        return dynamic_cast<CWarpTool*>(tool);
    }
    // The panel made; shown when it may be, else left hidden.
    Panel& Open()
    {
        return ShowNewPane(m_pPanel);
    }
    void Report(uint32_t id, float value) { ReportValue(*m_pPanel, id, value); }
    float Position(uint32_t id)
    {
        auto* slider = dynamic_cast<CPV4Slider*>(m_pPanel->GetControl(int32_t(id)));
        return slider ? slider->Position() : -100;
    }
    std::vector<CPaintCell> Cells()
    {
        std::vector<CPaintCell> cells;
        CPaintCellNav nav(&Layer().m_Cells, nullptr);
        for (int32_t y = 15; y < 45; ++y)
            for (int32_t x = 15; x < 55; ++x) {
                const CPaintCell* cell = nav.PeekCell(x, y);
                cells.push_back(cell ? *cell : CPaintCell{});
            }
        return cells;
    }

    CAllPanesFactory m_Panes;
    std::unique_ptr<Panel> m_pPanel;
};

} // namespace

TEST_F(WarpToolPanelTest, ShowingSwitchesToTheWarpToolAndHidingGoesBack)
{
    Panel& panel = Open();
    EXPECT_TRUE(panel.Visible());
    EXPECT_EQ(ToolType(), Panel::kWarpToolType);
    ASSERT_NE(Warp(), nullptr);
    EXPECT_EQ(panel.Tool(), Warp());
    EXPECT_EQ(Warp()->m_nReturnTool, kOilBrush) << "the warp tool knows where to return";
    EXPECT_EQ(panel.PreviousTool(), kOilBrush);
    EXPECT_TRUE(Warp()->m_pSourceCells) << "the edit of the layer is open";
    (void)panel.CloseModalPane(Panel::kResultCancel);
    EXPECT_EQ(ToolType(), kOilBrush);
    EXPECT_FALSE(panel.PreviousTool());
}

// Each refusal leaves the tool as it was and the panel hidden; the user
// hears why.
TEST_F(WarpToolPanelTest, AHiddenLockedOrForeignLayerIsRefusedWithItsNotice)
{
    struct Case {
        const char* what;
        void (*spoil)(CLayerBase&);
        int notice;
    } const cases[] = {
        {"hidden", [](CLayerBase& l) { l.m_fVisible = 0; }, Panel::kDataLayerHidden},
        {"paint lock", [](CLayerBase& l) { l.m_fPreservePixels = 1; }, Panel::kDataLayerLocked},
        {"lock all", [](CLayerBase& l) { l.m_fLockAll = 1; }, Panel::kDataLayerLocked},
        {"a friend's", [](CLayerBase& l) { l.m_fOwned = 0; }, Panel::kDataLayerLocked},
    };
    for (const Case& c : cases) {
        CLayerBase& layer = Layer();
        c.spoil(layer);
        CNoticeEar ear;
        Panel& panel = Open();
        EXPECT_FALSE(panel.Visible()) << c.what;
        EXPECT_EQ(ToolType(), kOilBrush) << c.what;
        EXPECT_EQ(ear.m_aNotices, std::vector<int>{c.notice}) << c.what;
        layer.m_fVisible = layer.m_fOwned = 1;
        layer.m_fPreservePixels = layer.m_fLockAll = 0;
    }
}

// A text layer is offered to be made paint; only the yes to that question
// converts it, and the panel then comes up on it.
TEST_F(WarpToolPanelTest, ATextLayerIsMadePaintOnceTheUserSaysSo)
{
    ASSERT_EQ(Canvas().LayerManager().AddLayerNoUndo(1, CLayerBase::kText), kErrNone);
    Canvas().LayerManager().SetActiveLayer(1);
    const auto type = [&] { return Canvas().LayerManager().Layer(1)->LayerType(); };
    Panel& panel = Open();
    EXPECT_FALSE(panel.Visible());
    EXPECT_EQ(ToolType(), kOilBrush);
    CAnswer other(77), asked(Panel::kRasterizeRequest);
    (void)panel.ProcessData(CPV3YesNoDialog::kDataAnswer, static_cast<gCCmdTarget*>(&other), 1, 1);
    (void)panel.ProcessData(CPV3YesNoDialog::kDataAnswer, static_cast<gCCmdTarget*>(&asked), 0, 1);
    EXPECT_EQ(type(), CLayerBase::kText) << "another question, or no";
    (void)panel.ProcessData(CPV3YesNoDialog::kDataAnswer, static_cast<gCCmdTarget*>(&asked), 1, 1);
    EXPECT_EQ(type(), CLayerBase::kPaint);
    EXPECT_EQ(ToolType(), Panel::kWarpToolType) << "the panel came up on the converted layer";
}

// Expand and swirl are held by the tool from -1 to 1 and shown from 0 to 1.
TEST_F(WarpToolPanelTest, CentredSlidersSendTwiceThePositionLessOne)
{
    Open();
    CWarpTool* tool = Warp();
    ASSERT_NE(tool, nullptr);
    struct Case {
        float position, held;
    } const cases[] = {{0.5f, 0.0f}, {1.0f, 1.0f}, {0.0f, -1.0f}, {0.75f, 0.5f}};
    for (const Case& c : cases) {
        Report(Panel::kExpand, c.position);
        Report(Panel::kSwirl, c.position);
        EXPECT_FLOAT_EQ(tool->m_rExpand, c.held) << c.position;
        EXPECT_FLOAT_EQ(tool->m_rSwirl, c.held) << c.position;
        tool->m_rExpand = tool->m_rSwirl = 0.25f;
        ASSERT_EQ(m_pPanel->UpdateControl(-1, 0), kErrNone);
        EXPECT_FLOAT_EQ(Position(Panel::kExpand), 0.625f) << "read back from the tool";
    }
    Report(Panel::kHardness, 0.3f);
    EXPECT_FLOAT_EQ(tool->m_rHardness, 0.3f);
    Report(Panel::kMove, 0.8f);
    EXPECT_FLOAT_EQ(tool->m_rMove, 0.8f);
    EXPECT_EQ(presetarea::Name(m_pPanel->PresetArea()), AppString(presetarea::kStrNoPreset))
        << "a change names no preset";
}

TEST_F(WarpToolPanelTest, RestoreStillsTheLowerSlidersAndIsReadBackOnTheNextShow)
{
    Open();
    const auto active = [&](uint32_t id) { return m_pPanel->GetControl(int32_t(id))->Active(); };
    Report(Panel::kRestore, 1);
    EXPECT_EQ(Warp()->m_fRestore, 1);
    for (uint32_t id : {Panel::kMove, Panel::kExpand, Panel::kSwirl})
        EXPECT_FALSE(active(id)) << id;
    EXPECT_TRUE(active(Panel::kSize));
    (void)m_pPanel->CloseModalPane(Panel::kResultOK);
    Open();
    auto* toggle = dynamic_cast<CPV4ToggleControl*>(m_pPanel->GetControl(int32_t(Panel::kRestore)));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->State(), 1);
    EXPECT_FALSE(active(Panel::kSwirl));
    Report(Panel::kRestore, 0);
    EXPECT_TRUE(active(Panel::kSwirl));
}

TEST_F(WarpToolPanelTest, ASizeSetElsewhereMovesTheSizeSlider)
{
    Open();
    SSetting size{CToolBase::kPropSize, 0.3f};
    ASSERT_EQ(gCCmdTarget::SetBackboneData(Panel::kDataSetting, &size, sizeof size), kErrNone);
    EXPECT_NEAR(Position(Panel::kSize), 0.3f, 1e-6f);
}

// The layer as the warp left it goes into the painting with OK (one undo
// step) and back to the untouched cells with Cancel; either way the brush
// in use before comes back.
TEST_F(WarpToolPanelTest, OKKeepsTheWarpAndCancelPutsTheLayerBack)
{
    const std::vector<CPaintCell> original = Cells();
    for (int result : {Panel::kResultCancel, Panel::kResultOK}) {
        Panel& panel = Open();
        ASSERT_NE(Warp(), nullptr);
        CPaintCellNav nav(&Layer().m_Cells, nullptr);
        const CPaintCell pushed{0xFFC02020u, 80, 0, 0};
        for (int32_t x = 16; x < 24; ++x)
            nav.SetRandomCell(x, 18, &pushed);
        const std::vector<CPaintCell> warped = Cells();
        (void)panel.CloseModalPane(result);
        EXPECT_EQ(Cells(), result == Panel::kResultOK ? warped : original) << result;
        EXPECT_EQ(ToolType(), kOilBrush) << result;
    }
}

// A tool is brought back only when one was recorded at the show: with no
// painting to warp (here, no backbone to ask) the tool in use stays,
// whatever an earlier show kept.
TEST_F(WarpToolPanelTest, WithoutAPaintingTheToolInUseStays)
{
    (void)Open().CloseModalPane(Panel::kResultCancel);
    Select(kOtherBrush);
    Panel panel;
    ASSERT_EQ(panel.SetupRoot(nullptr, nullptr, 0), kErrNone);
    gCCmdTarget* backbone = gCCmdTarget::BackboneModule();
    gCCmdTarget::SetBackboneModule(nullptr);
    const int shown = panel.Show(0, 0, 0, nullptr);
    gCCmdTarget::SetBackboneModule(backbone);
    ASSERT_EQ(shown, kErrNone);
    EXPECT_TRUE(panel.Visible());
    EXPECT_FALSE(panel.PreviousTool());
    EXPECT_EQ(ToolType(), kOtherBrush);
    (void)panel.CloseModalPane(Panel::kResultOK);
    EXPECT_EQ(ToolType(), kOtherBrush);
}
