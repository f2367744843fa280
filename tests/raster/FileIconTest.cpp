/*
 * Checks that an icon manager puts its two image lists into the application's resource pool the
 * first time an icon is asked for, adds none on later calls, and makes nothing when there is no
 * application. The first test builds the application before the manager because the pool is
 * reached through it. The second depends on no application being current.
 */
#include <gtest/gtest.h>

#include "base/PathTestSupport.h"
#include "base/gCFRef.h"
#include "framework/TestApp.h"
#include "raster/gCFileIconManager.h"
#include "raster/gCImageList.h"

namespace {

TEST(FileIconManager, ListsGoToThePoolAndIconsAreNull)
{
    TestApp app;
    CResourcePool& pool = app.ResourcePool(kResourcePoolImageLists);
    // Later counts are compared with this one, so lists already in the pool do not matter.
    const int before = pool.GetCount();
    {
        gCFileIconManager manager;
        gCFRef ref(Str(u"/tmp/picture.psd"));
        EXPECT_EQ(manager.GetIcon(ref, 32), nullptr); // sets the lists up
        ASSERT_NE(manager.FirstList(), nullptr);
        ASSERT_NE(manager.SecondList(), nullptr);
        EXPECT_NE(manager.FirstList(), manager.SecondList());
        EXPECT_EQ(pool.GetCount(), before + 2);
        EXPECT_GE(pool.GetIndex(manager.FirstList()), 0);
        EXPECT_TRUE(manager.FirstList()->IsExclusive());
        EXPECT_TRUE(manager.FirstList()->IsPooled());
        EXPECT_EQ(manager.FirstList()->Scale(), 1.0f);
        EXPECT_EQ(manager.FirstList()->GetCount(), 0);

        // Set up once only.
        EXPECT_EQ(manager.Initialise(), 0);
        EXPECT_EQ(manager.GetIcon(ref, 16), nullptr);
        EXPECT_EQ(pool.GetCount(), before + 2);
        EXPECT_EQ(manager.GetMacIcon(0x38425053, 32), nullptr);
    }
    // The lists outlive the manager: the pool owns them.
    EXPECT_EQ(pool.GetCount(), before + 2);
}

TEST(FileIconManager, WithoutAnApplicationNothingIsMade)
{
    // An application still current here would offer a pool, and the error below would not be the
    // one tested.
    ASSERT_EQ(CAppBase::m_pApp, nullptr);
    gCFileIconManager manager;
    EXPECT_EQ(manager.Initialise(), kErrCreateObject);
    EXPECT_EQ(manager.FirstList(), nullptr);
    EXPECT_EQ(manager.SecondList(), nullptr);
}

} // namespace
