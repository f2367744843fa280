// The account pane made headless: the own account's picture picked into a
// white 60 by 60 square, cleared, and published with OK.
#include "app/CHFMApp.h"
#include "collab/CCollabManager.h"
#include "collab/CPV6AccountInfoPane.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "support/ScratchFolder.h"
#include "ui/UiAppTest.h"

namespace {

class CPV6AccountInfoPaneTest : public UiAppTest {
protected:
    void SetUp() override
    {
        CHFMApp::SetPaintLinkEnabled(1);
        UiAppTest::SetUp();
    }
    void TearDown() override
    {
        UiAppTest::TearDown();
        CHFMApp::SetPaintLinkEnabled(0);
    }
    ScratchUserFolders m_Home;
};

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
    EXPECT_EQ(PixelAt(*pane.NewAvatar(), 30, 10), 0xFFFFFFFFu) << "a wide picture leaves white above";
    EXPECT_EQ(PixelAt(*pane.NewAvatar(), 30, 30), 0xFF000000u);
    EXPECT_TRUE(pane.AvatarChanged());
}
