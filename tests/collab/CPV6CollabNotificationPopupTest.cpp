// The popup of live painting's notices over the painting area: a new notice
// shows there with its actions and a list button stays while notices are
// kept; a press on the popup puts it away and keeps the notice, one on an
// action carries it out and removes the notice; a notice removed, or all
// of them, takes the popup along.
#include "app/AppStrings.h"
#include "support/TestStrings.h"
#include "app/CCollabAsset.h"
#include <fstream>
#include <filesystem>
#include "collab/CPV6CollabNotificationManager.h"
#include "collab/CollabPaneFixture.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerBase.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3Control.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"

namespace {

using Notice = CPV6CollabNotification;
using Popup = CCollabNotificationPopup;

class CollabNotificationPopupTest : public CollabPaneTest {
protected:
    void SetUp() override
    {
        ZER3AVAzoride::SetCollabNotificationsMaker(&CPV6CollabNotificationManager::Make);
        CollabPaneTest::SetUp();
    }
    void TearDown() override
    {
        CollabPaneTest::TearDown();
        ZER3AVAzoride::SetCollabNotificationsMaker(nullptr);
    }
    // The interface's manager, made by the first notice.
    CPV6CollabNotificationManager* Notify(int kind, uint32_t friendID)
    {
        (void)UI().DoCollabNotification(kind, friendID, 1, 0, gCString());
        return CPV6CollabNotificationManager::Current();
    }
    static int Press(CPV6CollabNotificationManager& manager, uint32_t id)
    {
        return manager.ProcessData(CPV2Control::kDataClick, manager.Popup().Control(id), 0, 1);
    }
    static int VisibleActions(const Popup& popup)
    {
        return int(popup.ActionButton(0)->Visible() != 0) + int(popup.ActionButton(1)->Visible() != 0);
    }
};

} // namespace

TEST_F(CollabNotificationPopupTest, ANewNoticeShowsWithItsActionsAndAPressPutsItAway)
{
    CCollabContact* bob = Friend("bob@example.org");
    ASSERT_TRUE(bob);
    const auto id = uint32_t(bob->m_nID);
    CPV6CollabNotificationManager* manager = Notify(Notice::kChat, id);
    ASSERT_TRUE(manager);
    const Popup& popup = manager->Popup();
    ASSERT_TRUE(popup.Layer()) << "the layer lies over the painting area";
    EXPECT_EQ(popup.Layer()->Parent(), static_cast<CWidget*>(UI().MainBackdrop()));
    ASSERT_TRUE(popup.Showing());
    EXPECT_EQ(popup.ShownUID(), manager->Notification(0)->m_nUID);
    EXPECT_EQ(VisibleActions(popup), 1);
    EXPECT_EQ(int32_t(popup.ActionButton(0)->GetUserData(0)), Notice::kItemShowChat);
    EXPECT_TRUE(popup.ListButton()->Visible());

    // A paint invitation takes the popup over with Accept and Decline.
    ASSERT_EQ(Notify(Notice::kPaintInvitation, id), manager);
    EXPECT_EQ(popup.ShownUID(), manager->Notification(1)->m_nUID);
    EXPECT_EQ(VisibleActions(popup), 2);
    EXPECT_EQ(int32_t(popup.ActionButton(1)->GetUserData(0)), Notice::kItemDecline);

    // A press on the popup puts it away; the notice stays listed.
    EXPECT_EQ(Press(*manager, Popup::kPopup), kErrNone);
    EXPECT_FALSE(popup.Showing());
    EXPECT_EQ(manager->Count(), 2u);
    EXPECT_EQ(manager->HandleNotificationButton(manager->Popup().Control(Popup::kFirstAction)), kErrBadParam)
        << "no notice is shown";
    EXPECT_EQ(manager->Count(), 2u);

    // Removing the notice shown takes the popup along; the last one gone
    // takes the list button.
    ASSERT_EQ(manager->DisplayNotificationPopup(manager->Notification(0), 1), kErrNone);
    ASSERT_EQ(manager->RemoveNotificationByID(manager->Notification(0)->m_nUID, 1), kErrNone);
    EXPECT_FALSE(popup.Showing());
    ASSERT_EQ(manager->DisplayNotificationPopup(manager->Notification(0), 1), kErrNone);
    ASSERT_EQ(manager->RemoveAllNotifications(1), kErrNone);
    EXPECT_FALSE(popup.Showing()) << "the popup never outlives its notice";
    EXPECT_FALSE(popup.ListButton()->Visible());
}

// Decline on the invitation's popup ends the session and removes the
// notice; a notice of a friend no longer known shows nothing.
TEST_F(CollabNotificationPopupTest, AnActionIsCarriedOutAndItsNoticeRemoved)
{
    CCollabContact* bob = Friend("bob@example.org");
    ASSERT_TRUE(bob);
    CPV6CollabNotificationManager* manager = Notify(Notice::kPaintInvitation, uint32_t(bob->m_nID));
    ASSERT_TRUE(manager && manager->Popup().Showing());
    EXPECT_EQ(Press(*manager, Popup::kSecondAction), kErrHandled);
    EXPECT_EQ(manager->Count(), 0u);
    EXPECT_FALSE(manager->Popup().Showing());

    ASSERT_EQ(Notify(Notice::kChat, uint32_t(bob->m_nID) + 100), manager);
    EXPECT_EQ(manager->Count(), 1u);
    EXPECT_FALSE(manager->Popup().Showing());
    EXPECT_EQ(manager->DisplayNotificationPopup(nullptr, 0), kErrBadParam);
}

// A friend's file is offered in the popup with Accept and Decline: Accept
// takes the waiting file into the chat, whose notice follows; Decline
// deletes it unseen.
TEST_F(CollabNotificationPopupTest, AFilesOfferIsAnsweredFromThePopup)
{
    CCollabContact* bob = Friend("bob@example.org");
    ASSERT_TRUE(bob);
    ScratchFolder folder;
    for (const int accept : {1, 0}) {
        SCOPED_TRACE(accept ? "accepted" : "declined");
        const uint32_t transfer = 70 + uint32_t(accept);
        CCollabFileOffer offer;
        offer.nFriendID = bob->m_nID;
        offer.nTransferID = transfer;
        offer.sName = S(u"Sketch");
        ASSERT_EQ(gCCmdTarget::SetUIData(int(kDataFileOffered), &offer, sizeof offer), kErrNone);
        CPV6CollabNotificationManager* manager = CPV6CollabNotificationManager::Current();
        ASSERT_TRUE(manager && manager->Popup().Showing());
        const Notice* asked = manager->NotificationByUID(manager->Popup().ShownUID());
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->m_nKind, Notice::kFileOffered);
        EXPECT_EQ(asked->MessageForNotification().Utf8(), "bob offers you a file: Sketch");
        EXPECT_EQ(VisibleActions(manager->Popup()), 2);
        EXPECT_EQ(int32_t(manager->Popup().ActionButton(0)->GetUserData(0)), Notice::kItemAcceptFile);
        EXPECT_EQ(int32_t(manager->Popup().ActionButton(1)->GetUserData(0)), Notice::kItemDeclineFile);

        const std::string path = folder / std::to_string(transfer);
        std::ofstream(path, std::ios::binary) << "sketch bytes";
        const size_t chat = bob->m_aHistory.size();
        ASSERT_EQ(m_pManager->ReceivedAssetFile(bob, CCollabAsset::kGeneral, path, transfer), kErrNone);
        EXPECT_EQ(bob->m_aHistory.size(), chat) << "nothing joins the chat before the answer";
        EXPECT_EQ(Press(*manager, accept ? Popup::kFirstAction : Popup::kSecondAction), kErrHandled);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(bob->m_aHistory.size(), chat + size_t(accept));
        const Notice* shown = manager->NotificationByUID(manager->Popup().ShownUID());
        EXPECT_EQ(shown && manager->Popup().Showing() && shown->m_nKind == Notice::kFileReceived, accept == 1)
            << "the received file's notice follows an accept";
        ASSERT_EQ(manager->RemoveAllNotifications(1), kErrNone);
    }
}

// A friend's request that could not be taken (another version of the
// program) is told in the popup, in its own words and without actions, and
// kept once however often it comes.
TEST_F(CollabNotificationPopupTest, ARefusedRequestIsToldInThePopupWithoutStoppingTheWork)
{
    CCollabContact* bob = Friend("bob@example.org");
    ASSERT_TRUE(bob);
    constexpr uint32_t kOtherVersion = 3000000949u;
    const CCollabPeerNotice notice{bob->m_nID, kErrBadParam, kOtherVersion};
    for (int time = 0; time < 2; ++time)
        ASSERT_EQ(gCCmdTarget::SetUIData(int(kDataPeerNotice), &notice, sizeof notice), kErrNone);
    CPV6CollabNotificationManager* manager = CPV6CollabNotificationManager::Current();
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->Count(), 1u);
    EXPECT_EQ(manager->Notification(0)->m_nKind, Notice::kPeerNotice);
    EXPECT_EQ(manager->Notification(0)->MessageForNotification().Utf8(), AppString(kOtherVersion).Utf8());
    ASSERT_TRUE(manager->Popup().Showing());
    EXPECT_EQ(VisibleActions(manager->Popup()), 0);
    EXPECT_EQ(Press(*manager, Popup::kPopup), kErrNone);
    EXPECT_FALSE(manager->Popup().Showing());
}

// A layer notice names the layer by its UID wherever it stands by then, and
// shows nothing once the layer is gone; one about a layer handed over shows
// only while the layer is the user's.
TEST_F(CollabNotificationPopupTest, ALayerNoticeFollowsItsLayerByUID)
{
    CCollabContact* bob = Friend("bob@example.org");
    ASSERT_TRUE(bob);
    const auto id = uint32_t(bob->m_nID);
    CLayerManager& layers = DocumentsAppTest::m_pManager->ActiveDocument()->Canvas().LayerManager();
    ASSERT_EQ(layers.AddLayerNoUndo(1, CLayerBase::kPaint), kErrNone);
    layers.SetLayerUID(1, 41);
    layers.Layer(1)->m_sName = TextOf(u"Sky");
    CPV6CollabNotificationManager* manager = Notify(Notice::kChat, id);
    ASSERT_TRUE(manager);
    ASSERT_EQ(UI().DoCollabNotification(Notice::kLayerRequest, id, 1, 41, gCString()), kErrNone);
    const Notice* wanted = manager->Notification(1);
    ASSERT_TRUE(wanted);
    const std::string asks = bob->m_sName.Utf8() + " asks for your layer ";
    EXPECT_EQ(wanted->MessageForNotification().Utf8(), asks + "1 - Sky");
    EXPECT_EQ(manager->Popup().ShownUID(), wanted->m_nUID);
    EXPECT_EQ(VisibleActions(manager->Popup()), 2);
    EXPECT_EQ(int32_t(manager->Popup().ActionButton(0)->GetUserData(0)), Notice::kItemGiveLayer);
    ASSERT_EQ(layers.AddLayerNoUndo(0, CLayerBase::kPaint), kErrNone);
    EXPECT_EQ(wanted->MessageForNotification().Utf8(), asks + "2 - Sky") << "the notice did not follow its layer";

    ASSERT_EQ(UI().DoCollabNotification(Notice::kLayerHanded, id, 1, 41, gCString()), kErrNone);
    const Notice* handed = manager->Notification(2);
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->MessageForNotification().Utf8(), "You now own the layer: Sky");
    layers.Layer(2)->m_fOwned = 0;
    EXPECT_TRUE(handed->MessageForNotification().IsEmpty());
    layers.DeleteLayerNoUndo(2);
    EXPECT_TRUE(wanted->MessageForNotification().IsEmpty());
    EXPECT_EQ(wanted->HandleActionForNotification(Notice::kItemGiveLayer), kErrNone);
}
