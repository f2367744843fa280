// The custom colour pickers: the library of image files, a picker made
// active (a vanished file rescanned quietly), images added to a category
// without replacing one of the same name, the pane's tiles with their
// previews at the image's proportions, and its buttons that need a category.
#include "collections/CPV3CustomPickerManager.h"
#include "collections/CImageTilePane.h"
#include "collections/CPV3CustomPickerPane.h"
#include "base/gCFile.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "support/ScratchFolder.h"
#include "ui/CPV3Control.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/UiAppTest.h"
#include "widgets/CImWidget.h"
#include "widgets/CWidget.h"
#include <filesystem>
#include <fstream>


namespace {

namespace fs = std::filesystem;

gCString Text(const std::string& utf8)
{
    gCString text;
    text.CopyStringUtf8(utf8);
    return text;
}

// A PNG of one colour.
void WritePng(const fs::path& path, int width, int height, uint32_t colour)
{
    // The parent directory is the category, so writing "Greens/Leaf.png" under the user folder
    // creates Greens as well.
    fs::create_directories(path.parent_path());
    CImage image(width, height);
    CImNav(&image).Fill(CPixel(colour));
    gCFile file;
    // An ASSERT in a helper ends the helper and not the test, which goes on with the failure
    // recorded.
    ASSERT_EQ(file.Open(Text(path.string()), kOpenWriteNew), kErrNone);
    ASSERT_EQ(gCImageIO::WriteImage(file, &image, Text("PNG"), gCImageIO::m_sDefaultSaveParams), kErrNone);
    ASSERT_EQ(file.Close(), kErrNone);
}

class CustomPickerTest : public UiAppTest {
protected:
    void SetUp() override
    {
        // Installed before the base SetUp, so that the manager can be found below when the
        // interface is asked for it.
        CPV3CustomPickerManager::InstallLayer();
        UiAppTest::SetUp();
        // The cast gives null for a manager of another type, and the assertions stop the test
        // before that pointer or an absent collection is used.
        m_pManager = dynamic_cast<CPV3CustomPickerManager*>(UI().SubManager(ZER3AVAzoride::kCustomPickerManager, 1));
        ASSERT_NE(m_pManager, nullptr);
        ASSERT_NE(m_pManager->Collection(), nullptr);
        m_User = m_pManager->Collection()->UserFolder()->Reference().Utf8();
    }
    // Looks the category up by name after a rescan, so that directories a test has just written
    // are found. Call it after the files are in place.
    int32_t UID(const char* name)
    {
        (void)m_pManager->Collection()->RescanCollection();
        return m_pManager->Collection()->CategoryUIDByName(Text(name));
    }

    CPV3CustomPickerManager* m_pManager = nullptr;
    fs::path m_User;
    // Holds the images to be added. It is apart from the user folder, so a rescan does not list
    // them by itself.
    ScratchFolder m_Scratch;
};

} // namespace

// Needs no application, since PreviewSize is static and works on sizes alone.
TEST(CustomPickerPreview, TheWholeImageFitsAtItsProportions)
{
    struct SCase {
        gCPoint image, widget, preview;
    };
    // The smaller of the two ratios decides. For 100 by 300 in 64 by 64 it is 64/300, so the width
    // is 21.33, cut to 21, and the height 64. A 1 by 1 image is enlarged to fill the square, and
    // an empty one gives 0 by 0 where a ratio would divide by zero.
    for (const SCase& c : {SCase{{200, 100}, {64, 64}, {64, 32}}, SCase{{1, 1}, {64, 64}, {64, 64}},
                           SCase{{100, 300}, {64, 64}, {21, 64}}, SCase{{0, 10}, {64, 64}, {0, 0}},
                           SCase{{400, 100}, {100, 100}, {100, 25}}, SCase{{20, 40}, {100, 100}, {50, 100}}}) {
        const gCPoint size = CImageTilePane::PreviewSize(c.image, c.widget);
        EXPECT_EQ(size.x, c.preview.x) << c.image.x << "x" << c.image.y;
        EXPECT_EQ(size.y, c.preview.y) << c.image.x << "x" << c.image.y;
    }
}

TEST_F(CustomPickerTest, ThePaneShowsATileWithAPreviewPerImage)
{
    WritePng(m_User / "Greens/Leaf.png", 200, 100, 0xFF20C040u);
    std::ofstream(m_User / "Greens/Notes.txt") << "not an image";
    CPV3CustomPickerPane pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    // UID() rescans, so the category written above is known before the pane is told to show it.
    ASSERT_EQ(pane.SelectGroup(UID("Greens"), 0), kErrNone);
    ASSERT_EQ(pane.Items().size(), 1u);
    ASSERT_EQ(pane.TileButtons().size(), 1u);
    auto* preview = dynamic_cast<CImWidget*>(
        pane.TileButtons()[0]->Widget()->FindByID(CPV3CustomPickerPane::kTileImage));
    ASSERT_NE(preview, nullptr);
    // The widget takes the preview's own size: 200 by 100 fitted into 64 by 64 is 64 by 32.
    EXPECT_EQ(preview->Width(), 64);
    EXPECT_EQ(preview->Height(), 32);
    pane.DestroyPane();
}

TEST_F(CustomPickerTest, AVanishedPickerIsRescannedQuietlyAndStillAFavourite)
{
    WritePng(m_User / "Greens/Leaf.png", 8, 8, 0xFF20C040u);
    WritePng(m_User / "Greens/Moss.png", 8, 8, 0xFF308020u);
    CPV3CustomPickerPane pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    ASSERT_EQ(pane.SelectGroup(UID("Greens"), 0), kErrNone);
    ASSERT_EQ(pane.TileButtons().size(), 2u);
    // Removed after the tiles were built, so the first tile now stands for a file that no longer
    // exists.
    fs::remove(m_User / "Greens/Leaf.png");
    const size_t alerts = Desktop().Alerts().size();
    pane.TileButtons()[0]->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    EXPECT_EQ(Desktop().Alerts().size(), alerts);
    // No command may be sent for the missing file, and the alert count above must not move either.
    EXPECT_TRUE(m_Commands.m_aCommands.empty()) << "a picture that is gone was activated";
    EXPECT_EQ(m_pManager->Collection()->CategoryByUID(UID("Greens"))->ObjectCount(), 1);
    // A file that is gone makes no favourite: it would show nothing.
    EXPECT_EQ(m_pManager->Collection()->Favourites().ObjectCount(), 0);
    // The one still there is activated, and becomes a favourite.
    ASSERT_EQ(pane.SelectGroup(UID("Greens"), 0), kErrNone);
    // Selecting the group again has rebuilt the tiles, so index 0 is now Moss.
    pane.TileButtons()[0]->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    // The whole list is compared, so this also confirms that the first click sent nothing.
    EXPECT_EQ(m_Commands.m_aCommands, (std::vector<uint32_t>{CPV3CustomPickerManager::kCmdActivatePicker}));
    EXPECT_EQ(m_pManager->Collection()->Favourites().ObjectCount(), 1);
    pane.DestroyPane();
}

TEST_F(CustomPickerTest, AddedImagesNeverReplaceOneOfTheSameName)
{
    WritePng(m_User / "Greens/Leaf.png", 8, 8, 0xFF20C040u);
    // Same name but 4 by 4 instead of 8 by 8, so the width read back at the end tells which of the
    // two files survived.
    WritePng(fs::path(m_Scratch.Path()) / "Leaf.png", 4, 4, 0xFFFF0000u);
    WritePng(fs::path(m_Scratch.Path()) / "Fern.png", 4, 4, 0xFF00FF00u);
    // Has the right extension but holds text, so it can be turned down only by trying to read it.
    std::ofstream(fs::path(m_Scratch.Path()) / "Notes.png") << "not an image";
    const int32_t greens = UID("Greens");
    struct SCase {
        const char* pFile;
        int nResult;
        const char* pAlertPart; // of the detail shown, or null for none
    } cases[] = {
        {"Fern.png", kErrNone, nullptr},
        {"Leaf.png", kErrFileReadWrite, "could not be added"},
        {"Notes.png", kErrFileReadWrite, "could not be read"},
    };
    for (const SCase& c : cases) {
        const size_t alerts = Desktop().Alerts().size();
        gCFRef file(Text(m_Scratch / c.pFile));
        EXPECT_EQ(m_pManager->AddPickerFile(greens, file), c.nResult) << c.pFile;
        // Exactly one alert for a refused file and none for an added one.
        ASSERT_EQ(Desktop().Alerts().size(), alerts + (c.pAlertPart ? 1 : 0)) << c.pFile;
        if (c.pAlertPart) {
            EXPECT_NE(Desktop().Alerts().back().message.find(c.pAlertPart), std::string::npos)
                << Desktop().Alerts().back().message;
        }
    }
    CImage kept;
    gCFile leaf;
    ASSERT_EQ(leaf.Open(Text(m_User / "Greens/Leaf.png"), kOpenReadOnly), kErrNone);
    // Read from disk and not from the collection, because the file itself is what must not have
    // changed.
    ASSERT_EQ(gCImageIO::ReadImage(leaf, kept, nullptr), kErrNone);
    EXPECT_EQ(kept.Width(), 8) << "the category's own file was replaced";
    EXPECT_TRUE(fs::exists(m_User / "Greens/Fern.png"));
    // Leaf and Fern; the unreadable Notes.png has left nothing behind in the category.
    EXPECT_EQ(m_pManager->Collection()->CategoryByUID(greens)->ObjectCount(), 2);
    // No category: nothing is asked.
    EXPECT_EQ(m_pManager->AddCustomPicker(CPV3ResourcePane::kGroupFavourites), kErrCreateObject);
}

TEST_F(CustomPickerTest, AddAndCreateNeedACategoryOnThePage)
{
    WritePng(m_User / "Greens/Leaf.png", 8, 8, 0xFF20C040u);
    CPV3CustomPickerPane pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    // Favourites is a group without a folder category behind it, so there is no place to put a new
    // image.
    ASSERT_EQ(pane.SelectGroup(CPV3ResourcePane::kGroupFavourites, 0), kErrNone);
    for (int32_t id : {int32_t(CPV3CustomPickerPane::kAddButton), int32_t(CPV3CustomPickerPane::kCreateButton)}) {
        ASSERT_NE(pane.GetControl(id), nullptr) << id;
        EXPECT_FALSE(pane.GetControl(id)->Active()) << id;
    }
    // The command is also tried directly, past the inactive button. kErrNone here means it was not
    // taken up, while kErrHandled further down means it was.
    EXPECT_EQ(pane.HandleLocalPopupSelection(CPV3CustomPickerPane::kPanelID, CPV3CustomPickerPane::kCmdCreatePicker),
              kErrNone);
    const int32_t greens = UID("Greens");
    ASSERT_EQ(pane.SelectGroup(greens, 0), kErrNone);
    EXPECT_TRUE(pane.GetControl(int32_t(CPV3CustomPickerPane::kAddButton))->Active());
    EXPECT_EQ(pane.HandleLocalPopupSelection(CPV3CustomPickerPane::kPanelID, CPV3CustomPickerPane::kCmdCreatePicker),
              kErrHandled);

    // A change to another category leaves the page; one to this category or
    // to any rebuilds it.
    WritePng(m_User / "Greens/Moss.png", 8, 8, 0xFF308020u);
    (void)m_pManager->Collection()->CategoryByUID(greens)->InitialiseCategoryContents(0);
    // The category now holds two images, yet the page keeps its single tile because the id in the
    // message belongs to another category.
    pane.ProcessData(CPV3CustomPickerManager::kDataCategoryChanged, nullptr, greens + 1000, 1);
    EXPECT_EQ(pane.TileButtons().size(), 1u);
    // The id -1 stands for any category, so the page is rebuilt and goes from one tile to two.
    pane.ProcessData(CPV3CustomPickerManager::kDataCategoryChanged, nullptr, -1, 1);
    EXPECT_EQ(pane.TileButtons().size(), 2u);
    pane.DestroyPane();
}
