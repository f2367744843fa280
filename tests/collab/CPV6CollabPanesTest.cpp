// The paint session pane's layouts follow the session's state, and the
// collaboration pane shows the session log as the manager keeps it: the
// newest 40 lines, oldest at the top.
#include "app/AppStrings.h"
#include "app/CCollabContact.h"
#include "app/CHFMApp.h"
#include "collab/CCollabManager.h"
#include "collab/CPV6CollabPane.h"
#include "collab/CPV6PaintSessionPane.h"
#include "collab/CollabText.h"
#include "collab/CollabPaneFixture.h"
#include "support/ScratchFolder.h"
#include "text/CTableWidget.h"
#include "text/CText.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/CPV5PanePositioner.h"
#include "raster/CImNav.h"
#include "widgets/CImWidget.h"
#include "widgets/CRoRectWidget.h"
#include "ui/UiAppTest.h"
#include "ui/ZER3AVAzoride.h"
#include <string>

namespace {

using Pane = CPV6PaintSessionPane;
using Manager = CCollabManager;

class CollabPanesTest : public LivePaintingUiTest {};

SPaintSessionState Status(int32_t friendID, int32_t state)
{
    SPaintSessionState status;
    status.nFriendID = friendID;
    status.nState = state;
    return status;
}

std::string LabelText(const Pane& pane, uint32_t id)
{
    const auto* label = pane.Layout() ? dynamic_cast<CTxWidget*>(pane.Layout()->FindByID(id)) : nullptr;
    return label && label->Text() ? label->Text()->m_csText.Utf8() : std::string("(none)");
}

std::string CellText(const CTableWidget& table, int row)
{
    const uint16_t* units = table.GetCellText(row, 0);
    std::string text;
    for (; units && *units; ++units)
        text += char(*units);
    return text;
}

} // namespace

// Without a partner nothing is under way whatever the state says; the
// friend's request has its own layout, the shared painting wins over all.
TEST(CollabPaintSessionPane, EachStateHasItsLayout)
{
    const struct { int32_t friendID, state, ready, layout; } kCases[] = {
        {0, Manager::kRequestReceived, 0, Pane::kLayoutIdle},
        {0, Manager::kHosting, 0, Pane::kLayoutIdle},
        {7, Manager::kIdle, 0, Pane::kLayoutIdle},
        {7, Manager::kLinkNegotiation, 0, Pane::kLayoutBusy},
        {7, Manager::kAnswering, 0, Pane::kLayoutBusy},
        {7, Manager::kRequestSent, 0, Pane::kLayoutBusy},
        {7, Manager::kRequestReceived, 0, Pane::kLayoutInvited},
        {7, Manager::kHosting, 0, Pane::kLayoutBusy},
        {7, Manager::kJoined, 0, Pane::kLayoutBusy},
        {7, 9, 0, Pane::kNoLayout},
        {0, Manager::kIdle, 1, Pane::kLayoutProject},
        {7, Manager::kRequestReceived, 1, Pane::kLayoutProject},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Pane::LayoutFor(Status(c.friendID, c.state), c.ready), c.layout)
            << c.friendID << " " << c.state << " " << c.ready;
}

TEST_F(CollabPanesTest, ThePaintSessionPaneExchangesItsLayoutAsTheSessionGoesOn)
{
    Pane pane;
    ASSERT_EQ(pane.SetupRoot(&UI(), nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, &UI()), kErrNone);
    EXPECT_EQ(pane.LayoutID(), Pane::kLayoutIdle) << "no session: choose a friend";
    EXPECT_TRUE(pane.GetControl(int32_t(Pane::kChooseButton)));
    EXPECT_EQ(LabelText(pane, Pane::kStatusLabel), AppString(Pane::kStrIdle).Utf8());

    // A friend the manager does not know asks: accept, decline and chat.
    SPaintSessionState status = Status(7, Manager::kRequestReceived);
    ASSERT_EQ(pane.UpdateForConnectionStatus(&status, 0, 0), kErrNone);
    EXPECT_EQ(pane.LayoutID(), Pane::kLayoutInvited);
    for (uint32_t button : {Pane::kAcceptButton, Pane::kDeclineButton, Pane::kChatButton})
        EXPECT_TRUE(pane.GetControl(int32_t(button))) << button;
    EXPECT_FALSE(pane.GetControl(int32_t(Pane::kChooseButton))) << "the idle layout's button went with it";
    EXPECT_EQ(pane.Layout()->GetUserData(0), 7u);
    gCString invitation = AppString(Pane::kStrInvited);
    (void)invitation.Replace(TextOf(u"%f"), AppString(Pane::kStrUnknown));
    EXPECT_EQ(LabelText(pane, Pane::kStatusLabel), invitation.Utf8());

    // The link and the request share a layout: only its line changes.
    status = Status(7, Manager::kLinkNegotiation);
    ASSERT_EQ(pane.UpdateForConnectionStatus(&status, 0, 0), kErrNone);
    const CWidget* busy = pane.Layout();
    EXPECT_EQ(pane.LayoutID(), Pane::kLayoutBusy);
    EXPECT_EQ(LabelText(pane, Pane::kStatusLabel), AppString(Pane::kStrLinking).Utf8());
    status = Status(7, Manager::kRequestSent);
    ASSERT_EQ(pane.UpdateForConnectionStatus(&status, 0, 0), kErrNone);
    EXPECT_EQ(pane.Layout(), busy) << "an unchanged layout stays";
    EXPECT_EQ(LabelText(pane, Pane::kStatusLabel), AppString(Pane::kStrRequestSent).Utf8());

    // The shared painting names the friend: unknown, in grey.
    ASSERT_EQ(pane.UpdateForConnectionStatus(&status, 0, 1), kErrNone);
    EXPECT_EQ(pane.LayoutID(), Pane::kLayoutProject);
    EXPECT_TRUE(pane.GetControl(int32_t(Pane::kEndButton)));
    auto* name = dynamic_cast<CTxWidget*>(pane.Layout()->FindByID(Pane::kEntryName));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->Text()->m_csText.Utf8(), AppString(Pane::kStrUnknown).Utf8());
    EXPECT_EQ(name->GetClientColour().m_nValue, 0xFFD8D8D8u);

    status = Status(7, 9);
    ASSERT_EQ(pane.UpdateForConnectionStatus(&status, 0, 0), kErrNone);
    EXPECT_EQ(pane.Layout(), nullptr) << "a state beyond the known ones shows nothing";
    EXPECT_FALSE(pane.GetControl(int32_t(Pane::kEndButton)));
}

TEST_F(CollabPanesTest, TheLogShowsTheNewestFortyLinesOldestFirst)
{
    CPV6CollabPane pane;
    ASSERT_EQ(pane.SetupRoot(&UI(), nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, &UI()), kErrNone);
    EXPECT_EQ(pane.CurrentPage(), CPV6CollabPane::kPageLog) << "the log comes first";

    // A manager of the test's own announces its lines to the interface.
    CCollabManager manager;
    for (int i = 1; i <= 45; ++i)
        ASSERT_EQ(manager.AddLogText(CollabText("line " + std::to_string(i) + " \t\r\n")), kErrNone);
    ASSERT_EQ(manager.LogLines().size(), CCollabManager::kKeptLines);
    const CTableWidget& log = *pane.LogTable();
    ASSERT_EQ(log.GetRowCount(), 40);
    EXPECT_EQ(CellText(log, 0), "line 6");
    EXPECT_EQ(CellText(log, 39), "line 45") << "the newest at the bottom, its blanks and line end gone";

    // The page button: the friends, with their two buttons, and back.
    ASSERT_EQ(pane.NextPage(), kErrNone);
    EXPECT_EQ(pane.CurrentPage(), CPV6CollabPane::kPageUsers);
    EXPECT_TRUE(pane.UserTable()->Visible());
    EXPECT_FALSE(pane.LogTable()->Visible());
    for (uint32_t button : {CPV6CollabPane::kAddButton, CPV6CollabPane::kRemoveButton})
        EXPECT_TRUE(pane.GetControl(int32_t(button))->Widget()->Visible()) << button;
    ASSERT_EQ(pane.NextPage(), kErrNone);
    EXPECT_EQ(pane.CurrentPage(), CPV6CollabPane::kPageLog);
    EXPECT_FALSE(pane.GetControl(int32_t(CPV6CollabPane::kAddButton))->Widget()->Visible());
}

// The presence dot: each channel times the colour's over 256; a colour
// that is not opaque moves only so far; presences beyond the table keep
// the dot as it is.
TEST(CollabPaneDots, PresenceColoursTintTheDot)
{
    using CollabPane = CPV6CollabPane;
    EXPECT_EQ(CollabPane::PresenceColour(0), 0xFF40D040u);
    EXPECT_EQ(CollabPane::PresenceColour(5), 0xFFFF0000u);
    EXPECT_EQ(CollabPane::PresenceColour(6), 0u);
    EXPECT_EQ(CollabPane::PresenceColour(-1), 0u);
    EXPECT_EQ(CollabPane::Tint(CPixel(0x80FFFFFF), CPixel(0xFF40D040)).m_nValue, 0x803FCF3Fu);
    EXPECT_EQ(CollabPane::Tint(CPixel(0xFF808080), CPixel(0x00000000)).m_nValue, 0xFF808080u);
    // Half the way from 0xFF to 0x7F (0xFF × 0x80 / 256) at alpha 0x80.
    EXPECT_EQ(CollabPane::Tint(CPixel(0xFFFFFFFF), CPixel(0x80808080)).m_nValue, 0xFFBFBFBFu);
}

// The session button's link indicator: green for a direct paint link,
// blue while it goes through a relay, at the dot's middle.
TEST_F(CollabPanesTest, TheLinkIndicatorTellsADirectLinkFromARelayedOne)
{
    CPV6CollabPane pane;
    ASSERT_EQ(pane.SetupRoot(&UI(), nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, &UI()), kErrNone);
    CPV3Control* session = pane.GetControl(int32_t(CPV6CollabPane::kSessionButton));
    ASSERT_TRUE(session);
    auto* indicator = dynamic_cast<CImWidget*>(session->Widget()->FindByID(CPV6CollabPane::kLinkIndicator));
    ASSERT_TRUE(indicator && indicator->Image());
    const auto middle = [&] {
        CImNav nav(indicator->Image());
        return nav.Row(indicator->Image()->Height() / 2)[indicator->Image()->Width() / 2].m_nValue;
    };
    EXPECT_EQ(middle(), CPV6CollabPane::Tint(CPixel(0xFFFFFFFF), CPixel(CPV6CollabPane::kDirectTint)).m_nValue);
    for (int32_t relayed : {1, 0, 1}) {
        ASSERT_EQ(pane.ProcessData(CPV6CollabPane::kDataRelayed, &relayed, sizeof relayed, 1), kErrNone);
        const uint32_t tint = relayed ? CPV6CollabPane::kRelayedTint : CPV6CollabPane::kDirectTint;
        EXPECT_EQ(middle(), CPV6CollabPane::Tint(CPixel(0xFFFFFFFF), CPixel(tint)).m_nValue) << relayed;
    }
    // The pane opens at the pointer.
    CPV5PanePositioner positioner;
    ASSERT_EQ(pane.GetDefaultPositionForPane(&positioner), kErrNone);
    EXPECT_EQ(positioner.m_fCentre, 0);
    EXPECT_EQ(positioner.m_nArea, CPV5PanePositioner::kAreaCursor);
}

// In the dark lighting the shared painting's friend entry is drawn dark.
TEST_F(CollabPanesTest, ThePaintSessionPanesFriendEntryFollowsTheLighting)
{
    Pane pane;
    ASSERT_EQ(pane.SetupRoot(&UI(), nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, &UI()), kErrNone);
    SPaintSessionState status = Status(7, Manager::kHosting);
    ASSERT_EQ(pane.UpdateForConnectionStatus(&status, 0, 1), kErrNone);
    auto* list = dynamic_cast<CRoRectWidget*>(pane.Layout()->FindByID(Pane::kFriendList));
    ASSERT_TRUE(list && list->Image());
    const auto inside = [&] {
        // The box keeps its drawing compressed.
        if (!list->Image() || list->DecompressImage() != kErrNone)
            return 0u;
        CImNav nav(list->Image());
        return nav.Row(list->Image()->Height() / 2)[list->Image()->Width() / 2].m_nValue;
    };
    for (int mode : {1, 0}) {
        ASSERT_EQ(pane.UpdatePanelForUILightingModeChange(mode, 0), kErrNone);
        EXPECT_EQ(inside(), mode ? 0xFF303030u : 0xFFFFFFFFu) << mode;
    }
}
