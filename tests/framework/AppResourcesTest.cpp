/*
 * Tests how the application object picks up its resource files at start-up and how it looks up
 * pooled resources. The fixture gives CApp a scratch folder as its root. A test writes small files
 * into the Resources folder there, calls InitResFile and then checks the indexes, string table and
 * image handlers that result, so the files must be in place before that call. The last tests leave
 * files aside and put PooledObject instances straight into the pools to check lookup and deletion.
 */
#include "TestApp.h"
#include "TrfTestFiles.h"
#include "framework/CScaledImageHandler.h"
#include "framework/gCResourceObject.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An application whose root is a temporary folder with a "Resources" folder.
class AppResourcesTest : public ::testing::Test {
protected:
    AppResourcesTest() {
        m_app.SetRootsFromFolder(m_root.Path());
        fs::create_directory(Resources());
    }
    fs::path Resources() const { return m_root / "Resources"; }
    // The wdgt record is the first in its file, so its location is 0. The string "Hello|Hi" is
    // split at the bar and counted from 0, which makes "Hi" string 1 of list 1.
    void WriteSystemFiles() {
        TrfBytes system;
        system.Record("wdgt", 100, u"main", "WWWW");
        system.WriteTo(Resources() / "system.trf");
        TrfBytes strings;
        strings.String(1, u"hello", u"Hello|Hi");
        strings.WriteTo(Resources() / "system.tsf");
    }
    static TrfBytes ImageFile(int32_t id) {
        TrfBytes b;
        b.Record("imag", id, u"img");
        return b;
    }

    // Members are built in the order of their declaration, so this one must stay above m_app: it
    // puts the headless backend in place before the CApp constructor runs.
    struct HeadlessFirst {
        HeadlessFirst() { UseHeadlessBackend(); }
    } m_headless;
    // Declared before m_app so that the folder outlives the application using files in it.
    ScratchFolder m_root;
    CApp m_app;
};

TEST_F(AppResourcesTest, LoadsSystemFilesAndImageFilesOfEveryScale) {
    WriteSystemFiles();
    // The two image files differ in case on purpose: the scale must be recognised in either
    // spelling, also where file names are case-sensitive.
    ImageFile(1).WriteTo(Resources() / "IMAGES_X1.trf");
    ImageFile(2).WriteTo(Resources() / "images_x2.trf");
    // A file that is no image file must not disturb the scan for scales.
    TrfBytes().WriteTo(Resources() / "notes.txt");
    ASSERT_EQ(m_app.InitResFile(), 0);

    EXPECT_TRUE(m_app.MainResourceFile().IsOpen());
    EXPECT_EQ(m_app.MainResourceIndex().GetLocation(100), 0);
    gCResourceObject widget; // a null file means the main resource file
    EXPECT_EQ(widget.FindBlock(gFourCC("wdgt"), 100, nullptr), 0);
    ASSERT_EQ(m_app.StringTable().GetCount(), 1);
    EXPECT_EQ(m_app.StringTable().GetString(1, 1).Utf8(), "Hi");
    // The application's own file defaults to the system resource file, opened once more.
    EXPECT_TRUE(m_app.AppResourceFile().IsOpen());
    EXPECT_EQ(m_app.AppResourceIndex().GetLocation(100), 0);

    // Scale 1 is the application's image file, shared by its handler.
    EXPECT_TRUE(m_app.ImageFile().IsOpen());
    EXPECT_EQ(m_app.ImageIndex().GetLocation(1), 0);
    CScaledImageHandler* one = m_app.ImageHandlerForScale(1.0f);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->IsShared(), 1);
    EXPECT_EQ(one->File(), &m_app.ImageFile());
    EXPECT_EQ(one->ImagePool(), &m_app.ResourcePool(kResourcePoolImages));
    EXPECT_EQ(one->ImageListPool(), &m_app.ResourcePool(kResourcePoolImageLists));

    // Other scales own their file, index and pools.
    CScaledImageHandler* two = m_app.ImageHandlerForScale(2.0f);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->IsInitialised(), 1);
    EXPECT_EQ(two->IsShared(), 0);
    ASSERT_TRUE(two->File() && two->File()->IsOpen());
    EXPECT_EQ(two->Index()->GetLocation(2), 0);
    EXPECT_NE(two->ImagePool(), nullptr);
    EXPECT_NE(two->ImagePool(), one->ImagePool());
    // A scale without a file of its own gives null, not the handler of the nearest scale.
    EXPECT_EQ(m_app.ImageHandlerForScale(1.5f), nullptr);
}

// A missing system.trf is no error, but it ends the loading early: the strings and the scale 2
// images are present and still stay unread.
TEST_F(AppResourcesTest, WithoutSystemResourceFileNothingIsLoaded) {
    WriteSystemFiles();
    fs::remove(Resources() / "system.trf");
    ImageFile(2).WriteTo(Resources() / "images_x2.trf");
    EXPECT_EQ(m_app.InitResFile(), 0);
    EXPECT_EQ(m_app.StringTable().GetCount(), 0);
    EXPECT_EQ(m_app.ImageHandlerForScale(2.0f), nullptr);
    EXPECT_FALSE(m_app.AppResourceFile().IsOpen());
}

TEST_F(AppResourcesTest, WithoutStringFileStartUpGoesOn) {
    WriteSystemFiles();
    fs::remove(Resources() / "system.tsf");
    ImageFile(2).WriteTo(Resources() / "images_x2.trf");
    EXPECT_EQ(m_app.InitResFile(), 0);
    EXPECT_EQ(m_app.StringTable().GetCount(), 0);
    EXPECT_NE(m_app.ImageHandlerForScale(2.0f), nullptr);
    EXPECT_TRUE(m_app.AppResourceFile().IsOpen());
}

// The hand-written header has a negative number right after its tag. Unlike a missing file, a
// damaged scale file makes InitResFile fail, and no handler is left for that scale.
TEST_F(AppResourcesTest, DamagedScaleFileStopsStartUp) {
    WriteSystemFiles();
    TrfBytes damaged;
    damaged.Uint32(gFourCC("imag")).Int32(-8).Int32(1).Int32(0);
    damaged.WriteTo(Resources() / "images_x3.trf");
    EXPECT_EQ(m_app.InitResFile(), kErrCreateObject);
    EXPECT_EQ(m_app.ImageHandlerForScale(3.0f), nullptr);
}

// One good record is followed by a header with nothing behind it. The good record stays in the
// index, so the count is 1, while the strings are not loaded.
TEST_F(AppResourcesTest, DamagedSystemFileGivesReadError) {
    WriteSystemFiles();
    TrfBytes damaged;
    damaged.Record("wdgt", 1, u"ok").Uint32(gFourCC("wdgt")).Int32(1000).Int32(2);
    damaged.WriteTo(Resources() / "system.trf");
    EXPECT_EQ(m_app.InitResFile(), kErrResourceRead);
    EXPECT_EQ(m_app.MainResourceIndex().GetCount(), 1);
    EXPECT_EQ(m_app.StringTable().GetCount(), 0);
}

// Counts its own destruction.
class PooledObject : public gCResourceObject {
public:
    PooledObject(uint32_t id, const char* name, std::vector<uint32_t>* log) : m_pLog(log) {
        SetResourceID(id);
        gCString text;
        text.CopyString(name);
        SetResourceName(text);
    }
    ~PooledObject() override {
        // The log may be null, for tests that do not watch deletion.
        if (m_pLog)
            m_pLog->push_back(ResourceID());
    }

private:
    std::vector<uint32_t>* m_pLog;
};

TEST_F(AppResourcesTest, LookupsAcrossPoolsLeaveFontsToTheirOwnPool) {
    // The font and the image share id and name, so only the pool searched can tell them apart.
    auto* font = new PooledObject(7, "Serif", nullptr);
    auto* image = new PooledObject(7, "Serif", nullptr);
    auto* list = new PooledObject(8, "list", nullptr);
    ASSERT_EQ(m_app.ResourcePool(kResourcePoolFonts).Add(font), 0);
    gCString serif;
    serif.CopyString("Serif");
    EXPECT_EQ(m_app.FindResourceByID(kResourcePoolAll, 7), nullptr);
    EXPECT_EQ(m_app.FindResourceByName(kResourcePoolAll, serif), nullptr);
    EXPECT_EQ(m_app.FindResourceByID(kResourcePoolFonts, 7), font);
    EXPECT_EQ(m_app.FindResourceByName(kResourcePoolFonts, serif), font);

    ASSERT_EQ(m_app.ResourcePool(kResourcePoolImageLists).Add(list), 0);
    ASSERT_EQ(m_app.ResourcePool(kResourcePoolImages).Add(image), 0);
    EXPECT_EQ(m_app.FindResourceByID(kResourcePoolAll, 7), image);
    EXPECT_EQ(m_app.FindResourceByID(kResourcePoolAll, 8), list);
    EXPECT_EQ(m_app.FindResourceByID(kResourcePoolTextLists, 8), nullptr);
    // A pool type of 9 finds nothing, although id 7 is in two pools.
    EXPECT_EQ(m_app.FindResourceByID(EResourcePoolType(9), 7), nullptr);
}

TEST(AppResourcesLifetimeTest, ApplicationDeletesPooledObjects) {
    UseHeadlessBackend();
    std::vector<uint32_t> deleted;
    {
        // The log is declared outside this block, so it is still there when the application's
        // destructor deletes the objects.
        CApp app;
        app.ResourcePool(kResourcePoolTextLists).Add(new PooledObject(1, "a", &deleted));
        app.ResourcePool(kResourcePoolFonts).Add(new PooledObject(2, "b", &deleted));
    }
    EXPECT_EQ(deleted, (std::vector<uint32_t>{1, 2}));
}

} // namespace
