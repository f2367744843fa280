// The manager's modes, its sub-managers and the two ends of the panes'
// life: the last step of start-up and the teardown before the quit.
#include "UITestKit.h"
#include "ui/CPV3UIBaseObject.h"
#include "ui/PanelIDs.h"

namespace {

// The slots whose makers ran, in order.
std::vector<int> g_aMade;

template <int Slot, bool Fails> std::unique_ptr<gCCmdTarget> MakeSubManager(ZER3AVAzoride&)
{
    g_aMade.push_back(Slot);
    return Fails ? nullptr : std::make_unique<gCCmdTarget>();
}

// Logs the ids it hears with their size.
class Listener : public CPV3UIBaseObject {
public:
    int ProcessData(int id, const void*, int64_t size, int) override
    {
        m_aHeard.push_back({unsigned(id), size});
        return kErrNone;
    }
    using CPV3UIBaseObject::ProcessData;
    std::vector<std::pair<unsigned, int64_t>> m_aHeard;
};

class UIManagerTest : public UIFixture {
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        m_pUI->SetBackdrop(m_pMainBackdrop);
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        g_aMade.clear();
    }
    void TearDown() override
    {
        for (int slot = 0; slot < ZER3AVAzoride::kSubManagerCount; ++slot)
            ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::ESubManager(slot), nullptr);
        UIFixture::TearDown();
    }
    FakeFactory m_Factory;
};

constexpr uint32_t kPods = ZER3AVAzoride::kModePods, kTray = ZER3AVAzoride::kModeTray;

} // namespace

TEST_F(UIManagerTest, TheUIModeIsPodsOrTrayAndStaysWhileTheInterfaceIsCleared)
{
    struct SCase {
        uint32_t before;
        int clear;
        uint32_t asked;
        uint32_t after;
    } cases[] = {
        {0, 0, kPods, kPods}, {0, 0, kTray, kTray}, {0, 0, gFourCC("xxxx"), kPods}, {kTray, 0, gFourCC("xxxx"), kPods},
        {kPods, 0, kTray, kTray}, {kTray, 1, kPods, kTray}, {kPods, 1, 0, kPods},
    };
    for (const SCase& c : cases) {
        ZER3AVAzoride ui(nullptr);
        if (c.before)
            ui.SetUIMode(c.before, 0);
        ui.SetTemporaryClearMode(c.clear, 0);
        EXPECT_EQ(ui.SetUIMode(c.asked, 1), kErrNone);
        EXPECT_EQ(ui.UIMode(), c.after) << std::hex << c.before << " " << c.asked << " clear " << c.clear;
    }
}

TEST_F(UIManagerTest, ANewLightingStyleIsAnnouncedOnce)
{
    Listener listener;
    const auto kLighting = unsigned(ZER3AVAzoride::kDataLightingChanged);
    EXPECT_EQ(m_pUI->SetLightingMode(1, 1), kErrNone);
    EXPECT_EQ(m_pUI->SetLightingMode(1, 1), kErrNone);
    EXPECT_EQ(m_pUI->SetLightingMode(0, 0), kErrNone);
    EXPECT_EQ(m_pUI->LightingMode(), 0);
    EXPECT_EQ(listener.m_aHeard, (std::vector<std::pair<unsigned, int64_t>>{{kLighting, 1}}))
        << "the mode travels as the size; the same mode again and an unannounced change are not heard";
}

TEST_F(UIManagerTest, TheMomentaryToolsAreNeverTheToolToComeBackTo)
{
    struct SCase {
        int32_t tool;
        int32_t kept;
    } cases[] = {{4901, 4901}, {4910, 4901}, {4924, 4901}, {4926, 4901}, {4916, 4916}, {4911, 4911}};
    for (const SCase& c : cases) {
        m_pUI->SetTempToolIndex(c.tool);
        EXPECT_EQ(m_pUI->TempToolID(), c.kept) << c.tool;
    }
}

TEST_F(UIManagerTest, SubManagersAreMadeInOrderAndTheFirstFailureStopsWith24)
{
    using UI = ZER3AVAzoride;
    UI::InstallManagerMaker(UI::kPodManager, &MakeSubManager<UI::kPodManager, false>);
    UI::InstallManagerMaker(UI::kShortcutManager, &MakeSubManager<UI::kShortcutManager, false>);
    UI::InstallManagerMaker(UI::kStencilManager, &MakeSubManager<UI::kStencilManager, true>);
    UI::InstallManagerMaker(UI::kDropManager, &MakeSubManager<UI::kDropManager, false>);
    EXPECT_EQ(m_pUI->SetupContainers(), kErrCreateObject);
    EXPECT_EQ(g_aMade, (std::vector<int>{UI::kPodManager, UI::kShortcutManager, UI::kStencilManager}));
    EXPECT_NE(m_pUI->PodManager(0), nullptr);
    EXPECT_EQ(m_pUI->SubManager(UI::kStencilManager), nullptr) << "a failed one is not kept";
    EXPECT_EQ(m_pUI->SubManager(UI::kDropManager), nullptr) << "later ones are not made";
    EXPECT_EQ(m_pUI->Workbench(1), nullptr) << "a slot without a maker stays empty";

    g_aMade.clear();
    UI::InstallManagerMaker(UI::kStencilManager, &MakeSubManager<UI::kStencilManager, false>);
    EXPECT_EQ(m_pUI->SetupContainers(), kErrNone);
    EXPECT_EQ(g_aMade, (std::vector<int>{UI::kStencilManager, UI::kDropManager})) << "made ones are kept";
    EXPECT_EQ(m_pUI->SubManager(UI::ESubManager(UI::kSubManagerCount)), nullptr);

    g_aMade.clear();
    UI::InstallManagerMaker(UI::kWorkbench, &MakeSubManager<UI::kWorkbench, false>);
    EXPECT_EQ(m_pUI->Workbench(0), nullptr);
    EXPECT_NE(m_pUI->Workbench(1), nullptr) << "made on first use";
    EXPECT_EQ(m_pUI->Workbench(1), m_pUI->Workbench(0));
    EXPECT_EQ(g_aMade, (std::vector<int>{UI::kWorkbench}));
}

TEST_F(UIManagerTest, TheLastStepOfStartUpSelectsTheStartToolAndMakesTheProgressPanes)
{
    struct SCase {
        bool factory;
        int32_t broken;
        int made;
        size_t alerts;
    } cases[] = {{true, 0, 2, 0}, {true, PanelID::kBusy, 1, 1}, {false, 0, 0, 0}};
    for (const SCase& c : cases) {
        ZER3AVAzoride ui(nullptr);
        m_Factory.m_nMade = 0;
        m_Factory.m_nBroken = c.broken;
        ZER3AVAzoride::SetPanelFactory(c.factory ? &m_Factory : nullptr);
        m_Backbone.m_aLog.clear();
        const size_t alerts = m_pDesktop->Alerts().size();
        EXPECT_EQ(ui.DoPostConstructionSetup(), kErrNone);
        EXPECT_EQ(m_Backbone.m_aLog.front(), 0xFF000039u) << "the start tool is selected first";
        EXPECT_EQ(m_Factory.m_nMade, c.made);
        EXPECT_EQ(ui.PanelCount(), c.made);
        EXPECT_EQ(m_pDesktop->Alerts().size() - alerts, c.alerts) << "a pane without a class is no failure";
    }
}

TEST_F(UIManagerTest, DeletePanelsRunsOnceAndEndsAtMostAHundredModalDisplays)
{
    Listener listener;
    ASSERT_NE(m_pUI->GetPanel(2000, nullptr, 1, nullptr), nullptr);
    ASSERT_NE(m_pUI->GetPanel(1000, nullptr, 1, nullptr), nullptr);
    std::vector<std::unique_ptr<CWidget>> modal(150);
    for (auto& widget : modal) {
        widget = std::make_unique<CWidget>();
        ASSERT_EQ(m_pMainBackdrop->DoModal(widget.get()), kErrNone);
    }
    EXPECT_EQ(m_pUI->DeletePanels(), kErrNone);
    EXPECT_EQ(CBackdrop::m_aModality.GetSize(), 50);
    EXPECT_EQ(m_Factory.m_aLog, (std::vector<std::string>{"contents 2000", "contents 1000"}));
    EXPECT_EQ(m_pUI->PanelCount(), 2) << "the pane objects stay";
    ASSERT_EQ(listener.m_aHeard.size(), 1u);
    EXPECT_EQ(listener.m_aHeard[0].first, unsigned(ZER3AVAzoride::kDataPanesClosing));
    EXPECT_EQ(m_pUI->PanelsDeleted(), 1);

    EXPECT_EQ(m_pUI->DeletePanels(), kErrNone);
    EXPECT_EQ(CBackdrop::m_aModality.GetSize(), 50) << "the second call does nothing";
    EXPECT_EQ(m_Factory.m_aLog.size(), 2u);
    EXPECT_EQ(listener.m_aHeard.size(), 1u);
    CBackdrop::m_aModality.RemoveAll();
}
