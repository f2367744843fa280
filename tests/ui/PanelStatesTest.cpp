// The panel states: their block in the preferences, intact and damaged; the
// persistency ids; the modal list's dimming and the menus; panel solo and
// clear-canvas mode; and the pane's own state as it floats, is dragged,
// hidden and shown again.
#include "PaneTestKit.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "platform/PlatformWindow.h"
#include "ui/CPV3PanelState.h"
#include "ui/CPV5PanePositioner.h"
#include "ui/ZER3AVAzoride.h"
#include <memory>

namespace {

constexpr int32_t kStateA = int32_t(0xFF003E84), kStateB = int32_t(0xFF003E9A);

// The payload of the block the manager writes, and the three value records after it.
struct SWritten {
    std::vector<uint8_t> block;
    int stored = 0;
};

SWritten Write(const CPV3PanelStateManager& manager)
{
    gCMemFile file;
    EXPECT_EQ(manager.WritePersistencyData(&file), kErrNone);
    SWritten out;
    file.SetFilePos(0);
    while (file.Length() - file.GetFilePos() >= 12) {
        int tag = 0;
        long long length = 0;
        file.ReadInt32(tag);
        file.ReadInt64(length);
        std::vector<uint8_t> payload(static_cast<size_t>(length));
        file.ReadBlock(payload.data(), length);
        if (uint32_t(tag) == CPV3PanelStateManager::kRecordStates)
            out.block = payload;
        else
            ++out.stored;
    }
    return out;
}

int Read(CPV3PanelStateManager& manager, const std::vector<uint8_t>& block)
{
    gCMemFile file;
    file.WriteBlock(block.data(), int64_t(block.size()));
    return manager.ReadStates(file);
}

void PutInt64(std::vector<uint8_t>& bytes, size_t at, int64_t value)
{
    for (int i = 0; i < 8; ++i)
        bytes[at + size_t(i)] = uint8_t(uint64_t(value) >> (8 * i));
}

class PanelStateBlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CPV3PanelState* a = m_Written.GetStateForPanel(kStateA, 1);
        a->m_fVisible = 1;
        a->m_nX = -40;
        a->m_nY = 700;
        a->m_rRotation = 0.25f;
        a->m_fUseDefaultPosition = 0;
        a->m_fInWindow = 0;
        a->m_nContentHeight = 321;
        a->SetCustomDataItem(150, 7);
        CPV3PanelState* b = m_Written.GetStateForPanel(kStateB, 1);
        b->m_nDockTray = 2;
        b->m_nDockSlot = 5;
        b->m_fDocked = 1;
        b->m_nPaneValue = 9;
    }
    CPV3PanelStateManager m_Written;
};

} // namespace

// Written and read back, every field that is stored comes back as it was;
// the three values follow the block.
TEST_F(PanelStateBlockTest, StatesComeBackAsTheyWereWritten)
{
    const SWritten written = Write(m_Written);
    EXPECT_EQ(written.stored, 3);
    CPV3PanelStateManager read;
    ASSERT_EQ(Read(read, written.block), kErrNone);
    ASSERT_EQ(read.StateCount(), 2);
    const CPV3PanelState* a = read.GetStateForPanel(kStateA, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_fVisible, 1);
    EXPECT_EQ(a->m_nX, -40);
    EXPECT_EQ(a->m_nY, 700);
    EXPECT_EQ(a->m_rRotation, 0.25f);
    EXPECT_EQ(a->m_fUseDefaultPosition, 0);
    EXPECT_EQ(a->m_fInWindow, 0);
    EXPECT_EQ(a->m_nContentHeight, 321);
    EXPECT_EQ(a->GetCustomDataItem(150), 7);
    EXPECT_EQ(a->GetCustomDataItem(151), -1);
    const CPV3PanelState* b = read.GetStateForPanel(kStateB, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_nDockTray, 2);
    EXPECT_EQ(b->m_nDockSlot, 5);
    EXPECT_EQ(b->m_fDocked, 1);
    EXPECT_EQ(b->m_nPaneValue, 9);
}

// A state record whose length runs backwards or past the block damages the
// block: nothing of it is taken. A damaged value record inside a state
// drops that state alone.
TEST_F(PanelStateBlockTest, ADamagedBlockLeavesTheStatesAsTheyWere)
{
    const std::vector<uint8_t> good = Write(m_Written).block;
    // The first state's record length, and its first value record's length.
    constexpr size_t kStateLength = 4, kValueLength = 12 + 4;
    struct SCase {
        const char* name;
        size_t at;
        int64_t length;
        int result;
        int kept;
    };
    const SCase cases[] = {
        {"state length negative", kStateLength, -12, kErrFileReadWrite, 0},
        {"state length past the block", kStateLength, int64_t(good.size()), kErrFileReadWrite, 0},
        {"value length past its state", kValueLength, 1 << 20, kErrNone, 1},
        {"value length negative", kValueLength, -1, kErrNone, 1},
    };
    for (const SCase& c : cases) {
        std::vector<uint8_t> damaged = good;
        PutInt64(damaged, c.at, c.length);
        CPV3PanelStateManager read;
        read.GetStateForPanel(kStateB, 1)->m_nX = 33;
        EXPECT_EQ(Read(read, damaged), c.result) << c.name;
        EXPECT_EQ(read.StateCount(), 1 + c.kept) << c.name;
        EXPECT_EQ(read.GetStateForPanel(kStateB, 0)->m_nX, 33) << c.name;
    }
    // A block cut inside a record's header ends without a state from it.
    CPV3PanelStateManager cut;
    EXPECT_EQ(Read(cut, std::vector<uint8_t>(good.begin(), good.begin() + 8)), kErrNone);
    EXPECT_EQ(cut.StateCount(), 0);
}

// The friends list's state is forgotten while live painting is off; without
// any state nothing at all is written.
TEST_F(PanelStateBlockTest, TheFriendsListIsForgottenAndNoStatesWriteNothing)
{
    m_Written.GetStateForPanel(CPV3PanelStateManager::kFriendsListState, 1);
    CPV3PanelStateManager read;
    ASSERT_EQ(Read(read, Write(m_Written).block), kErrNone);
    EXPECT_EQ(read.StateCount(), 2);
    EXPECT_EQ(read.GetStateForPanel(CPV3PanelStateManager::kFriendsListState, 0), nullptr);

    CPV3PanelStateManager empty;
    gCMemFile file;
    EXPECT_EQ(empty.WritePersistencyData(&file), kErrNone);
    EXPECT_EQ(file.Length(), 0);
}

TEST(PanelStateIDs, PersistencyIDsMapToPanelsAndBack)
{
    const std::pair<int32_t, int32_t> table[] = {
        {int32_t(0xFF003E84), 155800}, {int32_t(0xFF003E85), 122300}, {int32_t(0xFF003E88), -1},
        {int32_t(0xFF003E99), -1},     {int32_t(0xFF003EAC), 155600}, {int32_t(0xFF003EAF), -1},
        {int32_t(0xFF003EB3), 160600}, {int32_t(0xFF003EB4), -1},     {int32_t(0xFF003E83), -1},
    };
    for (const auto& [persistency, panel] : table)
        EXPECT_EQ(CPV3PanelStateManager::GetPanelIDForPersistencyID(persistency), panel) << std::hex << persistency;
    EXPECT_EQ(CPV3PanelStateManager::GetPersistencyIDForPanelID(155600), int32_t(0xFF003EAC));
    EXPECT_EQ(CPV3PanelStateManager::GetPersistencyIDForPanelID(156100), int32_t(0xFF003EAF));
    EXPECT_EQ(CPV3PanelStateManager::GetPersistencyIDForPanelID(-1), -1);
    EXPECT_EQ(CPV3PanelStateManager::GetPersistencyIDForPanelID(4242), -1);
    // States made for an id start at the default place; three start visible.
    CPV3PanelStateManager states;
    EXPECT_EQ(states.GetStateForPanel(0, 1), nullptr);
    EXPECT_EQ(states.GetStateForPanel(int32_t(0xFF003E85), 1)->m_fVisible, 1);
    EXPECT_EQ(states.GetStateForPanel(kStateA, 1)->m_fVisible, 0);
    EXPECT_EQ(states.GetStateForPanel(kStateA, 1)->m_fUseDefaultPosition, 1);
}

namespace {

// Live panes of the manager: made by a factory of probe panes, floating or
// inside the main backdrop, modal or not.
class LivePaneFactory : public CPanelFactory {
public:
    CUIPanel* NewPanel(int32_t id, gCCmdTarget* target, CWidget* parent) override
    {
        auto pane = std::make_unique<ProbePane>(id == kModalA || id == kModalB);
        pane->m_nPanelID = id;
        return pane->SetupRoot(target, parent, 0) == kErrNone ? pane.release() : nullptr;
    }
    int HasPanel(int32_t) override { return 1; }
    static constexpr int32_t kPlain = 4242, kOther = 4243, kModalA = 4244, kModalB = 4245, kKeptUp = 129700;
};

class PanelModesTest : public PaneFixture {
protected:
    std::string ExtraRecords() const override
    {
        // The recording strip (kKeptUp) is the program's own record.
        std::string records;
        for (int id : {4243, 4244, 4245})
            records += "record wdgt " + std::to_string(id) + " \"Probe\"\n  vsbl int 1\n  xsiz real 120\n  ysiz real 60\nend\n";
        return records;
    }
    void SetUp() override
    {
        PaneFixture::SetUp();
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
    }
    ProbePane* Live(int32_t id, CWidget* parent = nullptr)
    {
        return static_cast<ProbePane*>(m_pUI->CreatePanel(id, nullptr, parent));
    }
    bool MenusOn() const { return MainWindow()->PlatformWindow()->MenuBarEnabled(); }
    LivePaneFactory m_Factory;
};

} // namespace

// The first modal pane dims the other panes to 0.3 and turns the menus
// off; a second dims the first to 0.4. Closing the first takes the second
// off the list too, and everything comes back to full opacity.
TEST_F(PanelModesTest, ModalPanesDimWhatIsBelowThem)
{
    ProbePane* plain = Live(LivePaneFactory::kPlain);
    ProbePane* first = Live(LivePaneFactory::kModalA);
    ProbePane* second = Live(LivePaneFactory::kModalB);
    ASSERT_TRUE(plain && first && second);
    plain->Show(0, 0, 0, nullptr);
    first->Show(0, 0, 0, nullptr);
    EXPECT_FLOAT_EQ(plain->TargetOpacity(), 0.3f);
    EXPECT_FALSE(MenusOn());
    second->Show(0, 0, 0, nullptr);
    EXPECT_FLOAT_EQ(first->TargetOpacity(), 0.4f);
    EXPECT_FLOAT_EQ(plain->TargetOpacity(), 0.3f);
    EXPECT_EQ(States()->ModalPaneCount(), 2);

    States()->RemoveModalPane(first);
    EXPECT_EQ(States()->ModalPaneCount(), 0);
    EXPECT_FLOAT_EQ(first->TargetOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(second->TargetOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(plain->TargetOpacity(), 1.0f);
    EXPECT_TRUE(MenusOn());
    EXPECT_TRUE(States()->DimmedPanes().empty());
}

// A pane shown solo hides the others until it goes; clear-canvas mode
// cannot change meanwhile.
TEST_F(PanelModesTest, PanelSoloHidesTheOtherPanesWhileItIsUp)
{
    ProbePane* plain = Live(LivePaneFactory::kPlain);
    ProbePane* other = Live(LivePaneFactory::kOther);
    ProbePane* solo = Live(LivePaneFactory::kModalA);
    plain->Show(0, 0, 0, nullptr);
    other->Show(0, 0, 0, nullptr);
    solo->Show(0, 0, 0, nullptr);
    ASSERT_EQ(States()->DoPanelSolo(solo, 0), kErrNone);
    EXPECT_FALSE(plain->Visible());
    EXPECT_FALSE(other->Visible());
    EXPECT_TRUE(solo->Visible());
    EXPECT_TRUE(m_pUI->TemporaryClear());
    States()->SetUseClearCanvas(1, 0);
    EXPECT_FALSE(States()->UseClearCanvas());
    // Only the newest solo pane ends the mode.
    States()->UndoPanelSolo(plain, 0);
    EXPECT_FALSE(plain->Visible());
    States()->UndoPanelSolo(solo, 0);
    EXPECT_TRUE(plain->Visible());
    EXPECT_TRUE(other->Visible());
    EXPECT_FALSE(m_pUI->TemporaryClear());
}

// Clear-canvas mode hides the panes in the window and the floating panes
// over it; one floating far from the window and the panels that always
// stay up stay visible. Turned off, the hidden ones come back.
TEST_F(PanelModesTest, ClearCanvasHidesThePanesOverTheCanvas)
{
    m_pUI->SetBackdrop(m_pMainBackdrop);
    ProbePane* inWindow = Live(LivePaneFactory::kPlain, m_pMainBackdrop);
    ProbePane* over = Live(LivePaneFactory::kOther);
    ProbePane* away = Live(LivePaneFactory::kModalB);
    ProbePane* keptUp = Live(LivePaneFactory::kKeptUp);
    for (ProbePane* pane : {inWindow, over, away, keptUp})
        pane->Show(0, 0, 0, nullptr);
    States()->RemoveModalPane(away);
    over->PaletteWindow()->SetPosition(150, 100, 0);
    away->PaletteWindow()->SetPosition(1500, 900, 0);
    keptUp->PaletteWindow()->SetPosition(200, 120, 0);

    States()->SetUseClearCanvas(1, 0);
    EXPECT_FALSE(inWindow->Visible());
    EXPECT_FALSE(over->Visible());
    EXPECT_TRUE(away->Visible());
    EXPECT_TRUE(keptUp->Visible());
    States()->SetUseClearCanvas(0, 0);
    EXPECT_TRUE(inWindow->Visible());
    EXPECT_TRUE(over->Visible());
    EXPECT_TRUE(away->Visible());
}

namespace {

class PanePlacementTest : public PaneFixture {
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        m_pDesktop->SetScreens({{{0, 0, 1920, 1080}, 1.0f}, {{1920, 0, 3200, 1024}, 1.0f}});
    }
    gCPoint WindowAt(ProbePane& pane) const
    {
        const gCRect area = pane.PaletteWindow()->ClientArea();
        return gCPoint{area.left, area.top};
    }
};

} // namespace

// A point placed by its alignment and its area; the pane is 200 x 130
// (content 100 high under a 30-point title bar).
TEST_F(PanePlacementTest, APointIsPlacedByItsAlignmentAndArea)
{
    ProbePane& pane = Make(0);
    const int w = pane.Root()->UIWidth(), h = pane.Root()->UIHeight();
    m_pDesktop->Input().SetPointer(500, 400);
    const gCRect main = MainWindow()->ClientArea();
    struct SCase {
        int x, y, align, area;
        gCPoint expected;
    };
    const SCase cases[] = {
        {10, 20, 0, CPV5PanePositioner::kAreaDesktop, {10, 20}},
        {300, 300, CPV5PanePositioner::kAlignBottom | CPV5PanePositioner::kAlignRight,
         CPV5PanePositioner::kAreaDesktop, {300 - w, 300 - h}},
        {300, 300, CPV5PanePositioner::kAlignHCentre | CPV5PanePositioner::kAlignVCentre,
         CPV5PanePositioner::kAreaDesktop, {300 - w / 2, 300 - h / 2}},
        {5, 6, 0, CPV5PanePositioner::kAreaWindow, {main.left + 5, main.top + 6}},
        {0, -15, CPV5PanePositioner::kAlignHCentre, CPV5PanePositioner::kAreaCursor, {480 - w / 2, 365}},
    };
    for (const SCase& c : cases) {
        pane.SetPanelPosition(c.x, c.y, 0, c.align, c.area);
        EXPECT_EQ(WindowAt(pane).x, c.expected.x) << c.x << "," << c.y << " area " << c.area;
        EXPECT_EQ(WindowAt(pane).y, c.expected.y) << c.x << "," << c.y << " area " << c.area;
    }
}

// A pane partly off its screen comes back onto it: past the bottom right
// it moves up and left, past the top left it stops at the screen's corner;
// the screen is the one under the middle of its top edge.
TEST_F(PanePlacementTest, APaneOffItsScreenIsPulledBack)
{
    ProbePane& pane = Make(0);
    const int w = pane.Root()->UIWidth(), h = pane.Root()->UIHeight();
    const std::pair<gCPoint, gCPoint> table[] = {
        {{100, 100}, {100, 100}},
        {{1900 - w / 2 - 10, 1000}, {1920 - w, 1080 - h}},
        {{-50, -70}, {0, 0}},
        {{3150, 1000}, {3200 - w, 1024 - h}},
        {{5000, -500}, {3200 - w, 0}},
        {{1920 - w / 2 + 10, 500}, {1920, 500}},
    };
    for (const auto& [from, to] : table) {
        pane.PaletteWindow()->SetPosition(from.x, from.y, 0);
        pane.ClampToWindow(0);
        EXPECT_EQ(WindowAt(pane).x, to.x) << from.x << "," << from.y;
        EXPECT_EQ(WindowAt(pane).y, to.y) << from.x << "," << from.y;
    }
}

// A floating pane with a state opens first at its default place; its place
// is remembered when it goes, and the next show puts it there, pulled back
// onto the screen.
TEST_F(PanePlacementTest, AFloatingPaneComesBackWhereItWasLeftOnTheScreen)
{
    ProbePane& pane = Make(0, nullptr, [](ProbePane& p) { p.m_nPersistencyID = int32_t(0xFF003E9A); });
    pane.m_fDestroyOnHide = 0;
    pane.Show(0, 0, 0, nullptr);
    CPV3PanelState* state = States()->GetStateForPanel(int32_t(0xFF003E9A), 0);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->m_fUseDefaultPosition, 0);
    EXPECT_EQ(state->m_fInWindow, 0);
    EXPECT_EQ(state->m_fVisible, 1);
    pane.PaletteWindow()->SetPosition(1800, 1000, 0);
    pane.Hide(0, 0, 0);
    EXPECT_EQ(state->m_nX, 1800);
    EXPECT_EQ(state->m_nY, 1000);
    EXPECT_EQ(state->m_fVisible, 0);
    pane.Show(0, 0, 0, nullptr);
    EXPECT_EQ(WindowAt(pane).x, 1920 - pane.Root()->UIWidth());
    EXPECT_EQ(WindowAt(pane).y, 1080 - pane.Root()->UIHeight());
}
