// The account pane made headless: the own account's picture picked into a
// white 60 by 60 square, cleared, and published with OK.
#include "app/CHFMApp.h"
#include "collab/CCollabManager.h"
#include "collab/CPV6AccountInfoPane.h"
#include "collab/CollabPaneFixture.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "support/ScratchFolder.h"
#include "ui/UiAppTest.h"

namespace {

// Drives the account pane and the notifications pane headless, taking each through SetupRoot and
// then Show before looking at it. A black picture goes straight into the account pane and the
// fitted result is read back pixel by pixel. For notifications, the tests install a manager maker,
// send notices through the interface and compare what the manager holds with the items the pane
// lists. The maker is static state outside the fixture, so both notification tests set it back to
// null at their end.
class CPV6AccountInfoPaneTest : public LivePaintingUiTest {};

// CImNav takes a non-const image, hence the cast; the pixel is only read here. The row comes
// first, so x indexes within Row(y).
uint32_t PixelAt(const CImage& image, int32_t x, int32_t y)
{
    CImNav nav(const_cast<CImage*>(&image));
    return nav.Row(y)[x].m_nValue;
}

} // namespace

TEST_F(CPV6AccountInfoPaneTest, APickedPictureIsFittedOverWhiteAndStaysPendingUntilOK)
{
    CPV6AccountInfoPane pane;
    ASSERT_EQ(pane.SetupRoot(&UI(), nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, &UI()), kErrNone);
    EXPECT_EQ(pane.ContactSessionID(), 0);
    EXPECT_FALSE(pane.AvatarChanged());

    CImage wide(120, 60);
    {
        CImNav nav(&wide);
        for (int32_t y = 0; y < 60; ++y)
            for (int32_t x = 0; x < 120; ++x)
                nav.Row(y)[x] = CPixel(0xFF000000);
    }
    ASSERT_EQ(pane.TakePicture(wide), kErrNone);
    ASSERT_TRUE(pane.NewAvatar());
    EXPECT_EQ(pane.NewAvatar()->Width(), 60);
    // Halved to fit, 120 by 60 becomes 60 by 30; centred in the square it covers rows 15 to 44, so
    // row 10 is still white and row 30 is black.
    EXPECT_EQ(PixelAt(*pane.NewAvatar(), 30, 10), 0xFFFFFFFFu) << "a wide picture leaves white above";
    EXPECT_EQ(PixelAt(*pane.NewAvatar(), 30, 30), 0xFF000000u);
    EXPECT_TRUE(pane.AvatarChanged());
}

// The notifications pane lists the manager's notifications: new ones white,
// seen ones grey at the next listing, each kind of the interface's lighting
// coloured its way, and removals close the gap.
#include "collab/CPV6CollabNotificationManager.h"
#include "collab/CPV6NotificationsPane.h"
#include "ui/CPV3ScrollBar.h"
#include "widgets/CRoRectWidget.h"

namespace {

// An item that is null or no CRoRectWidget gives 0, so a wrong item shows up as a failed colour
// comparison, not as a crash.
uint32_t Fill(const CPV6NotificationsPane& pane, size_t index)
{
    auto* box = dynamic_cast<CRoRectWidget*>(pane.Item(index));
    return box ? box->GetClientColour().m_nValue : 0;
}

} // namespace

TEST_F(CPV6AccountInfoPaneTest, NotificationsAreListedNewThenSeenAndRemovalsCloseTheGap)
{
    ZER3AVAzoride::SetCollabNotificationsMaker(&CPV6CollabNotificationManager::Make);
    for (uint32_t value : {1u, 2u, 3u})
        ASSERT_EQ(UI().DoCollabNotification(CCollabNotifications::kKindAsset, 0, 0, value, gCString()), kErrNone);
    CPV6CollabNotificationManager* manager = CPV6CollabNotificationManager::Current();
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->Count(), 3u);
    // Value 1 was already sent in the loop above. A repeat counts as success, so the count is what
    // shows that nothing was added.
    EXPECT_EQ(UI().DoCollabNotification(CCollabNotifications::kKindAsset, 0, 0, 1, gCString()), kErrNone);
    EXPECT_EQ(manager->Count(), 3u) << "the same notice is not added twice";

    CPV6NotificationsPane pane;
    ASSERT_EQ(pane.SetupRoot(&UI(), nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, &UI()), kErrNone);
    ASSERT_EQ(pane.ItemCount(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Fill(pane, i), CPV6NotificationsPane::kNewLight) << i;
    ASSERT_EQ(pane.Hide(0, 0, 0), kErrNone);
    // The interface makes the pane anew for its next showing.
    CPV6NotificationsPane again;
    ASSERT_EQ(again.SetupRoot(&UI(), nullptr, 0), kErrNone);
    ASSERT_EQ(again.Show(0, 0, 0, &UI()), kErrNone);
    // This pane has never shown the notices before, so the seen mark must outlive the pane that
    // first listed them.
    EXPECT_EQ(Fill(again, 0), CPV6NotificationsPane::kSeenLight) << "listed once, seen after";
    // The lighting change recolours items already listed, without another Show.
    again.AdjustNotificationForLightingMode(1);
    EXPECT_EQ(Fill(again, 2), CPV6NotificationsPane::kSeenDark);
    again.AdjustNotificationForLightingMode(0);

    // Position and id are read before the removal, because afterwards index 1 stands for what was
    // the third item. The removal goes to the manager alone, and the pane must follow without
    // being shown again.
    const float secondTop = again.Item(1)->Positioner().m_rY;
    const uint32_t third = again.ItemNotification(2);
    ASSERT_EQ(manager->RemoveNotificationByID(again.ItemNotification(1), 1), kErrNone);
    ASSERT_EQ(again.ItemCount(), 2u);
    EXPECT_EQ(again.ItemNotification(1), third);
    EXPECT_FLOAT_EQ(again.Item(1)->Positioner().m_rY, secondTop) << "the third moves up where the second began";
    ASSERT_EQ(manager->RemoveAllNotifications(1), kErrNone);
    EXPECT_EQ(again.ItemCount(), 0u);
    ZER3AVAzoride::SetCollabNotificationsMaker(nullptr);
}

// More notices than the pane's window holds: the list grows past the
// window and its scroll bar shows the rest; emptied, it fits again.
TEST_F(CPV6AccountInfoPaneTest, ALongListOfNotificationsScrollsInThePane)
{
    ZER3AVAzoride::SetCollabNotificationsMaker(&CPV6CollabNotificationManager::Make);
    // The values differ from 1 to 40 because an equal notice would be dropped and the count would
    // fall short of 40.
    for (uint32_t value = 1; value <= 40; ++value)
        ASSERT_EQ(UI().DoCollabNotification(CCollabNotifications::kKindAsset, 0, 0, value, gCString()), kErrNone);
    CPV6NotificationsPane pane;
    ASSERT_EQ(pane.SetupRoot(&UI(), nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, &UI()), kErrNone);
    ASSERT_EQ(pane.ItemCount(), 40u);
    ASSERT_TRUE(pane.List() && pane.ScrollBar());
    const CWidget* window = pane.List()->Parent();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->ResourceID(), CPV6NotificationsPane::kClip);
    const CWidget* last = pane.Item(39);
    // An item's bottom is its top plus its height. The list must end exactly at the last item's
    // bottom, which lies beyond the window's height, and that excess is what there is to scroll.
    EXPECT_GT(last->Positioner().m_rY + last->Positioner().m_rHeight, window->Positioner().m_rHeight)
        << "the last notice lies below the window";
    EXPECT_FLOAT_EQ(pane.List()->Positioner().m_rHeight, last->Positioner().m_rY + last->Positioner().m_rHeight);

    ASSERT_EQ(CPV6CollabNotificationManager::Current()->RemoveAllNotifications(1), kErrNone);
    // An empty list takes the window's height, not zero.
    EXPECT_FLOAT_EQ(pane.List()->Positioner().m_rHeight, window->Positioner().m_rHeight);
    ZER3AVAzoride::SetCollabNotificationsMaker(nullptr);
}
